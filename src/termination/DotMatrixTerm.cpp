/*
 * Prints the employment termination form as fixed-position text on a TextPrinter. print splits the
 * items into earnings ("C") and deductions ("D") and sums each list. It then works out how many
 * pages the longer list needs and, for every page, draws the same header and footer around that
 * page's slice of both columns. Totals appear only on the last page; earlier pages point to the
 * next one. configure sets the page length, width and pitch that the fixed positions are laid out
 * on.
 */
#include "termination/DotMatrixTerm.h"

#include "Rotinas/CpfCnpj.h"
#include "core/BrFormat.h"
#include "platform/textprinter/TextPrinter.h"

#include <algorithm>

namespace termination {

namespace {

using textprinter::TextFont;
using textprinter::TextPrinter;

constexpr int kItemsTop = 21;
constexpr int kItemsBottom = 32;  // the totals line
// Earnings start at column 3 and deductions at column 47. They sit inside the boxes that the bars
// at columns 1, 45 and 90 draw in printHeader.
constexpr int kEarningsColumn = 3;
constexpr int kDeductionsColumn = 47;

// The text cut to the columns it may take, so that it never reaches the next one.
QString fit(const QString& text, int width) { return text.left(std::max(0, width)); }

QString money(double value) { return core::BrFormat::money(value); }

// An invalid date prints as an empty string, so an empty field leaves its slot blank.
QString dateText(const QDate& date) { return date.isValid() ? core::BrFormat::date(date) : QString(); }

TextFont normal() { return TextFont::compressed17(); }
TextFont bold() { return normal().withBold(); }

// Text at 17 characters per inch unless another font is given.
void put(TextPrinter& p, int line, int column, const QString& text, const TextFont& font = normal())
{
    p.print(line, column, text, font);
}
void putRight(TextPrinter& p, int line, int column, const QString& text, const TextFont& font = normal())
{
    p.printRight(line, column, text, font);
}
void putCentered(TextPrinter& p, int line, int column, const QString& text, const TextFont& font = normal())
{
    p.printCentered(line, column, text, font);
}

// By default the line spans the full kColumns width.
QString rule(QChar c, int length = DotMatrixTerm::kColumns) { return QString(length, c); }

// One item at line `line` of the column that starts at `c`: description at c,
// quantity ending before c + 27 and amount ending before c + 41. A very
// large amount pushes the quantity (and the description) to its left.
void printItem(TextPrinter& p, int line, int c, const TermItem& item)
{
    // For example, with c = 3, an amount text of 8 characters and a quantity text of 4: valueStart
    // = 36, quantityEnd = min(30, 35) = 30, quantityStart = 26, and the description is cut to 26 -
    // 1 - 3 = 22 characters. A 30-character amount gives valueStart = 14, quantityEnd = 13 and a
    // 5-character description.
    const QString quantity = money(item.quantity);
    const QString value = money(item.value);
    const int valueStart = c + 41 - int(value.size());
    const int quantityEnd = std::min(c + 27, valueStart - 1);
    const int quantityStart = quantityEnd - int(quantity.size());
    put(p, line, c, fit(item.description, quantityStart - 1 - c));
    putRight(p, line, quantityEnd, quantity);
    putRight(p, line, c + 41, value);
}

void printHeader(TextPrinter& p, const TermData& d)
{
    // The title is centred on column 68, midway between the bars at columns 1 and 136.
    putCentered(p, 1, 68, QStringLiteral("TERMO DE RESCISÃO DO CONTRATO DE TRABALHO"), bold());
    put(p, 2, 1, rule(u'_'));
    put(p, 3, 1, QStringLiteral("| I D E N T I F I C A Ç Ã O"));
    put(p, 3, 84, QStringLiteral("|"));
    put(p, 3, 136, QStringLiteral("|"));
    for (int column : {1, 84, 136})
        put(p, 4, column, QStringLiteral("|"));
    // The formatted CNPJ is printed at 12 characters per inch, centred in the right-hand box.
    putCentered(p, 4, 110, fit(rotinas::FormatCpfCnpjTrimmed(d.companyCnpj), 30), TextFont::compressed12());

    const int rightWidth = 48;  // centred on 110: columns 86 to 134
    put(p, 6, 3, fit(QStringLiteral("EMPREGADOR: ") + d.companyName, 56));
    put(p, 6, 60, QStringLiteral("CODIGO: "));
    putCentered(p, 6, 110, fit(d.companyName, rightWidth));
    put(p, 8, 3, fit(QStringLiteral("ENDER: ") + d.companyAddress, 80));
    putCentered(p, 8, 110, fit(d.companyAddress, rightWidth));
    put(p, 9, 3, fit(QStringLiteral("MUNIC.: ") + d.companyCity, 21));
    put(p, 9, 25, fit(QStringLiteral("UF: ") + d.companyState, 9));
    put(p, 9, 35, fit(QStringLiteral("BAIRRO: ") + d.companyDistrict, 34));
    put(p, 9, 70, fit(QStringLiteral("CEP: ") + d.companyPostalCode, 13));
    const QString cep = QStringLiteral(" CEP: ") + d.companyPostalCode;
    // The district is cut so that it and the postal-code suffix together still fit the 48 columns.
    // A postal code of 9 characters makes the suffix 15 long, which leaves 33 for the district.
    putCentered(p, 9, 110, fit(d.companyDistrict, rightWidth - int(cep.size())) + cep);
    put(p, 10, 3, fit(QStringLiteral("BANCO: ") + d.bankCode + QStringLiteral("-") + d.bankDescription, 56));
    put(p, 10, 60, fit(QStringLiteral("COD. AG.: ") + d.agency, 23));
    putCentered(p, 10, 110, fit(d.companyCity + QStringLiteral(" - ") + d.companyState, rightWidth));
    put(p, 11, 1, rule(u'_'));

    put(p, 12, 3, QStringLiteral("EMPREGADO"), bold());
    put(p, 12, 80, QStringLiteral("CARTERIA TRABALHO"), bold());
    put(p, 12, 105, QStringLiteral("FUNCOES"), bold());
    put(p, 13, 3, fit(d.employeeName, 76));
    put(p, 13, 80, fit(d.ctps + QStringLiteral("/") + d.ctpsSeries, 24));
    put(p, 13, 105, fit(d.functionDescription, 31));
    put(p, 14, 3, QStringLiteral("PIS/PASEP"), bold());
    put(p, 14, 20, QStringLiteral("COD.EMPREG."), bold());
    put(p, 14, 40, QStringLiteral("NASCIMENTO"), bold());
    put(p, 14, 60, QStringLiteral("ADMISSÃO"), bold());
    put(p, 14, 80, QStringLiteral("OPÇÃO"), bold());
    put(p, 14, 100, QStringLiteral("AFASTAMENTO"), bold());
    put(p, 15, 3, fit(d.pis, 16));
    put(p, 15, 40, dateText(d.birthDate));
    put(p, 15, 60, dateText(d.admission));
    put(p, 15, 80, dateText(d.admission));
    put(p, 15, 100, dateText(d.separation));
    put(p, 16, 3, QStringLiteral("MAIOR REMUN."), bold());
    put(p, 16, 20, QStringLiteral("AV.PREVIO"), bold());
    put(p, 16, 40, QStringLiteral("PENS.ALIM."), bold());
    put(p, 16, 60, QStringLiteral("CAUSA AFAST."), bold());
    put(p, 16, 100, QStringLiteral("COD.SAQUE"), bold());
    put(p, 17, 3, fit(money(d.salary), 16));
    // The notice date is printed only for notice type "03"; for any other type the AV.PREVIO slot
    // stays empty.
    if (d.noticeType == QLatin1String("03"))
        put(p, 17, 20, dateText(d.notice));
    put(p, 17, 60, fit(d.noticeTypeDescription, 39));
    put(p, 18, 1, rule(u'='));
    put(p, 19, 3,
            QStringLiteral("D I S C R I M I N A Ç Ã O / R E C I B O   D A S   V E R B A S    R E S C I S O R I A S"),
            bold());
    put(p, 20, 1, rule(u'_'));
    // This heading takes the first item line of the deductions box, which is why deductions start
    // one line lower than earnings.
    put(p, 21, 47, QStringLiteral("D E S C O N T O S"));
    // The bars are drawn on every item line down to the totals line, so the boxes are closed even
    // on pages with few items.
    for (int line = kItemsTop; line <= kItemsBottom; ++line)
        for (int column : {1, 45, 90, 136})
            put(p, line, column, QStringLiteral("|"));
}

void printFooter(TextPrinter& p)
{
    put(p, 33, 1, rule(u'_'));
    put(p, 34, 3, QStringLiteral("Data de Homologação"));
    put(p, 34, 25, QStringLiteral("| Carimbo e assinatura do Empregador/Preposto"));
    put(p, 34, 86, QStringLiteral("| Imp.Dig.Empregado"));
    put(p, 34, 110, QStringLiteral("| Imp.Dig.Responsável"));
    put(p, 36, 1, QStringLiteral("| Adicionar"));
    put(p, 37, 2, rule(u'_', 85));
    put(p, 38, 1, QStringLiteral("| Assin. Empregado :"));
    put(p, 39, 2, rule(u'_', 85));
    put(p, 40, 1, QStringLiteral("| Assin. Resp. Legal :"));
    put(p, 42, 1, rule(u'='));
    put(p, 43, 3, QStringLiteral("R E C I B O   D O   F G T S"), bold());
    put(p, 43, 86, QStringLiteral("|Data Recepção pelo Banco"));
    put(p, 44, 2, rule(u'_', 84));
    put(p, 45, 1, QStringLiteral("| Carimbo e Assinatura Autorizada da Empresa"));
    put(p, 47, 1, rule(u'_'));
    put(p, 48, 1, QStringLiteral("| SACADOR - NOME:"));
    put(p, 48, 100, QStringLiteral("| Carimbo da Agência"));
    put(p, 49, 2, rule(u'_', 98));
    put(p, 50, 1, QStringLiteral("| Valor do Saque - Depósitos"));
    put(p, 50, 30, QStringLiteral("| Juros e Correção Monetária"));
    put(p, 50, 70, QStringLiteral("| Total do Saque"));
    put(p, 53, 2, rule(u'_', 98));
    put(p, 54, 1, QStringLiteral("| Imp.Dig.Sacador"));
    // Shortened so that it ends before "| Ass. Sacador:".
    put(p, 54, 20, QStringLiteral("| Imp.Dig.Respons."));
    put(p, 54, 40, QStringLiteral("| Ass. Sacador:"));
    put(p, 55, 41, rule(u'_', 58));
    put(p, 56, 40, QStringLiteral("| Ass. Respons:"));
    put(p, 57, 41, rule(u'_', 95));
    put(p, 58, 40, QStringLiteral("| Autenticação"));
    put(p, 60, 1, rule(u'_'));
    put(p, 61, 1, QStringLiteral("1ª Via - CEF     2ª Via - Banco     3ª Via  - Empregado    4ª Via - Empregador"));
    put(p, 62, 1, QStringLiteral("A Assistência na Rescisão Contratual  é Gratuita"));
}

}  // namespace

// Sets a grid of kPageLength lines by kColumns characters at 17 characters per inch, with
// transliteration on, for the accented labels printed here.
void DotMatrixTerm::configure(TextPrinter& printer)
{
    printer.setPageLength(kPageLength);
    printer.setColumns(kColumns);
    printer.setDefaultPitch(textprinter::Pitch::Cpi17);
    printer.setTransliterate(true);
    printer.setTitle(kTitle);
}

void DotMatrixTerm::print(TextPrinter& p, const TermData& d)
{
    QList<TermItem> earnings;
    QList<TermItem> deductions;
    double gross = 0;
    double discounts = 0;
    for (const TermItem& item : d.items) {
        // An item marked neither "C" nor "D" is neither listed nor counted in either total.
        if (item.debCred == QLatin1String("C")) {
            earnings << item;
            gross += item.value;
        } else if (item.debCred == QLatin1String("D")) {
            deductions << item;
            discounts += item.value;
        }
    }
    // Each list is divided rounding up, and the larger result wins, with at least one page. With
    // no items at all, one page with zero totals is printed; one earning more than fits on a page
    // makes two pages.
    const int pages = std::max({1, int((earnings.size() + kEarningsPerPage - 1) / kEarningsPerPage),
                                int((deductions.size() + kDeductionsPerPage - 1) / kDeductionsPerPage)});
    for (int page = 0; page < pages; ++page) {
        // A new page is started only between pages, never before the first one.
        if (page > 0)
            p.newPage();
        printHeader(p, d);
        // mid returns a shorter or empty slice once a list runs out, so the shorter column just
        // ends early on later pages.
        const auto earningsHere = earnings.mid(page * kEarningsPerPage, kEarningsPerPage);
        for (int i = 0; i < earningsHere.size(); ++i)
            printItem(p, kItemsTop + i, kEarningsColumn, earningsHere[i]);
        const auto deductionsHere = deductions.mid(page * kDeductionsPerPage, kDeductionsPerPage);
        for (int i = 0; i < deductionsHere.size(); ++i)
            printItem(p, kItemsTop + 1 + i, kDeductionsColumn, deductionsHere[i]);
        if (page == pages - 1) {
            // The gross total ends at column 44, before the bar at 45, and the net total (gross
            // minus deductions) ends at 88, before the bar at 90.
            putRight(p, kItemsBottom, 44, QStringLiteral("TOTAL BRUTO -> ") + money(gross), bold());
            putRight(p, kItemsBottom, 88, QStringLiteral("TOTAL LIQUIDO -> ") + money(gross - discounts), bold());
        } else {
            // The page index counts from 0, so the first page says "CONTINUA NA PAGINA 2".
            putRight(p, kItemsBottom, 134, QStringLiteral("CONTINUA NA PAGINA %1").arg(page + 2), bold());
        }
        printFooter(p);
    }
}

}  // namespace termination
