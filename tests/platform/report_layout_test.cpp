// Layout rules of the report engine: long texts over pages, group headers
// on a new page, page sums, keeping a row together, document masks, texts
// that do not fit, and the designer's question on closing.

#include "platform/report/ReportEngine.h"
#include "platform/report/TfrmReportDesigner.h"

#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace report;
using fb::Value;

namespace {

// Loads the template as report "Teste", registers rows under the given dataset name and returns
// the prepared pages.
RenderedReport render(const QByteArray& xml, const DataSource& rows, const QString& name = "frxDBDataset1")
{
    ReportEngine engine;
    engine.loadFromBytes(xml, "Teste");
    engine.setDataSource(name, &rows);
    return engine.prepare();
}

// Texts of a page drawn by one object.
QStringList textsOf(const RenderedReport& r, int page, const QString& object)
{
    // Collects the texts in the page's drawing order.
    QStringList out;
    for (const RenderedItem& item : r.pages[page].items)
        if (item.objectName == object)
            out << item.text;
    return out;
}

}  // namespace

TEST(ReportLayout, ALongTextRunsOverPagesAndNeverOffTheSheet)
{
    // 900 distinct numbered words make one text far longer than a 148 mm page and let the final
    // check catch any word lost, repeated or moved.
    QStringList words;
    for (int i = 1; i <= 900; ++i)
        words << QString("cláusula%1").arg(i);
    const QString text = words.join(' ');
    TableDataSource rows({"TEXTO"});
    rows.addRow({Value(text)});
    const QByteArray xml = R"(<report name="Contrato">
      <page width="210" height="148" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
      <band type="PageHeader" name="PH" height="8"><text name="cab" x="0" y="0" width="190" height="6">CONTRATO</text></band>
      <band type="MasterData" name="M" height="10" dataset="frxDBDataset1">
        <text name="titulo" x="0" y="0" width="190" height="5" bold="true">CLÁUSULAS</text>
        <text name="corpo" x="0" y="5" width="190" height="5" stretch="true">[TEXTO]</text>
      </band>
      <band type="PageFooter" name="PF" height="6"><text name="pag" x="0" y="0" width="190" height="5">Página [Page#] de [TotalPages#]</text></band>
    </report>)";
    const RenderedReport r = render(xml, rows);
    ASSERT_GE(r.pageCount(), 3);
    QString joined;
    for (int p = 0; p < r.pageCount(); ++p) {
        EXPECT_EQ(textsOf(r, p, "cab"), QStringList{"CONTRATO"}) << p;
        EXPECT_EQ(textsOf(r, p, "pag"), QStringList{QString("Página %1 de %2").arg(p + 1).arg(r.pageCount())});
        for (const RenderedItem& item : r.pages[p].items) {
            // 148 mm sheet height minus the 10 mm bottom margin, with 0.01 for floating-point
            // error; this holds for the footer too.
            EXPECT_LE(item.rect.bottom(), 148.0 - 10 + 0.01) << item.objectName.toStdString() << " page " << p;
            // Splitting the stretched text over pages must never leave a piece cut off.
            EXPECT_FALSE(item.clipped) << item.objectName.toStdString() << " page " << p << " h " << item.rect.height()
                                       << " lines " << item.text.size();
            if (item.objectName == "corpo")
                joined += item.text;
        }
    }
    // The band's fixed title is drawn once, on the first page; later pages carry only the rest of
    // corpo.
    EXPECT_EQ(textsOf(r, 0, "titulo"), QStringList{"CLÁUSULAS"});
    EXPECT_TRUE(textsOf(r, 1, "titulo").isEmpty());
    // Every word reaches paper once, in order.
    EXPECT_EQ(joined.simplified(), text);
}

TEST(ReportLayout, GroupHeadersRepeatWhenTheGroupGoesOnOverAPage)
{
    // 60 ADM rows fill more than two pages; the last 10 rows are OBRA.
    TableDataSource rows({"DEPTO", "NOME", "VALOR"});
    for (int i = 0; i < 70; ++i)
        rows.addRow({Value(i < 60 ? "ADM" : "OBRA"), Value(QString("FUNC %1").arg(i + 1)), Value::decimal(100 * (i + 1), 2)});
    struct Case {
        const char* attribute;
        bool repeated;
    };
    // No attribute must repeat the header on a continuation page; reprint-on-new-page="false" must
    // not.
    for (const Case& c : {Case{"", true}, Case{R"( reprint-on-new-page="false")", false}}) {
        SCOPED_TRACE(c.attribute);
        // The attribute is spliced into the GroupHeader start tag.
        const QByteArray xml = QByteArray(R"(<report name="Grupos">
          <page width="210" height="148" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
          <band type="PageHeader" name="PH" height="8"><text name="cab" x="0" y="0" width="190" height="6">LISTAGEM</text></band>
          <band type="GroupHeader" name="G" height="6" condition="DEPTO")") + c.attribute + R"(><text name="grupo" x="0" y="0" width="100" height="5">Departamento [DEPTO]</text></band>
          <band type="MasterData" name="M" height="5" dataset="frxDBDataset1"><text name="nome" x="0" y="0" width="100" height="5">[NOME]</text></band>
          <band type="GroupFooter" name="GF" height="6"><text name="total" x="0" y="0" width="100" height="5">Total [SUM(VALOR)]</text></band>
        </report>)";
        const RenderedReport r = render(xml, rows);
        ASSERT_GE(r.pageCount(), 3);
        // Page 2 is wholly inside the ADM group.
        EXPECT_EQ(textsOf(r, 1, "grupo"), c.repeated ? QStringList{"Departamento ADM"} : QStringList{});
        if (c.repeated) {
            // On a continuation page the page header comes first, then the repeated group header.
            EXPECT_EQ(r.texts(1).mid(0, 2), (QStringList{"LISTAGEM", "Departamento ADM"}));
        }
        // The outline lists each group once, where it starts.
        ASSERT_EQ(r.outline.size(), 2);
        EXPECT_EQ(r.outline[0].text, "Departamento ADM");
        EXPECT_EQ(r.outline[0].page, 0);
        EXPECT_EQ(r.outline[1].text, "Departamento OBRA");
        EXPECT_GT(r.outline[1].page, 0);
    }
}

TEST(ReportLayout, APageFooterSumsItsPageAndRunningSumCarriesOn)
{
    // Row i has VALOR i.00, so the total over 50 rows is 1 + ... + 50 = 1275.
    TableDataSource rows({"NOME", "VALOR"});
    for (int i = 1; i <= 50; ++i)
        rows.addRow({Value(QString("N%1").arg(i)), Value::decimal(i * 100, 2)});
    const QByteArray xml = R"(<report name="Soma">
      <page width="210" height="148" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
      <band type="MasterData" name="M" height="5" dataset="frxDBDataset1"><text name="v" x="0" y="0" width="50" height="5">[VALOR]</text></band>
      <band type="PageFooter" name="PF" height="6"><text name="soma" x="0" y="0" width="190" height="5">[SUM(VALOR)]|[RUNNINGSUM(VALOR)]</text></band>
      <band type="Summary" name="S" height="6"><text name="geral" x="0" y="0" width="190" height="5">[SUM(VALOR)]</text></band>
    </report>)";
    const RenderedReport r = render(xml, rows);
    ASSERT_GE(r.pageCount(), 2);
    double running = 0;
    for (int p = 0; p < r.pageCount(); ++p) {
        double page = 0;
        for (const QString& v : textsOf(r, p, "v"))
            page += QString(v).remove('.').replace(',', '.').toDouble();
        running += page;
        const QStringList footer = textsOf(r, p, "soma");
        ASSERT_EQ(footer.size(), 1);
        const QStringList parts = footer[0].split('|');
        // SUM in the page footer covers only that page's rows, while RUNNINGSUM covers every row
        // up to that page.
        EXPECT_DOUBLE_EQ(QString(parts[0]).remove('.').replace(',', '.').toDouble(), page) << "page " << p;
        EXPECT_DOUBLE_EQ(QString(parts[1]).remove('.').replace(',', '.').toDouble(), running) << "page " << p;
    }
    EXPECT_DOUBLE_EQ(running, 1275.0);
    // The Summary on the last page shows the grand total with no format, as 1275,00.
    EXPECT_EQ(textsOf(r, r.pageCount() - 1, "geral"), QStringList{"1275,00"});
}

TEST(ReportLayout, AKeptTogetherRowStartsOnANewPageWhenItDoesNotFit)
{
    TableDataSource rows({"NOME"});
    for (int i = 0; i < 3; ++i) {
        const int row = rows.addRow({Value(QString("RECIBO %1").arg(i + 1))});
        auto lines = std::make_shared<TableDataSource>(QStringList{"DESCRICAO"});
        for (int j = 0; j < 12; ++j)
            lines->addRow({Value(QString("LINHA %1.%2").arg(i + 1).arg(j + 1))});
        rows.setNested(row, "LANCAMENTOS", lines);
    }
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        const QByteArray xml = QByteArray(R"(<report name="Recibos">
          <band type="MasterData" name="M" height="30" dataset="frxDBDataset1")") + (keep ? R"( keep-together="true")" : "") + R"(>
            <text name="nome" x="0" y="0" width="100" height="5">[NOME]</text></band>
          <band type="DetailData" name="D" height="5" dataset="LANCAMENTOS"><text name="d" x="0" y="0" width="100" height="5">[DESCRICAO]</text></band>
          <band type="DetailFooter" name="DF" height="20"><text name="fim" x="0" y="0" width="100" height="5">FIM [NOME]</text></band>
        </report>)";
        const RenderedReport r = render(xml, rows);
        // A row takes 30 + 12 x 5 + 20 = 110 mm: two fit an A4 page, the
        // third runs over the page break unless it is kept together.
        for (int i = 1; i <= 3; ++i) {
            int first = -1, last = -1;
            for (int p = 0; p < r.pageCount(); ++p)
                for (const RenderedItem& item : r.pages[p].items)
                    if (item.text == QString("RECIBO %1").arg(i) || item.text.startsWith(QString("LINHA %1.").arg(i))
                        || item.text == QString("FIM RECIBO %1").arg(i)) {
                        // Keeps the first and last page on which any of receipt i's texts appears.
                        first = first < 0 ? p : first;
                        last = p;
                    }
            if (keep || i < 3)
                EXPECT_EQ(first, last) << "recibo " << i;
            else
                EXPECT_EQ(first + 1, last);
        }
        // Both layouts take two pages: keeping the third receipt together only moves where it
        // starts.
        EXPECT_EQ(r.pageCount(), 2);
    }
}

TEST(ReportLayout, DocumentMasksAndTextsThatDoNotFit)
{
    TableDataSource rows({"CPF", "CNPJ", "NOME", "VALOR"});
    // The first row has full documents and a long name; the second an empty CPF, a three-digit
    // CNPJ and a short name.
    rows.addRow({Value("12345678909"), Value(" 11222333000181"), Value("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA"),
                 Value::decimal(123456789, 2)});
    rows.addRow({Value(), Value("123"), Value("ANA"), Value::decimal(100, 2)});
    const QByteArray xml = R"(<report name="Mascaras">
      <page font-family="Arial" font-size="10"/>
      <band type="MasterData" name="M" height="6" dataset="frxDBDataset1">
        <text name="cpf" x="0" y="0" width="40" height="5">[FormatCPF(CPF)]</text>
        <text name="cnpj" x="40" y="0" width="40" height="5">[FormatCNPJ(CNPJ)]</text>
        <text name="doc" x="80" y="0" width="40" height="5">[FormatCpfCnpj(CNPJ)]</text>
        <text name="nome" x="120" y="0" width="30" height="5">[NOME]</text>
        <text name="valor" x="150" y="0" width="12" height="5" align="right" format="money">[VALOR]</text>
      </band>
    </report>)";
    const RenderedReport r = render(xml, rows);
    const QStringList cpf = textsOf(r, 0, "cpf"), cnpj = textsOf(r, 0, "cnpj"), doc = textsOf(r, 0, "doc");
    // An 11-digit CPF gets its mask; an empty value gives empty text.
    EXPECT_EQ(cpf, (QStringList{"123.456.789-09", ""}));
    // The leading space is ignored, and "123" is padded with zeros to 14 digits before the CNPJ
    // mask.
    EXPECT_EQ(cnpj, (QStringList{"11.222.333/0001-81", "00.000.000/0001-23"}));
    // FormatCpfCnpj uses the CNPJ mask for the 14-digit value and leaves "123" as it is.
    EXPECT_EQ(doc, (QStringList{"11.222.333/0001-81", "123"}));

    QList<const RenderedItem*> names, values;
    for (const RenderedItem& item : r.pages[0].items) {
        if (item.objectName == "nome")
            names << &item;
        if (item.objectName == "valor")
            values << &item;
    }
    // A long name is marked as cut; a short one is not.
    EXPECT_TRUE(names[0]->clipped);
    EXPECT_FALSE(names[1]->clipped);
    // A number is shrunk to fit instead of being cut.
    EXPECT_EQ(values[0]->text, "1.234.567,89");
    EXPECT_LT(values[0]->fontSize, 10.0);
    EXPECT_FALSE(values[0]->clipped);
    EXPECT_DOUBLE_EQ(values[1]->fontSize, 10.0);
    // clippedObjects names each cut object with its 1-based page and its text.
    EXPECT_EQ(r.clippedObjects(), QStringList{"página 1: nome (\"MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA\")"});
    // The templates' Arial is drawn with its metric twin.
    EXPECT_EQ(renderFamily("Arial"), "Liberation Sans");
    EXPECT_EQ(renderFont("Arial", 10, false, false, false).family(), "Liberation Sans");
}

TEST(ReportDesignerClose, AModifiedTemplateAsksToSaveDiscardOrGoBack)
{
    TableDataSource rows({"NOME"});
    rows.addRow({Value("ANA")});
    struct Case {
        TfrmReportDesigner::CloseAnswer answer;
        bool saveWorks;
        int saves;
        bool closed;
    };
    using A = TfrmReportDesigner::CloseAnswer;
    // Save that works closes after one save; Save that fails stays open; Discard closes without
    // saving; Back stays open without saving.
    const QList<Case> cases = {{A::Save, true, 1, true}, {A::Save, false, 1, false}, {A::Discard, true, 0, true},
                               {A::Back, true, 0, false}};
    for (const Case& c : cases) {
        // Closing with the button and closing with Escape through reject must behave the same.
        for (bool byEscape : {false, true}) {
            SCOPED_TRACE(QString("answer %1 escape %2").arg(int(c.answer)).arg(byEscape).toStdString());
            ReportEngine engine;
            engine.loadFromBytes(R"(<report name="R"><band type="MasterData" name="M" height="5" dataset="frxDBDataset1"><text name="n" x="0" y="0" width="50" height="5">[NOME]</text></band></report>)",
                                 "R");
            engine.setDataSource("frxDBDataset1", &rows);
            TfrmReportDesigner designer(engine);
            int questions = 0, saves = 0;
            designer.setCloseQuestion([&] {
                ++questions;
                return c.answer;
            });
            designer.onSave([&](const QByteArray&) {
                ++saves;
                return c.saveWorks;
            });
            // The failing-save case reports an error; it is dropped here.
            designer.setErrorHandler([](const QString&) {});
            designer.show();
            // Unchanged: closes without a question.
            if (byEscape)
                designer.reject();
            else
                designer.findChild<QPushButton*>("btnFechar")->click();
            EXPECT_FALSE(designer.isVisible());
            EXPECT_EQ(questions, 0);

            designer.show();
            auto* editor = designer.findChild<QPlainTextEdit*>("edtFonte");
            // The edit marks the designer modified, so this close must ask.
            editor->setPlainText(editor->toPlainText().replace("[NOME]", "Nome: [NOME]"));
            if (byEscape)
                designer.reject();
            else
                designer.findChild<QPushButton*>("btnFechar")->click();
            EXPECT_EQ(questions, 1);
            EXPECT_EQ(saves, c.saves);
            EXPECT_EQ(designer.isVisible(), !c.closed);
            EXPECT_EQ(designer.source().contains("Nome: [NOME]"), true);  // going back loses nothing
        }
    }
}

TEST(ReportDesignerClose, CheckListsTheTextsThatDoNotFit)
{
    TableDataSource rows({"NOME"});
    rows.addRow({Value("MARIA APARECIDA DOS SANTOS OLIVEIRA LIMA")});
    ReportEngine engine;
    // The 20 mm box is too narrow for the long name, so mNome is cut.
    engine.loadFromBytes(R"(<report name="R"><band type="MasterData" name="M" height="5" dataset="frxDBDataset1"><text name="mNome" x="0" y="0" width="20" height="5">[NOME]</text></band></report>)",
                         "R");
    engine.setDataSource("frxDBDataset1", &rows);
    TfrmReportDesigner designer(engine);
    QStringList shown;
    designer.setInfoHandler([&](const QString& m) { shown << m; });
    // btnVerificar shows one info message naming the cut objects.
    designer.findChild<QPushButton*>("btnVerificar")->click();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].contains("mNome")) << shown[0].toStdString();
    auto* editor = designer.findChild<QPlainTextEdit*>("edtFonte");
    editor->setPlainText(editor->toPlainText().replace("width=\"20\"", "width=\"120\""));
    // Widened to 120 mm the name fits, so check returns an empty list.
    EXPECT_TRUE(designer.check().isEmpty());
}
