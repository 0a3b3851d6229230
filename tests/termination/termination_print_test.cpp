// The dot-matrix termination term: where everything goes on the page, and
// that nothing is ever printed over something else.

#include "platform/textprinter/TextPrinter.h"
#include "termination/DotMatrixTerm.h"

#include <gtest/gtest.h>

using termination::DotMatrixTerm;
using termination::TermData;
using termination::TermItem;

namespace {

// Builds term data for the page tests. Earning i has quantity i, value 1000 × i and a name too
// long for its column. Deduction i has quantity 0 and value 10.5 × i. One item with no side ends
// the list.
TermData sample(int earnings, int deductions)
{
    TermData d;
    d.companyName = "PADARIA BOM PAO";
    d.companyCnpj = "11222333000181";
    d.companyAddress = "RUA DAS FLORES 100";
    d.companyCity = "CAMPINAS";
    d.companyState = "SP";
    d.companyDistrict = "CENTRO";
    d.companyPostalCode = "13010000";
    d.employeeName = "ANA SOUZA";
    d.bankCode = "001";
    d.bankDescription = "BANCO DO BRASIL";
    d.agency = "1234";
    d.ctps = "1234567";
    d.ctpsSeries = "00012";
    d.functionDescription = "PADEIRO";
    d.pis = "12345678901";
    d.birthDate = QDate(1990, 5, 17);
    d.admission = QDate(2020, 3, 10);
    d.separation = QDate(2024, 4, 12);
    d.notice = QDate(2024, 3, 1);
    d.salary = 3000;
    d.noticeType = "03";
    d.noticeTypeDescription = "AVISO PREVIO TRABALHADO";
    for (int i = 1; i <= std::max(earnings, deductions); ++i) {
        if (i <= earnings)
            d.items << TermItem{QStringLiteral("PROVENTO %1 COM NOME LONGO DEMAIS").arg(i), double(i), 1000.0 * i, "C"};
        if (i <= deductions)
            d.items << TermItem{QStringLiteral("DESCONTO %1").arg(i), 0, 10.5 * i, "D"};
    }
    d.items << TermItem{"SEM LADO", 1, 999, ""};  // neither side: not printed
    return d;
}

textprinter::TextDocument printed(const TermData& data)
{
    // Prints to a NullTextOutput with preview off, so no output goes anywhere, and returns the
    // laid-out document the printer kept. DotMatrixTerm's settings are applied before open.
    textprinter::TextPrinter printer;
    DotMatrixTerm::configure(printer);
    printer.setPreview(false);
    printer.setOutput(std::make_shared<textprinter::NullTextOutput>());
    printer.open();
    DotMatrixTerm::print(printer, data);
    printer.close();
    return printer.document();
}

// Every character cell of every page is written at most once and inside the page.
void expectNoOverprint(const textprinter::TextDocument& document)
{
    for (int p = 0; p < document.pages.size(); ++p) {
        std::map<std::pair<int, int>, QString> used;
        for (const auto& run : document.pages[p].runs) {
            // printedWidth measures each run in its own font against the document's default pitch,
            // so a wide or condensed run claims the cells it really covers. The used cells are
            // keyed by line and column and start empty on each page.
            const int width = textprinter::printedWidth(run.text, run.font, document.format.defaultPitch);
            EXPECT_LE(run.column + width - 1, DotMatrixTerm::kColumns) << run.text.toStdString();
            for (int c = run.column; c < run.column + width; ++c) {
                const auto [it, fresh] = used.emplace(std::make_pair(run.line, c), run.text);
                EXPECT_TRUE(fresh) << "page " << p + 1 << " line " << run.line << " column " << c << ": \""
                                   << run.text.toStdString() << "\" over \"" << it->second.toStdString() << "\"";
            }
        }
    }
}

// The text of a page line from `column` on, `length` characters.
QString at(const textprinter::TextDocument& document, int page, int line, int column, int length)
{
    // Lines and columns are 1-based, as on the form, hence the -1 on both when indexing the
    // 0-based grid.
    const QStringList grid = document.pages[page].grid(DotMatrixTerm::kPageLength, DotMatrixTerm::kColumns);
    return grid[line - 1].mid(column - 1, length);
}

}  // namespace

TEST(DotMatrixTerm, OnePageLaysOutAsDrawn)
{
    const auto doc = printed(sample(11, 10));
    ASSERT_EQ(doc.pages.size(), 1);
    EXPECT_EQ(doc.title, "Impressão da Rescisão");
    EXPECT_EQ(doc.format.columns, 136);
    EXPECT_EQ(doc.format.pageLength, 66);
    EXPECT_EQ(doc.format.defaultPitch, textprinter::Pitch::Cpi17);
    expectNoOverprint(doc);

    const QStringList page = doc.pages[0].trimmedGrid(66, 136);
    EXPECT_EQ(page[0].trimmed(), "TERMO DE RESCISAO DO CONTRATO DE TRABALHO");
    // The title is 41 characters long. Centred on 136 columns it starts at 68 - 41 / 2 = 48, using
    // integer division.
    EXPECT_EQ(page[0].indexOf("TERMO") + 1, 68 - 41 / 2);
    EXPECT_EQ(page[1], QString(136, u'_'));
    EXPECT_TRUE(page[2].startsWith("| I D E N T I F I C A C A O"));
    EXPECT_EQ(at(doc, 0, 6, 3, 27), "EMPREGADOR: PADARIA BOM PAO");
    EXPECT_EQ(at(doc, 0, 6, 60, 7), "CODIGO:");
    EXPECT_EQ(at(doc, 0, 9, 70, 13), "CEP: 13010000");
    EXPECT_EQ(at(doc, 0, 10, 3, 26), "BANCO: 001-BANCO DO BRASIL");
    EXPECT_EQ(at(doc, 0, 13, 80, 13), "1234567/00012");
    EXPECT_EQ(at(doc, 0, 15, 60, 10), "10/03/2020");
    EXPECT_EQ(at(doc, 0, 15, 80, 10), "10/03/2020");
    EXPECT_EQ(at(doc, 0, 15, 100, 10), "12/04/2024");
    EXPECT_EQ(at(doc, 0, 17, 3, 8), "3.000,00");
    EXPECT_EQ(at(doc, 0, 17, 20, 10), "01/03/2024");
    EXPECT_EQ(at(doc, 0, 17, 60, 23), "AVISO PREVIO TRABALHADO");
    EXPECT_EQ(at(doc, 0, 21, 47, 17), "D E S C O N T O S");
    // Earnings from line 21 at column 3, deductions from line 22 at column 47.
    EXPECT_TRUE(at(doc, 0, 21, 3, 10).startsWith("PROVENTO 1"));
    EXPECT_EQ(at(doc, 0, 21, 26, 4), "1,00");  // quantity ends at column 29
    EXPECT_EQ(at(doc, 0, 21, 36, 8), "1.000,00");  // amount ends at column 43
    EXPECT_TRUE(at(doc, 0, 31, 3, 11).startsWith("PROVENTO 11"));
    EXPECT_EQ(at(doc, 0, 22, 47, 10), "DESCONTO 1");
    EXPECT_EQ(at(doc, 0, 22, 83, 5), "10,50");
    EXPECT_EQ(at(doc, 0, 31, 47, 11), "DESCONTO 10");
    // Columns 1, 45, 90 and 136 carry the item box borders on every line from 21 to 32.
    for (int line = 21; line <= 32; ++line)
        for (int column : {1, 45, 90, 136})
            EXPECT_EQ(at(doc, 0, line, column, 1), "|") << line << "/" << column;
    // Totals at line 32: 66,000.00 gross, 66,000.00 - 577.50 net.
    const QString gross = "TOTAL BRUTO -> 66.000,00";
    // 1 + … + 11 = 66, so earnings total 66,000.00, and 1 + … + 10 = 55, so deductions total 10.5
    // × 55 = 577.50. Both totals are right-aligned: the gross ends at column 43 and the net at
    // column 87.
    EXPECT_EQ(at(doc, 0, 32, 44 - int(gross.size()), int(gross.size())), gross);
    const QString net = "TOTAL LIQUIDO -> 65.422,50";
    EXPECT_EQ(at(doc, 0, 32, 88 - int(net.size()), int(net.size())), net);
    // The sideless item appears nowhere on the page, and its 999 is left out of both totals above.
    EXPECT_FALSE(doc.plainText().contains("SEM LADO"));
    EXPECT_EQ(at(doc, 0, 43, 3, 27), "R E C I B O   D O   F G T S");
    EXPECT_EQ(at(doc, 0, 62, 1, 20), "A Assistencia na Res");
}

TEST(DotMatrixTerm, TwelveEarningsContinueOnASecondPage)
{
    const auto doc = printed(sample(12, 3));
    ASSERT_EQ(doc.pages.size(), 2);
    expectNoOverprint(doc);
    // The first page keeps its eleven earnings and says it goes on.
    EXPECT_TRUE(at(doc, 0, 31, 3, 11).startsWith("PROVENTO 11"));
    EXPECT_TRUE(doc.pages[0].trimmedGrid(66, 136)[31].contains("CONTINUA NA PAGINA 2"));
    EXPECT_FALSE(doc.pages[0].trimmedGrid(66, 136)[31].contains("TOTAL"));
    EXPECT_EQ(at(doc, 0, 24, 47, 10), "DESCONTO 3");
    // The twelfth opens the second page's earnings column, under the same form.
    EXPECT_TRUE(at(doc, 1, 21, 3, 11).startsWith("PROVENTO 12"));
    EXPECT_EQ(at(doc, 1, 21, 47, 17), "D E S C O N T O S");
    EXPECT_TRUE(at(doc, 1, 22, 47, 10).trimmed().isEmpty());
    EXPECT_EQ(at(doc, 1, 6, 3, 27), "EMPREGADOR: PADARIA BOM PAO");
    const QString gross = "TOTAL BRUTO -> 78.000,00";
    EXPECT_EQ(at(doc, 1, 32, 44 - int(gross.size()), int(gross.size())), gross);
    const QString net = "TOTAL LIQUIDO -> 77.937,00";
    EXPECT_EQ(at(doc, 1, 32, 88 - int(net.size()), int(net.size())), net);
}

TEST(DotMatrixTerm, LongTextsAndManyDeductionsStayInTheirAreas)
{
    TermData d = sample(3, 25);
    d.companyName = QString(40, u'E');
    d.companyAddress = QString(40, u'R');
    d.companyDistrict = QString(30, u'B');
    d.companyCity = QString(30, u'C');
    d.employeeName = QString(60, u'N');
    d.functionDescription = QString(40, u'F');
    d.bankDescription = QString(60, u'K');
    d.noticeTypeDescription = QString(60, u'T');
    for (TermItem& item : d.items)
        item.value *= 1000000;
    const auto doc = printed(d);
    ASSERT_EQ(doc.pages.size(), 3);
    expectNoOverprint(doc);
    EXPECT_EQ(at(doc, 2, 22, 47, 11), "DESCONTO 21");
    EXPECT_TRUE(doc.pages[2].trimmedGrid(66, 136)[31].contains("TOTAL LIQUIDO"));
}
