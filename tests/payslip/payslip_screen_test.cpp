/*
 * Drives the payslip print screen against the fixture database, where two employees have March
 * 2024 sheets of 25 and 2 lines: its defaults and layout list, the hook that prints one sheet,
 * filter messages and focus, substitute periods, stored and parameter layout files, laser
 * templates shown through a scripted report UI, and e-mailing payslips through a local test SMTP
 * server. ScreenTest gives the screen a discarding print output, a temporary program folder and
 * the scripted UI before showing it. Tests then read the captured dot-matrix document, the
 * recorded dialogs, the UI's kept preview or the server's messages.
 */
#include "PayslipFixture.h"
#include "fixtures/SmtpTestServer.h"

#include "payslip/TfrmImpRecibo.h"
#include "payslip/TfrmSubstituirPeriodo.h"
#include "platform/report/RenderedReport.h"
#include "platform/textprinter/LayoutFiles.h"
#include "reports/ReportUi.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace payslip;
using payslip_test::PayslipTest;

namespace {

// The report component's windows: chooses one template once and keeps the
// preview's texts.
struct ChoosingUi : reports::ReportUi {
    // choice is the template code handed out on the next request; the request resets it, so a
    // later request without a new choice gets 0.
    int choice = 0;
    int previews = 0;
    QStringList texts;
    report::RenderedReport last;
    // std::exchange returns the stored choice and leaves 0 in its place.
    int chooseTemplate(const std::function<core::RecordSet()>&, bool, const std::function<void(int)>&) override
    {
        return std::exchange(choice, 0);
    }
    // Counts previews and keeps the last rendered report; texts pile up over every preview until a
    // test clears them.
    void showPreview(const report::RenderedReport& rendered) override
    {
        ++previews;
        last = rendered;
        for (int page = 0; page < rendered.pageCount(); ++page)
            texts << rendered.texts(page);
    }
    // The designer does nothing and the save, description and sort windows all decline, so no test
    // can change a template.
    void showDesigner(report::ReportEngine&, const std::function<bool(const QByteArray&)>&,
                      const std::function<bool()>&) override
    {
    }
    SaveChoice askSaveChoice() override { return SaveChoice::Cancel; }
    bool askDescription(QString&, const std::function<QString(const QString&)>&) override { return false; }
    bool editSort(const report::DialogPage&, reports::SortDialogState&,
                  const std::function<void(reports::SortDialogState&)>&) override
    {
        return false;
    }
};

class ScreenTest : public PayslipTest {
protected:
    void SetUp() override
    {
        PayslipTest::SetUp();
        insertEmployee(1, "ANA");
        insertEmployee(2, "BRUNO");
        insertSheet(1, 1, "03/2024");
        insertLines(1, 25);
        insertSheet(2, 2, "03/2024");
        insertLines(2, 2);
        // Output, program folder and report UI are set before show(), so printing and previews
        // stay inside the test.
        screen = std::make_unique<TfrmImpRecibo>(dm);
        screen->setPrintOutput(std::make_shared<textprinter::NullTextOutput>());
        screen->setProgramFolder(folder.path());
        screen->setReportUi(&ui);
        screen->show();
    }

    // Grids of the last dot-matrix document, 66 lines of 80 columns.
    QStringList page(int index) const { return screen->lastDocument().pages[index].trimmedGrid(66, 80); }
    int pageCount() const { return int(screen->lastDocument().pages.size()); }

    // folder is declared before screen, so the screen is destroyed first while its program folder
    // still exists.
    QTemporaryDir folder;
    ChoosingUi ui;
    std::unique_ptr<TfrmImpRecibo> screen;
};

}  // namespace

TEST_F(ScreenTest, StartsOnTheCurrentMonthAndTheSystemLayout)
{
    // Both competences start on today's month, so this expectation follows the clock.
    const QString month = QDate::currentDate().toString("MM/yyyy");
    EXPECT_EQ(screen->competenciaInicial()->text(), month);
    EXPECT_EQ(screen->competenciaFinal()->text(), month);
    EXPECT_EQ(screen->ordem()->currentData().toString(), "S");
    EXPECT_EQ(screen->layout()->currentText(), "Relatório do Sistema");
    EXPECT_EQ(screen->layoutCodigo()->text(), "0");

    // Finishing the initial competence copies it into the final one.
    screen->competenciaInicial()->setText("02/2024");
    emit screen->competenciaInicial()->editingFinished();
    EXPECT_EQ(screen->competenciaFinal()->text(), "02/2024");

    // Layouts of this company that are free or already bound to this screen.
    execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, EMPRESA_LF, FORMULARIO_LF) values "
            "(5, 'RECIBO A', 1, NULL)");
    execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, EMPRESA_LF, FORMULARIO_LF) values "
            "(6, 'OUTRA TELA', 1, 'frmOutra')");
    // The form name is stored in upper case here and still counts as bound to this screen.
    execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, EMPRESA_LF, FORMULARIO_LF) values "
            "(7, 'RECIBO B', 1, 'FRMIMPRECIBO')");
    execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, EMPRESA_LF) values (8, 'OUTRA EMPRESA', 2)");
    // A new screen reads the list when built; layout 6 belongs to another form and 8 to company 2,
    // leaving the system entry plus 5 and 7.
    TfrmImpRecibo other(dm);
    ASSERT_EQ(other.layout()->count(), 3);
    EXPECT_EQ(other.layout()->itemText(1), "RECIBO A");
    EXPECT_EQ(other.layout()->itemText(2), "RECIBO B");
    // Typing a code selects the matching layout, and clearing it falls back to the system entry at
    // index 0.
    other.layoutCodigo()->setText("7");
    emit other.layoutCodigo()->editingFinished();
    EXPECT_EQ(other.layout()->currentText(), "RECIBO B");
    other.layoutCodigo()->clear();
    emit other.layoutCodigo()->editingFinished();
    EXPECT_EQ(other.layout()->currentIndex(), 0);
}

TEST_F(ScreenTest, TheEntryScreenHookPrintsOneSheetOnTheDotMatrixPrinter)
{
    // The last argument picks the dot-matrix printer; sheet 1's 25 lines make three payslips of
    // ten, two on the first paper page and one on the second.
    screen->printSheet("03/2024", 1, "S", true);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    ASSERT_EQ(pageCount(), 2);
    EXPECT_TRUE(page(0)[1].contains("FOLHA: 1/3"));
    EXPECT_TRUE(page(0)[19].contains("####.##"));
    EXPECT_TRUE(page(0)[34].contains("FOLHA: 2/3"));
    EXPECT_TRUE(page(1)[1].contains("FOLHA: 3/3"));
    EXPECT_TRUE(page(1)[19].contains("1.300,00"));
    // Printing through this hook sets no sheet's print date.
    EXPECT_EQ(dm.connection().query("select count(*) from FOLHA where DT_IMP_RECIBO_FL is not null").scalar(0).toInt(), 0);
}

TEST_F(ScreenTest, FilterMessagesFocusTheField)
{
    struct Case {
        const char* name;
        QString initial;
        QString final;
        QString employees;
        const char* kind;
        QString message;
        // Accessor of the field expected to hold focus, or null when the message belongs to no
        // field.
        QLineEdit* (TfrmImpRecibo::*focused)() const;
    };
    const Case cases[] = {
        {"bad initial", "13/2024", "03/2024", "", "warning", "Mes/Ano competencia inválido.",
         &TfrmImpRecibo::competenciaInicial},
        {"final before initial", "03/2024", "02/2024", "", "warning",
         "A competência final não pode ser anterior à inicial.", &TfrmImpRecibo::competenciaFinal},
        {"employee list", "03/2024", "03/2024", "1, x", "warning",
         "Código de funcionário inválido: \"x\". Informe os códigos separados por vírgula.",
         &TfrmImpRecibo::funcionarios},
        {"nothing to print", "04/2024", "04/2024", "", "information",
         "Nenhum recibo encontrado para os filtros informados.", nullptr},
    };
    // Both the dot-matrix and the laser button must give the same single dialog for each case.
    for (const Case& c : cases) {
        for (bool laser : {false, true}) {
            dialogs.clear();
            screen->competenciaInicial()->setText(c.initial);
            screen->competenciaFinal()->setText(c.final);
            screen->funcionarios()->setText(c.employees);
            laser ? screen->imprimirLaser() : screen->imprimirMatricial();
            ASSERT_EQ(dialogs.entries.size(), 1u) << c.name;
            EXPECT_EQ(dialogs.entries[0].kind, c.kind) << c.name;
            EXPECT_EQ(dialogs.entries[0].text, c.message) << c.name;
            if (c.focused) {
                EXPECT_EQ(screen->focusWidget(), (screen.get()->*c.focused)()) << c.name;
            }
        }
    }
    // No case may get as far as a template preview.
    EXPECT_EQ(ui.previews, 0);

    // A typed layout code without a layout, and no layout parameters.
    dialogs.clear();
    screen->competenciaInicial()->setText("03/2024");
    screen->competenciaFinal()->setText("03/2024");
    screen->funcionarios()->clear();
    // Code 99 matches no layout row.
    screen->layoutCodigo()->setText("99");
    screen->imprimirMatricial();
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    EXPECT_EQ(dialogs.entries[0].text, "Arquivo de layout inválido!");
}

TEST_F(ScreenTest, SubstitutePeriodReplacesThePeriodAndTheLineDates)
{
    // With both parameters set, the screen asks for a period and passes true as the replace flag,
    // so line dates change too.
    param("FOLHA_PAGAMENTO", "SUBSTITUIR_PERIODO", "S");
    param("FOLHA_PAGAMENTO", "SUBSTITUIR_DATA_ITEM", "S");
    QList<QDate> shown;
    screen->setSubstituteAsker([&](const QDate& from, const QDate& to, bool replace) {
        shown << from << to;
        return SubstitutePeriod::from("01/04/2024", "30/04/2024", replace);
    });
    screen->printSheet("03/2024", 2, "S", true);
    // The asker is shown the sheet's own March period before it returns April.
    EXPECT_EQ(shown, (QList<QDate>{QDate(2024, 3, 1), QDate(2024, 3, 31)}));
    ASSERT_EQ(pageCount(), 1);
    EXPECT_TRUE(page(0)[2].endsWith("01/04/2024 a 30/04/2024 |"));
    EXPECT_TRUE(page(0)[8].contains("|30/04/24|"));
}

TEST_F(ScreenTest, SubstitutePeriodDialogAsksForBothDates)
{
    struct Case {
        const char* initial;
        const char* final;
        QString message;   // empty: accepted
        int focused;       // 0 initial, 1 final
        QString text;
    };
    // Two empty fields are accepted silently and give no substitute text; one empty field or an
    // impossible date is refused with a message.
    const Case cases[] = {
        {"01/04/2024", "", "Os dois periodos devem ser preenchidos!", 1, ""},
        {"", "30/04/2024", "Os dois periodos devem ser preenchidos!", 0, ""},
        {"31/02/2024", "30/04/2024", "Data inválida!", 0, ""},
        {"", "", "", 0, ""},
        {"01/04/2024", "30/04/2024", "", 0, "01/04/2024 a 30/04/2024"},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        // accept() runs the dialog's checks; a refused dialog stays unaccepted and focuses the
        // field to correct.
        TfrmSubstituirPeriodo dialog(QDate(2024, 3, 1), QDate(2024, 3, 31));
        dialog.show();
        dialog.initialField()->setText(c.initial);
        dialog.finalField()->setText(c.final);
        dialog.accept();
        EXPECT_EQ(dialogs.last(), c.message) << c.initial << " " << c.final;
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.message.isEmpty()) << c.initial;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(dialog.focusWidget(), c.focused ? dialog.finalField() : dialog.initialField());
        }
        // The substitute text is filled only for an accepted pair of dates.
        EXPECT_EQ(dialog.substitute(true).text, c.text);
    }
}

TEST_F(ScreenTest, StoredLayoutIsBoundWrittenOutAndPrintedWithTheDataFile)
{
    // Two layout items at column 3 of rows 2 and 3 that print the NOME_FUNCIONARIO and TOT_SALDO
    // fields.
    QList<textprinter::LayoutItem> items;
    textprinter::LayoutItem name;
    name.lin = 2;
    name.col = 3;
    name.tpconteudo = "C";
    name.conteudo = "NOME_FUNCIONARIO";
    textprinter::LayoutItem total = name;
    total.lin = 3;
    total.conteudo = "TOT_SALDO";
    items << name << total;
    // The stored file name starts with '../', yet both files are written inside the program
    // folder's Layout_Form directory.
    execute("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, NOMEARQUIVO_LF, ARQUIVO_LF, EMPRESA_LF) "
            "values (5, 'RECIBO A', '../RECIBO.MLO', :A, 1)",
            {{"A", fb::Value::blob(textprinter::LayoutFile::serialize(items))}});
    TfrmImpRecibo withLayout(dm);
    withLayout.setPrintOutput(std::make_shared<textprinter::NullTextOutput>());
    withLayout.setProgramFolder(folder.path());
    withLayout.layoutCodigo()->setText("5");
    emit withLayout.layoutCodigo()->editingFinished();

    withLayout.printSheet("03/2024", 2, "S", true);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    // Printing with a layout no form owns binds it to this screen by storing the screen's name in
    // FORMULARIO_LF.
    EXPECT_EQ(dm.connection().query("select FORMULARIO_LF from LAYOUT_FORMULARIOS where CODIGO_LF = 5").scalar(0).toString(),
              "frmImpRecibo");
    // The data file shares the layout's base name with the MOR suffix and holds one record per
    // payslip, with two-digit slot fields such as DESC_01.
    const QString dataFile = folder.filePath("Layout_Form/RECIBO.MOR");
    ASSERT_TRUE(QFile::exists(folder.filePath("Layout_Form/RECIBO.MLO")));
    ASSERT_TRUE(QFile::exists(dataFile));
    const QList<textprinter::LayoutRecord> saved = textprinter::LayoutDataFile::read(dataFile);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].value("DESC_01"), "01-SALÁRIO L1");
    EXPECT_EQ(saved[0].value("DATA_01"), "31/03/2024");
    EXPECT_EQ(saved[0].value("COD_FUNCIONARIO"), "2");
    const QStringList grid = withLayout.lastDocument().pages[0].trimmedGrid(66, 136);
    EXPECT_EQ(grid[1], "  BRUNO");
    EXPECT_EQ(grid[2], "  90,00");
}

TEST_F(ScreenTest, ParameterLayoutFileIsKeptInsideItsFolder)
{
    // The layout name tries to climb out of the folder; only FOLHA.MLO inside it is looked for.
    const QString layoutFolder = folder.filePath("forms");
    QDir().mkpath(layoutFolder);
    param("FOLHA_PAGAMENTO", "LOCAL_ARQUIVO_LAYOUT", layoutFolder);
    param("FOLHA_PAGAMENTO", "NOME_ARQUIVO_LAYOUT", "../../elsewhere/FOLHA.MLO");
    screen->printSheet("03/2024", 2, "S", true);
    // The name is reduced to its last part: the layout is looked for inside the folder.
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text,
              "Arquivo de Lay-Out \"" + QDir(layoutFolder).filePath("FOLHA.MLO") + "\" não encontrado.");
    // Even when the layout is missing, its data file is already written in that folder.
    EXPECT_TRUE(QFile::exists(QDir(layoutFolder).filePath("FOLHA.MOR")));
}

TEST_F(ScreenTest, LaserFeedsTheTemplateWithPagesAndNestedLines)
{
    // A minimal template: a master band on the page records printing title, name and page counter,
    // and a detail band on the nested LANCAMENTOS lines.
    const QByteArray probe = R"(<report name="Probe">
  <band type="MasterData" name="M" height="5" dataset="frxDBDataset1"><text name="t" x="0" y="0" width="190" height="5">[TITULO_RELATORIO]|[NOME_FU]|[PAGINA]/[TOTAL_PAGINAS]</text></band>
  <band type="DetailData" name="D" height="5" dataset="LANCAMENTOS"><text name="d" x="0" y="0" width="190" height="5">L:[DESCRICAO]</text></band>
</report>)";
    // The template is stored as a blob under this screen's form name, and ui.choice makes the
    // scripted chooser return its code.
    execute("insert into REPORTS (CODIGO_RP, DESCRICAO_RP, ARQUIVO_RP, FORMULARIO_RP, PADRAO_RP, SISTEMA_RP) "
            "values (9001, 'PROBE', :A, 'frmImpRecibo', 0, 8)",
            {{"A", fb::Value::blob(probe)}});
    ui.choice = 9001;
    // Two items per laser page: sheet 2's two lines fit one page, hence 1/1.
    param("FOLHA", "QTDE_ITENS_RECIBO_LASER", "2");
    screen->printSheet("03/2024", 2, "S", false);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    ASSERT_EQ(ui.previews, 1);
    EXPECT_TRUE(ui.texts.contains("RECIBO DE PAGAMENTO|BRUNO|1/1")) << ui.texts.join("\n").toStdString();
    EXPECT_TRUE(ui.texts.contains("L:SALÁRIO L1"));
    EXPECT_TRUE(ui.texts.contains("L:FALTAS L2"));

    // The standard template reads every field it needs from the page records.
    const int standard = int(dm.connection()
                                 .query("select CODIGO_RP from REPORTS where FORMULARIO_RP = 'frmImpRecibo' and PADRAO_RP = 1")
                                 .scalar(0)
                                 .toInt());
    ASSERT_GT(standard, 0);
    ui.choice = standard;
    ui.texts.clear();
    screen->printSheet("03/2024", 1, "S", false);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(ui.previews, 2);
    EXPECT_TRUE(ui.texts.join("\n").contains("ANA"));
}

namespace {

// Texts a rendered report draws for one object, page by page.
QList<QStringList> objectTexts(const report::RenderedReport& r, const QString& object)
{
    QList<QStringList> out;
    for (const report::RenderedPage& page : r.pages) {
        QStringList texts;
        for (const report::RenderedItem& item : page.items)
            if (item.objectName == object)
                texts << item.text;
        out << texts;
    }
    return out;
}

int standardTemplate(core::TdmPrinc& dm)
{
    return int(dm.connection()
                   .query("select CODIGO_RP from REPORTS where FORMULARIO_RP = 'frmImpRecibo' and PADRAO_RP = 1")
                   .scalar(0)
                   .toInt());
}

}  // namespace

TEST_F(ScreenTest, ALaserPayslipOverSeveralPagesShowsTheSheetsTotalsOnlyOnItsLastPage)
{
    // Bank fields are set while the account digit and the PIX key stay null.
    execute("update FUNCIONARIO set BANCO_FU = '001', AGENCIA_FU = '1234', CONTA_FU = '98765', DIGITOCONTA_FU = NULL, "
            "CHAVE_PIX_FU = NULL where CODIGO_FU = 1");
    ui.choice = standardTemplate(dm);
    ASSERT_GT(ui.choice, 0);
    param("FOLHA", "QTDE_ITENS_RECIBO_LASER", "12");
    screen->printSheet("03/2024", 1, "S", false);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    // ui.last is the rendered report of this test's single preview.
    const report::RenderedReport& r = ui.last;
    // 25 lines, 12 a page: payslip pages 1/3, 2/3 and 3/3; two fit a sheet
    // of paper, and none is cut by the page break.
    ASSERT_EQ(r.pageCount(), 2);
    QStringList titles, signatures, continues, net, credits, debits, clipped;
    for (int p = 0; p < r.pageCount(); ++p) {
        // Each paper page has as many titles as signatures, so no payslip page is split across
        // paper pages.
        EXPECT_EQ(objectTexts(r, "mTitulo")[p].size(), objectTexts(r, "mAssinatura")[p].size()) << "page " << p;
        continues << objectTexts(r, "mContinua")[p];
        net << objectTexts(r, "vLiquido")[p];
        credits << objectTexts(r, "vProventos")[p];
        debits << objectTexts(r, "vDescontos")[p];
        for (const report::RenderedItem& item : r.pages[p].items)
            if (item.clipped)
                clipped << item.objectName + ": " + item.text;
    }
    EXPECT_EQ(continues, (QStringList{"O recibo continua na folha 2 de 3; os totais estão na última folha.",
                                      "O recibo continua na folha 3 de 3; os totais estão na última folha."}));
    // 13 earnings of 100,00 and 12 deductions of 10,00: the sheet's totals, once.
    EXPECT_EQ(net, QStringList{"1.180,00"});
    EXPECT_EQ(credits, QStringList{"1.300,00"});
    EXPECT_EQ(debits, QStringList{"120,00"});
    EXPECT_EQ(objectTexts(r, "vLiquido")[1], QStringList{"1.180,00"});
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join("\n").toStdString();
    // Documents masked; no dangling "-" or empty "PIX:".
    EXPECT_EQ(objectTexts(r, "mCpf")[0].value(0), "000.000.000-01");
    EXPECT_EQ(objectTexts(r, "mCnpj")[0].value(0), "CNPJ: 11.222.333/0001-81");
    EXPECT_EQ(objectTexts(r, "mConta")[0].value(0).trimmed(), "Banco: 001   Agência: 1234   Conta: 98765");
    // The outline names each payslip page.
    ASSERT_EQ(r.outline.size(), 3);
    EXPECT_EQ(r.outline[0].text, "1 - ANA (1/3)");
}

TEST_F(ScreenTest, TheDotMatrixPayslipPrintsEveryLineWhenTwelveAreAsked)
{
    // Twelve items a record still give two payslips, 1/2 and 2/2, because the form body has ten
    // rows; both share one paper page.
    insertEmployee(3, "CARLA");
    insertSheet(3, 3, "03/2024");
    insertLines(3, 12);
    param("FOLHA", "QTDE_ITENS_POR_FOLHA", "12");
    screen->printSheet("03/2024", 3, "S", true);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    ASSERT_EQ(pageCount(), 1);
    const QStringList p = page(0);
    EXPECT_TRUE(p[1].contains("FOLHA: 1/2"));
    EXPECT_TRUE(p[34].contains("FOLHA: 2/2"));
    const QString paper = p.join('\n');
    // The \b keeps L1 from matching inside L10, L11 or L12.
    for (int i = 1; i <= 12; ++i)
        EXPECT_TRUE(paper.contains(QRegularExpression(QString("L%1\\b").arg(i)))) << "L" << i;
    // Totals: the sheet's, on its last payslip.
    EXPECT_TRUE(p[19].contains("####.##"));
    // 33 + 19 is the second payslip's totals row: 6 × 100,00 and 6 × 10,00, with the net 540,00
    // two rows below.
    EXPECT_TRUE(p[33 + 19].contains("600,00"));
    EXPECT_TRUE(p[33 + 19].contains("60,00"));
    EXPECT_TRUE(p[33 + 21].contains("540,00"));
}

TEST_F(ScreenTest, PayslipsByEmailGoOnePdfPerEmployeeAndListTheOthers)
{
    // The server refuses the address it is given, so that employee's message fails with a 550
    // reply.
    testing_support::SmtpTestServer server({"bruno@exemplo.com.br"});
    param("EMAIL", "SMTP_SERVIDOR", "127.0.0.1");
    param("EMAIL", "SMTP_PORTA", QString::number(server.port()));
    param("EMAIL", "SMTP_SEGURANCA", "NENHUMA");
    param("EMAIL", "SMTP_REMETENTE", "folha@padaria.com.br");
    // Employee 3 gets a sheet but no e-mail address.
    insertEmployee(3, "CARLA");
    insertSheet(3, 3, "03/2024");
    insertLines(3, 3);
    execute("update FUNCIONARIO set EMAIL_FU = 'ana@exemplo.com.br' where CODIGO_FU = 1");
    execute("update FUNCIONARIO set EMAIL_FU = 'bruno@exemplo.com.br' where CODIGO_FU = 2");
    screen->competenciaInicial()->setText("03/2024");
    screen->competenciaFinal()->setText("03/2024");
    QList<MailResult> shown;
    screen->setMailResultViewer([&](const QList<MailResult>& results) { shown = results; });
    screen->enviarPorEmail();
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();

    // One result per employee with a sheet: sent, refused by the server, or without an address.
    ASSERT_EQ(shown.size(), 3);
    EXPECT_EQ(shown[0].name, "ANA");
    EXPECT_EQ(shown[0].status, MailResult::Status::Sent);
    EXPECT_EQ(shown[1].name, "BRUNO");
    EXPECT_EQ(shown[1].status, MailResult::Status::Failed);
    EXPECT_TRUE(shown[1].detail.contains("550")) << shown[1].detail.toStdString();
    EXPECT_EQ(shown[2].name, "CARLA");  // without an address: at the end
    EXPECT_EQ(shown[2].status, MailResult::Status::NoEmail);

    const auto messages = server.messages();
    // Only the accepted message reaches the server; its PDF attachment is named by competence and
    // the five-digit employee code.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].recipients, QStringList{"ana@exemplo.com.br"});
    EXPECT_TRUE(messages[0].data.contains("Subject: Recibo de pagamento - 03/2024"));
    EXPECT_TRUE(messages[0].data.contains("filename=\"Recibo_03-2024_00001.pdf\""));
    EXPECT_TRUE(messages[0].data.contains("JVBERi0"));  // "%PDF-" in base64

    // The list can be printed.
    const report::RenderedReport list = PayslipMailer::resultReport(shown, "PADARIA PAO QUENTE");
    const QString text = list.plainText();
    EXPECT_TRUE(text.contains("Enviado")) << text.toStdString();
    EXPECT_TRUE(text.contains("Sem e-mail"));
    EXPECT_TRUE(text.contains("Enviados: 1   Falharam: 1   Sem e-mail: 1"));
}
