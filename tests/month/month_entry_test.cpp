/*
 * Drives the payroll entry screen: opening a sheet for an employee, competence and order, running
 * calculations, applying fixed entries, checking and saving lines, deleting and printing sheets.
 * It also covers saves that race with other connections and editing through the main window's menu
 * with real mouse and keyboard input. A screen is opened by filling the employee, competence and
 * order fields and clicking "Abrir". Cells are then edited through the grid model or through real
 * editors, and saving writes the sheet and its lines. The stored lines are read back with the
 * fixture's helpers and compared.
 */
#include "MonthFixture.h"

#include "app/Screens.h"
#include "core/DataGrid.h"
#include "core/Rounding.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/FocusTakingDialogs.h"
#include "fixtures/GridInput.h"
#include "month/CalculationCommands.h"
#include "month/EntryGridModel.h"
#include "month/TfrmLancFolha.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using month::EntryGridModel;
using testing_support::clickCell;
using testing_support::typeInCell;
using month::TfrmLancFolha;

namespace {

// Two employees: one paid 3000.00 and admitted long before the tested months, the other paid
// 2200.00 and admitted on the 10th of the March tested here.
class EntryScreenTest : public month_test::MonthTest {
protected:
    void SetUp() override
    {
        MonthTest::SetUp();
        addEmployee(1, "ANA", "3000.00", QDate(2020, 1, 6));
        addEmployee(2, "BIA", "2200.00", QDate(2024, 3, 10));
    }

    // The screen is shown before opening, so visibility and button checks see the real state.
    std::unique_ptr<TfrmLancFolha> openScreen(int employee, const QString& competence, const QString& order)
    {
        auto screen = std::make_unique<TfrmLancFolha>(dm, funcoes);
        screen->show();
        reopen(*screen, employee, competence, order);
        return screen;
    }
    void reopen(TfrmLancFolha& screen, int employee, const QString& competence, const QString& order)
    {
        screen.funcionario()->setText(QString::number(employee));
        screen.competencia()->setText(competence);
        // The order is chosen by the combo's item data, not its text.
        screen.ordem()->setCurrentIndex(screen.ordem()->findData(order));
        // Clicking "Abrir" runs the same checks and loading as the operator's click.
        QTest::mouseClick(screen.button("Abrir"), Qt::LeftButton);
    }
    void type(TfrmLancFolha& screen, int row, int column, const QString& text)
    {
        // Writes straight into the model, bypassing editors and focus, so the model's own handling
        // of the value is what is tested.
        screen.model()->setData(screen.model()->index(row, column), text);
    }
    QString cell(TfrmLancFolha& screen, int row, int column)
    {
        return screen.model()->index(row, column).data().toString();
    }
    int rowOfType(TfrmLancFolha& screen, int entryType)
    {
        // Returns the first line of the given type, or -1 when none exists.
        const auto& lines = screen.sheet().lines();
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].type == entryType)
                return int(i);
        return -1;
    }
    int linesOfType(TfrmLancFolha& screen, int entryType)
    {
        int n = 0;
        for (const auto& l : screen.sheet().lines())
            n += l.type == entryType;
        return n;
    }
};

TEST_F(EntryScreenTest, NewSheetPeriodsFollowOrderAndAdmission)
{
    struct Case {
        int employee;
        const char* order;
        const char* start;
        const char* end;
    };
    // The order "A" period ends on the 15th, while "S" runs to the month's end. The employee
    // admitted on the 10th starts on that day.
    for (const Case& c : {Case{1, "A", "01/03/2024", "15/03/2024"}, Case{1, "S", "01/03/2024", "31/03/2024"},
                          Case{2, "S", "10/03/2024", "31/03/2024"}}) {
        auto screen = openScreen(c.employee, "03/2024", c.order);
        ASSERT_TRUE(screen->sheet().isOpen()) << dialogs.texts().join("|").toStdString();
        EXPECT_EQ(screen->periodoInicial()->text(), c.start) << c.order;
        EXPECT_EQ(screen->periodoFinal()->text(), c.end) << c.order;
        // A new, unsaved sheet shows the warning, disables "Abrir" and enables "Gravar".
        EXPECT_TRUE(screen->avisoNaoGravado()->isVisibleTo(screen.get()));
        EXPECT_FALSE(screen->button("Abrir")->isEnabled());
        EXPECT_TRUE(screen->button("Gravar")->isEnabled());
    }
}

TEST_F(EntryScreenTest, OpeningChecksShowTheirMessages)
{
    TfrmLancFolha screen(dm, funcoes);
    screen.show();
    struct Case {
        int company;
        const char* employee;
        const char* competence;
        const char* message;
    };
    // Company 0 counts as none selected. An unknown code, an empty code and a code that is not a
    // number all give the same message, as does month 13.
    for (const Case& c : {Case{0, "1", "03/2024", "Selecione a Empresa antes de abrir os lançamentos."},
                          Case{1, "", "03/2024", "Informe o funcionário."},
                          Case{1, "99", "03/2024", "Informe o funcionário."},
                          Case{1, "1x", "03/2024", "Informe o funcionário."},
                          Case{1, "1", "13/2024", "Mes/Ano competencia inválido."}}) {
        dm.CurrentCompany = c.company;
        dialogs.clear();
        // Opens with employee 0 to set the competence and order, then overwrites the employee text
        // before clicking again.
        reopen(screen, 0, c.competence, "S");
        screen.funcionario()->setText(c.employee);
        QTest::mouseClick(screen.button("Abrir"), Qt::LeftButton);
        EXPECT_EQ(dialogs.last(), c.message);
        ASSERT_FALSE(dialogs.entries.empty());
        EXPECT_EQ(dialogs.entries.back().kind, "warning");
        EXPECT_FALSE(screen.sheet().isOpen());
        EXPECT_TRUE(screen.button("Abrir")->isEnabled());
    }
}

TEST_F(EntryScreenTest, CalculationReRunReplacesItsLineAndCaptionsAreSorted)
{
    const QStringList captions = month::CalculationCommands::captions();
    QStringList sorted = captions;
    std::sort(sorted.begin(), sorted.end());
    // The calculation captions are kept in sorted order, 35 of them.
    EXPECT_EQ(captions, sorted);
    EXPECT_EQ(captions.size(), 35);

    auto screen = openScreen(1, "03/2024", "S");
    screen->runCalculation("0-Calcular Salário");
    // Running the same calculation twice leaves a single salary line, not two.
    screen->runCalculation("0-Calcular Salário");
    EXPECT_EQ(linesOfType(*screen, 1), 1);
    // Amounts are shown with a dot for thousands and a comma for decimals.
    EXPECT_EQ(cell(*screen, rowOfType(*screen, 1), EntryGridModel::Credito), "3.000,00");
    EXPECT_EQ(screen->totalCreditos()->text(), "3.000,00");
    EXPECT_EQ(screen->saldo()->text(), "3.000,00");
    // A result without amount adds nothing: no hazard for this employee's sheet without overtime formula.
    screen->runCalculation("Calcula Hora Extra Personalizada 1");
    // The customised overtime calculation yields no amount for this employee, so no type 901 line
    // appears.
    EXPECT_EQ(linesOfType(*screen, 901), 0);
}

TEST_F(EntryScreenTest, InssReRunOnStoredSheetUpdatesTheExistingLine)
{
    // With INSS at 8, the calculation gives 8% of 3000.00, 240.00, which replaces the stored 10.00
    // line and keeps its ORDEM 2.
    setParam("FOLHA", "INSS", "8");
    addSheet(50, 1, "03/2024", "S");
    addLine(50, 1, 1, "3000.00");
    addLine(50, 2, 7, "10.00");
    auto screen = openScreen(1, "03/2024", "S");
    EXPECT_FALSE(screen->sheet().isNewSheet());
    EXPECT_FALSE(screen->avisoNaoGravado()->isVisibleTo(screen.get()));
    screen->runCalculation("Calcular INSS");
    EXPECT_EQ(linesOfType(*screen, 7), 1);
    ASSERT_TRUE(screen->gravar()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(storedLines(50), QStringList({"1:1=3000.00", "2:7=240.00"}));
    // Saving a stored sheet also writes log rows for its lines.
    EXPECT_GT(count("select count(*) from LOG where ARQUIVO_LG = 'LANCFOLHA'"), 0);
}

TEST_F(EntryScreenTest, FixedEntriesUseQuantityTimesValue)
{
    // Value 50.00 with quantity 2 gives 100,00. The next entry, with quantity 0, keeps its 50,00
    // as it is, so total debits come to 150,00.
    addFixedEntry(1, 5, "50.00", 2);  // debit type
    addFixedEntry(1, 6, "50.00", 0);
    addFixedEntry(1, 9001, nullptr, 1);  // salary calculation
    addFixedEntry(1, 9007, nullptr, 1);  // INSS percent without parameter: zero, no line
    auto screen = openScreen(1, "03/2024", "S");
    ASSERT_TRUE(screen->sheet().isOpen()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(cell(*screen, rowOfType(*screen, 5), EntryGridModel::Debito), "100,00");
    EXPECT_EQ(cell(*screen, rowOfType(*screen, 5), EntryGridModel::Qtde), "2");
    EXPECT_EQ(cell(*screen, rowOfType(*screen, 6), EntryGridModel::Debito), "50,00");
    EXPECT_EQ(cell(*screen, rowOfType(*screen, 1), EntryGridModel::Credito), "3.000,00");
    EXPECT_EQ(linesOfType(*screen, 7), 0);
    EXPECT_EQ(screen->totalDebitos()->text(), "150,00");
    ASSERT_TRUE(screen->gravar());
    const int code = sheetOf(1, "03/2024", "S");
    EXPECT_GT(code, 0);
    // Three lines are saved: the two debits and the salary. The INSS entry produced none.
    EXPECT_EQ(storedLines(code).size(), 3);
}

TEST_F(EntryScreenTest, FixedEntryOnTheWrongSideStopsTheOpening)
{
    // One fixed entry with an unknown type stops the whole opening and leaves the grid empty.
    addFixedEntry(1, 777, "50.00", 1);  // no such type
    auto screen = openScreen(1, "03/2024", "S");
    EXPECT_EQ(dialogs.last(), "Informe o tipo de lançamento.");
    EXPECT_FALSE(screen->sheet().isOpen());
    EXPECT_EQ(screen->model()->rowCount(), 0);
}

TEST_F(EntryScreenTest, OvertimeQuantityInHoursAndMinutes)
{
    auto screen = openScreen(1, "03/2024", "S");
    const double rate50 = screen->sheet().rates().rate(11);
    // The type 11 rate is the salary over 220 hours times 1.5, rounded: 3000 / 220 × 1.5 =
    // 20.4545…, which gives 20.45.
    EXPECT_DOUBLE_EQ(rate50, core::RoundTo2(3000.0 / 220 * 1.5));  // primed on opening
    QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
    type(*screen, 0, EntryGridModel::Tipo, "11");
    // "1,30" is read as 1 hour 30 minutes, 1.5 hours, so the credit is the rounded 1.5 × rate, and
    // the same value is kept as the overtime credit.
    type(*screen, 0, EntryGridModel::Qtde, "1,30");
    const core::Currency expected = core::Currency::fromDouble(core::RoundTo2(1.5 * rate50));
    EXPECT_EQ(screen->sheet().lines()[0].credit, expected);
    EXPECT_DOUBLE_EQ(screen->sheet().rates().overtime50Credit, expected.toDouble());
}

TEST_F(EntryScreenTest, QuantityProductIsRoundedHalfAwayFromZero)
{
    auto screen = openScreen(1, "03/2024", "S");
    // 10.005 × 1 rounds half away from zero to 10.01. The raw value 100100 shows four decimal
    // places kept inside the currency.
    screen->sheet().rates().unit[900] = 10.005;
    QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
    type(*screen, 0, EntryGridModel::Tipo, "900");
    type(*screen, 0, EntryGridModel::Qtde, "1");
    EXPECT_EQ(screen->sheet().lines()[0].credit, core::Currency::fromRaw(100100));  // 10.01
}

TEST_F(EntryScreenTest, AbsenceRatesCarryOverToTheNextSheet)
{
    auto screen = openScreen(1, "03/2024", "S");
    QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
    type(*screen, 0, EntryGridModel::Tipo, "4");
    type(*screen, 0, EntryGridModel::Qtde, "2");
    // Typing type 4 with a quantity before any rate exists leaves the debit at zero.
    EXPECT_TRUE(screen->sheet().lines()[0].debit.isZero());  // "Calcular Faltas" has not run yet
    screen->desistir();

    reopen(*screen, 1, "03/2024", "S");
    screen->runCalculation("Calcular Faltas");
    // The daily rate is the salary over the 31 days of the month: 3000 / 31 = 96.77….
    const double daily = 3000.0 / 31;
    EXPECT_DOUBLE_EQ(screen->sheet().rates().absence, daily);
    screen->desistir();

    reopen(*screen, 2, "04/2024", "S");
    ASSERT_TRUE(screen->sheet().isOpen());
    QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
    type(*screen, 0, EntryGridModel::Tipo, "4");
    type(*screen, 0, EntryGridModel::Qtde, "2");
    // The rate from the first sheet carries over to another employee in the next month on the same
    // screen: 2 × 96.774… = 193.548…, which rounds to 193,55.
    EXPECT_EQ(screen->sheet().lines()[0].debit, core::Currency::fromDouble(core::RoundTo2(2 * daily)));
}

TEST_F(EntryScreenTest, DeletedMiddleLineLeavesAGapAndTheLastNumberIsReused)
{
    addSheet(60, 1, "03/2024", "S");
    addLine(60, 1, 1, "3000.00");
    addLine(60, 2, 5, "20.00");
    addLine(60, 3, 6, "30.00");
    auto screen = openScreen(1, "03/2024", "S");
    // Queues a "yes" for the confirmation, selects the row and clicks delete.
    auto deleteRow = [&](int row) {
        dialogs.answers = {true};
        screen->grid()->setCurrentIndex(screen->model()->index(row, 0));
        QTest::mouseClick(screen->button("Excluir Lançamento"), Qt::LeftButton);
    };
    auto addInss = [&](const char* amount) {
        QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
        // A new line's position is taken from the sheet's editing row, not assumed to be the last
        // row.
        const int row = screen->sheet().editingRow();
        type(*screen, row, EntryGridModel::Tipo, "7");
        type(*screen, row, EntryGridModel::Debito, amount);
    };
    deleteRow(1);
    // The confirmation shows the type as two digits, its description and the amount.
    EXPECT_EQ(dialogs.last(), "Confirma exclusão do lançamento 05 - DESCONTO VALE TRANSPORTE, 20,00 ?");
    EXPECT_EQ(screen->totalDebitos()->text(), "30,00");
    addInss("99,50");
    ASSERT_TRUE(screen->gravar()) << dialogs.texts().join("|").toStdString();
    // Deleting ORDEM 2 leaves a gap, and the new line takes the highest ORDEM plus one: 4.
    EXPECT_EQ(storedLines(60), QStringList({"1:1=3000.00", "3:6=30.00", "4:7=99.50"}));

    reopen(*screen, 1, "03/2024", "S");
    deleteRow(2);
    addInss("80,00");
    ASSERT_TRUE(screen->gravar()) << dialogs.texts().join("|").toStdString();
    // After deleting ORDEM 4, the highest left is 3, so the new line takes 4 again.
    EXPECT_EQ(storedLines(60), QStringList({"1:1=3000.00", "3:6=30.00", "4:7=80.00"}));
}

TEST_F(EntryScreenTest, LineChecksRefuseWrongSidesAndNegativeAmounts)
{
    struct Case {
        const char* type;
        const char* credit;
        const char* debit;
        const char* message;
    };
    // Type 1 accepts only credits and type 7 only debits. An amount on the wrong side, a zero on
    // the right side, a negative amount and an unknown type are each refused with an error.
    const Case cases[] = {
        {"1", "100", "5", "Este tipo de lançamento só permite preencher o valor de crédito."},
        {"1", "0", "0", "Informe o valor do crédito."},
        {"7", "5", "100", "Este tipo de lançamento só permite preencher o valor de débito."},
        {"7", "0", "0", "Informe o valor do débito."},
        {"1", "-10", "0", "O valor do lançamento não pode ser negativo."},
        {"7", "0", "-10", "O valor do lançamento não pode ser negativo."},
        {"777", "10", "0", "Informe o tipo de lançamento."},
    };
    for (const Case& c : cases) {
        auto screen = openScreen(1, "03/2024", "S");
        QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
        type(*screen, 0, EntryGridModel::Tipo, c.type);
        type(*screen, 0, EntryGridModel::Credito, c.credit);
        type(*screen, 0, EntryGridModel::Debito, c.debit);
        dialogs.clear();
        EXPECT_FALSE(screen->gravar());
        EXPECT_EQ(dialogs.last(), c.message) << c.type << " " << c.credit << " " << c.debit;
        EXPECT_EQ(dialogs.entries.back().kind, "error");
        EXPECT_TRUE(screen->sheet().isOpen());  // the line stays in edit mode
        EXPECT_EQ(screen->sheet().editingRow(), 0);
        // The refusals happen before anything is written, so even the new sheet's header is
        // absent.
        EXPECT_EQ(count("select count(*) from FOLHA"), 0);
    }
    // The basket type is exempt from the side checks.
    setParam("RELATORIO_RESUMO", "CODIGO_CESTA_BASICA", "5");
    auto screen = openScreen(1, "03/2024", "S");
    QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
    type(*screen, 0, EntryGridModel::Tipo, "5");
    type(*screen, 0, EntryGridModel::Credito, "10");
    EXPECT_TRUE(screen->gravar()) << dialogs.last().toStdString();
}

TEST_F(EntryScreenTest, EnterMovesThroughTheGridAndStartsANewLine)
{
    auto screen = openScreen(1, "03/2024", "S");
    QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
    type(*screen, 0, EntryGridModel::Tipo, "7");
    QTableView* grid = screen->grid();
    grid->setCurrentIndex(screen->model()->index(0, EntryGridModel::Data));
    // Enter from the date column skips the credit column for a debit type and goes straight to
    // Debito.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex().column(), int(EntryGridModel::Debito));  // a debit type
    type(*screen, 0, EntryGridModel::Debito, "12,34");
    grid->setCurrentIndex(screen->model()->index(0, EntryGridModel::Tipo));
    QTest::keyClick(grid, Qt::Key_Return);
    // Enter from the type column moves to the type description.
    EXPECT_EQ(grid->currentIndex().column(), int(EntryGridModel::DescTipo));
    grid->setCurrentIndex(screen->model()->index(0, EntryGridModel::Desc));
    // Enter on the last column appends a line and puts the cursor on its type column. The new line
    // is invalid until filled and copies the previous line's date.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(screen->model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 1);
    EXPECT_EQ(grid->currentIndex().column(), int(EntryGridModel::Tipo));
    EXPECT_TRUE(screen->sheet().lines()[0].valid);
    EXPECT_FALSE(screen->sheet().lines()[1].valid);
    EXPECT_EQ(cell(*screen, 1, EntryGridModel::Data), "01/03/2024");  // the last date
}

TEST_F(EntryScreenTest, FailedSaveKeepsEverythingPending)
{
    ddl("create exception E_TESTE 'linha recusada pelo banco'");
    // The trigger rejects any type 5 line, so the save fails after the salary line would have gone
    // in.
    ddl("create trigger T_TESTE for LANCFOLHA before insert as begin if (new.TIPOLANC_LF = 5) then exception "
        "E_TESTE; end");
    auto screen = openScreen(1, "03/2024", "S");
    screen->runCalculation("0-Calcular Salário");
    QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
    type(*screen, 1, EntryGridModel::Tipo, "5");
    type(*screen, 1, EntryGridModel::Debito, "10");
    EXPECT_FALSE(screen->gravar());
    EXPECT_TRUE(dialogs.last().contains("linha recusada pelo banco"));
    // The rollback removes the sheet header and the log rows together with the lines.
    EXPECT_EQ(count("select count(*) from FOLHA"), 0);  // the header went back with the lines
    EXPECT_EQ(count("select count(*) from LOG"), 0);
    EXPECT_TRUE(screen->sheet().isOpen());
    // The screen keeps both pending lines, so the next save can retry them unchanged.
    EXPECT_EQ(screen->model()->rowCount(), 2);

    ddl("drop trigger T_TESTE");
    ASSERT_TRUE(screen->gravar());
    const int code = sheetOf(1, "03/2024", "S");
    // Once the trigger is dropped, the same pending lines are written with ORDEM 1 and 2.
    EXPECT_EQ(storedLines(code), QStringList({"1:1=3000.00", "2:5=10.00"}));
    EXPECT_EQ(count("select count(*) from FOLHA"), 1);
}

TEST_F(EntryScreenTest, ExcluirDeletesTheSheetWithItsAuditRow)
{
    addSheet(70, 1, "03/2024", "S");
    addLine(70, 1, 1, "3000.00");
    auto screen = openScreen(1, "03/2024", "S");
    // The first answer is "no": the sheet stays open and nothing is deleted.
    dialogs.answers = {false};
    screen->excluir();
    EXPECT_EQ(dialogs.last(), "Tem certeza que deseja excluir essa Folha de Pagamento?");
    EXPECT_TRUE(screen->sheet().isOpen());
    dialogs.answers = {true};
    screen->excluir();
    EXPECT_FALSE(screen->sheet().isOpen());
    EXPECT_EQ(count("select count(*) from FOLHA"), 0);
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    // Deleting writes one log row keyed by the sheet code, with field "EXCLUIDO". The employee
    // fields are cleared afterwards.
    EXPECT_EQ(count("select count(*) from LOG where CHAVE_LG = '70' and ARQUIVO_LG = 'FOLHA' and CAMPO_LG = "
                    "'EXCLUIDO'"),
              1);
    EXPECT_TRUE(screen->funcionario()->text().isEmpty());
    EXPECT_TRUE(screen->nome()->text().isEmpty());
}

TEST_F(EntryScreenTest, ImprimirSavesAndCallsThePayslipHook)
{
    auto screen = openScreen(1, "03/2024", "S");
    screen->runCalculation("0-Calcular Salário");
    // Without a payslip hook, printing only saves the sheet and closes it.
    screen->imprimir(true);  // no hook set: saves only
    EXPECT_FALSE(screen->sheet().isOpen());
    std::vector<month::PayslipRequest> requests;
    screen->setPayslipPrinter([&](const month::PayslipRequest& r) { requests.push_back(r); });
    reopen(*screen, 1, "03/2024", "S");
    screen->imprimir(false);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].competence, "03/2024");
    EXPECT_EQ(requests[0].employee, 1);
    EXPECT_EQ(requests[0].order, "S");
    // The false passed to the print call arrives as the request's dotMatrix flag.
    EXPECT_FALSE(requests[0].dotMatrix);
}

TEST_F(EntryScreenTest, OrderDAddsItsAutomaticLines)
{
    // Opening order "D" for December adds lines of its own: type 80 with the salary amount, one
    // each of types 81 and 82, and none of type 906.
    auto screen = openScreen(1, "12/2024", "D");
    ASSERT_TRUE(screen->sheet().isOpen()) << dialogs.texts().join("|").toStdString();
    EXPECT_EQ(cell(*screen, rowOfType(*screen, 80), EntryGridModel::Credito), "3.000,00");
    EXPECT_EQ(linesOfType(*screen, 81), 1);
    EXPECT_EQ(linesOfType(*screen, 82), 1);
    EXPECT_EQ(linesOfType(*screen, 906), 0);
}

}  // namespace

// Employee 3 is admitted after the competence, so neither the fixed entries nor any calculation
// add lines in orders S, D or G.
TEST_F(EntryScreenTest, SheetBeforeTheAdmissionGetsNoPayLines)
{
    addEmployee(3, "CAIO", "2000.00", QDate(2024, 4, 10));
    addEmployee(4, "DUDA", "2000.00", QDate(2024, 3, 20));
    setParam("FOLHA", "INSS", "8");
    setParam("FOLHA", "ADIANTAMENTO", "40");
    for (int type : {9001, 9002, 9007, 9102})
        addFixedEntry(3, type, nullptr, 1);
    for (const char* order : {"S", "D", "G"}) {
        auto screen = openScreen(3, "03/2024", order);
        ASSERT_TRUE(screen->sheet().isOpen()) << dialogs.last().toStdString();
        EXPECT_EQ(screen->model()->rowCount(), 0) << order;
        for (const QString& caption :
             {"0-Calcular Salário", "1-Calcular Adiantamento", "1-Calcular Adiantamento (%)", "Calcular INSS",
              "Calcular INSS - Reforma Previdência", "2-Calcular 13º Salario", "Calcular Ferias",
              "Calcular 1/3 de Ferias", "2-Calcular Adiantamento Décimo Terceiro"})
            screen->runCalculation(caption);
        EXPECT_EQ(screen->model()->rowCount(), 0) << order << " " << dialogs.texts().join("|").toStdString();
        screen->desistir();
    }
    // Admitted on the 20th: the salary of the days worked, no advance days.
    auto screen = openScreen(4, "03/2024", "S");
    screen->runCalculation("0-Calcular Salário");
    screen->runCalculation("1-Calcular Adiantamento");
    EXPECT_EQ(linesOfType(*screen, 1), 1);
    EXPECT_EQ(linesOfType(*screen, 2), 0);
    for (const auto& line : screen->sheet().lines()) {
        EXPECT_FALSE(line.credit < core::Currency());
        EXPECT_FALSE(line.debit < core::Currency());
        EXPECT_GE(line.quantity, 0.0);
    }
}

TEST_F(EntryScreenTest, SavingASheetAnotherStationRemovedWritesNothing)
{
    struct Case {
        const char* what;
        QStringList station;
    };
    // Between opening and saving, another connection either deletes the stored sheet, or deletes
    // it and inserts one with the same key fields under a new code.
    const Case cases[] = {
        {"deleted", {"delete from FOLHA where CODIGO_FL = 70"}},
        {"regenerated",
         {"delete from FOLHA where CODIGO_FL = 70",
          "insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
          "values (71, 1, 1, '03/2024', 'S')"}},
    };
    for (const Case& c : cases) {
        // Clears the previous case's sheets, so code 70 can be inserted again.
        exec("delete from FOLHA");
        addSheet(70, 1, "03/2024", "S");
        addLine(70, 1, 1, "3000.00");
        auto screen = openScreen(1, "03/2024", "S");
        ASSERT_TRUE(screen->sheet().isOpen());
        QTest::mouseClick(screen->button("Inserir Lançamento"), Qt::LeftButton);
        type(*screen, 1, EntryGridModel::Tipo, "5");
        type(*screen, 1, EntryGridModel::Debito, "10");
        auto station = db.connect();
        for (const QString& sql : c.station)
            station->execute(sql);
        dialogs.clear();
        EXPECT_FALSE(screen->gravar()) << c.what;
        // Either way the save is refused, no line is written under any sheet, and the screen keeps
        // its two rows for a retry.
        EXPECT_EQ(dialogs.last(), "Registro não encontrado ou alterado por outro usuário") << c.what;
        EXPECT_EQ(count("select count(*) from LANCFOLHA where CODFOLHA_LF = 70"), 0) << c.what;
        EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0) << c.what;
        EXPECT_TRUE(screen->sheet().isOpen()) << c.what;
        EXPECT_EQ(screen->model()->rowCount(), 2) << c.what;
    }
}

TEST_F(EntryScreenTest, TwoStationsCreatingTheSameSheetPayItOnce)
{
    auto screen = openScreen(1, "03/2024", "S");
    screen->runCalculation("0-Calcular Salário");
    // The automatic generation of another station stores the sheet first.
    auto station = db.connect();
    // The other connection stores the same employee, competence and order after this screen opened
    // the sheet as new.
    station->execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
                     "values (500, 1, 1, '03/2024', 'S')");
    // The save is refused with the duplicate-sheet message. Only the other connection's row
    // remains, and no lines were written.
    EXPECT_FALSE(screen->gravar());
    EXPECT_EQ(dialogs.last(), payroll::TdmFolha::kDuplicateSheet);
    EXPECT_EQ(count("select count(*) from FOLHA"), 1);
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    EXPECT_TRUE(screen->sheet().isOpen());
}

namespace {

// Qt's warnings while it lives.
class WarningRecorder {
public:
    // While an instance lives, the static handler reaches it through current_. Only warnings are
    // kept, and other messages are not passed on to the previous handler.
    WarningRecorder() : previous_(qInstallMessageHandler(&WarningRecorder::record)) { current_ = this; }
    ~WarningRecorder()
    {
        // Restores the handler that was active before, then clears the pointer so late messages
        // are dropped.
        qInstallMessageHandler(previous_);
        current_ = nullptr;
    }
    QStringList warnings;

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text)
    {
        if (type == QtWarningMsg && current_)
            current_->warnings << text;
    }
    static inline WarningRecorder* current_ = nullptr;
    QtMessageHandler previous_;
};

// The entry screen opened from the main window's menu and worked with the
// mouse and the keyboard, as the operator does.
class EntryWindowTest : public EntryScreenTest {
protected:
    // The main window is built on the first call and reused afterwards. It is made active each
    // time, so the menu command and focus behave as for the operator. Returns nullptr when no
    // entry screen is among the working windows.
    TfrmLancFolha* openFromMenu()
    {
        if (!window) {
            config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
            window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
            app::registerScreens(*window, dm, config, funcoes);
            window->show();
        }
        QApplication::setActiveWindow(window.get());
        window->command("Lançamentos")->trigger();
        for (QWidget* w : window->workingWindows())
            if (auto* screen = qobject_cast<TfrmLancFolha*>(w))
                return screen;
        return nullptr;
    }
    void closeScreen(TfrmLancFolha* screen)
    {
        QApplication::setActiveWindow(window.get());
        // Discarding pending edits first lets "Fechar" close without asking.
        screen->desistir();
        QTest::mouseClick(screen->button("Fechar"), Qt::LeftButton);
        // Flushes deferred deletions, so the closed screen has really left the working windows
        // before they are checked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    core::AppConfig config;
    std::unique_ptr<core::TfrmPrincipal> window;
};

// A line left with a type that does not exist, then a value typed on another
// line and left by Enter, by a click on another cell or by "Gravar": the
// refusal is told once, by a message box that takes the focus; the cursor
// goes back to the line at fault, which keeps what was typed; nothing is
// written.
TEST_F(EntryWindowTest, ALineLeftWithAnUnknownTypeIsToldOnceHoweverItIsLeft)
{
    addSheet(80, 1, "03/2024", "S");
    addLine(80, 1, 1, "3000.00");
    addLine(80, 2, 5, "20.00");
    addLine(80, 3, 6, "30.00");
    const QStringList stored = storedLines(80);
    for (const char* how : {"Enter", "another cell", "Gravar"}) {
        TfrmLancFolha* screen = openFromMenu();
        ASSERT_NE(screen, nullptr) << how;
        reopen(*screen, 1, "03/2024", "S");
        ASSERT_TRUE(screen->sheet().isOpen()) << how;
        ASSERT_EQ(screen->model()->rowCount(), 3) << how;
        core::DataGrid* grid = screen->grid();
        EntryGridModel* model = screen->model();
        // Kept to show that the value typed into row 0 is rolled back.
        const QString quantity = cell(*screen, 0, EntryGridModel::Qtde);
        testing_support::FocusTakingDialogs boxes;
        WarningRecorder qtWarnings;  // the grid is not left with editors it no longer has

        // Leaving the line with an unknown type by Enter raises no message yet; the refusal comes
        // once another line is left or saving is attempted.
        QWidget* typeEditor = typeInCell(grid, model->index(2, EntryGridModel::Tipo), "999");
        ASSERT_NE(typeEditor, nullptr) << how;
        QTest::keyClick(typeEditor, Qt::Key_Return);
        QCoreApplication::processEvents();
        EXPECT_TRUE(boxes.texts().isEmpty()) << how;

        QWidget* editor = typeInCell(grid, model->index(0, EntryGridModel::Qtde), "5");
        ASSERT_NE(editor, nullptr) << how;
        if (QString(how) == "Enter")
            QTest::keyClick(editor, Qt::Key_Return);
        else if (QString(how) == "another cell")
            clickCell(grid, model->index(1, EntryGridModel::Credito));
        else
            QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(window.get());

        // Exactly one message, whichever way the edited cell was left.
        EXPECT_EQ(boxes.texts(), QStringList({"Informe o tipo de lançamento."})) << how;
        EXPECT_FALSE(grid->isEditing()) << how;
        // The cursor returns to the faulty line's type cell, which keeps the "999" typed there.
        EXPECT_EQ(std::make_pair(grid->currentIndex().row(), grid->currentIndex().column()),
                  std::make_pair(2, int(EntryGridModel::Tipo)))
            << how;
        EXPECT_EQ(cell(*screen, 2, EntryGridModel::Tipo), "999") << how;
        EXPECT_EQ(screen->sheet().editingRow(), 2) << how;
        EXPECT_EQ(cell(*screen, 0, EntryGridModel::Qtde), quantity) << how;
        EXPECT_TRUE(screen->sheet().isOpen()) << how;
        EXPECT_EQ(storedLines(80), stored) << how;
        // No Qt warning mentions an editor, so the grid was not left with editors it no longer
        // has.
        EXPECT_EQ(qtWarnings.warnings.filter("editor"), QStringList()) << how;
        closeScreen(screen);
        EXPECT_TRUE(window->workingWindows().isEmpty()) << how;
    }
}

// "Fechar" while a value the line at fault refuses is still in its editor:
// the window closes without a word, writes nothing, and the menu opens a
// fresh one.
TEST_F(EntryWindowTest, FecharWithARefusedValueInTheEditorClosesQuietly)
{
    addSheet(80, 1, "03/2024", "S");
    addLine(80, 1, 1, "3000.00");
    addLine(80, 2, 5, "20.00");
    const QStringList stored = storedLines(80);
    TfrmLancFolha* screen = openFromMenu();
    ASSERT_NE(screen, nullptr);
    reopen(*screen, 1, "03/2024", "S");
    core::DataGrid* grid = screen->grid();
    EntryGridModel* model = screen->model();
    testing_support::FocusTakingDialogs boxes;
    // Row 1 is left holding an unknown type, and a value is then typed on row 0 and left open in
    // its editor.
    QWidget* editor = typeInCell(grid, model->index(1, EntryGridModel::Tipo), "999");
    ASSERT_NE(editor, nullptr);
    QTest::keyClick(editor, Qt::Key_Return);
    ASSERT_NE(typeInCell(grid, model->index(0, EntryGridModel::Qtde), "5"), nullptr);

    // "Fechar" closes the window with no message and writes nothing.
    QTest::mouseClick(screen->button("Fechar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workingWindows().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.last().toStdString();
    EXPECT_EQ(storedLines(80), stored);

    TfrmLancFolha* fresh = openFromMenu();
    ASSERT_NE(fresh, nullptr);
    // The menu then opens a new screen with no sheet loaded and "Abrir" enabled.
    EXPECT_FALSE(fresh->sheet().isOpen());
    EXPECT_TRUE(fresh->button("Abrir")->isEnabled());
}

}  // namespace
