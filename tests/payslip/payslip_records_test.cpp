/*
 * Checks how payslip data is selected and laid out: competence keys and ranges, the loader's
 * employee, department and status filters, the splitting of sheet lines into fixed-size payslip
 * records, the nested page records fed to templates, and the 80-column dot-matrix text.
 * RecordsTest reads settings from the database parameters, loads sheets with the filters and then
 * builds records from them. The dot-matrix tests use no database: they print hand-built records
 * through a printer whose output is discarded and compare the page grid it keeps.
 */
#include "PayslipFixture.h"

#include "payslip/CompetenceRange.h"
#include "payslip/DotMatrixPayslip.h"
#include "payslip/PayslipFilterError.h"
#include "payslip/PayslipReportPages.h"
#include "payslip/TdmImpRecibo.h"
#include "platform/textprinter/TextPrinter.h"

using namespace payslip;
using payslip_test::PayslipTest;

namespace {

// An empty upper bound makes the range a single month, so month("03/2024") covers March 2024 only.
TFiltrosCdsFolha month(const QString& from, const QString& to = QString(), const QString& order = QStringLiteral("S"))
{
    TFiltrosCdsFolha f;
    f.initialCompetence = from;
    f.finalCompetence = to.isEmpty() ? from : to;
    f.order = order;
    return f;
}

// Reducing sheets to their codes lets one assertion check both which sheets were chosen and their
// order.
QList<int> sheetCodes(const QList<PayslipSheet>& sheets)
{
    QList<int> codes;
    for (const PayslipSheet& s : sheets)
        codes << s.code;
    return codes;
}

class RecordsTest : public PayslipTest {
protected:
    // dm belongs to the base class, so it is constructed before data takes a reference to it.
    TdmImpRecibo data{dm};

    // Settings are read first because their sortByType value decides the order lines are loaded
    // in; a default SubstitutePeriod keeps each sheet's own period and dates.
    QList<TRegRecibo> records(const TFiltrosCdsFolha& filters, const SubstitutePeriod& substitute = {})
    {
        const TdmImpRecibo::Settings settings = data.readSettings();
        return data.buildRecords(data.loadSheets(filters, settings.sortByType), settings, substitute,
                                 filters.orderByEmployeeCode);
    }
};

}  // namespace

TEST(CompetenceRangeTest, KeysFollowTheCalendarAndBadTextIsRefused)
{
    // Keys are yyyyMM text, so plain string comparison follows the calendar; surrounding spaces
    // are trimmed before parsing.
    EXPECT_EQ(CompetenceRange::key("03/2024").value_or(""), "202403");
    EXPECT_EQ(CompetenceRange::key(" 12/2023 ").value_or(""), "202312");
    // Months outside 01 to 12, one-digit months, other separators, blank fields and text with
    // anything after the year all yield no key.
    for (const char* bad : {"13/2024", "00/2024", "3/2024", "03-2024", "  /    ", "03/2024' or '1'='1"})
        EXPECT_FALSE(CompetenceRange::key(bad).has_value()) << bad;
    EXPECT_LT(*CompetenceRange::key("12/2024"), *CompetenceRange::key("01/2025"));

    // A range may cross a year boundary; only a final competence earlier than the initial one is
    // refused.
    EXPECT_NO_THROW(CompetenceRange("12/2024", "01/2025"));
    EXPECT_THROW(CompetenceRange("01/2025", "12/2024"), PayslipFilterError);
    // A bad month is reported with the initial-competence field name, which the screen uses to
    // focus the matching input.
    try {
        CompetenceRange("14/2024", "01/2025");
        FAIL();
    } catch (const PayslipFilterError& e) {
        EXPECT_EQ(e.message(), "Mes/Ano competencia inválido.");
        EXPECT_EQ(e.field(), "COMPET_INICIAL");
    }
}

TEST_F(RecordsTest, CompetenceRangeIsMatchedByYearAndMonth)
{
    insertEmployee(1, "ANA");
    int code = 1;
    // Sheet codes 1 to 5 follow the listed competences in turn, each sheet with one line.
    for (const char* competence : {"01/2024", "11/2024", "12/2024", "01/2025", "02/2025"}) {
        insertSheet(code, 1, competence);
        insertLines(code++, 1);
    }
    // Sheets 9 and 10 fall in a selected month but differ in order or company, so no case may
    // return them.
    insertSheet(9, 1, "12/2024", "A");  // another order
    insertSheet(10, 1, "12/2024", "S", 2);  // another company

    struct Case {
        const char* from;
        const char* to;
        QList<int> sheets;
    };
    // A range lying between the stored months must return an empty list rather than fail.
    const Case cases[] = {
        {"12/2024", "01/2025", {3, 4}},   // across the year boundary
        {"12/2024", "12/2024", {3}},      // one competence, as the entry screen asks
        {"01/2024", "02/2025", {1, 2, 3, 4, 5}},
        {"02/2024", "10/2024", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sheetCodes(data.loadSheets(month(c.from, c.to), false)), c.sheets) << c.from << " " << c.to;
}

TEST_F(RecordsTest, FiltersSelectEmployeesDepartmentsAndStatus)
{
    // Only employee 3 has status 'D', and names are inserted out of alphabetical order so sorting
    // by name and by code give different lists.
    insertEmployee(1, "CARLA", "01");
    insertEmployee(2, "BRUNO", "02");
    insertEmployee(3, "ANA", "01", "D");
    insertEmployee(10, "DAVI", "02");
    for (int e : {1, 2, 3, 10})
        insertSheet(100 + e, e, "03/2024");

    struct Case {
        const char* name;
        QString employees;
        bool only;
        QString departments;
        bool onlyDepartments;
        bool active;
        bool byCode;
        QList<int> sheets;
    };
    // With onlyEmployees or onlyDepartments false the list is excluded instead of selected; lists
    // tolerate spaces and a trailing comma, and department text with quotes matches nothing
    // instead of widening the query.
    const Case cases[] = {
        {"all, by name", "", true, "", true, false, false, {103, 102, 101, 110}},
        {"all, by code", "", true, "", true, false, true, {101, 102, 103, 110}},
        {"only 1 and 10", " 1,10 ", true, "", true, false, false, {101, 110}},
        {"except 1", "1", false, "", true, false, false, {103, 102, 110}},
        {"only department 02", "", true, "02", true, false, false, {102, 110}},
        {"except departments 02", "", true, "02, ", false, false, false, {103, 101}},
        {"active only", "", true, "", true, true, false, {102, 101, 110}},
        {"a quote in a department stays a literal", "", true, "01') or ('1'='1", true, false, false, {}},
    };
    for (const Case& c : cases) {
        TFiltrosCdsFolha f = month("03/2024");
        f.employees = c.employees;
        f.onlyEmployees = c.only;
        f.departments = c.departments;
        f.onlyDepartments = c.onlyDepartments;
        f.activeOnly = c.active;
        f.orderByEmployeeCode = c.byCode;
        EXPECT_EQ(sheetCodes(data.loadSheets(f, false)), c.sheets) << c.name;
    }

    // Employee lists take only whole non-negative codes separated by commas; letters, parentheses,
    // decimals and negative numbers all throw PayslipFilterError.
    for (const char* bad : {"1, a", "1) or (1=1", "1.5", "-2"}) {
        TFiltrosCdsFolha f = month("03/2024");
        f.employees = bad;
        EXPECT_THROW(data.loadSheets(f, false), PayslipFilterError) << bad;
    }
}

TEST_F(RecordsTest, TwentyFiveLinesMakeThreePagesWithTotalsOnTheLast)
{
    insertEmployee(1, "ANA");
    insertSheet(1, 1, "03/2024");
    insertLines(1, 25);  // 13 earnings of 100,00 and 12 deductions of 10,00
    insertSheet(2, 1, "03/2024", "T");  // without lines: no payslip

    // With the default of ten items per payslip the 25 lines give records of 10, 10 and 5 items,
    // and the line-less sheet 2 adds none.
    const QList<TRegRecibo> r = records(month("03/2024"));
    ASSERT_EQ(r.size(), 3);
    const int filled[] = {10, 10, 5};
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(r[page].numFolhaAtual, page + 1);
        EXPECT_EQ(r[page].totalFolhas, 3);
        EXPECT_EQ(r[page].competencia, "01/03/2024 a 31/03/2024");
        EXPECT_EQ(r[page].cnpjEmpresa, "11.222.333/0001-81");
        // Each record has twelve item slots; slots past the record's share keep an empty
        // description.
        for (int slot = 0; slot < 12; ++slot)
            EXPECT_EQ(!r[page].items[slot].desc.isEmpty(), slot < filled[page]) << page << " " << slot;
    }
    // Only a sheet's last record carries amounts; earlier records show a placeholder mask in all
    // three totals.
    for (int page : {0, 1}) {
        EXPECT_EQ(r[page].totCred, "####.##");
        EXPECT_EQ(r[page].totDeb, "####.##");
        EXPECT_EQ(r[page].totSaldo, "####.##");
    }
    // 13 × 100,00 = 1.300,00 and 12 × 10,00 = 120,00, with the balance their difference; amounts
    // use '.' for thousands and ',' for cents.
    EXPECT_EQ(r[2].totCred, "1.300,00");
    EXPECT_EQ(r[2].totDeb, "120,00");
    EXPECT_EQ(r[2].totSaldo, "1.180,00");
    EXPECT_EQ(r[2].items[0].desc, "01-SALÁRIO L21");
    EXPECT_EQ(r[2].items[1].desc, "04-FALTAS L22");
    EXPECT_EQ(r[2].items[1].deb, "10,00");
    EXPECT_TRUE(r[2].items[1].cred.isEmpty());
}

TEST_F(RecordsTest, SlotsFollowTheParametersAndTheLineTypes)
{
    insertEmployee(1, "ANA", "01", "A", 1, QDate(1990, 3, 20));
    insertSheet(1, 1, "03/2024");
    // The deduction is inserted before the earning, so the default output shows sheet order and
    // not type order.
    insertLine(1, 1, 4, "12.34", "B", "1.5", QDate(2024, 3, 5));
    insertLine(1, 2, 1, "1500.00", "A", "0", QDate(2024, 3, 31));
    // Type 777 has no entry type row, and its quantity is negative.
    insertLine(1, 3, 777, "5.00", "SEM TIPO", "-1");  // a type that does not exist

    // Lines in their order on the sheet, type code shown, no message.
    QList<TRegRecibo> r = records(month("03/2024"));
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].items[0].desc, "04-FALTAS B");
    // Quantity 1.5 prints as 1,50, while a zero quantity prints as empty text.
    EXPECT_EQ(r[0].items[0].qtde, "1,50");
    EXPECT_EQ(r[0].items[0].data, QDate(2024, 3, 5));
    EXPECT_EQ(r[0].items[1].qtde, "");
    // An unknown type keeps its code with an empty name and the line text, and yields no credit,
    // debit or quantity.
    EXPECT_EQ(r[0].items[2].desc, "777- SEM TIPO");
    EXPECT_TRUE(r[0].items[2].cred.isEmpty() && r[0].items[2].deb.isEmpty() && r[0].items[2].qtde.isEmpty());
    // 1.500,00 − 12,34 = 1.487,66; the unknown type's 5,00 counts on neither side.
    EXPECT_EQ(r[0].totSaldo, "1.487,66");
    // salarioBase comes from the employee row, 1500 for every fixture employee.
    EXPECT_EQ(r[0].salarioBase, "1.500,00");
    EXPECT_EQ(r[0].funcaoFuncionario, "CAIXA");
    EXPECT_TRUE(r[0].mensagem.isEmpty());

    // These parameters order lines by type, drop the type code from descriptions, turn on the
    // birthday message and cut records to two items, so the three lines make two records.
    param("FOLHA_PAGAMENTO", "ORDENAR_POR_TIPO", "S");
    param("FOLHA", "NAO_EXIBIR_CODIGO_LANCTO", "S");
    param("FOLHA", "EXIBIR_MENSAGEM_ANIVERSARIO", "S");
    param("FOLHA", "QTDE_ITENS_POR_FOLHA", "2");
    // The substitute period replaces the printed period, and its true flag also moves each line's
    // date to the period's last day, 29/02/2024.
    SubstitutePeriod substitute = SubstitutePeriod::from("01/02/2024", "29/02/2024", true);
    r = records(month("03/2024"), substitute);
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(r[0].items[0].desc, "SALÁRIO A");
    EXPECT_EQ(r[0].items[1].desc, "FALTAS B");
    EXPECT_EQ(r[0].items[0].data, QDate(2024, 2, 29));
    EXPECT_EQ(r[0].competencia, "01/02/2024 a 29/02/2024");
    // The message is on the second and last record; this employee was born in March, the sheet's
    // month.
    EXPECT_EQ(r[1].mensagem, "\" Feliz Aniversário! a PADARIA PAO QUENTE lhe deseja os Parabéns!\"");

    // Items per page never exceed the record's twelve items.
    param("FOLHA", "QTDE_ITENS_POR_FOLHA", "40");
    EXPECT_EQ(data.readSettings().itemsPerPage, 12);
}

TEST_F(RecordsTest, ReportPagesCarryNestedLinesPaddedToTheLastPage)
{
    insertEmployee(1, "ANA");
    insertEmployee(2, "BRUNO", "02");
    insertSheet(1, 1, "03/2024");
    insertLines(1, 30);
    insertSheet(2, 2, "03/2024");  // no lines: one page of empty rows

    // Report pages are built straight from filters and settings, giving page rows plus, for each
    // row, a nested set of line rows.
    const auto pages = data.buildReportPages(month("03/2024"), data.readSettings());
    const core::RecordSet& p = pages->pages();
    ASSERT_EQ(p.rowCount(), 4);
    const int paginas = p.fieldIndex("PAGINA");
    const int total = p.fieldIndex("TOTAL_PAGINAS");
    const int sheet = p.fieldIndex("CODIGO_FL");
    // Here a page holds twelve lines, so sheet 1's 30 lines fill 12, 12 and 6 rows; sheet 2 has no
    // lines yet still gets one page.
    const int realRows[] = {12, 12, 6, 0};
    const int pageNo[] = {1, 2, 3, 1};
    const int totals[] = {3, 3, 3, 1};
    const int sheets[] = {1, 1, 1, 2};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(p.valueAt(row, paginas).toInt(), pageNo[row]);
        EXPECT_EQ(p.valueAt(row, total).toInt(), totals[row]);
        EXPECT_EQ(p.valueAt(row, sheet).toInt(), sheets[row]);
        const core::RecordSet* lines = pages->lines(row);
        ASSERT_NE(lines, nullptr);
        ASSERT_EQ(lines->rowCount(), 12);
        for (int i = 0; i < 12; ++i)
            EXPECT_EQ(lines->valueAt(i, lines->fieldIndex("DESCRICAO")).isNull(), i >= realRows[row]) << row << " " << i;
    }
    for (const char* field : {"NOME_FU", "DESC_FUNCAO", "DESC_DEPTO", "CNPJ_EM", "NOME_EMPRESA", "NUM_LANCTOS",
                              "SALARIO_FU", "CHAVE_PIX_FU", "DTADMISSAO_FU"})
        EXPECT_TRUE(p.hasField(field)) << field;
    // NUM_LANCTOS counts all of the sheet's lines, not just those on the page.
    EXPECT_EQ(p.valueAt(0, p.fieldIndex("NUM_LANCTOS")).toInt(), 30);
    // Row 3 is sheet 2, whose employee is in department '02'.
    EXPECT_EQ(p.valueAt(3, p.fieldIndex("DESC_DEPTO")).toString(), "FABRICA");

    const core::RecordSet* last = pages->lines(2);
    auto at = [last](int row, const char* field) { return last->valueAt(row, last->fieldIndex(field)); };
    // Nested lines keep the type code unpadded and the description without it; amounts are
    // decimals read at two places, so 100,00 gives 10000, and the unused side is null.
    EXPECT_EQ(at(0, "CODIGO").toString(), "1");
    EXPECT_EQ(at(0, "DESCRICAO").toString(), "SALÁRIO L25");
    EXPECT_EQ(at(0, "CREDITO").scaledTo(2), 10000);
    EXPECT_TRUE(at(0, "DEBITO").isNull());
    EXPECT_EQ(at(1, "DEBITO").scaledTo(2), 1000);
    EXPECT_TRUE(at(1, "CREDITO").isNull());
    // A row index past the last page yields null.
    EXPECT_EQ(pages->lines(4), nullptr);
}

namespace {

// Built by hand so the layout is checked without a database: one description longer than its
// column, two filled slots, and slot 10 lying past the ten rows the form prints.
TRegRecibo onePayslip()
{
    TRegRecibo r;
    r.nomeEmpresa = "PADARIA PAO QUENTE";
    r.cnpjEmpresa = "11.222.333/0001-81";
    r.competencia = "01/03/2024 a 31/03/2024";
    r.codFuncionario = 7;
    r.nomeFuncionario = "ANA SOUZA";
    r.funcaoFuncionario = "CAIXA";
    r.items[0] = {"01-SALÁRIO MARCO DE 2024 COM ADICIONAL", "30,00", QDate(2024, 3, 31), "1.500,00", ""};
    r.items[1] = {"04-FALTAS ", "1,00", QDate(2024, 3, 31), "", "50,00"};
    r.items[10] = {"11-NUNCA IMPRESSO", "", QDate(2024, 3, 31), "9,00", ""};
    r.totCred = "1.500,00";
    r.totDeb = "50,00";
    r.totSaldo = "1.450,00";
    r.salarioBase = "1.500,00";
    r.numFolhaAtual = 1;
    r.totalFolhas = 1;
    r.mensagem = "\" Feliz Aniversário! a PADARIA PAO QUENTE lhe deseja os Parabéns!\"";
    return r;
}

// Configures a printer for the payslip form with no preview and discarded output, then opens it;
// run prints the records, closes the printer and returns the document it kept.
struct Job {
    textprinter::TextPrinter printer;
    Job()
    {
        DotMatrixPayslip::configure(printer);
        printer.setPreview(false);
        printer.setOutput(std::make_shared<textprinter::NullTextOutput>());
        printer.open();
    }
    const textprinter::TextDocument& run(const QList<TRegRecibo>& records, const QStringList& observations = {})
    {
        DotMatrixPayslip(printer).print(records, observations);
        printer.close();
        return printer.document();
    }
};

}  // namespace

TEST(DotMatrixPayslipTest, OnePayslipLineByLine)
{
    Job job;
    const auto& doc = job.run({onePayslip()}, {"RECEBI A IMPORTANCIA ACIMA", "OBRIGADO"});
    ASSERT_EQ(doc.pages.size(), 1);
    // Reads the page as 66 lines of 80 columns, with the trailing blanks of each line dropped.
    const QStringList grid = doc.pages[0].trimmedGrid(66, 80);
    // On paper accents are dropped, the description is cut at its column, dates print as dd/MM/yy
    // and the body keeps ten rows though only two items are filled; observations follow the box
    // and the message follows the signature.
    const QStringList expected = {
        "--------------------------------------------------------------------------------",
        "| PADARIA PAO QUENTE               RECIBO DE PAGAMENTO DE SALARIO   FOLHA: 1/1 |",
        "| CNPJ: 11.222.333/0001-81                             01/03/2024 a 31/03/2024 |",
        "|------------------------------------------------------------------------------|",
        "| FUNCIONARIO: 7-ANA SOUZA                                                CAIXA|",
        "|------------------------------------------------------------------------------|",
        "| D E S C R I C A O              | QTDE  |  DATA  | REMUNERACOES | DESCONTOS   |",
        "|------------------------------------------------------------------------------|",
        "| 01-SALARIO MARCO DE 2024 COM AD|  30,00|31/03/24|     1.500,00 |             |",
        "| 04-FALTAS                      |   1,00|31/03/24|              |      50,00  |",
        "|                                |       |        |              |             |",
        "|                                |       |        |              |             |",
        "|                                |       |        |              |             |",
        "|                                |       |        |              |             |",
        "|                                |       |        |              |             |",
        "|                                |       |        |              |             |",
        "|                                |       |        |              |             |",
        "|                                |       |        |              |             |",
        "|------------------------------------------------------------------------------|",
        "| SALARIO BASE -> 1.500,00               TOTAL ->  |    1.500,00 |      50,00  |",
        "|------------------------------------------------------------------------------|",
        "|                            LIQUIDO A RECEBER -> |              |   1.450,00  |",
        "|------------------------------------------------------------------------------|",
        " RECEBI A IMPORTANCIA ACIMA",
        " OBRIGADO",
        "",
        "",
        "  ___/___/_______    ________________________________________________________",
        "                                      ASSINATURA DO EMPREGADO",
        "",
        "  \" Feliz Aniversario! a PADARIA PAO QUENTE lhe deseja os Parabens!\"",
        "",
        "",
    };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ(grid[i], expected[i]) << "line " << i + 1;
    for (int i = expected.size(); i < 66; ++i)
        EXPECT_EQ(grid[i], "") << "line " << i + 1;

    // Bold title, bold net amount, observations at 12 cpi.
    auto fontOf = [&](const QString& text) {
        for (const auto& run : doc.pages[0].runs)
            if (run.text == text)
                return run.font;
        ADD_FAILURE() << text.toStdString();
        return textprinter::TextFont();
    };
    EXPECT_TRUE(fontOf("RECIBO DE PAGAMENTO DE SALARIO").bold);
    EXPECT_TRUE(fontOf("LIQUIDO A RECEBER ->").bold);
    EXPECT_TRUE(fontOf("1.450,00").bold);
    EXPECT_EQ(fontOf("OBRIGADO").pitch, textprinter::Pitch::Cpi12);
}

TEST(DotMatrixPayslipTest, TwoPayslipsShareAPageAndTheThirdStartsANewOne)
{
    Job job;
    TRegRecibo second = onePayslip();
    second.codFuncionario = 8;
    second.mensagem.clear();
    TRegRecibo third = second;
    third.codFuncionario = 9;
    const auto& doc = job.run({onePayslip(), second, third});
    ASSERT_EQ(doc.pages.size(), 2);
    const QStringList first = doc.pages[0].trimmedGrid(66, 80);
    EXPECT_TRUE(first[4].startsWith("| FUNCIONARIO: 7-"));
    EXPECT_TRUE(first[33].startsWith("-----"));
    EXPECT_TRUE(first[37].startsWith("| FUNCIONARIO: 8-"));
    EXPECT_TRUE(first[61].contains("ASSINATURA DO EMPREGADO"));
    EXPECT_TRUE(doc.pages[1].trimmedGrid(66, 80)[4].startsWith("| FUNCIONARIO: 9-"));
    // lastUsedLine shows the two payslips end inside the 66-line page.
    EXPECT_LE(doc.pages[0].lastUsedLine(), 66);
}
