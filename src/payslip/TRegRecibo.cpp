/*
 * Flattens one payslip page record into the named fields of a text-printer data file, with the
 * slot fields numbered 01 to 12.
 */
#include "payslip/TRegRecibo.h"

#include "core/BrFormat.h"

namespace payslip {

textprinter::LayoutRecord TRegRecibo::toLayoutRecord() const
{
    textprinter::LayoutRecord r;
    r.set(QStringLiteral("NOME_EMPRESA"), nomeEmpresa);
    r.set(QStringLiteral("CNPJ_EMPRESA"), cnpjEmpresa);
    r.set(QStringLiteral("COMPETENCIA"), competencia);
    r.set(QStringLiteral("COD_FUNCIONARIO"), QString::number(codFuncionario));
    r.set(QStringLiteral("NOME_FUNCIONARIO"), nomeFuncionario);
    r.set(QStringLiteral("FUNCAO_FUNCIONARIO"), funcaoFuncionario);
    for (int i = 0; i < kSlots; ++i) {
        // Two digits, zero-padded: slot index 0 gives "01" and index 11 gives "12", so the names
        // run from DESC_01 to DEB_12.
        const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        const Slot& s = items[size_t(i)];
        r.set(QStringLiteral("DESC_") + n, s.desc);
        r.set(QStringLiteral("QTDE_") + n, s.qtde);
        // Only the date is formatted here; the slot's other texts are set as they were built.
        r.set(QStringLiteral("DATA_") + n, core::BrFormat::date(s.data));
        r.set(QStringLiteral("CRED_") + n, s.cred);
        r.set(QStringLiteral("DEB_") + n, s.deb);
    }
    r.set(QStringLiteral("TOT_CRED"), totCred);
    r.set(QStringLiteral("TOT_DEB"), totDeb);
    r.set(QStringLiteral("TOT_SALDO"), totSaldo);
    r.set(QStringLiteral("SALARIO_BASE"), salarioBase);
    // The page number and page count are written as plain decimal text.
    r.set(QStringLiteral("NUM_FOLHA_ATUAL"), QString::number(numFolhaAtual));
    r.set(QStringLiteral("TOTAL_FOLHAS"), QString::number(totalFolhas));
    r.set(QStringLiteral("MENSAGEM"), mensagem);
    return r;
}

}  // namespace payslip
