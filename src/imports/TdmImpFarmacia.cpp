/*
 * Imports pharmacy purchase amounts from a fixed-width text file into payroll sheets that already
 * exist. Validate checks the screen fields and returns the entry type code. Read splits each line
 * after the heading and finds the employee by CPF together with that employee's sheet of the
 * competence and order. It records at most one problem per row. Save then writes each problem-free
 * row in its own transaction, updating the first line of the type or appending one, with an audit
 * row. Each Save clears vanished_ and fills it with the rows whose sheet had been deleted.
 */
#include "imports/TdmImpFarmacia.h"

#include "core/Currency.h"
#include "core/TdmPrinc.h"
#include "imports/ImportAmount.h"
#include "imports/TextFile.h"
#include "month/SheetPeriod.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace imports {

using payroll::RuleError;

// These texts go into PharmacyRow::problem; Read keeps only the first problem a row meets.
const QString TdmImpFarmacia::kNotFound = QStringLiteral("Funcionário não encontrado pelo número do CPF");
const QString TdmImpFarmacia::kOtherCompetence =
    QStringLiteral("Compentência do arquivo está diferente da competência informada");
const QString TdmImpFarmacia::kNoSheet =
    QStringLiteral("Não foi encontrada nenhum folha de pagamento para esse funcionário.");
const QString TdmImpFarmacia::kInvalidAmount = QStringLiteral("Valor da despesa inválido.");

int TdmImpFarmacia::Validate(const PharmacyRequest& request)
{
    const QString file = request.file.trimmed();
    if (file.isEmpty())
        throw RuleError(QStringLiteral("O campo Arquivo deve ser preenchido!"), QStringLiteral("ARQUIVO"));
    if (!QFileInfo(file).isFile())
        throw RuleError(QStringLiteral("Arquivo não encontrado."), QStringLiteral("ARQUIVO"));
    // The "/" is removed first, so a masked field holding only the separator counts as empty.
    if (QString(request.competence).remove(u'/').trimmed().isEmpty())
        throw RuleError(QStringLiteral("O campo Competência deve ser preenchido!"), QStringLiteral("COMPETENCIA"));
    if (!month::SheetPeriod::competenceStart(request.competence).isValid())
        throw RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));
    if (request.order.trimmed().isEmpty())
        throw RuleError(QStringLiteral("O campo Ordem deve ser preenchido!"), QStringLiteral("ORDEM"));
    const QString typed = request.entryType.trimmed();
    if (typed.isEmpty())
        throw RuleError(QStringLiteral("O campo Tipo de Lançamento deve ser preenchido!"), QStringLiteral("TIPO"));
    // Only 1 to 9 digits are accepted, so "12a" or a 10-digit number becomes 0 and is refused
    // before toInt could overflow. Any type in TIPOLANC passes, earning or not.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
    const int code = wholeNumber.match(typed).hasMatch() ? typed.toInt() : 0;
    if (code <= 0
        || dm_.connection()
                   .query(QStringLiteral("select count(*) from TIPOLANC where CODIGO_TL = :TIPO"),
                          {{QStringLiteral("TIPO"), code}})
                   .scalar(0)
                   .toInt()
               == 0)
        throw RuleError(QStringLiteral("Código do tipo de lançamento inválido"), QStringLiteral("TIPO"));
    return code;
}

// Positions are 0-based characters: CPF at 7 to 17, name at 20 to 65, month/year at 67 to 73. On a
// short line mid returns empty text, so the competence comparison in Read then fails. The CPF is
// removed from the name in case it appears inside that span.
PharmacyRow TdmImpFarmacia::SplitLine(const QString& line)
{
    PharmacyRow row;
    row.cpf = line.mid(7, 11);
    row.nome = line.mid(20, 46);
    if (!row.cpf.trimmed().isEmpty())
        row.nome.remove(row.cpf);
    row.nome = row.nome.trimmed();
    row.mesAno = line.mid(67, 7);
    return row;
}

QList<PharmacyRow> TdmImpFarmacia::Read(const PharmacyRequest& request)
{
    QFile file(request.file.trimmed());
    if (!file.open(QIODevice::ReadOnly))
        throw RuleError(QStringLiteral("Não foi possível ler o arquivo: %1").arg(file.errorString()),
                        QStringLiteral("ARQUIVO"));
    // The text is read whole and the file is closed before any query runs.
    const QStringList lines = TextLines(DecodeText(file.readAll()));
    file.close();

    const QString competence = request.competence.trimmed();
    const QString order = request.order.trimmed();
    fb::Connection& c = dm_.connection();
    // Every line shares one read-only transaction and one prepared statement.
    fb::Transaction tx(c, fb::TransactionMode::ReadOnly);
    // The employees of the company with the CPF, the one that has the sheet
    // of the competence and order first.
    fb::Statement find(c, tx,
                       QStringLiteral("select F.CODIGO_FU, F.NOME_FU,\n"
                                      "  (select first 1 FL.CODIGO_FL from FOLHA FL\n"
                                      "   where FL.FUNCIONARIO_FL = F.CODIGO_FU and FL.EMPRESA_FL = F.EMPRESA_FU\n"
                                      "   and FL.COMPETENCIA_FL = :COMP and FL.ORDEM_FL = :ORD\n"
                                      "   order by FL.CODIGO_FL) as CODIGO_FL\n"
                                      "from FUNCIONARIO F\n"
                                      "where F.CPF_FU = :CPF and F.EMPRESA_FU = :EMPRESA\n"
                                      "order by 3 nulls last, 1"));
    QList<PharmacyRow> rows;
    // Index 0 is the heading and is skipped.
    for (qsizetype i = 1; i < lines.size(); ++i) {
        PharmacyRow row = SplitLine(lines[i]);
        const QString cpf = row.cpf.trimmed();
        fb::ResultSet found;
        // A blank CPF matches nobody.
        if (!cpf.isEmpty())
            found = find.run(tx, {{QStringLiteral("CPF"), cpf},
                                  {QStringLiteral("EMPRESA"), dm_.CurrentCompany},
                                  {QStringLiteral("COMP"), competence},
                                  {QStringLiteral("ORD"), order}});
        // The amount sits at characters 76 to 82, with "." removed before parsing. A blank amount
        // counts as 0 cents and is valid.
        QString amount = QString(lines[i].mid(76, 7)).remove(u'.').trimmed();
        const std::optional<qint64> cents = amount.isEmpty() ? std::optional<qint64>(0) : ParseCommaAmount(amount, false);
        if (found.rows.empty()) {
            row.problem = kNotFound;
        } else {
            row.employee = int(found.rows[0][0].toInt());
            row.sheet = int(found.rows[0][2].toInt());
            // The competence is checked before the sheet, so a line of another month reports
            // kOtherCompetence even when no sheet exists.
            if (row.mesAno.trimmed() != competence)
                row.problem = kOtherCompetence;
            else if (row.sheet == 0)
                row.problem = kNoSheet;
        }
        // A line of another competence never keeps a sheet, so Save skips it even if its problem
        // text were cleared.
        if (row.mesAno.trimmed() != competence)
            row.sheet = 0;
        if (cents && *cents >= 0)
            row.cents = *cents;
        else if (row.problem.isEmpty())
            row.problem = kInvalidAmount;
        row.problem = row.problem.left(200);
        rows << row;
    }
    tx.commit();
    return rows;
}

QString TdmImpFarmacia::vanishedMessage(const QList<PharmacyRow>& rows)
{
    // The heading is followed by one "employee - name" line per row, joined by newlines.
    QStringList lines{QStringLiteral("As folhas de pagamento dos funcionários abaixo foram excluídas depois da "
                                     "leitura do arquivo e não receberam o lançamento:")};
    for (const PharmacyRow& row : rows)
        lines << QStringLiteral("%1 - %2").arg(row.employee).arg(row.nome);
    return lines.join(u'\n');
}

int TdmImpFarmacia::Save(const QList<PharmacyRow>& rows, const QString& competence, int entryType)
{
    // The competence's first day dates every new line.
    const QDate first = month::SheetPeriod::competenceStart(competence);
    if (!first.isValid())
        throw RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));
    fb::Connection& c = dm_.connection();
    vanished_.clear();
    int written = 0;
    for (const PharmacyRow& row : rows) {
        // Rows with a problem or without a sheet are skipped silently: they are neither counted
        // nor added to vanished_.
        if (row.hasProblem() || row.sheet <= 0)
            continue;
        fb::Transaction tx(c);
        const fb::Params sheet{{QStringLiteral("COD"), row.sheet}};
        // The sheet is held until the row is written: a station deleting
        // or regenerating it waits, and one already gone is skipped.
        if (fb::Statement(c, tx, QStringLiteral("select CODIGO_FL from FOLHA where CODIGO_FL = :COD with lock"))
                .run(tx, sheet)
                .rows.empty()) {
            vanished_ << row;
            continue;
        }
        const fb::ResultSet lines =
            fb::Statement(c, tx,
                          QStringLiteral("select ORDEM_LF, TIPOLANC_LF, VALOR_LF from LANCFOLHA\n"
                                         "where CODFOLHA_LF = :COD order by ORDEM_LF"))
                .run(tx, sheet);
        const fb::Value amount = fb::Value::decimal(row.cents, 2);
        int lastOrder = 0;
        int sameType = -1;
        qint64 oldCents = 0;
        for (const auto& line : lines.rows) {
            lastOrder = int(line[0].toInt());
            if (sameType < 0 && line[1].toInt() == entryType) {
                sameType = lastOrder;
                // The old amount is kept in cents only for the audit row's before-value.
                oldCents = core::Currency::fromValue(line[2]).raw() / 100;
            }
        }
        if (sameType >= 0) {
            // Only VALOR_LF changes; the line's quantity and date stay as they were.
            fb::Statement(c, tx,
                          QStringLiteral("update LANCFOLHA set VALOR_LF = :VALOR\n"
                                         "where CODFOLHA_LF = :COD and ORDEM_LF = :ORDEM"))
                .run(tx, {{QStringLiteral("VALOR"), amount},
                          {QStringLiteral("COD"), row.sheet},
                          {QStringLiteral("ORDEM"), sameType}});
            // The audit key is "sheet|order", e.g. "4512|2", with the old and new amounts as text.
            dm_.WriteAuditLog(QStringLiteral("%1|%2").arg(row.sheet).arg(sameType), QStringLiteral("TIPOLANC"),
                              QStringLiteral("IMPORTAÇÃO DESP."), CentsText(oldCents), CentsText(row.cents), &tx);
        } else {
            // An appended line gets QTDE_LF 1, and its audit row has "0,00" as the before-value.
            const int order = lastOrder + 1;
            fb::Statement(c, tx,
                          QStringLiteral("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, "
                                         "VALOR_LF, QTDE_LF)\nvalues (:COD, :ORDEM, :TIPO, :DATA, :VALOR, 1)"))
                .run(tx, {{QStringLiteral("COD"), row.sheet},
                          {QStringLiteral("ORDEM"), order},
                          {QStringLiteral("TIPO"), entryType},
                          {QStringLiteral("DATA"), QDateTime(first, QTime(0, 0))},
                          {QStringLiteral("VALOR"), amount}});
            dm_.WriteAuditLog(QStringLiteral("%1|%2").arg(row.sheet).arg(order), QStringLiteral("TIPOLANC"),
                              QStringLiteral("IMPORTAÇÃO DESP."), QStringLiteral("0,00"), CentsText(row.cents), &tx);
        }
        // Each row commits on its own, so written counts only committed rows.
        tx.commit();
        ++written;
    }
    return written;
}

}  // namespace imports
