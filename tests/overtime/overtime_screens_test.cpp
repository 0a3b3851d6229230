// Overtime screens opened through the main menu, on a fresh database.

#include "OvertimeFixture.h"

#include "app/Screens.h"
#include "core/BrFormat.h"
#include "core/RegisterButtonBar.h"
#include "core/TfrmPrincipal.h"
#include "overtime/TfrmCadHoraExtra.h"
#include "overtime/TfrmCadHoraExtraLote.h"
#include "overtime/TfrmPagtoHoraExtra.h"
#include "overtime/TfrmPagtoHoraExtraLote.h"
#include "overtime/TfrmPesqFuncHoraExtra.h"
#include "overtime/TfrmPesqHoras.h"
#include "overtime/TfrmReciboHoraExtra.h"
#include "overtime/TfrmRelHoraExtra.h"
#include "platform/report/RenderedReport.h"
#include "platform/textprinter/TextOutput.h"
#include "reports/ReportUi.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

using namespace overtime;
using overtime_test::OvertimeTest;

namespace {

// The report component's windows: chooses one template once and keeps the
// preview's texts.
struct ChoosingUi : reports::ReportUi {
    // Template code handed back by the next chooseTemplate call; a test sets it just before
    // printing.
    int choice = 0;
    // Text of every preview page, in page order, accumulated across prints until a test clears it.
    QStringList texts;
    // Returns the pending choice and resets it to 0 through std::exchange, so a second call
    // without a new assignment gets 0.
    int chooseTemplate(const std::function<core::RecordSet()>&, bool, const std::function<void(int)>&) override
    {
        return std::exchange(choice, 0);
    }
    // Collects the texts of each rendered page instead of showing a window, so a test can search
    // the whole report as one string.
    void showPreview(const report::RenderedReport& rendered) override
    {
        for (int page = 0; page < rendered.pageCount(); ++page)
            texts << rendered.texts(page);
    }
    // Nothing to do: these tests never open the designer.
    void showDesigner(report::ReportEngine&, const std::function<bool(const QByteArray&)>&,
                      const std::function<bool()>&) override
    {
    }
    // Every prompt is declined (Cancel, false), so no print path can save a template or change its
    // sort while these tests run.
    SaveChoice askSaveChoice() override { return SaveChoice::Cancel; }
    bool askDescription(QString&, const std::function<QString(const QString&)>&) override { return false; }
    bool editSort(const report::DialogPage&, reports::SortDialogState&,
                  const std::function<void(reports::SortDialogState&)>&) override
    {
        return false;
    }
};

// Fixture that opens the overtime screens through the real main window, as the operator does, on
// the fresh database that OvertimeTest provides.
class ScreenTest : public OvertimeTest {
protected:
    void SetUp() override
    {
        // The base setup must run first, because the configuration below reads db.path() and the
        // window uses dm and funcoes.
        OvertimeTest::SetUp();
        // Builds the configuration from INI text whose [BDADOS] DBPRINC key points at the
        // fixture's database, so the window reads and writes that file.
        config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
        window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
        // Screens must be registered before any test looks up a command, otherwise
        // window->command() finds no action to trigger.
        app::registerScreens(*window, dm, config, funcoes);
        window->show();
    }
    void TearDown() override
    {
        // Closing the sub-windows only schedules their deletion; posting DeferredDelete then
        // destroys them before the next test builds its own window.
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Opens the command's window the way the operator does.
    template <class T>
    T* open(const QString& command)
    {
        // The action is checked for presence and enabled state, so a command the menu does not
        // offer fails the test by name.
        QAction* action = window->command(command);
        EXPECT_TRUE(action && action->isEnabled()) << command.toStdString();
        action->trigger();
        // The window the command opened (shown again, not a second one).
        return qobject_cast<T*>(window->openWindow(command));
    }
    // Replaces the box's whole text and then emits editingFinished, so the screen's leave-field
    // checks and calculations run as if the operator had moved on.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        edit->del();
        edit->insert(text);
        emit edit->editingFinished();
    }
    // Returns the page as trimmed text lines from line `from` (counted from 1), dropping trailing
    // blank lines. The default of 3 skips the title line and the page-number line.
    static QStringList body(const textprinter::TextDocument& doc, int page, int from = 3)
    {
        const QStringList grid = doc.pages[page].trimmedGrid(66, 80);
        QStringList out = grid.mid(from - 1);
        while (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // count() here returns the CODIGO_RP of the template saved as standard (PADRAO_RP = 1) for
    // that form key, not a row count.
    int templateOf(const QString& key)
    {
        return int(count("select CODIGO_RP from REPORTS where FORMULARIO_RP = :K and PADRAO_RP = 1", {{"K", key}}));
    }

    core::AppConfig config;
    std::unique_ptr<core::TfrmPrincipal> window;
};

}  // namespace

// BRUNO is added with status "F", which the screen refuses below as an inactive employee.
TEST_F(ScreenTest, SingleRegisterRecordsAPeriodAcrossMidnightAndRefusesBadMinutes)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00", "F");
    auto* screen = open<TfrmCadHoraExtra>("Cadastro");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Cadastro de Hora Extra");
    // Before "Novo" the employee box and "Gravar" are disabled, so nothing can be typed or saved
    // in browse mode.
    EXPECT_FALSE(screen->funcionario()->isEnabled());
    EXPECT_FALSE(screen->buttons()->gravar()->isEnabled());

    screen->buttons()->novo()->click();
    EXPECT_EQ(screen->focusWidget(), screen->funcionario());
    // An inactive employee is refused on leaving the box, and both the code and the name are
    // cleared.
    type(screen->funcionario(), "2");
    EXPECT_EQ(dialogs.last(), "Esse funcionário não está ativo! Não é possível cadastrar horas extra para ele.");
    EXPECT_TRUE(screen->funcionario()->text().isEmpty());
    EXPECT_TRUE(screen->nome()->text().isEmpty());
    type(screen->funcionario(), "1");
    EXPECT_EQ(screen->nome()->text(), "ANA");
    type(screen->percentual(), "50");
    type(screen->dataHe(), "04/03/2024");
    type(screen->horaInicial(), "22:00");
    // 22:00 to 02:00 crosses midnight and still counts as 4 hours. At 50% ANA's rate works out to
    // 15,00 an hour, so the value is 4 × 15,00 = 60,00.
    type(screen->horaFinal(), "02:00");
    EXPECT_EQ(screen->credito()->text(), "004:00");
    EXPECT_EQ(screen->valor()->text(), "60,00");
    // An empty time box becomes 00:00 without computing.
    type(screen->horaInicial(), "");
    EXPECT_EQ(screen->horaInicial()->text(), "00:00");
    EXPECT_EQ(screen->credito()->text(), "004:00");
    // Debit chosen: the same period goes to the other box.
    type(screen->horaInicial(), "08:00");
    type(screen->horaFinal(), "10:30");
    screen->tipo()->setCurrentIndex(1);
    // Changing the type alone does not recompute; computePeriod is called explicitly. 2h30 of
    // debit gives -2.5 × 15,00 = -37,50.
    screen->computePeriod();
    EXPECT_EQ(screen->debito()->text(), "002:30");
    // A credit box with no hours reads ":".
    EXPECT_EQ(screen->credito()->text(), ":");
    EXPECT_EQ(screen->valor()->text(), "-37,50");
    // Back to credit with the 22:00–02:00 period, so the record saved below holds 4 hours of
    // credit.
    screen->tipo()->setCurrentIndex(0);
    screen->computePeriod();
    type(screen->horaInicial(), "22:00");
    type(screen->horaFinal(), "02:00");
    // Minutes above 59 are refused and the focus stays on the box.
    dialogs.clear();
    type(screen->debito(), "001:75");
    EXPECT_TRUE(dialogs.last().startsWith("Quantidade de horas inválida"));
    EXPECT_EQ(screen->focusWidget(), screen->debito());
    type(screen->debito(), "");
    // An emptied hour box becomes 000:00 rather than staying blank.
    EXPECT_EQ(screen->debito()->text(), "000:00");
    // 25:00 is not a valid time of day and is refused like the bad minutes.
    type(screen->horaFinal(), "25:00");
    EXPECT_TRUE(dialogs.last().startsWith("Hora inválida"));
    type(screen->horaFinal(), "02:00");
    screen->observacao()->setText("INVENTARIO");
    // gravar() returns true on success and leaves the bar in Browse state.
    EXPECT_TRUE(screen->gravar());
    EXPECT_EQ(screen->buttons()->state(), core::RegisterButtonBar::State::Browse);
    const fb::ResultSet row = query("select CREDITO_HE, DEBITO_HE, VALOR_HE, OBS_HE, EMPRESA_HE from HORA_EXTRA");
    ASSERT_EQ(row.rows.size(), 1u);
    // Quantities are stored in seconds: 4 hours = 4 × 3600 = 14400. The value is stored to two
    // decimals, so 60,00 reads 6000 at scale 2.
    EXPECT_EQ(row.rows[0][0].toInt(), 14400);
    EXPECT_EQ(row.rows[0][1].toInt(), 0);
    EXPECT_EQ(row.rows[0][2].scaledTo(2), 6000);
    EXPECT_EQ(row.rows[0][3].toString(), "INVENTARIO");

    // "Novo" on an existing key loads it when the date is left.
    screen->buttons()->novo()->click();
    type(screen->funcionario(), "1");
    type(screen->percentual(), "50");
    type(screen->dataHe(), "04/03/2024");
    // Leaving the date on a key that already exists (employee 1, 50%, 04/03/2024) loads that
    // record and leaves insert mode instead of creating a duplicate.
    EXPECT_EQ(screen->buttons()->state(), core::RegisterButtonBar::State::Browse);
    EXPECT_EQ(screen->credito()->text(), "004:00");
    screen->buttons()->alterar()->click();
    // In edit mode the key fields stay locked and only the quantities can change.
    EXPECT_FALSE(screen->funcionario()->isEnabled());
    EXPECT_TRUE(screen->credito()->isEnabled());
    type(screen->credito(), "001:30");
    EXPECT_TRUE(screen->gravar());
    // The value is recomputed from the new quantity: 1h30 × 15,00 = 22,50, stored as 2250 at scale
    // 2.
    EXPECT_EQ(query("select CREDITO_HE, VALOR_HE from HORA_EXTRA").rows[0][1].scaledTo(2), 2250);

    // Closing mid-edit asks; "Não" keeps the window.
    screen->buttons()->alterar()->click();
    // The fixture's dialog stub answers the next question with the queued value; false stands for
    // "Não".
    dialogs.answers = {false};
    window->mdiArea()->activeSubWindow()->close();
    EXPECT_EQ(dialogs.last(), "As modificações não foram gravadas. Sair assim mesmo ?");
    // The edit window is still the only working window, because the refused close left it open.
    EXPECT_EQ(window->workingWindows().size(), 1);
    screen->buttons()->desistir()->click();
    // Delete: "Não" keeps the record, "Sim" deletes it.
    screen->buttons()->alterar()->click();
    dialogs.answers = {false};
    screen->buttons()->excluir()->click();
    EXPECT_EQ(dialogs.last(), "Tem certeza que deseja excluir essa Hora Extra?");
    EXPECT_EQ(count("select count(*) from HORA_EXTRA"), 1);
    dialogs.answers = {true};
    screen->buttons()->excluir()->click();
    EXPECT_EQ(count("select count(*) from HORA_EXTRA"), 0);
    screen->buttons()->fechar()->click();
    // Fechar only schedules deletion; the posted DeferredDelete must run before the working-window
    // list is empty.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workingWindows().isEmpty());
}

TEST_F(ScreenTest, SingleRegisterFindsARecordThroughPesquisaHoras)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(3, "CARLA", "2200.00");
    addOvertime(1, QDate(2024, 3, 4), 50, 90, 0);
    addOvertime(3, QDate(2024, 3, 5), 100, 0, 30);
    // The third record shares employee 3, the date and the percentage with the second, yet the
    // search below lists only two rows.
    addOvertime(3, QDate(2024, 3, 5), 100, 0, 30, "0", QDate(), 2);
    auto* screen = open<TfrmCadHoraExtra>("Cadastro");
    ASSERT_NE(screen, nullptr);
    TfrmPesqHoras search(screen->data(), screen);
    // A filter with SQL text is refused as an invalid employee code instead of being run.
    search.funcionarios()->setText("3) or (1=1");
    search.pesquisar();
    EXPECT_TRUE(dialogs.last().startsWith("Código de funcionário inválido"));
    // A comma-separated list of codes is accepted.
    search.funcionarios()->setText("1, 3");
    search.pesquisar();
    ASSERT_EQ(search.model()->rowCount(), 2);
    QStringList rows;
    for (int r = 0; r < 2; ++r) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << search.model()->item(r, c)->text();
        rows << cells.join('|');
    }
    // Zero quantities show as empty cells. The fifth column holds CARLA's 30 minutes of debit and
    // the sixth ANA's 90 minutes of credit, formatted as hhh:mm:ss.
    EXPECT_EQ(rows, (QStringList{"04/03/2024|1|ANA|50||001:30:00", "05/03/2024|3|CARLA|100|000:30:00|"}));
    search.grid()->selectRow(1);
    search.ok();
    ASSERT_TRUE(search.hasChoice());
    // The chosen key is handed back to the register screen, which loads it straight into edit
    // mode.
    screen->loadChoice(search.choice().employee, search.choice().percentage, search.choice().date);
    EXPECT_EQ(screen->buttons()->state(), core::RegisterButtonBar::State::Edit);
    EXPECT_EQ(screen->debito()->text(), "000:30");
    EXPECT_EQ(screen->nome()->text(), "CARLA");
}

TEST_F(ScreenTest, BatchRegisterAddsPickedEmployeesAndListsTheRefusedOnes)
{
    addEmployee(1, "ANA", "2200.00", "A", 1, "10", "7");
    addEmployee(2, "BRUNO", "2200.00", "A", 1, "20", "7");
    addEmployee(3, "CARLA", "1100.00", "A", 1, "10", "8");
    addEmployee(4, "DAVI", "1100.00", "D", 1, "10", "7");
    addOvertime(2, QDate(2024, 3, 9), 50, 60, 0);
    auto* screen = open<TfrmCadHoraExtraLote>("Cadastro em Lote");
    ASSERT_NE(screen, nullptr);

    // The picker sends its ticked employees back through this callback; the batch screen merges
    // them into its list.
    TfrmPesqFuncHoraExtra picker(screen->data(), [screen](const QList<EmployeeItem>& list) { screen->addEmployees(list); },
                                 screen);
    picker.departamentos()->setText("20");
    // Index 1 turns the department filter into an exclusion, so department 20 (BRUNO) is left out
    // and DAVI drops out as inactive.
    picker.filtroDepartamentos()->setCurrentIndex(1);  // "Exceto Departamento"
    picker.pesquisar();
    ASSERT_EQ(picker.model()->rowCount(), 2);  // ANA and CARLA, active only
    EXPECT_EQ(picker.model()->item(0, 1)->text(), "ANA");
    // Found rows come back ticked, so adicionar takes all of them unless the operator unticks
    // some.
    EXPECT_EQ(picker.model()->item(0, 0)->checkState(), Qt::Checked);
    picker.adicionar();
    picker.departamentos()->clear();
    picker.funcoes()->setText("7");
    picker.pesquisar();
    ASSERT_EQ(picker.model()->rowCount(), 2);  // ANA and BRUNO
    // Adding an employee already in the list is skipped, so the two searches yield ANA, CARLA and
    // BRUNO: 3, not 4.
    picker.adicionar();                        // ANA is not added twice
    ASSERT_EQ(screen->employees().size(), 3);

    // Remove CARLA from the list.
    screen->grid()->selectRow(1);
    // Both the selection and the current index point at row 1 (CARLA, added second), since removal
    // acts on the current row.
    screen->grid()->setCurrentIndex(screen->model()->index(1, 0));
    dialogs.answers = {true};
    screen->excluirSelecionado();
    EXPECT_EQ(dialogs.last(), "Tem certeza que deseja excluir o funcionário \"CARLA\" ?");
    EXPECT_EQ(screen->employees().size(), 2);

    type(screen->dataHe(), "09/03/2024");
    type(screen->percentual(), "50");
    dialogs.clear();
    // Generating without a credit or debit quantity is refused before anything is written.
    screen->gerar();
    EXPECT_EQ(dialogs.last(), "O campo Qtde de horas de Crédito ou Débito devem ser preenchidos!");
    type(screen->horaInicial(), "22:00");
    type(screen->horaFinal(), "02:00");
    EXPECT_EQ(screen->credito()->text(), "004:00");
    // Keeping the employees means the list survives the generation while the other fields are
    // cleared.
    screen->manterFuncionarios()->setChecked(true);
    screen->gerar();
    // BRUNO already has a record on 09/03/2024 at 50%, so he is refused while ANA's record is
    // inserted.
    EXPECT_EQ(screen->lastRefused(), QStringList{"BRUNO"});
    // The refused names are listed in a child dialog named "frmMensagem", one name per list item.
    auto* message = screen->findChild<QDialog*>("frmMensagem");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->windowTitle(), "Mensagem");
    EXPECT_EQ(message->findChild<QListWidget*>()->item(0)->text(), "BRUNO");
    message->close();
    // Only ANA's row exists for that date: 4 hours = 14400 seconds worth 60,00. CARLA was removed
    // from the list and BRUNO was refused.
    EXPECT_EQ(count("select count(*) from HORA_EXTRA where DATA_HE = '2024-03-09' and CREDITO_HE = 14400 and "
                    "VALOR_HE = 60"),
              1);
    // The list was kept; the fields were cleared.
    EXPECT_EQ(screen->employees().size(), 2);
    // The cleared date box no longer parses as a date, and the credit box is back to ":".
    EXPECT_TRUE(core::BrFormat::parseDate(screen->dataHe()->text()).isNull());
    EXPECT_EQ(screen->credito()->text(), ":");
}

TEST_F(ScreenTest, PaymentScreensPayRecordsAndBalancesIntoTheSheet)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00");
    addSheet(10, 1, "03/2024");
    // The record on 04/03 carries the note "NOTA"; the one on 06/03 for BRUNO is already paid on
    // 07/03/2024.
    addOvertime(1, QDate(2024, 3, 4), 50, 60, 0, "15.00", QDate(), 1, "NOTA");
    addOvertime(1, QDate(2024, 3, 5), 50, 30, 0, "7.50");
    addOvertime(2, QDate(2024, 3, 5), 50, 120, 0, "30.00");
    addOvertime(2, QDate(2024, 3, 6), 100, 60, 0, "20.00", QDate(2024, 3, 7));

    auto* single = open<TfrmPagtoHoraExtra>("Pagamento");
    ASSERT_NE(single, nullptr);
    // Replaces the payment-date prompt, so the payment below is dated 02/04/2024 without a dialog.
    single->setPaymentDateProvider([] { return std::optional<QDate>(QDate(2024, 4, 2)); });
    single->pesquisar();
    // Searching without an employee is refused.
    EXPECT_EQ(dialogs.last(), "É necessário escolher um funciónário!");
    single->funcionario()->setText("2");
    EXPECT_EQ(single->nome()->currentText(), "BRUNO");
    type(single->periodoInicial(), "01/03/2024");
    type(single->periodoFinal(), "31/03/2024");
    // Ticking "quitadas" includes records already paid, so BRUNO's paid 06/03 record is listed
    // next to his open one.
    single->quitadas()->setChecked(true);
    single->pesquisar();
    ASSERT_EQ(single->model()->rowCount(), 2);
    // While results are listed the employee box is locked, and it is unlocked again after payment.
    EXPECT_FALSE(single->funcionario()->isEnabled());
    EXPECT_EQ(single->model()->item(1, 5)->text(), "07/03/2024");
    // Paid rows are painted with this green background.
    EXPECT_EQ(single->model()->item(1, 1)->background().color(), QColor(128, 255, 128));
    single->button("Marcar todos")->click();
    single->button("Gerar Pagtos")->click();
    // Only the open record takes the provider's date (02/04/2024); the paid one keeps 07/03/2024.
    EXPECT_EQ(paymentState(2), (QStringList{"05/03=02/04/2024", "06/03=07/03/2024"}));
    EXPECT_TRUE(single->funcionario()->isEnabled());
    EXPECT_EQ(single->model()->rowCount(), 0);
    single->button("Fechar")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workingWindows().isEmpty());

    auto* batch = open<TfrmPagtoHoraExtraLote>("Pagamento em Lote");
    ASSERT_NE(batch, nullptr);
    batch->pesquisar();
    // The batch screen groups by employee. All of BRUNO's records are now paid, so only ANA is
    // listed, with 60 + 30 minutes = 001:30:00.
    ASSERT_EQ(batch->model()->rowCount(), 1);
    EXPECT_EQ(batch->model()->item(0, 4)->text(), "001:30:00");
    addOvertime(2, QDate(2024, 3, 8), 50, 60, 0);
    // desistir drops the current results so the new search sees BRUNO's record added on 08/03.
    batch->desistir();
    batch->pesquisar();
    ASSERT_EQ(batch->model()->rowCount(), 2);
    // Registering into the sheet unticks the employees without one.
    batch->setAllTicked(true);
    dialogs.clear();
    type(batch->competencia(), "03/2024");
    batch->ordem()->setCurrentIndex(batch->ordem()->findData("S"));
    // Turning on registration into the sheet checks every ticked employee for a payroll sheet in
    // 03/2024. Only ANA has one (sheet 10), so BRUNO is unticked.
    batch->registrarChanged(true);
    EXPECT_EQ(dialogs.last(), "Os lançamentos selecionados com funcionário sem folha de pagamento foram desmarcados.");
    // Row order is not fixed, so BRUNO's row is found by the code in column 1.
    const int bruno = batch->model()->item(0, 1)->text() == "2" ? 0 : 1;
    EXPECT_EQ(batch->model()->item(bruno, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(batch->model()->item(1 - bruno, 0)->checkState(), Qt::Checked);
    // Ticking BRUNO again is refused while registration is on, and his row stays unticked.
    batch->toggle(bruno);
    EXPECT_EQ(dialogs.last(), "Não foi encontrada nenhuma folha de pagamento para o funcionário: 2 - BRUNO");
    EXPECT_EQ(batch->model()->item(bruno, 0)->checkState(), Qt::Unchecked);

    batch->gerarPagtos();
    // The payment date is checked first and gets the focus; the launch type is checked next.
    EXPECT_EQ(dialogs.last(), "É necessário informar a data de pagamento.");
    EXPECT_EQ(batch->focusWidget(), batch->dataPagamento());
    type(batch->dataPagamento(), "05/04/2024");
    batch->gerarPagtos();
    EXPECT_EQ(dialogs.last(), "É necessário informar o tipo de lançamento da folha.");
    type(batch->tipoLancamento(), "11");
    // Typing code 11 selects the matching entry in the launch-type name combo.
    EXPECT_EQ(batch->tipoLancamentoNome()->currentData().toInt(), 11);
    dialogs.answers = {false};
    batch->gerarPagtos();
    EXPECT_EQ(dialogs.last(), "Deseja registrar o pagamento das horas extras selecionadas?");
    // Answering "Não" to the confirmation writes no sheet line.
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    dialogs.answers = {true};
    batch->gerarPagtos();
    EXPECT_EQ(dialogs.last(), "Pagamento/Registro efetuado com sucesso.");
    // ANA's 1h30 becomes quantity 1.30000 (hours.minutes) worth 15,00 + 7,50 = 22,50, dated on the
    // first day of the 03/2024 period.
    EXPECT_EQ(sheetLines(10), QStringList{"1:11 qtde=1.30000 valor=22.50 data=01/03/2024"});
    EXPECT_EQ(paymentState(1), (QStringList{"04/03=05/04/2024", "05/03=05/04/2024"}));
    // BRUNO's 08/03 record stays open because his row was unticked; his earlier payments are
    // unchanged.
    EXPECT_EQ(paymentState(2), (QStringList{"05/03=02/04/2024", "06/03=07/03/2024", "08/03=open"}));
    EXPECT_EQ(batch->model()->rowCount(), 0);
    // After a successful payment the grid is emptied and the period fields can be edited again.
    EXPECT_TRUE(batch->dataInicial()->isEnabled());
}

namespace {

// Shared data for the listings and receipts. ANA's 15/02 credit of 2 hours falls before the March
// period and becomes her previous balance. BRUNO (status "D") has a record paid on 20/03 and one
// on 01/04, after the period.
class ListingTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        addEmployee(1, "ANA LUCIA", "2200.00", "A", 1, "10");
        addEmployee(2, "BRUNO", "2200.00", "D");
        // Maps ANA's department "10" to the name PRODUCAO that the templates print.
        exec("insert into TABELA (NUM_TA, COD_TA, DESC_TA) values ('02', '10', 'PRODUCAO')");
        addOvertime(1, QDate(2024, 2, 15), 50, 120, 0, "30.00");
        addOvertime(1, QDate(2024, 3, 4), 50, 180, 0, "45.00");
        addOvertime(1, QDate(2024, 3, 5), 50, 0, 60, "-15.00", QDate(), 1, "COMPENSOU");
        addOvertime(2, QDate(2024, 3, 4), 50, 30, 0, "7.50", QDate(2024, 3, 20));
        addOvertime(2, QDate(2024, 4, 1), 100, 90, 0, "30.00");
    }
};

}  // namespace

TEST_F(ListingTest, DotMatrixListingsLineByLine)
{
    auto* screen = open<TfrmRelHoraExtra>("Listagem das Horas Extras");
    ASSERT_NE(screen, nullptr);
    // Print output is discarded; the tests read the built document from lastDocument() instead.
    screen->setPrintOutput(std::make_shared<textprinter::NullTextOutput>());
    screen->tipoRelatorio()->setCurrentIndex(1);
    // The by-date listing has no value column, so the value option is disabled for it.
    EXPECT_FALSE(screen->valor()->isEnabled());
    screen->tipoRelatorio()->setCurrentIndex(0);
    EXPECT_TRUE(screen->valor()->isEnabled());
    type(screen->dataInicial(), "01/03/2024");
    type(screen->dataFinal(), "31/03/2024");
    // Rules span the 80-character line, and the filter lines close every listing.
    const QString rule(80, '-');
    const QStringList filters = {"", "Informacoes Complementares:", "         Data Inicial: 01/03/2024",
                                 "         Data Final: 31/03/2024"};
    struct Case {
        int kind;
        bool open;
        QString title;
        QStringList body;
    };
    const QList<Case> cases = {
        {0, true, "Listagem das Horas-Extras por Funcionario",
         QStringList{rule,
                     "Funcionario: ANA LUCIA                     Saldo Anterior ->  002:00:00",
                     "PERC.    DATA          DT PAGTO      CREDITO    DEBITO         SALDO      VALOR",
                     "50,00%   04/03/2024                  003:00:00  000:00:00  003:00:00      45,00",
                     "         05/03/2024                  000:00:00  001:00:00  002:00:00     -15,00",
                     "Obs: COMPENSOU",
                     "                                               SubSaldo -->002:00:00      30,00",
                     "",
                     "                                  Saldo Geral -->          004:00:00      30,00",
                     rule} + filters},
        {1, false, "Listagem das Horas-Extras por Data",
         QStringList{rule,
                     "Data: 04/03/2024",
                     "PERC.    FUNCIONARIO                  DT PAGTO    CREDITO     DEBITO      SALDO",
                     "50,00%   ANA LUCIA                              003:00:00  000:00:00  003:00:00",
                     "         BRUNO                      20/03/2024  000:30:00  000:00:00  003:30:00",
                     "                                               SubSaldo -->           003:30:00",
                     "                                            Saldo Geral -->           003:30:00",
                     rule,
                     "Data: 05/03/2024",
                     "PERC.    FUNCIONARIO                  DT PAGTO    CREDITO     DEBITO      SALDO",
                     "50,00%   ANA LUCIA                              000:00:00  001:00:00 -001:00:00",
                     "Obs: COMPENSOU",
                     "                                               SubSaldo -->          -001:00:00",
                     "                                            Saldo Geral -->          -001:00:00",
                     rule} + filters},
        {2, false, "Listagem das Horas-Extras por Resumo do Funcionario",
         QStringList{"",
                     "FUNCIONARIO                                           VALOR               SALDO",
                     "PERCENTUAL: 50,00",
                     "0001 - ANA LUCIA                                      30,00           002:00:00",
                     "0002 - BRUNO                                           7,50           000:30:00",
                     rule,
                     "                                           Subtotal:  37,50",
                     "                                        Total Geral:  37,50"} + filters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        screen->tipoRelatorio()->setCurrentIndex(c.kind);
        screen->emAberto()->setChecked(c.open);
        // Every kind but the by-date one is printed with values.
        screen->valor()->setChecked(c.kind != 1);
        screen->imprimir();
        const auto& doc = screen->lastDocument();
        ASSERT_EQ(doc.pages.size(), 1);
        const QStringList grid = doc.pages[0].trimmedGrid(66, 80);
        EXPECT_TRUE(grid[0].startsWith(c.title));
        // The first line ends with a date and time stamp, so only its shape is checked.
        EXPECT_TRUE(QRegularExpression("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(grid[0]).hasMatch());
        EXPECT_EQ(grid[1], QString(72, ' ') + "Pag.: 1");
        EXPECT_EQ(body(doc, 0), c.body);
    }
    // None of the listings may have raised a message.
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();

    // The employee filter is parsed before anything runs.
    screen->funcionarios()->setText("1 or 1=1");
    screen->imprimir();
    EXPECT_TRUE(dialogs.last().startsWith("Código de funcionário inválido"));
    EXPECT_EQ(screen->focusWidget(), screen->funcionarios());
}

TEST_F(ListingTest, UngroupedListingGoesThroughTheStandardTemplate)
{
    auto* screen = open<TfrmRelHoraExtra>("Listagem das Horas Extras");
    ChoosingUi ui;
    screen->setReportUi(&ui);
    // Index 3 is the listing printed through the form's standard template and shown in the preview
    // stub.
    screen->tipoRelatorio()->setCurrentIndex(3);
    type(screen->dataFinal(), "31/03/2024");
    // The template must exist in the fresh database; ASSERT_GT stops the test if no standard one
    // is stored.
    ui.choice = templateOf("frmRelHoraExtra");
    ASSERT_GT(ui.choice, 0);
    screen->imprimir();
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    const QString all = ui.texts.join('\n');
    for (const char* text : {"LISTAGEM DAS HORAS EXTRAS", "1 - ANA LUCIA", "PRODUCAO", "003:00:00", "001:00:00",
                             "COMPENSOU", "20/03/2024"})
        EXPECT_TRUE(all.contains(text)) << text;
    // With only an end date, BRUNO's 1h30 on 01/04 is excluded while his paid 20/03 record is
    // kept.
    EXPECT_FALSE(all.contains("001:30:00"));  // after the end date
}

TEST_F(ListingTest, ReceiptsLineByLine)
{
    addOvertime(1, QDate(2024, 3, 6), 50, 30, 30, "0");  // both: counts as a credit
    addOvertime(1, QDate(2024, 4, 1), 50, 0, 600, "0");  // after the period: in neither
    auto* screen = open<TfrmReciboHoraExtra>("Recibo Hora Extra");
    ASSERT_NE(screen, nullptr);
    screen->setPrintOutput(std::make_shared<textprinter::NullTextOutput>());
    screen->imprimirMatricial();
    // The start date is checked first, then the end date, which gets the focus.
    EXPECT_EQ(dialogs.last(), "O campo Data Inicial deve ser preenchido!");
    type(screen->dataInicial(), "01/03/2024");
    screen->imprimirMatricial();
    EXPECT_EQ(dialogs.last(), "O campo Data Final deve ser preenchido!");
    EXPECT_EQ(screen->focusWidget(), screen->dataFinal());
    type(screen->dataFinal(), "31/03/2024");
    dialogs.clear();

    screen->exibirPercentual()->setChecked(true);
    screen->imprimirMatricial();
    const auto& doc = screen->lastDocument();
    // One page per employee: ANA, then BRUNO.
    ASSERT_EQ(doc.pages.size(), 2);
    const QStringList header = {"PADARIA PAO BOM                                Periodo: 01/03/2024 a 31/03/2024", "",
                                "LANCAMENTOS BANCO DE HORAS", ""};
    // Period total 3:00 - 1:00 + 0:30 = 2:30, and the final balance adds the previous 2:00 to give
    // 004:30:00.
    const QStringList firstPage = header + QStringList{
        QString("1 - ANA LUCIA").leftJustified(54) + "Saldo Anterior: 002:00:00",
        "",
        "       Data        Quantidade         %",
        " 04/03/2024       + 003:00:00     50,00",
        " 05/03/2024       - 001:00:00     50,00",
        " 06/03/2024       + 000:30:00     50,00",
        "",
        "     Total Periodo: 002:30:00",
        "       Saldo Final: 004:30:00",
        "",
        "",
        "CURITIBA, ____/____/____",
        "",
        "",
        "              __________________________________________________",
        "                                   ANA LUCIA"};
    EXPECT_EQ(body(doc, 0, 1), firstPage);
    EXPECT_EQ(body(doc, 1, 5), (QStringList{QString("2 - BRUNO").leftJustified(54) + "Saldo Anterior: 000:00:00",
                                            "", "       Data        Quantidade         %",
                                            " 04/03/2024       + 000:30:00     50,00", "",
                                            "     Total Periodo: 000:30:00", "       Saldo Final: 000:30:00"}
                                + body(doc, 1, 12)));

    // "Exibir Valor" hides the previous balance and shows the values.
    screen->exibirValor()->setChecked(true);
    // Showing values forces "don't show previous balance" on and locks it.
    EXPECT_TRUE(screen->naoExibirSaldoAnterior()->isChecked());
    EXPECT_FALSE(screen->naoExibirSaldoAnterior()->isEnabled());
    // Only active employees: BRUNO (status "D") is dropped, which leaves a single page.
    screen->apenasAtivos()->setChecked(true);
    screen->imprimirMatricial();
    ASSERT_EQ(screen->lastDocument().pages.size(), 1);
    EXPECT_EQ(body(screen->lastDocument(), 0, 5).mid(0, 8),
              (QStringList{"1 - ANA LUCIA", "", "       Data        Quantidade         %               Valor",
                           " 04/03/2024       + 003:00:00     50,00               45,00",
                           " 05/03/2024       - 001:00:00     50,00              -15,00",
                           " 06/03/2024       + 000:30:00     50,00                0,00", "",
                           "     Total Periodo: 002:30:00            Valor Total: 30,00"}));

    // Synthetic, with the employees' balances to pay and to receive.
    screen->exibirValor()->setChecked(false);
    screen->apenasAtivos()->setChecked(false);
    screen->tipoRelatorio()->setCurrentIndex(1);
    // Two hours of debit turn BRUNO's 0:30 into 0:30 - 2:00 = -1:30.
    addOvertime(2, QDate(2024, 3, 9), 50, 0, 120, "0");
    screen->imprimirMatricial();
    ASSERT_EQ(screen->lastDocument().pages.size(), 1);
    const QStringList synthetic = {"FUNCIONARIO                                                         SALDO FINAL",
                                   QString(80, '-'),
                                   "1    ANA LUCIA                                                        004:30:00",
                                   "2    BRUNO                                                           -001:30:00"};
    EXPECT_EQ(body(screen->lastDocument(), 0, 5), synthetic);
    // "A pagar" keeps only the negative balance (BRUNO) and locks the other option; "A receber"
    // below keeps only ANA's positive one.
    screen->saldoAPagar()->setChecked(true);
    EXPECT_FALSE(screen->saldoAReceber()->isEnabled());
    screen->imprimirMatricial();
    EXPECT_EQ(body(screen->lastDocument(), 0, 5), (QStringList{synthetic[0], synthetic[1], synthetic[3]}));
    screen->saldoAPagar()->setChecked(false);
    screen->saldoAReceber()->setChecked(true);
    EXPECT_FALSE(screen->saldoAPagar()->isEnabled());
    screen->imprimirMatricial();
    EXPECT_EQ(body(screen->lastDocument(), 0, 5), (QStringList{synthetic[0], synthetic[1], synthetic[2]}));
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();

    // Laser, both kinds, through the standard templates.
    ChoosingUi ui;
    screen->setReportUi(&ui);
    screen->saldoAReceber()->setChecked(false);
    screen->tipoRelatorio()->setCurrentIndex(0);
    // Each report kind has its own standard template, keyed by the form name plus the kind index.
    ui.choice = templateOf("frmReciboHoraExtra_0");
    screen->imprimirLaser();
    QString all = ui.texts.join('\n');
    for (const char* text : {"LANÇAMENTOS BANCO DE HORAS", "1 - ANA LUCIA", "Saldo Anterior: 002:00:00", "+ 003:00:00",
                             "- 001:00:00", "Total Período: 002:30:00", "Saldo Final: 004:30:00", "CURITIBA",
                             "Departamento: PRODUCAO", "2 - BRUNO", "01/03/2024 a 31/03/2024"})
        EXPECT_TRUE(all.contains(text)) << text;
    // The stub accumulates texts, so they are cleared before the synthetic print.
    ui.texts.clear();
    screen->tipoRelatorio()->setCurrentIndex(1);
    ui.choice = templateOf("frmReciboHoraExtra_1");
    screen->imprimirLaser();
    all = ui.texts.join('\n');
    for (const char* text : {"1 - ANA LUCIA", "004:30:00", "-001:30:00"})
        EXPECT_TRUE(all.contains(text)) << text;
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
}

TEST_F(ScreenTest, FecharClosesOnlyItsOwnWindow)
{
    // The same check is run for each screen the menu opens.
    for (const char* command : {"Cadastro", "Cadastro em Lote", "Pagamento", "Pagamento em Lote",
                                "Listagem das Horas Extras", "Recibo Hora Extra"}) {
        SCOPED_TRACE(command);
        // The window is opened directly, without going through the menu action.
        QWidget* screen = window->openWindow(command);
        ASSERT_NE(screen, nullptr);
        QPushButton* fechar = nullptr;
        // '&' marks a keyboard accelerator in button text, so it is removed before comparing. Only
        // a button in the same top-level window as the screen counts.
        for (QPushButton* b : screen->findChildren<QPushButton*>())
            if (b->text().remove('&') == "Fechar" && b->window() == screen->window())
                fechar = b;
        ASSERT_NE(fechar, nullptr);
        fechar->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Closing a screen must leave the main window visible and no working window open.
        EXPECT_TRUE(window->isVisible());
        EXPECT_TRUE(window->workingWindows().isEmpty());
    }
}
