// The termination screens opened from the main window's menu on a fresh
// database, driven as the operator drives them.

#include "TerminationFixture.h"

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/RegisterButtonBar.h"
#include "core/TfrmPrincipal.h"
#include "payroll/RowEditModel.h"
#include "platform/report/RenderedReport.h"
#include "platform/textprinter/TextOutput.h"
#include "reports/ReportUi.h"
#include "termination/ItemGridModel.h"
#include "termination/TfrmNovaRescisao.h"
#include "termination/TfrmPesqRescisao.h"
#include "termination/TfrmRescisao.h"
#include "termination/TfrmTipoLancRescisao.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

using termination::ItemGridModel;
using termination::TfrmRescisao;
using termination::TfrmTipoLancRescisao;
using termination_test::TerminationTest;

namespace {

// The report component's windows: chooses one template once and keeps the
// preview's texts.
struct ChoosingUi : reports::ReportUi {
    // One-shot answer for the next chooseTemplate call; tests set it just before a report print.
    int choice = 0;
    int previews = 0;
    QStringList texts;
    int chooseTemplate(const std::function<core::RecordSet()>&, bool, const std::function<void(int)>&) override
    {
        // std::exchange hands back the current choice and resets it to 0, so only the first call
        // after a test sets it sees that value and any later call gets 0.
        return std::exchange(choice, 0);
    }
    // Collects the text of every page in page order, so a test can search the whole preview as one
    // joined string.
    void showPreview(const report::RenderedReport& rendered) override
    {
        // Counted so a test can prove exactly one preview was shown for one print.
        ++previews;
        for (int page = 0; page < rendered.pageCount(); ++page)
            texts << rendered.texts(page);
    }
    // The remaining windows do nothing and refuse: the designer returns at once, the save choice
    // is Cancel, and description and sort editing report false.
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

// Fixture with two employees, a main window showing every registered screen, and hooks that
// replace the termination screen's pickers, printer and report windows so no real dialog opens.
class ScreenTest : public TerminationTest {
protected:
    void SetUp() override
    {
        TerminationTest::SetUp();
        // Only the notice fields are set here; the tests expect the remaining defaults to make her
        // employee 1, ANA SOUZA, with a base salary of 3.000,00.
        Employee ana;
        ana.noticeDate = QDate(2024, 6, 20);
        ana.noticeStart = QDate(2024, 6, 1);
        ana.noticeKind = "3";  // "01"
        addEmployee(ana);
        // Bia has no notice data, so the field checks in ChecksPutTheFocusOnTheField start from
        // empty notice fields.
        Employee bia;
        bia.code = 2;
        bia.name = "BIA LIMA";
        addEmployee(bia);  // no notice data
        // The configuration is parsed from INI text whose DBPRINC entry points at the fixture's
        // own database.
        config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
        // funcoes is declared before window, so it is destroyed after the window that
        // registerScreens hands it to.
        funcoes = std::make_unique<calculation::TFuncoes>(dm);
        window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
        // Registering the screens is what creates the menu commands that openFromMenu looks up by
        // caption.
        app::registerScreens(*window, dm, config, *funcoes);
        window->show();
    }
    void TearDown() override
    {
        // With a default yes, the "changes not saved" prompt of a screen left mid-edit lets
        // closeAllSubWindows close it.
        dialogs.defaultAnswer = true;
        window->mdiArea()->closeAllSubWindows();
        // Subwindows closed above are deleted later; flushing the DeferredDelete events removes
        // them before the main window is destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window.reset();
    }

    template <typename Screen>
    Screen* openFromMenu(const QString& command)
    {
        // The command is found by its menu caption; an enabled action is expected because a
        // disabled one would open nothing.
        QAction* action = window->command(command);
        EXPECT_TRUE(action && action->isEnabled()) << command.toStdString();
        action->trigger();
        // The screen is taken from the active subwindow; with no subwindow, or a widget of another
        // type, qobject_cast yields nullptr and the caller's ASSERT_NE fails.
        QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
        return sub ? qobject_cast<Screen*>(sub->widget()) : nullptr;
    }

    TfrmRescisao* openTermination(int employee = 1)
    {
        auto* screen = openFromMenu<TfrmRescisao>("Rescisão Contratual");
        if (!screen)
            return nullptr;
        // The lambda reads nextEmployee when "Novo" calls it, not now, so a test may change the
        // employee after opening the screen.
        screen->setEmployeePicker([this] { return std::optional<int>(nextEmployee); });
        // Each search request is logged in searchedFor and answered with chosenTermination,
        // letting a test check which employee the search opened for.
        screen->setTerminationPicker([this](int employee) {
            searchedFor << employee;
            return chosenTermination;
        });
        // Text printing goes to a NullTextOutput, while the built document stays readable through
        // lastDocument.
        screen->setPrintOutput(std::make_shared<textprinter::NullTextOutput>());
        screen->setReportUi(&ui);
        nextEmployee = employee;
        return screen;
    }

    // ASSERT_* inside a void helper only returns from the helper, so a missing or disabled button
    // is reported but the calling test goes on.
    void click(TfrmRescisao* screen, const QString& caption)
    {
        QPushButton* b = screen->button(caption);
        ASSERT_NE(b, nullptr) << caption.toStdString();
        ASSERT_TRUE(b->isEnabled()) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    static void choose(QComboBox* combo, const QString& code)
    {
        // A code not in the list makes findData return -1, which leaves the combo with no
        // selection.
        combo->setCurrentIndex(combo->findData(code));
        // setCurrentIndex does not emit activated, the signal the screen reacts to as a user
        // choice, so it is emitted here by hand.
        emit combo->activated(combo->currentIndex());
    }
    static bool enabled(TfrmRescisao* screen, const QString& caption) { return screen->button(caption)->isEnabled(); }

    core::AppConfig config;
    std::unique_ptr<calculation::TFuncoes> funcoes;
    std::unique_ptr<core::TfrmPrincipal> window;
    ChoosingUi ui;
    // Read lazily by the employee picker installed in openTermination.
    int nextEmployee = 1;
    // Id returned by the termination picker.
    int chosenTermination = 0;
    // Employees the termination picker was asked about, in call order.
    QList<int> searchedFor;
};

}  // namespace

TEST_F(ScreenTest, NewTerminationIsCalculatedSavedAndPrinted)
{
    TfrmRescisao* screen = openTermination();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(enabled(screen, "Alterar"));
    EXPECT_FALSE(enabled(screen, "Excluir"));
    // With nothing loaded, printing only shows a message; this is the first of the two dialogs
    // counted at the end of the test.
    screen->imprimir(true);
    EXPECT_EQ(dialogs.last(), "Não existe nenhuma rescisão para imprimir!");

    click(screen, "&Novo");
    EXPECT_TRUE(screen->data().isEditing());
    EXPECT_EQ(screen->nome()->text(), "ANA SOUZA");
    // The combo shows "01" for the stored kind "3", and that choice selects the dismissal date
    // rather than the notice start.
    EXPECT_EQ(screen->tipoAviso()->currentData().toString(), "01");
    EXPECT_EQ(screen->dataAvisoLabel()->text(), "Data Demissao");
    EXPECT_EQ(screen->dataAviso()->text(), "20/06/2024");
    EXPECT_EQ(screen->salarioBase()->text(), "3.000,00");
    EXPECT_FALSE(screen->faltasAviso()->isEnabled());
    EXPECT_FALSE(screen->grid()->isEnabled());
    EXPECT_FALSE(enabled(screen, "Novo"));
    EXPECT_TRUE(enabled(screen, "Gravar"));

    // The notice type brings its date along, and back again.
    choose(screen->tipoAviso(), "03");
    EXPECT_EQ(screen->dataAvisoLabel()->text(), "Data Inicio Aviso");
    EXPECT_EQ(screen->dataAviso()->text(), "01/06/2024");
    EXPECT_TRUE(screen->faltasAviso()->isEnabled());
    choose(screen->tipoAviso(), "01");
    EXPECT_EQ(screen->dataAviso()->text(), "20/06/2024");

    // Printing while editing is refused; this is the second and last dialog of the test.
    screen->imprimir(true);
    EXPECT_EQ(dialogs.last(), "É necessário gravar os dados antes de imprimir!");

    // Calculating opens the item grid and locks the notice type, so the items cannot disagree with
    // a notice changed afterwards.
    click(screen, "Gerar Cálculos Rescisórios");
    EXPECT_TRUE(screen->grid()->isEnabled());
    EXPECT_FALSE(screen->tipoAviso()->isEnabled());
    EXPECT_TRUE(enabled(screen, "Alterar Informações"));
    ASSERT_EQ(screen->model()->rowCount(), 4);
    EXPECT_EQ(screen->model()->index(0, ItemGridModel::Descricao).data().toString(), "13º SALARIO");
    EXPECT_EQ(screen->model()->index(3, ItemGridModel::Qtde).data().toString(), "30,00");
    EXPECT_EQ(screen->model()->index(2, ItemGridModel::Valor).data().toString(), "583,33");
    EXPECT_EQ(screen->total()->text(), "7.083,33");
    EXPECT_EQ(screen->afastamento()->text(), "20/06/2024");

    // Saving writes the four items and marks the employee's status as "D" in FUNCIONARIO.
    click(screen, "Gravar");
    EXPECT_FALSE(screen->data().isEditing());
    EXPECT_TRUE(enabled(screen, "Alterar"));
    EXPECT_TRUE(enabled(screen, "Excluir"));
    EXPECT_FALSE(enabled(screen, "Alterar Informações"));
    EXPECT_FALSE(enabled(screen, "Gerar Cálculos Rescisórios"));
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS"), 4);
    EXPECT_EQ(query("select STATUS_FU from FUNCIONARIO where CODIGO_FU = 1").scalar(0).toString(), "D");

    screen->imprimir(true);
    const textprinter::TextDocument& doc = screen->lastDocument();
    ASSERT_EQ(doc.pages.size(), 1);
    // The printed page is cut to 66 lines by 136 columns, and the checks below address fixed lines
    // of that grid.
    const QStringList page = doc.pages[0].trimmedGrid(66, 136);
    EXPECT_TRUE(page[5].contains("EMPREGADOR: PADARIA BOM PAO"));
    EXPECT_TRUE(page[3].contains("11.222.333/0001-81"));
    EXPECT_TRUE(page[12].contains("ANA SOUZA"));
    EXPECT_TRUE(page[20].mid(2).startsWith("13"));
    EXPECT_TRUE(page[31].contains("TOTAL BRUTO -> 7.083,33"));
    EXPECT_TRUE(page[31].contains("TOTAL LIQUIDO -> 7.083,33"));

    // This template choice is consumed by the single chooseTemplate call of the graphic print
    // below.
    ui.choice = 900013;
    screen->imprimir(false);
    EXPECT_EQ(ui.previews, 1);
    const QString all = ui.texts.join("\n");
    EXPECT_TRUE(all.contains("ANA SOUZA")) << all.toStdString();
    EXPECT_TRUE(all.contains("7.083,33")) << all.toStdString();
    EXPECT_TRUE(all.contains("11.222.333/0001-81")) << all.toStdString();
    // Only the two earlier messages exist, so neither print after the save raised a dialog.
    EXPECT_EQ(dialogs.entries.size(), 2u) << dialogs.last().toStdString();
}

TEST_F(ScreenTest, ChecksPutTheFocusOnTheField)
{
    TfrmRescisao* screen = openTermination(2);  // no notice data
    ASSERT_NE(screen, nullptr);
    click(screen, "Novo");
    struct Case {
        const char* type;
        const char* date;
        const char* message;
        QWidget* focus;
    };
    const Case cases[] = {
        {"01", "", "É necessário digitar a data do aviso prévio!", screen->dataAviso()},
        {"01", "31/02/2024", "Data do aviso prévio inválida!", screen->dataAviso()},
        {"", "20/06/2024", "É necessário digitar um tipo de aviso!", screen->tipoAviso()},
    };
    // Each case is checked twice: calculating and saving must both stop with the same message and
    // put the focus on the faulty field.
    for (const Case& c : cases) {
        dialogs.clear();
        choose(screen->tipoAviso(), c.type);
        screen->dataAviso()->setText(c.date);
        click(screen, "Gerar Cálculos Rescisórios");
        EXPECT_EQ(dialogs.last(), c.message);
        EXPECT_EQ(screen->focusWidget(), c.focus) << c.message;
        // The notice type is still enabled, showing the failed calculation locked nothing.
        EXPECT_TRUE(screen->tipoAviso()->isEnabled());
        dialogs.clear();
        click(screen, "Gravar");
        EXPECT_EQ(dialogs.last(), c.message);
    }
    EXPECT_EQ(count("select count(*) from RESCISAO"), 0);
    // Bad text in the absences is refused by the field itself.
    screen->faltasFerias()->clear();
    // Only the digit survives typing "x1", so the field rejects the letter itself.
    QTest::keyClicks(screen->faltasFerias(), "x1");
    EXPECT_EQ(screen->faltasFerias()->text(), "1");

    // "Desistir" unloads the record and clears the name and total back to empty and "0,00".
    click(screen, "Desistir");
    EXPECT_FALSE(screen->data().isLoaded());
    EXPECT_EQ(screen->nome()->text(), "");
    EXPECT_EQ(screen->total()->text(), "0,00");
}

TEST_F(ScreenTest, AnExistingTerminationIsOfferedAndADuplicateCanBeStarted)
{
    TfrmRescisao* screen = openTermination();
    ASSERT_NE(screen, nullptr);
    click(screen, "Novo");
    click(screen, "Gerar Cálculos Rescisórios");
    click(screen, "Gravar");
    const int first = screen->data().terminationId();

    // Yes: the search opens for the employee and loads the choice.
    dialogs.clear();
    // Answering yes to "open it?" sends the search for employee 1 and loads the termination it
    // returns, read-only.
    dialogs.answers = {true};
    chosenTermination = first;
    click(screen, "Novo");
    EXPECT_EQ(dialogs.last(), "Já existe uma rescisão para esse funcionário, deseja abri-la?");
    EXPECT_EQ(searchedFor, QList<int>{1});
    EXPECT_EQ(screen->data().terminationId(), first);
    EXPECT_FALSE(screen->data().isEditing());
    EXPECT_TRUE(enabled(screen, "Alterar"));
    EXPECT_EQ(screen->total()->text(), "7.083,33");

    // No: a second termination for the same employee.
    dialogs.answers = {false};
    click(screen, "Novo");
    EXPECT_TRUE(screen->data().isEditing());
    click(screen, "Gerar Cálculos Rescisórios");
    click(screen, "Gravar");
    EXPECT_EQ(count("select count(*) from RESCISAO where IDFUNCIONARIO_RE = 1"), 2);

    // "Excluir" asks, "Não" keeps it, "Sim" deletes it with its items.
    dialogs.answers = {false};
    click(screen, "Excluir");
    EXPECT_EQ(count("select count(*) from RESCISAO"), 2);
    dialogs.answers = {true};
    // Deleting the second termination removes its four items too: eight items drop to the first
    // termination's four.
    click(screen, "Excluir");
    EXPECT_EQ(count("select count(*) from RESCISAO"), 1);
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS"), 4);
    // After the deletion the screen holds no record, so "Alterar" is off and the total shows 0,00.
    EXPECT_FALSE(enabled(screen, "Alterar"));
    EXPECT_EQ(screen->total()->text(), "0,00");
}

TEST_F(ScreenTest, ItemsAreEditedAndAFailedSaveLosesNothing)
{
    // A company debit type with id 500, used below as the inserted item's type.
    exec("insert into TIPOLANC_RESCISAO (ID_TR, DESCRICAO_TR, DEBCRED_TR, EMPRESA_TR) values "
         "(500, 'VALE TRANSPORTE', 'D', 1)");
    TfrmRescisao* screen = openTermination();
    ASSERT_NE(screen, nullptr);
    click(screen, "Novo");
    click(screen, "Gerar Cálculos Rescisórios");
    click(screen, "Inserir Lançamento");
    ItemGridModel* model = screen->model();
    ASSERT_EQ(model->rowCount(), 5);
    // Typing the type code into the description column fills in that type, which brings its D/C of
    // "D" along.
    EXPECT_TRUE(model->setData(model->index(4, ItemGridModel::Descricao), "500"));
    EXPECT_EQ(model->index(4, ItemGridModel::DC).data().toString(), "D");
    // Non-numeric and negative values, and an unknown type code, are each refused by setData.
    EXPECT_FALSE(model->setData(model->index(4, ItemGridModel::Valor), "abc"));
    EXPECT_FALSE(model->setData(model->index(4, ItemGridModel::Valor), "-5"));
    EXPECT_FALSE(model->setData(model->index(4, ItemGridModel::Codigo), "999"));
    // The 83,33 debit lowers the total from 7.083,33 to 7.000,00.
    EXPECT_TRUE(model->setData(model->index(4, ItemGridModel::Valor), "83,33"));
    EXPECT_EQ(screen->total()->text(), "7.000,00");

    // Deleting an item asks first, "Não" by default.
    screen->grid()->setCurrentIndex(model->index(0, 0));
    dialogs.answers = {false};
    click(screen, "Excluir Lançamento");
    EXPECT_EQ(dialogs.entries.back().title, "Confirmação");
    EXPECT_EQ(model->rowCount(), 5);
    dialogs.answers = {true};
    // Removing row 0 takes the total from 7.000,00 to 5.250,00, so that row held 1.750,00.
    click(screen, "Excluir Lançamento");
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(screen->total()->text(), "5.250,00");

    // The database refuses the items: the message shows, nothing is
    // written and the screen keeps every change.
    ddl("create exception E_TESTE 'ITEM RECUSADO'");
    // The trigger makes every item insert fail, so the save fails after the termination row itself
    // was sent.
    ddl("create trigger T_TESTE for RESCISAO_ITENS before insert as begin exception E_TESTE; end");
    dialogs.clear();
    click(screen, "Gravar");
    // One dialog carrying the database's exception text is the only feedback of the failed save.
    EXPECT_EQ(dialogs.entries.size(), 1u);
    EXPECT_TRUE(dialogs.last().contains("ITEM RECUSADO")) << dialogs.last().toStdString();
    EXPECT_TRUE(screen->data().isEditing());
    EXPECT_EQ(model->rowCount(), 4);
    // No termination row is left and the employee is still "A", so the failed item insert undid
    // the whole save.
    EXPECT_EQ(count("select count(*) from RESCISAO"), 0);
    EXPECT_EQ(query("select STATUS_FU from FUNCIONARIO where CODIGO_FU = 1").scalar(0).toString(), "A");

    // Closing mid-edit asks; "Não" keeps the window.
    dialogs.answers = {false};
    auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    ASSERT_NE(sub, nullptr);
    // Closing while editing asks first, and "Não" makes close() return false with the window still
    // open.
    EXPECT_FALSE(sub->close());
    EXPECT_EQ(window->workingWindows().size(), 1);
    EXPECT_EQ(dialogs.last(), "As modificações não foram gravadas. Sair assim mesmo ?");
    // With the trigger gone, the same unsaved edits are written: four items, including the 83,33
    // debit.
    ddl("drop trigger T_TESTE");
    click(screen, "Gravar");
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS"), 4);
    EXPECT_EQ(count("select count(*) from RESCISAO_ITENS where DEBCRED_RI = 'D' and VALOR_RI = 83.33"), 1);
    // "Fechar" closes this window only.
    click(screen, "Fechar");
    // The closed subwindow is deleted later, so DeferredDelete events are flushed before checking
    // the window list.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workingWindows().isEmpty());
    EXPECT_TRUE(window->isVisible());
}

TEST_F(ScreenTest, NewTerminationDialogChecksTheEmployee)
{
    termination::TfrmNovaRescisao dialog(dm);
    dialog.show();
    struct Case {
        const char* code;
        const char* message;
    };
    // An empty code and code 0 give the same message; 99 matches no employee.
    const Case cases[] = {{"", "É necessário escolher um funcionário!"}, {"0", "É necessário escolher um funcionário!"},
                          {"99", "Funcionário não encontrado!"}};
    for (const Case& c : cases) {
        dialogs.clear();
        dialog.funcionario()->setText(c.code);
        QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
        EXPECT_EQ(dialogs.last(), c.message) << c.code;
        // Each refusal leaves the dialog open for another try.
        EXPECT_TRUE(dialog.isVisible());
    }
    dialog.funcionario()->setText("2");
    // Typing a valid code fills the name at once, before OK is pressed.
    EXPECT_EQ(dialog.nome()->text(), "BIA LIMA");
    QTest::mouseClick(dialog.okButton(), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.code(), 2);
}

TEST_F(ScreenTest, SearchDialogListsTheCompanysTerminations)
{
    exec("insert into RESCISAO (ID_RE, IDEMPRESA_RE, IDFUNCIONARIO_RE, DTAFASTAMENTO_RE) values "
         "(7, 1, 1, '2024-06-20')");
    exec("insert into RESCISAO (ID_RE, IDEMPRESA_RE, IDFUNCIONARIO_RE, DTAFASTAMENTO_RE) values "
         "(8, 1, 2, '2024-07-01')");
    // Termination 9 belongs to company 2, so the unfiltered search finds only 7 and 8.
    exec("insert into RESCISAO (ID_RE, IDEMPRESA_RE, IDFUNCIONARIO_RE) values (9, 2, 1)");
    termination::TfrmPesqRescisao dialog(dm);
    EXPECT_EQ(dialog.funcionarios()->count(), 3);  // blank, ANA, BIA
    dialog.pesquisar();
    EXPECT_EQ(dialog.grid()->rowCount(), 2);
    // Choosing employee 2 selects BIA LIMA in the combo and narrows the search to termination 8.
    dialog.setEmployee(2);
    EXPECT_EQ(dialog.funcionarios()->currentText(), "BIA LIMA");
    dialog.pesquisar();
    ASSERT_EQ(dialog.grid()->rowCount(), 1);
    // The first column shows the dismissal date as dd/MM/yyyy.
    EXPECT_EQ(dialog.grid()->item(0, 0)->text(), "01/07/2024");
    // ok() records the selected row's id as the chosen termination.
    dialog.ok();
    EXPECT_EQ(dialog.chosenId(), 8);
}

TEST_F(ScreenTest, ItemTypeRegisterFromTheMenu)
{
    auto* screen = openFromMenu<TfrmTipoLancRescisao>("Tipo de Lançamentos da Rescisão");
    ASSERT_NE(screen, nullptr);
    payroll::RowEditModel* model = screen->model();
    // The register starts with ten types, the first a credit.
    ASSERT_EQ(model->rowCount(), 10);
    EXPECT_EQ(model->index(0, 2).data().toString(), "Crédito");
    core::RegisterButtonBar* bar = screen->buttons();
    EXPECT_TRUE(bar->alterar()->isEnabled());
    EXPECT_FALSE(bar->gravar()->isEnabled());

    // "Novo" adds an editable row at index 10 and enables "Gravar".
    QTest::mouseClick(bar->novo(), Qt::LeftButton);
    EXPECT_TRUE(bar->gravar()->isEnabled());
    QTest::mouseClick(bar->gravar(), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(), "É necessário preencher o campo Descrição!");
    // The failed check leaves the grid cursor on column 1, the description.
    EXPECT_EQ(screen->grid()->currentIndex().column(), 1);
    EXPECT_FALSE(model->setData(model->index(2, 1), "OUTRA LINHA"));  // only the new row is typed in
    EXPECT_TRUE(model->setData(model->index(10, 1), "VALE TRANSPORTE"));
    QTest::mouseClick(bar->gravar(), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(), "É necessário preencher o campo D/C!");
    EXPECT_TRUE(model->setData(model->index(10, 2), "D"));
    QTest::mouseClick(bar->gravar(), Qt::LeftButton);
    EXPECT_FALSE(bar->gravar()->isEnabled());
    // The saved type has no IDSISTEMA, making it a company type, and gets an id above the ten
    // existing ones.
    EXPECT_EQ(count("select count(*) from TIPOLANC_RESCISAO where DESCRICAO_TR = 'VALE TRANSPORTE' and "
                    "DEBCRED_TR = 'D' and IDSISTEMA_TR is null and ID_TR > 10"),
              1);
    // The save also writes at least one LOG row for TIPOLANC_RESCISAO.
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TIPOLANC_RESCISAO'") > 0, true);

    // A system type cannot be deleted.
    screen->grid()->setCurrentIndex(model->index(0, 1));
    QTest::mouseClick(bar->alterar(), Qt::LeftButton);
    dialogs.answers = {true};
    QTest::mouseClick(bar->excluir(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.last().contains("não pode ser excluído")) << dialogs.last().toStdString();
    // The refused deletion keeps all eleven rows.
    EXPECT_EQ(model->rowCount(), 11);

    // Novo then Excluir gives the new row up; the company's own type goes.
    QTest::mouseClick(bar->novo(), Qt::LeftButton);
    dialogs.answers = {true};
    // Deleting the unsaved new row just drops it and leaves the database alone.
    QTest::mouseClick(bar->excluir(), Qt::LeftButton);
    EXPECT_EQ(model->rowCount(), 11);
    screen->grid()->setCurrentIndex(model->index(10, 1));
    QTest::mouseClick(bar->alterar(), Qt::LeftButton);
    dialogs.answers = {true};
    QTest::mouseClick(bar->excluir(), Qt::LeftButton);
    // The company type saved above is deleted from both the grid and TIPOLANC_RESCISAO, back to
    // ten.
    EXPECT_EQ(model->rowCount(), 10);
    EXPECT_EQ(count("select count(*) from TIPOLANC_RESCISAO"), 10);
}
