/*
 * Prints payslip records on a text printer as fixed 33-line blocks, two to a 66-line page.
 * configure sets the page format, and print tracks the top line of the next block, starting a new
 * page when that block would not fit. printOne draws one block at line and column positions
 * counted from that top line.
 */
#include "payslip/DotMatrixPayslip.h"

#include "calculation/TextRoutines.h"
#include "platform/textprinter/TextPrinter.h"

namespace payslip {

using textprinter::TextFont;

namespace {

QString dashes(int count) { return QString(count, u'-'); }

}  // namespace

void DotMatrixPayslip::configure(textprinter::TextPrinter& printer)
{
    printer.setPageLength(kPageLength);
    printer.setColumns(kColumns);
    printer.setLinesPerInch(6);
    printer.setDefaultPitch(textprinter::Pitch::Cpi10);
    printer.setTransliterate(true);
    printer.setTitle(QStringLiteral("Recibo de Pagamento"));
}

// Keeps what follows the first '=' of each line, so "OBS1=text" gives "text"; a line without '='
// gives an empty text.
QStringList DotMatrixPayslip::observationTexts(const QStringList& parameterLines)
{
    QStringList texts;
    for (const QString& line : parameterLines)
        texts << line.section(u'=', 1);
    return texts;
}

void DotMatrixPayslip::print(const QList<TRegRecibo>& records, const QStringList& observations)
{
    position_ = 1;
    for (const TRegRecibo& r : records) {
        if (position_ > kPageLength - 2) {
            printer_.newPage();
            position_ = 1;
        }
        printOne(r, position_, observations);
        position_ += kPayslipLines;
    }
}

void DotMatrixPayslip::printOne(const TRegRecibo& r, int L, const QStringList& observations)
{
    textprinter::TextPrinter& p = printer_;
    const TextFont bold = TextFont::normal10().withBold();

    // Line L is the top border; lines L+1 to L+22 get side bars at columns 1 and 80 further down.
    p.print(L, 1, dashes(80));

    p.print(L + 1, 3, r.nomeEmpresa);
    p.printRight(L + 1, 66, QStringLiteral("RECIBO DE PAGAMENTO DE SALARIO"), bold);
    p.printRight(L + 1, 79, QStringLiteral("FOLHA: %1/%2").arg(r.numFolhaAtual).arg(r.totalFolhas));

    p.print(L + 2, 3, QStringLiteral("CNPJ: ") + r.cnpjEmpresa);
    p.printRight(L + 2, 79, r.competencia);

    p.print(L + 3, 2, dashes(78));
    p.print(L + 4, 3, QStringLiteral("FUNCIONARIO: %1-%2").arg(r.codFuncionario).arg(r.nomeFuncionario));
    p.printRight(L + 4, 80, r.funcaoFuncionario);
    p.print(L + 5, 2, dashes(78));

    p.print(L + 6, 3, QStringLiteral("D E S C R I C A O"));
    p.print(L + 6, 34, QStringLiteral("| QTDE "));
    p.print(L + 6, 42, QStringLiteral("|  DATA "));
    p.print(L + 6, 51, QStringLiteral("| REMUNERACOES"));
    p.print(L + 6, 66, QStringLiteral("| DESCONTOS"));
    p.print(L + 7, 1, u'|' + dashes(78));

    static const QDate kNoDate(1899, 12, 30);
    // Only the first ten slots are printed, at lines L+8 to L+17; the column bars are drawn on
    // empty slots too so the grid stays ruled.
    for (int i = 0; i < kPrintedSlots; ++i) {
        const TRegRecibo::Slot& s = r.items[size_t(i)];
        const int line = L + 8 + i;
        // Descriptions are cut to 31 columns so they end before the bar at column 34.
        if (!s.desc.isEmpty())
            p.print(line, 3, s.desc.left(kDescriptionWidth));
        for (int column : {34, 42, 51, 66})
            p.print(line, column, QStringLiteral("|"));
        if (!s.qtde.isEmpty())
            p.printRight(line, 42, s.qtde);
        // An invalid date, or one not after 30/12/1899, leaves the date column blank.
        if (s.data.isValid() && s.data > kNoDate)
            p.printRight(line, 51, s.data.toString(QStringLiteral("dd/MM/yy")));
        if (!s.cred.isEmpty())
            p.printRight(line, 65, s.cred);
        if (!s.deb.isEmpty())
            p.printRight(line, 78, s.deb);
    }

    p.print(L + 18, 2, dashes(78));
    p.print(L + 19, 3, QStringLiteral("SALARIO BASE -> ") + r.salarioBase);
    p.printRight(L + 19, 50, QStringLiteral("TOTAL ->"));
    p.print(L + 19, 52, QStringLiteral("|"));
    p.print(L + 19, 66, QStringLiteral("|"));
    p.printRight(L + 19, 65, r.totCred);
    p.printRight(L + 19, 78, r.totDeb);
    p.print(L + 20, 2, dashes(78));
    p.printRight(L + 21, 50, QStringLiteral("LIQUIDO A RECEBER ->"), bold);
    p.print(L + 21, 51, QStringLiteral("|"));
    p.print(L + 21, 66, QStringLiteral("|"));
    p.printRight(L + 21, 78, r.totSaldo, bold);
    p.print(L + 22, 1, dashes(80));
    for (int line = L + 1; line <= L + 22; ++line) {
        p.print(line, 1, QStringLiteral("|"));
        p.print(line, 80, QStringLiteral("|"));
    }

    // Up to four observation lines in the compressed font, at L+23 to L+26 below the box.
    for (int i = 0; i < 4 && i < observations.size(); ++i)
        p.print(L + 23 + i, 2, observations[i], TextFont::compressed12());

    p.print(L + 27, 3, QStringLiteral("___/___/_______    ________________________________________________________"));
    p.print(L + 28, 3, QStringLiteral("                                    ASSINATURA DO EMPREGADO"));

    if (!r.mensagem.isEmpty()) {
        // The message keeps to the payslip's own last lines.
        const QStringList lines = calculation::WrapText(r.mensagem, kMessageWidth);
        // The message starts at L+30 and may only use lines before L+33, the next block's top, so
        // at most three wrapped 70-column lines are printed.
        for (int i = 0; i < lines.size() && L + 30 + i < L + kPayslipLines; ++i)
            p.print(L + 30 + i, 3, lines[i]);
    }
}

}  // namespace payslip
