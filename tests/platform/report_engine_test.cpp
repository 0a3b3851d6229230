/*
 * Tests the report engine end to end. They cover expression and text-template evaluation against a
 * fixed name table, and preparing an XML template into rendered pages with groups, nested lists
 * and page counters. They also cover parent-template merging, load and prepare error messages,
 * template XML round trips, dialog pages built from a template, PDF and CSV export, the preview's
 * page navigation and the designer's edit, refresh and save cycle. MapContext is the EvalContext
 * for bare expressions. Payroll builds an employee table whose rows each carry a nested
 * LANCAMENTOS table, and Listing loads kListing into a ReportEngine over that data. Each test
 * builds its own engine, data and widgets, so no state passes between tests.
 */
#include "platform/report/Expression.h"
#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TfrmDialogPage.h"
#include "platform/report/TfrmReportDesigner.h"
#include "platform/report/TfrmReportPreview.h"
#include "platform/report/ValueFormat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace report;
using fb::Value;

namespace {

// Evaluates with a fixed set of names.
struct MapContext : EvalContext {
    // Keys are upper-case, and qualified ones are written "DATASET.NAME", matching the key that
    // resolve builds.
    QHash<QString, Value> names;
    Value resolve(const QString& dataset, const QString& name) override
    {
        // Both parts are upper-cased, so ds."NOME" looks up "DS.NOME" and nome looks up "NOME"; a
        // name not in the table throws ReportError instead of yielding an empty value.
        const QString key = dataset.isEmpty() ? name.toUpper() : dataset.toUpper() + "." + name.toUpper();
        if (!names.contains(key))
            throw ReportError("unknown " + key);
        return names.value(key);
    }
    Value call(const QString& f, const QList<Value>& args) override
    {
        // DOBRO is the only function known here: it multiplies its first argument by 2, so
        // DOBRO(QTDE) with QTDE = 3 gives 6; args.value(0) yields a default Value when no argument
        // is passed, and any other function name throws.
        if (f == "DOBRO")
            return ValueOps::multiply(args.value(0), Value(2));
        throw ReportError("no function " + f);
    }
    // Aggregates always give an empty Value; the expressions evaluated through this context use
    // none.
    Value aggregate(int) override { return Value(); }
};

// Parses, evaluates and turns the result into display text, so every expectation below is
// formatted text with a comma as decimal separator.
QString eval(const QString& text, MapContext& ctx) { return ValueFormat::text(Expression::parse(text).evaluate(ctx)); }

// Employees with a nested list of entries per employee.
struct Payroll {
    // Master table columns; each row also gets its own nested LANCAMENTOS table through setNested
    // in the constructor.
    TableDataSource employees{{"CODIGO_FU", "NOME_FU", "DEPTO", "SALARIO_FU"}};
    Payroll(int count = 3)
    {
        // Department is chosen by row index modulo 5, so with the default three employees rows 0
        // and 1 are ADM and row 2 is OBRA, giving two groups.
        const QStringList depts = {"ADM", "ADM", "OBRA", "OBRA", "OBRA"};
        for (int i = 0; i < count; ++i) {
            // Salary is 100000 + i * 50 at scale 2, i.e. 1000.00, 1000.50 and 1001.00 for the
            // first three employees.
            const int row = employees.addRow(
                {Value(i + 1), Value(QString("FUNC %1").arg(i + 1)), Value(depts[i % 5]), Value::decimal(100000 + i * 50, 2)});
            // Employee i gets i + 1 entries with credits 10.00, 20.00, 30.00 and so on, so FUNC 3
            // has three entries.
            auto lines = std::make_shared<TableDataSource>(QStringList{"DESCRICAO", "CREDITO"});
            for (int j = 0; j <= i; ++j)
                lines->addRow({Value(QString("LANC %1.%2").arg(i + 1).arg(j + 1)), Value::decimal(1000 * (j + 1), 2)});
            employees.setNested(row, "LANCAMENTOS", lines);
        }
    }
};

// Uses every band kind the engine test checks: a title, a page header, a group header on DEPTO,
// master data, a nested detail list, a group footer with per-group SUM and COUNT, a summary and a
// page footer with page counters.
const char* kListing = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Listagem">
  <page width="210" height="297" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
  <band type="ReportTitle" name="Titulo" height="10">
    <text name="mTitulo" x="0" y="0" width="190" height="8" align="center" bold="true">[TITULO_RELATORIO]</text>
  </band>
  <band type="PageHeader" name="Cabecalho" height="6">
    <text name="mEmpresa" x="0" y="0" width="120" height="5">[NOME_EMPRESA] ([COD_EMPRESA])</text>
  </band>
  <band type="GroupHeader" name="GH" height="6" condition="[DEPTO]">
    <text name="mDepto" x="0" y="0" width="100" height="5">Departamento: [DEPTO]</text>
  </band>
  <band type="MasterData" name="MasterData1" height="6" dataset="frxDBDataset1">
    <text name="mNome" x="0" y="0" width="100" height="5">[CODIGO_FU] - [NOME_FU]</text>
    <text name="mSal" x="150" y="0" width="40" height="5" align="right" format="money">[SALARIO_FU]</text>
  </band>
  <band type="DetailData" name="Detalhe" height="5" dataset="LANCAMENTOS">
    <text name="mLanc" x="10" y="0" width="100" height="5">[DESCRICAO]</text>
    <text name="mCred" x="150" y="0" width="40" height="5" format="#,##0.00">[CREDITO]</text>
  </band>
  <band type="GroupFooter" name="GF" height="6">
    <text name="mTotDepto" x="0" y="0" width="190" height="5">Total [DEPTO]: [FormatFloat('#,##0.00', SUM(SALARIO_FU))] em [COUNT()] func.</text>
  </band>
  <band type="Summary" name="Resumo" height="6">
    <text name="mTotal" x="0" y="0" width="190" height="5">Total geral: [SUM(SALARIO_FU)]</text>
  </band>
  <band type="PageFooter" name="Rodape" height="6">
    <text name="mPagina" x="0" y="0" width="190" height="5" align="right">Página [Page#] de [TotalPages#]</text>
  </band>
</report>)";

struct Listing {
    Payroll data;
    ReportEngine engine;
    explicit Listing(int employees = 3) : data(employees)
    {
        engine.loadFromBytes(kListing, "Listagem");
        // The name must match MasterData1's dataset attribute; the detail band's LANCAMENTOS is
        // not registered here but taken from each master row's nested table.
        engine.setDataSource("frxDBDataset1", &data.employees);
        // Variable values are expression source, so text needs single quotes and a doubled quote
        // inside stands for one: the company name below renders as EMPRESA D'ÁGUA.
        engine.setVariable("TITULO_RELATORIO", "'LISTAGEM DOS FUNCIONÁRIOS'");
        engine.setVariable("NOME_EMPRESA", "'EMPRESA D''ÁGUA'");
        engine.setVariable("COD_EMPRESA", "'1'");
    }
};

}  // namespace

TEST(ReportExpressions, EvaluateExactlyAndWithFormats)
{
    MapContext ctx;
    // decimal(123456, 2) is 1234.56, so VALOR + 0.01 must stay exact at 1234,57 and VALOR * QTDE
    // gives 3703,68.
    ctx.names["VALOR"] = Value::decimal(123456, 2);
    ctx.names["QTDE"] = Value(3);
    ctx.names["NOME"] = Value("Ana");
    ctx.names["DS.NOME"] = Value("Bia");
    ctx.names["DATA"] = Value(QDate(2024, 3, 5));
    struct Case {
        QString expression;
        QString expected;
    };
    // Worked cases include "(1 + 2) * 3 - -1" = 9 + 1 = 10 and "not (QTDE = 3) or NOME <> 'Ana'" =
    // not true or false = False; 10 / 4 yields a fraction, not an integer quotient.
    const QList<Case> cases = {
        {"VALOR + 0.01", "1234,57"},
        {"VALOR * QTDE", "3703,68"},
        {"VALOR - VALOR", "0,00"},
        {"10 / 4", "2,5"},
        {"'Sr. ' + NOME + ' e ' + ds.\"NOME\"", "Sr. Ana e Bia"},
        {"IIF(QTDE > 2, 'muitos', 'poucos')", "muitos"},
        {"not (QTDE = 3) or NOME <> 'Ana'", "False"},
        {"(1 + 2) * 3 - -1", "10"},
        {"DOBRO(QTDE)", "6"},
        {"'it''s'", "it's"},
    };
    // The expression is streamed into the failure message so a failing case is named.
    for (const Case& c : cases)
        EXPECT_EQ(eval(c.expression, ctx), c.expected) << c.expression.toStdString();

    // Masks use ',' for grouping and '.' for the decimal point, while the output uses '.' and ',';
    // 1234567.89 becomes 1.234.567,89.
    EXPECT_EQ(ValueFormat::formatFloat("###,###,##0.00", Value::decimal(123456789, 2)), "1.234.567,89");
    // -0.004 rounds to zero at two decimals and must show without a minus sign.
    EXPECT_EQ(ValueFormat::formatFloat("#,##0.00", Value(-0.004)), "0,00");
    EXPECT_EQ(ValueFormat::formatFloat("0.00", Value::decimal(-150, 2)), "-1,50");
    // The percent sign is appended without scaling: 50 gives 50,00%, not 5000,00%.
    EXPECT_EQ(ValueFormat::formatFloat("##0.00%", Value(50)), "50,00%");
    EXPECT_EQ(ValueFormat::formatFloat("###,##0", Value(1234567)), "1.234.567");
    // In date masks mm is the month and nn the minutes; mmmm in the next case gives the month
    // name.
    EXPECT_EQ(ValueFormat::formatDateTime("dd/mm/yyyy hh:nn", QDateTime(QDate(2024, 3, 5), QTime(14, 7))), "05/03/2024 14:07");
    EXPECT_EQ(ValueFormat::formatDateTime("dd 'de' mmmm 'de' yyyy", QDateTime(QDate(2024, 3, 5), QTime())),
              "05 de março de 2024");
    // An empty format shows a date as dd/mm/yyyy.
    EXPECT_EQ(ValueFormat::display(Value(QDate(2024, 3, 5)), ""), "05/03/2024");

    // Each input is malformed: a trailing operator, an unclosed parenthesis, an unterminated
    // string, two names in a row, a dot with no name and a stray symbol; each must throw at parse
    // time.
    for (const char* bad : {"1 +", "(1", "'aberto", "NOME NOME", "a.", "#"})
        EXPECT_THROW(Expression::parse(bad), ReportError) << bad;
    // An unclosed bracket in a text template is a parse error, not literal text.
    EXPECT_THROW(TextTemplate::parse("Total [VALOR"), ReportError);
    // Text outside brackets is copied as is; inside brackets is an expression, so the string
    // literal '[x]' produces brackets in the output.
    EXPECT_EQ(TextTemplate::parse("A [NOME] e [ '[x]' ] B").evaluate(ctx, ""), "A Ana e [x] B");
}

TEST(ReportEngine, BandsGroupsNestedListsAndVariables)
{
    Listing listing;
    // Three employees fit on a single page.
    const RenderedReport r = listing.engine.prepare();
    ASSERT_EQ(r.pageCount(), 1);
    const QStringList texts = r.texts(0);
    // ADM holds FUNC 1 (one entry) and FUNC 2 (two entries), and its footer sums 1000.00 + 1000.50
    // = 2.000,50 over 2 employees; the Summary's unformatted SUM shows 3001,50 without thousands
    // grouping, unlike the money-formatted salaries.
    const QStringList expected = {
        "LISTAGEM DOS FUNCIONÁRIOS",
        "EMPRESA D'ÁGUA (1)",
        "Departamento: ADM",
        "1 - FUNC 1", "1.000,00",
        "LANC 1.1", "10,00",
        "2 - FUNC 2", "1.000,50",
        "LANC 2.1", "10,00",
        "LANC 2.2", "20,00",
        "Total ADM: 2.000,50 em 2 func.",
        "Departamento: OBRA",
        "3 - FUNC 3", "1.001,00",
        "LANC 3.1", "10,00", "LANC 3.2", "20,00", "LANC 3.3", "30,00",
        "Total OBRA: 1.001,00 em 1 func.",
        "Total geral: 3001,50",
        "Página 1 de 1",
    };
    EXPECT_EQ(texts, QStringList(expected));
}

TEST(ReportEngine, EveryPageKnowsThePageCount)
{
    Listing listing(40);  // enough rows for several A4 pages
    const RenderedReport r = listing.engine.prepare();
    // With 40 employees and their entries the report must take at least three pages.
    ASSERT_GE(r.pageCount(), 3);
    for (int p = 0; p < r.pageCount(); ++p) {
        // The footer is the last text of every page and shows the final page count already on page
        // 1.
        EXPECT_EQ(r.texts(p).last(), QString("Página %1 de %2").arg(p + 1).arg(r.pageCount()));
        EXPECT_EQ(r.texts(p).contains("EMPRESA D'ÁGUA (1)"), true);  // page header on every page
        // Nothing is drawn below the page footer's top.
        for (const RenderedItem& item : r.pages[p].items)
            if (item.bandName != "Rodape") {
                // The limit is the page height 297 minus the bottom margin 10 minus the footer
                // height 6, i.e. 281 mm, with 0.01 for floating-point error.
                EXPECT_LE(item.rect.bottom(), 297 - 10 - 6 + 0.01);
            }
    }
    EXPECT_EQ(r.texts(0).first(), "LISTAGEM DOS FUNCIONÁRIOS");
    EXPECT_FALSE(r.texts(1).contains("LISTAGEM DOS FUNCIONÁRIOS"));  // title on the first page only
}

TEST(ReportEngine, ParentTemplateIsMergedByBandName)
{
    // The parent supplies the page font, a page header and a page footer.
    const QByteArray parent = R"(<report name="Base">
      <page width="210" height="297" font-family="Arial" font-size="9"/>
      <band type="PageHeader" name="Cabecalho" height="6"><text name="mBase" x="0" y="0" width="100" height="5">BASE [NOME_EMPRESA]</text></band>
      <band type="PageFooter" name="Rodape" height="6"><text name="mPag" x="0" y="0" width="100" height="5">[Page]/[TotalPages]</text></band>
    </report>)";
    // The child's parent attribute is any name, handed to the loader as given; its Rodape band has
    // the same name as the parent's, so it replaces that band.
    const QByteArray child = R"(<report name="Filho" parent="QualquerNome.fr3">
      <band type="MasterData" name="MasterData1" height="6" dataset="frxDBDataset1"><text name="m" x="0" y="0" width="100" height="5">[NOME_FU]</text></band>
      <band type="PageFooter" name="Rodape" height="6"><text name="mPag" x="0" y="0" width="100" height="5">pág. [Page]</text></band>
    </report>)";
    Payroll data(1);
    ReportEngine engine;
    QStringList asked;
    // The loader records each requested name, so the test can check it was asked exactly once.
    engine.setParentLoader([&](const QString& name) {
        asked << name;
        return parent;
    });
    engine.loadFromBytes(child, "Filho");
    engine.setDataSource("frxDBDataset1", &data.employees);
    engine.setVariable("NOME_EMPRESA", "'ACME'");
    EXPECT_EQ(asked, QStringList{"QualquerNome.fr3"});
    // Parent header with the variable, the child's data row, then the child's footer in place of
    // the parent's [Page]/[TotalPages].
    EXPECT_EQ(engine.prepare().texts(0), (QStringList{"BASE ACME", "FUNC 1", "pág. 1"}));
    // The child has no page element, so the font size comes from the parent.
    EXPECT_DOUBLE_EQ(engine.effectiveTemplate().page.fontSize, 9);
    // Saving keeps the template's own parts only.
    EXPECT_FALSE(engine.saveToBytes().contains("BASE"));

    ReportEngine orphan;
    // An empty answer from the loader must not fail the load; the child then renders with its own
    // bands only.
    orphan.setParentLoader([](const QString&) { return QByteArray(); });  // no base template
    orphan.loadFromBytes(child, "Filho");
    orphan.setDataSource("frxDBDataset1", &data.employees);
    EXPECT_EQ(orphan.prepare().texts(0), (QStringList{"FUNC 1", "pág. 1"}));
}

TEST(ReportEngine, BadTemplatesAndUnknownNamesGiveClearMessages)
{
    struct Case {
        QByteArray xml;
        QString expected;
    };
    // Each case loads but must fail in prepare, with a message naming the report "Teste" and the
    // offending object, function or band: an unknown field, an unknown function (upper-cased in
    // the message) and a dataset that was never registered.
    const QList<Case> cases = {
        {"<report><band type='MasterData' name='M' dataset='frxDBDataset1'><text name='mX'>[NAO_EXISTE]</text></band></report>",
         "Relatório \"Teste\": o objeto \"mX\" usa o campo \"NAO_EXISTE\", que não existe"},
        {"<report><band type='MasterData' name='M' dataset='frxDBDataset1'><text name='mF'>[Nada(1)]</text></band></report>",
         "Relatório \"Teste\": o objeto \"mF\" usa a função \"NADA\", que não existe"},
        {"<report><band type='MasterData' name='M' dataset='outro'/></report>",
         "Relatório \"Teste\": o dataset \"outro\" da banda \"M\" não foi informado"},
    };
    Payroll data(1);
    for (const Case& c : cases) {
        ReportEngine engine;
        engine.loadFromBytes(c.xml, "Teste");
        engine.setDataSource("frxDBDataset1", &data.employees);
        try {
            engine.prepare();
            // Reached only when prepare does not throw.
            ADD_FAILURE() << c.xml.constData();
        } catch (const ReportError& e) {
            EXPECT_EQ(e.message(), c.expected);
        }
    }
    // Each must fail already at load: empty input, an unknown band type, truncated XML, a wrong
    // root element and a MasterData band without a dataset; the message must quote the report
    // name.
    const QList<QByteArray> unreadable = {"", "<report><band type='Nada'/></report>", "<report><band", "<relatorio/>",
                                          "<report><band type='MasterData' name='M'/></report>"};
    for (const QByteArray& xml : unreadable) {
        ReportEngine engine;
        try {
            engine.loadFromBytes(xml, "Quebrado");
            ADD_FAILURE() << xml.constData();
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains("\"Quebrado\"")) << e.message().toStdString();
        }
    }
}

TEST(ReportEngine, TemplateXmlRoundTripsAndFindsComponents)
{
    const QByteArray xml = R"(<report name="R" parent="Base.fr3">
      <band type="MasterData" name="MasterData1" height="6" dataset="frxDBDataset1" start-new-page="true">
        <text name="m" x="1" y="2" width="30" height="5" align="right" bold="true" format="money" frame="all" fill="#eeeeee">[A] &amp; [B]</text>
        <line name="l" x1="0" y1="5" x2="190" y2="5" line-width="0.5"/>
        <rect name="r" x="0" y="0" width="190" height="6"/>
      </band>
      <dialog name="dpOrdenacao" caption="Ordenação" width="420" height="300">
        <listbox name="listDisp" x="8" y="8" width="160" height="200"><item>NOME_FU</item></listbox>
        <listbox name="listSelec" x="240" y="8" width="160" height="200"/>
        <speedbutton name="sbUp" caption="Subir" x="180" y="40" width="40" height="24"/>
        <checkbox name="cbOrdenarDecrescente" caption="Decrescente" x="8" y="220" width="160" height="24" checked="true"/>
        <combobox name="cbListaDB" x="8" y="250" width="160" height="24"><item>frxDBDataset1</item></combobox>
        <button name="btnOk" caption="OK" result="ok" x="330" y="260" width="80" height="26"/>
      </dialog>
    </report>)";
    const ReportTemplate t = ReportTemplate::fromXml(xml, "R");
    // Comparing the XML of the first and second cycle checks that serialising is stable and that
    // nothing is lost on reading back.
    const ReportTemplate again = ReportTemplate::fromXml(t.toXml(), "R");
    EXPECT_EQ(again.toXml(), t.toXml());
    // The &amp; entity in the source comes back as a plain & in the object text.
    EXPECT_EQ(again.bands[0].objects[0].text, "[A] & [B]");
    EXPECT_TRUE(again.bands[0].startNewPage);
    EXPECT_EQ(again.parent, "Base.fr3");
    // componentKind finds bands, dialogs and dialog controls by name; an unknown name gives None.
    EXPECT_EQ(t.componentKind("dpOrdenacao"), ComponentKind::DialogPage);
    EXPECT_EQ(t.componentKind("listSelec"), ComponentKind::ListBox);
    EXPECT_EQ(t.componentKind("cbListaDB"), ComponentKind::ComboBox);
    EXPECT_EQ(t.componentKind("cbOrdenarDecrescente"), ComponentKind::CheckBox);
    EXPECT_EQ(t.componentKind("sbUp"), ComponentKind::SpeedButton);
    EXPECT_EQ(t.componentKind("MasterData1"), ComponentKind::MasterData);
    EXPECT_EQ(t.componentKind("sbDown"), ComponentKind::None);

    // The dialog page builds a widget per component, named as in the template, with list items,
    // combo items and checked state copied.
    TfrmDialogPage page(*t.dialog("dpOrdenacao"));
    EXPECT_EQ(page.findChild<QListWidget*>("listDisp")->item(0)->text(), "NOME_FU");
    EXPECT_TRUE(page.findChild<QCheckBox*>("cbOrdenarDecrescente")->isChecked());
    EXPECT_EQ(page.findChild<QComboBox*>("cbListaDB")->count(), 1);
    ASSERT_NE(page.findChild<QToolButton*>("sbUp"), nullptr);
    // A button with result="ok" closes the page as Accepted.
    page.findChild<QPushButton*>("btnOk")->click();
    EXPECT_EQ(page.result(), QDialog::Accepted);
}

TEST(ReportExports, PdfCsvAndPreview)
{
    Listing listing(40);
    const RenderedReport r = listing.engine.prepare();
    QTemporaryDir dir;
    ReportExport::savePdf(r, dir.filePath("l.pdf"));
    QFile pdf(dir.filePath("l.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // "/Type /Page" is counted only when followed by a newline or a space, so "/Type /Pages"
    // entries are left out; there must be one per rendered page.
    EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page "), r.pageCount());

    // The CSV begins with a UTF-8 byte order mark, then one CRLF-ended line per data row, with the
    // row's texts joined by ';'.
    const QByteArray csv = ReportExport::toCsv(listing.engine.prepare());
    // Only the data rows: titles, headers and footers stay out of the CSV.
    EXPECT_TRUE(csv.startsWith("\xEF\xBB\xBF" "1 - FUNC 1;1.000,00\r\n"));
    EXPECT_TRUE(csv.contains("LANC 1.1;10,00\r\n"));
    EXPECT_FALSE(csv.contains("LISTAGEM DOS FUNCION"));
    EXPECT_FALSE(csv.contains("Página"));
    // Writing into a missing directory throws and must leave no file behind.
    EXPECT_THROW(ReportExport::saveCsv(r, dir.filePath("nao/existe/x.csv")), ReportError);
    EXPECT_FALSE(QFile::exists(dir.filePath("nao/existe/x.csv")));

    TfrmReportPreview preview(r);
    QStringList errors;
    preview.setErrorHandler([&](const QString& m) { errors << m; });
    // lblPagina shows the current page, 1-based, and the total.
    auto* label = preview.findChild<QLabel*>("lblPagina");
    EXPECT_EQ(label->text(), QString("Página 1 de %1").arg(r.pageCount()));
    // currentPage is 0-based, so after btnUltima it is pageCount() - 1; btnPrimeira then
    // btnProxima lands on page 2 of the label.
    preview.findChild<QPushButton*>("btnUltima")->click();
    EXPECT_EQ(preview.currentPage(), r.pageCount() - 1);
    preview.findChild<QPushButton*>("btnPrimeira")->click();
    preview.findChild<QPushButton*>("btnProxima")->click();
    EXPECT_EQ(label->text(), QString("Página 2 de %1").arg(r.pageCount()));
    preview.setZoom(1.5);
    EXPECT_DOUBLE_EQ(preview.zoom(), 1.5);
    // The preview's CSV export must write exactly the bytes of toCsv.
    preview.exportCsv(dir.filePath("p.csv"));
    QFile csvFile(dir.filePath("p.csv"));
    ASSERT_TRUE(csvFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(csvFile.readAll(), ReportExport::toCsv(r));
    // A failed PDF export is reported through the error handler instead of throwing, once.
    preview.exportPdf(dir.filePath("nao/existe/x.pdf"));
    EXPECT_EQ(errors.size(), 1);
}

TEST(ReportDesigner, ShowsTheTemplateRenderedAndSavesOnlyWhatParses)
{
    Listing listing;
    // The designer renders the engine's template when created and starts unmodified.
    TfrmReportDesigner designer(listing.engine);
    QStringList errors;
    designer.setErrorHandler([&](const QString& m) { errors << m; });
    EXPECT_EQ(designer.rendered().texts(0).first(), "LISTAGEM DOS FUNCIONÁRIOS");
    EXPECT_FALSE(designer.isModified());
    QList<QByteArray> saved;
    // onSave receives the template bytes; returning true counts as a successful save.
    designer.onSave([&](const QByteArray& bytes) {
        saved << bytes;
        return true;
    });
    auto* editor = designer.findChild<QPlainTextEdit*>("edtFonte");
    // Editing the source marks the designer modified; refresh re-parses and re-renders, returning
    // true on success.
    editor->setPlainText(editor->toPlainText().replace("Departamento:", "Setor:"));
    EXPECT_TRUE(designer.isModified());
    EXPECT_TRUE(designer.refresh());
    EXPECT_TRUE(designer.rendered().texts(0).contains("Setor: ADM"));
    // btnSalvar passes the edited source to onSave and clears the modified flag.
    designer.findChild<QPushButton*>("btnSalvar")->click();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(saved[0].contains("Setor:"));
    EXPECT_FALSE(designer.isModified());

    // Unparsable source: save returns false, the save callback is not called and one error is
    // reported.
    editor->setPlainText("<report><band");
    EXPECT_FALSE(designer.save());
    EXPECT_EQ(saved.size(), 1);
    EXPECT_EQ(errors.size(), 1);
}

TEST(ReportEngine, DetailHeaderAndFooterFrameEachNestedList)
{
    // DetailHeader and DetailFooter frame each master row's nested list, not the whole report.
    const QByteArray xml = R"(<report name="Recibo">
      <band type="MasterData" name="M" height="5" dataset="frxDBDataset1"><text name="n" x="0" y="0" width="50" height="5">[NOME_FU]</text></band>
      <band type="DetailHeader" name="DH" height="5"><text name="h" x="0" y="0" width="50" height="5">Descrição</text></band>
      <band type="DetailData" name="D" height="5" dataset="LANCAMENTOS"><text name="d" x="0" y="0" width="50" height="5">[DESCRICAO]</text></band>
      <band type="DetailFooter" name="DF" height="5"><text name="t" x="0" y="0" width="80" height="5">Total [NOME_FU]: [SUM(CREDITO)] em [COUNT()]</text></band>
    </report>)";
    Payroll data(2);
    ReportEngine engine;
    engine.loadFromBytes(xml, "Recibo");
    engine.setDataSource("frxDBDataset1", &data.employees);
    // Footer aggregates restart for each list: FUNC 2's entries sum to 10.00 + 20.00 = 30,00 over
    // 2, and NOME_FU in the footer resolves from the master row.
    EXPECT_EQ(engine.prepare().texts(0),
              (QStringList{"FUNC 1", "Descrição", "LANC 1.1", "Total FUNC 1: 10,00 em 1", "FUNC 2", "Descrição", "LANC 2.1",
                           "LANC 2.2", "Total FUNC 2: 30,00 em 2"}));
}
