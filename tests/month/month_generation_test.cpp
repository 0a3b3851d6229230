/*
 * Exercises the automatic payroll-sheet screen and its data module against a test database.
 * Employees are listed with Pesquisar and then written with Gerar Folhas, which creates FOLHA
 * headers, LANCFOLHA lines and LOG entries. The tests check filter validation and results, that
 * typed lists reach the query only as bound parameters, regeneration of existing sheets under new
 * codes, skipping of sheets already sent to the bank, and per-employee rollback when an insert
 * fails. They also cover stopping a run through a callback or by closing the window. Dialog texts
 * and answers go through the fixture's dialogs recorder, so it is cleared before any click whose
 * last message is checked.
 */
#include "MonthFixture.h"

#include "app/Screens.h"
#include "core/TfrmPrincipal.h"

#include "month/GenerationListModel.h"
#include "month/TdmGerarFolha.h"
#include "month/TfrmGerarFolha.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QProgressBar>
#include <QTableView>
#include <QTest>
#include <QTimer>

using month::GenerationListModel;
using month::TfrmGerarFolha;

namespace {

// Adds six employees on top of the base fixture's data; most tests below count on exactly this
// set.
class GenerationTest : public month_test::MonthTest {
protected:
    void SetUp() override
    {
        // The base setup runs first, so the employees below are added to whatever it prepares.
        MonthTest::SetUp();
        // Employees 5 to 8 are active in kCompany and are split so that department 01 holds EVA
        // and GIL, and function 08 holds GIL and HELENA; the filter cases rely on these pairs.
        addEmployee(5, "EVA", "2000.00", QDate(2020, 1, 6), "A", kCompany, "01", "07");
        addEmployee(6, "FABIO", "2500.00", QDate(2020, 1, 6), "A", kCompany, "02", "07");
        addEmployee(7, "GIL", "1800.00", QDate(2020, 1, 6), "A", kCompany, "01", "08");
        addEmployee(8, "HELENA", "3000.00", QDate(2020, 1, 6), "A", kCompany, "02", "08");
        // IVO has status "D"; the listing expects him never to appear, even when asked for by
        // code.
        addEmployee(9, "IVO", "1500.00", QDate(2020, 1, 6), "D");
        // Same code 5 but in company 2: kCompany listings never show this employee, and the sheet
        // of this employee must survive a regeneration of the other employee 5.
        addEmployee(5, "OUTRA EVA", "1000.00", QDate(2020, 1, 6), "A", 2);
    }

    // setText does not emit editingFinished, so the signal is sent by hand; the screen fills the
    // default period from the competence on that signal.
    void fill(TfrmGerarFolha& screen, const QString& competence, const QString& order)
    {
        screen.competencia()->setText(competence);
        emit screen.competencia()->editingFinished();
        // findData gives -1 for an order that is not an item, which leaves the combo with no
        // selection.
        screen.ordem()->setCurrentIndex(screen.ordem()->findData(order));
    }
    // Names are returned in the model's row order, so comparisons with expected lists are
    // order-sensitive.
    QStringList names(TfrmGerarFolha& screen)
    {
        QStringList out;
        for (const auto& row : screen.model()->rows())
            out << row.name;
        return out;
    }
};

TEST_F(GenerationTest, DefaultPeriodAndValidationMessages)
{
    TfrmGerarFolha screen(dm, funcoes);
    screen.show();
    // For order "A" the period is the first half of the month: 01/03 to 15/03.
    fill(screen, "03/2024", "A");
    EXPECT_EQ(screen.periodoInicial()->text(), "01/03/2024");
    EXPECT_EQ(screen.periodoFinal()->text(), "15/03/2024");
    // Switching to "S" moves only the period end, to the last day of the month (31/03/2024).
    screen.ordem()->setCurrentIndex(screen.ordem()->findData("S"));
    EXPECT_EQ(screen.periodoFinal()->text(), "31/03/2024");

    struct Case {
        const char* competence;
        const char* order;
        const char* start;
        const char* end;
        const char* employees;
        const char* message;
    };
    const Case cases[] = {
        {"", "S", "01/03/2024", "31/03/2024", "", "O campo Competencia deve ser preenchido!"},
        {"14/2024", "S", "01/03/2024", "31/03/2024", "", "Mes/Ano competencia inválido."},
        {"03/2024", "", "01/03/2024", "31/03/2024", "", "O campo Crdem deve ser preenchido!"},
        {"03/2024", "S", "", "31/03/2024", "", "O campo Periodo Inicial deve ser preenchido!"},
        {"03/2024", "S", "01/03/2024", "", "", "O campo Periodo Final deve ser preenchido!"},
        {"03/2024", "S", "01/03/2024", "31/03/2024", "5) or (1=1",
         "Informe os códigos dos funcionários como números inteiros separados por vírgula."},
        {"03/2024", "S", "01/03/2024", "31/03/2024", "5, 7.5",
         "Informe os códigos dos funcionários como números inteiros separados por vírgula."},
    };
    for (const Case& c : cases) {
        screen.competencia()->setText(c.competence);
        // Signals are blocked so that the order change does not recompute the period; each case
        // then sets both period fields itself.
        screen.ordem()->blockSignals(true);
        screen.ordem()->setCurrentIndex(screen.ordem()->findData(c.order));
        screen.ordem()->blockSignals(false);
        screen.periodoInicial()->setText(c.start);
        screen.periodoFinal()->setText(c.end);
        screen.funcionarios()->setText(c.employees);
        // Cleared so that last() is the message produced by this click alone.
        dialogs.clear();
        QTest::mouseClick(screen.button("Pesquisar"), Qt::LeftButton);
        EXPECT_EQ(dialogs.last(), c.message);
        // A rejected search leaves the screen in its filter state: Gerar Folhas stays disabled and
        // Fechar stays enabled.
        EXPECT_FALSE(screen.button("Gerar Folhas")->isEnabled());
        EXPECT_TRUE(screen.button("Fechar")->isEnabled());
    }
}

TEST_F(GenerationTest, ListingFilters)
{
    struct Case {
        const char* employees;
        int exceptEmployees;
        const char* departments;
        int exceptDepartments;
        const char* functions;
        QStringList expected;
    };
    // "5,7, ," shows that blank items are ignored, and an except index of 1 inverts a list. " 01,
    // 02" with except selects no one, because both departments are excluded. A quoted value
    // matches nothing and raises no error.
    const Case cases[] = {
        {"", 0, "", 0, "", {"EVA", "FABIO", "GIL", "HELENA"}},
        {"5, 7", 1, "", 0, "", {"FABIO", "HELENA"}},
        {"5,7, ,", 0, "", 0, "", {"EVA", "GIL"}},
        {"", 0, "01", 0, "", {"EVA", "GIL"}},
        {"", 0, " 01, 02", 1, "", {}},
        {"", 0, "", 0, "08", {"GIL", "HELENA"}},
        {"", 0, "01' or '1'='1", 0, "", {}},  // a quote stays inside the value
        {"9", 0, "", 0, "", {}},              // dismissed
    };
    for (const Case& c : cases) {
        // A fresh screen per case, because a successful search leaves the previous one in list
        // state.
        TfrmGerarFolha screen(dm, funcoes);
        screen.show();
        fill(screen, "03/2024", "S");
        screen.funcionarios()->setText(c.employees);
        screen.filtroFuncionarios()->setCurrentIndex(c.exceptEmployees);
        screen.departamentos()->setText(c.departments);
        screen.filtroDepartamentos()->setCurrentIndex(c.exceptDepartments);
        screen.funcoes()->setText(c.functions);
        dialogs.clear();
        QTest::mouseClick(screen.button("Pesquisar"), Qt::LeftButton);
        EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString() << " " << c.employees << "|" << c.departments;
        EXPECT_EQ(names(screen), c.expected) << c.employees << "|" << c.departments << "|" << c.functions;
        // A search that succeeds switches to list state: generation is allowed and closing is not.
        EXPECT_TRUE(screen.button("Gerar Folhas")->isEnabled());
        EXPECT_FALSE(screen.button("Fechar")->isEnabled());
    }
}

TEST_F(GenerationTest, QueryBindsEveryTypedList)
{
    month::TFiltrosGerarFolha f;
    f.competence = "03/2024";
    f.order = "S";
    f.employees = "5, 7";
    f.departments = "01";
    f.functions = "'; drop table FOLHA; --";
    // Built without a database; the second argument reaches the sheets query as the "empresa"
    // parameter.
    const month::GenerationQuery q = month::TdmGerarFolha::BuildQuery(f, 1);
    EXPECT_FALSE(q.sql.contains("drop"));
    // Each employee code becomes its own named parameter (FUNC0, FUNC1, …). The function text
    // travels only as the value of FUNCAO0 and never appears in the SQL.
    EXPECT_TRUE(q.sql.contains("and f.codigo_fu in (:FUNC0, :FUNC1)"));
    EXPECT_TRUE(q.sheetsSql.contains("fl.empresa_fl = :empresa"));
    EXPECT_EQ(q.sheetsParams.value("empresa").toInt(), 1);
    EXPECT_EQ(q.params.value("FUNCAO0").toString(), "'; drop table FOLHA; --");
}

TEST_F(GenerationTest, ExistingSheetsAreGreenAndRegeneratedWithANewCode)
{
    addFixedEntry(5, 9001, nullptr, 1);
    addFixedEntry(5, 5, "10.00", 3);
    // Sheet 40 is EVA's existing sheet for 03/2024 "S"; sheet 41 has the same employee code and
    // period but belongs to company 2.
    addSheet(40, 5, "03/2024", "S");
    addLine(40, 1, 1, "1.00");
    addLine(40, 2, 6, "2.00");
    addSheet(41, 5, "03/2024", "S", 2);  // the other company's employee 5
    addLine(41, 1, 1, "9.00");

    TfrmGerarFolha screen(dm, funcoes);
    screen.show();
    fill(screen, "03/2024", "S");
    screen.funcionarios()->setText("5, 6");
    QTest::mouseClick(screen.button("Pesquisar"), Qt::LeftButton);
    // With comFolha unchecked, employees who already have a sheet for this competence and order
    // are left out, so EVA is hidden.
    EXPECT_EQ(names(screen), QStringList({"FABIO"}));  // without existing sheets
    // Cancelar returns to the filter state so that the search can be run again.
    QTest::mouseClick(screen.button("Cancelar"), Qt::LeftButton);
    EXPECT_TRUE(screen.button("Pesquisar")->isEnabled());

    screen.comFolha()->setChecked(true);
    QTest::mouseClick(screen.button("Pesquisar"), Qt::LeftButton);
    ASSERT_EQ(names(screen), QStringList({"EVA", "FABIO"}));
    GenerationListModel* model = screen.model();
    EXPECT_EQ(model->rows()[0].sheetCode, 40);
    // A row with an existing sheet carries its sheetCode and a green background in column 1; other
    // rows have no background. Every row starts ticked.
    EXPECT_EQ(model->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), QColor(128, 255, 128));
    EXPECT_FALSE(model->index(1, 1).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QTest::mouseClick(screen.button("Desm. Todos"), Qt::LeftButton);
    EXPECT_FALSE(model->rows()[1].selected);
    QTest::mouseClick(screen.button("Marcar Todos"), Qt::LeftButton);
    EXPECT_TRUE(model->rows()[1].selected);
    // A click on the drawn box itself switches the tick once; Space switches it back.
    auto* grid = screen.findChild<QTableView*>();
    ASSERT_NE(grid, nullptr);
    const QRect tick = grid->visualRect(model->index(1, GenerationListModel::Selec));
    // The point lies just inside the left edge of the cell, where the check box is drawn, so that
    // one click toggles the tick.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(tick.left() + 8, tick.center().y()));
    EXPECT_FALSE(model->rows()[1].selected);
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(model->rows()[1].selected);

    // Declining the regeneration question changes nothing: the list keeps both rows and FOLHA
    // still holds only sheets 40 and 41.
    dialogs.answers = {false};
    QTest::mouseClick(screen.button("Gerar Folhas"), Qt::LeftButton);
    EXPECT_EQ(dialogs.last(), "Existem Funcionários selecionados que já possuem a Folha de Pagamento gerada. Deseja "
                              "gerar novamente essas Folhas de Pagamento?");
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(count("select count(*) from FOLHA"), 2);

    // Accepting deletes sheet 40 and its lines, writes a sheet with a new code, empties the list
    // and returns the screen to the filter state.
    dialogs.answers = {true};
    QTest::mouseClick(screen.button("Gerar Folhas"), Qt::LeftButton);
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_TRUE(screen.button("Pesquisar")->isEnabled());
    const int code = sheetOf(5, "03/2024", "S");
    EXPECT_GT(code, 0);
    EXPECT_NE(code, 40);
    EXPECT_EQ(count("select count(*) from FOLHA where CODIGO_FL = 40"), 0);
    EXPECT_TRUE(storedLines(40).isEmpty());
    EXPECT_EQ(storedLines(code), QStringList({"1:1=2000.00", "2:5=30.00"}));
    EXPECT_EQ(storedLines(41), QStringList({"1:1=9.00"}));  // the other company's sheet is untouched
    // The header keeps the base salary and the period end taken from the default "S" period
    // (31/03/2024).
    const auto header = query("select SALARIO_BASE_FL, PERIODO_FIM_FL from FOLHA where CODIGO_FL = :C", {{"C", code}});
    EXPECT_EQ(header.rows[0][0].toString(), "2000.00");
    EXPECT_EQ(header.rows[0][1].toDate(), QDate(2024, 3, 31));
    // FABIO had no fixed entries: a header without lines.
    const int fabio = sheetOf(6, "03/2024", "S");
    EXPECT_GT(fabio, 0);
    EXPECT_TRUE(storedLines(fabio).isEmpty());
    // The deleted sheet is logged once as EXCLUIDO under its old code, and each of the two new
    // sheets is logged as INSERIDO.
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FOLHA AUTOMATICA' and CHAVE_LG = '40' and "
                    "CAMPO_LG = 'EXCLUIDO'"),
              1);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FOLHA AUTOMATICA' and CAMPO_LG = 'INSERIDO'"), 2);
}

TEST_F(GenerationTest, ThirteenthSheetWritesAZeroVacationLine)
{
    // Admitted after the 15th of December: no month of vacation in the year, 13th counts from admission.
    addEmployee(20, "JOANA", "2400.00", QDate(2024, 12, 20));
    month::TdmGerarFolha generator(dm, funcoes);
    month::TFiltrosGerarFolha f;
    f.competence = "12/2024";
    f.order = "D";
    f.periodStart = QDate(2024, 12, 1);
    f.periodEnd = QDate(2024, 12, 31);
    f.employees = "20";
    // Search and Generate are called on the data module directly; Generate returns the number of
    // sheets written.
    const auto rows = generator.Search(f);
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(generator.Generate(f, rows), 1);
    const QStringList lines = storedLines(sheetOf(20, "12/2024", "D"));
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("1:80="));
    EXPECT_EQ(lines[1], "2:81=0.00");
    EXPECT_EQ(lines[2], "3:82=0.00");
}

TEST_F(GenerationTest, SheetBeforeTheAdmissionGetsNoLines)
{
    // LIA is admitted in January 2025, after the December 2024 competence.
    addEmployee(21, "LIA", "2400.00", QDate(2025, 1, 10));
    for (int type : {9001, 9002, 9007, 9080})
        addFixedEntry(21, type, nullptr, 1, "S");
    addFixedEntry(21, 9001, nullptr, 1, "D");
    month::TdmGerarFolha generator(dm, funcoes);
    // For each of the orders "S", "D" and "G" a header is still written, with no lines, even when
    // fixed entries exist for that order.
    for (const char* order : {"S", "D", "G"}) {
        month::TFiltrosGerarFolha f;
        f.competence = "12/2024";
        f.order = order;
        f.periodStart = QDate(2024, 12, 1);
        f.periodEnd = QDate(2024, 12, 31);
        f.employees = "21";
        const auto rows = generator.Search(f);
        ASSERT_EQ(rows.size(), 1) << order;
        EXPECT_EQ(generator.Generate(f, rows), 1) << order;
        const int sheet = sheetOf(21, "12/2024", order);
        EXPECT_GT(sheet, 0) << order;
        EXPECT_EQ(storedLines(sheet), QStringList()) << order;
    }
}

TEST_F(GenerationTest, FailureKeepsThatEmployeesOldSheetAndTheEarlierOnes)
{
    // Each of employees 5, 6 and 7 gets a fixed entry, so each new sheet needs a LANCFOLHA insert.
    for (int e : {5, 6, 7})
        addFixedEntry(e, 9001, nullptr, 1);
    addSheet(40, 6, "03/2024", "S");
    addLine(40, 1, 1, "1.00");
    ddl("create exception E_TESTE 'falha no funcionario 6'");
    // The trigger makes every line insert into any sheet of employee 6 fail with the exception's
    // message.
    ddl("create trigger T_TESTE for LANCFOLHA before insert as begin if (exists(select 1 from FOLHA where "
        "CODIGO_FL = new.CODFOLHA_LF and FUNCIONARIO_FL = 6)) then exception E_TESTE; end");

    TfrmGerarFolha screen(dm, funcoes);
    screen.show();
    fill(screen, "03/2024", "S");
    screen.funcionarios()->setText("5, 6, 7");
    screen.comFolha()->setChecked(true);
    QTest::mouseClick(screen.button("Pesquisar"), Qt::LeftButton);
    ASSERT_EQ(names(screen), QStringList({"EVA", "FABIO", "GIL"}));
    dialogs.answers = {true};
    // Employees run in list order. EVA is written; FABIO fails, so his deletion of sheet 40 is
    // undone and no LOG row for 40 remains; GIL never starts.
    QTest::mouseClick(screen.button("Gerar Folhas"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.last().contains("falha no funcionario 6"));
    EXPECT_GT(sheetOf(5, "03/2024", "S"), 0);
    EXPECT_EQ(sheetOf(6, "03/2024", "S"), 40);  // old sheet as it was
    EXPECT_EQ(storedLines(40), QStringList({"1:1=1.00"}));
    EXPECT_EQ(sheetOf(7, "03/2024", "S"), 0);
    // Only handled rows leave the list, so FABIO and GIL stay and generation can be tried again.
    EXPECT_EQ(names(screen), QStringList({"FABIO", "GIL"}));  // still in the list state
    EXPECT_TRUE(screen.button("Gerar Folhas")->isEnabled());
    EXPECT_EQ(count("select count(*) from LOG where CHAVE_LG = '40'"), 0);
}

TEST_F(GenerationTest, RunStopsBetweenEmployees)
{
    month::TdmGerarFolha generator(dm, funcoes);
    month::TFiltrosGerarFolha f;
    f.competence = "03/2024";
    f.order = "S";
    f.periodStart = QDate(2024, 3, 1);
    f.periodEnd = QDate(2024, 3, 31);
    // With no code, department or function filters, Search finds the four active kCompany
    // employees.
    const auto rows = generator.Search(f);
    ASSERT_EQ(rows.size(), 4);
    int progress = 0;
    // The progress callback receives the number of employees done so far. The stop callback
    // returns true once two are done, so Generate returns 2 and only two sheets exist.
    const int done = generator.Generate(f, rows, [&](int n) { progress = n; }, [&] { return progress == 2; });
    EXPECT_EQ(done, 2);
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(count("select count(*) from FOLHA"), 2);
}

// A failing employee in the middle of a batch: the ones before him in the
// same transaction stay, his old sheet stays whole, nothing after him runs.
TEST_F(GenerationTest, FailingEmployeeRollsBackToHisSavepointWhateverTheBatch)
{
    for (int e : {5, 6, 7, 8})
        addFixedEntry(e, 9001, nullptr, 1);
    addSheet(40, 7, "03/2024", "S");
    addLine(40, 1, 1, "1.00");
    addLine(40, 2, 6, "2.00");
    ddl("create exception E_TESTE 'falha no funcionario 7'");
    // Fails after the old sheet is deleted and the new header written.
    ddl("create trigger T_TESTE for LANCFOLHA before insert as begin if (exists(select 1 from FOLHA where "
        "CODIGO_FL = new.CODFOLHA_LF and FUNCIONARIO_FL = 7)) then exception E_TESTE; end");

    // Every batch size must give the same outcome. Each round first removes everything except
    // sheet 40, so the rounds start equal.
    for (int batch : {1, 2, 3, 250}) {
        exec("delete from FOLHA where CODIGO_FL <> 40");
        exec("delete from LANCFOLHA where CODFOLHA_LF <> 40");
        exec("delete from LOG");
        month::TdmGerarFolha generator(dm, funcoes);
        generator.setBatchSize(batch);
        month::TFiltrosGerarFolha f;
        f.competence = "03/2024";
        f.order = "S";
        f.periodStart = QDate(2024, 3, 1);
        f.periodEnd = QDate(2024, 3, 31);
        f.withSheets = true;
        const auto rows = generator.Search(f);
        ASSERT_EQ(rows.size(), 4);
        int progress = 0;
        // Called directly, Generate lets fb::Error escape; the screen instead shows the error as a
        // dialog. Progress, generatedCount and handledCount all stop at the two employees finished
        // before 7.
        EXPECT_THROW(generator.Generate(f, rows, [&](int n) { progress = n; }), fb::Error) << batch;
        EXPECT_EQ(progress, 2) << batch;
        EXPECT_EQ(generator.generatedCount(), 2) << batch;
        EXPECT_EQ(generator.handledCount(), 2) << batch;
        EXPECT_EQ(storedLines(sheetOf(5, "03/2024", "S")), QStringList({"1:1=2000.00"})) << batch;
        EXPECT_EQ(storedLines(sheetOf(6, "03/2024", "S")), QStringList({"1:1=2500.00"})) << batch;
        EXPECT_EQ(sheetOf(7, "03/2024", "S"), 40) << batch;
        EXPECT_EQ(storedLines(40), QStringList({"1:1=1.00", "2:6=2.00"})) << batch;
        EXPECT_EQ(sheetOf(8, "03/2024", "S"), 0) << batch;
        // Three sheets: the new ones for EVA and FABIO, plus sheet 40 left intact.
        EXPECT_EQ(count("select count(*) from FOLHA"), 3) << batch;
        EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FOLHA AUTOMATICA'"), 2) << batch;
        EXPECT_EQ(count("select count(*) from LOG where CHAVE_LG = '40'"), 0) << batch;
    }
}

// Sheets already sent to the bank are never replaced: they are skipped and
// named in one message at the end, the others are regenerated.
TEST_F(GenerationTest, RemittedSheetsAreSkippedAndListed)
{
    for (int e : {5, 6, 7})
        addFixedEntry(e, 9001, nullptr, 1);
    addSheet(40, 5, "03/2024", "S");
    addLine(40, 1, 1, "1.00");
    addSheet(41, 6, "03/2024", "S");
    addLine(41, 1, 1, "2.00");
    addSheet(42, 7, "03/2024", "S");
    addLine(42, 1, 1, "3.00");
    // A filled REMESSA_FL marks sheets 40 and 42 as sent to the bank.
    exec("update FOLHA set REMESSA_FL = 'CB030101.REM' where CODIGO_FL in (40, 42)");

    TfrmGerarFolha screen(dm, funcoes);
    screen.show();
    fill(screen, "03/2024", "S");
    screen.comFolha()->setChecked(true);
    QTest::mouseClick(screen.button("Pesquisar"), Qt::LeftButton);
    ASSERT_EQ(names(screen), QStringList({"EVA", "FABIO", "GIL", "HELENA"}));
    dialogs.answers = {true};
    dialogs.clear();
    QTest::mouseClick(screen.button("Gerar Folhas"), Qt::LeftButton);
    // Two dialogs: the regeneration question, then one information listing each skipped sheet as
    // "code - name" in list order.
    ASSERT_EQ(dialogs.entries.size(), 2u);  // the question, then the one message
    EXPECT_EQ(dialogs.entries[1].kind, "information");
    EXPECT_EQ(dialogs.last(), "As Folhas de Pagamento dos funcionários abaixo já foram enviadas ao banco e não foram "
                              "geradas novamente:\n5 - EVA\n7 - GIL");
    EXPECT_EQ(sheetOf(5, "03/2024", "S"), 40);
    EXPECT_EQ(storedLines(40), QStringList({"1:1=1.00"}));
    EXPECT_EQ(sheetOf(7, "03/2024", "S"), 42);
    EXPECT_EQ(storedLines(42), QStringList({"1:1=3.00"}));
    const int fabio = sheetOf(6, "03/2024", "S");
    EXPECT_NE(fabio, 41);
    EXPECT_EQ(storedLines(fabio), QStringList({"1:1=2500.00"}));
    EXPECT_TRUE(storedLines(41).isEmpty());
    EXPECT_GT(sheetOf(8, "03/2024", "S"), 0);
    EXPECT_EQ(count("select count(*) from LOG where CHAVE_LG in ('40', '42')"), 0);
    EXPECT_EQ(screen.model()->rowCount(), 0);
    EXPECT_TRUE(screen.button("Pesquisar")->isEnabled());
}

// The operator closes the window while the run goes on: the run stops after
// the employee at hand, commits, and the window closes; nothing crashes.
TEST_F(GenerationTest, ClosingTheWindowDuringARunStopsItAndThenCloses)
{
    for (int e : {5, 6, 7, 8})
        addFixedEntry(e, 9001, nullptr, 1);
    // The configuration needs an access database path as well as the main one.
    testing_support::TestDatabase access(testing_support::TestDatabase::Kind::Access);
    const core::AppConfig config = core::AppConfig::fromIni(
        core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\nDBACESSO=" + access.path() + "\n"));
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    // Registering the screens lets the menu command below open the generation screen as an MDI
    // sub-window.
    app::registerScreens(window, dm, config, funcoes);
    window.show();

    struct Case {
        const char* how;
        int closeAfter;  // employees done when the close arrives
    };
    // Closing the main window comes last: it leaves the frame closed.
    for (const Case c : {Case{"sub-window", 0}, Case{"sub-window", 2}, Case{"main window", 1}}) {
        exec("delete from FOLHA");
        exec("delete from LANCFOLHA");
        exec("delete from LOG");
        window.command("Gerar Folha de Pagamento Automatica")->trigger();
        ASSERT_EQ(window.workingWindows().size(), 1);
        auto* screen = qobject_cast<TfrmGerarFolha*>(window.workingWindows().first());
        ASSERT_NE(screen, nullptr);
        QMdiSubWindow* sub = window.mdiArea()->subWindowList().first();
        // The guard turns null once the sub-window is deleted; sendPostedEvents with
        // DeferredDelete below carries out pending deleteLater calls so this can be checked.
        QPointer<QMdiSubWindow> guard(sub);
        fill(*screen, "03/2024", "S");
        QTest::mouseClick(screen->button("Pesquisar"), Qt::LeftButton);
        ASSERT_EQ(screen->model()->rowCount(), 4);

        // The close arrives from the event loop the run keeps turning.
        const int closeAfter = c.closeAfter;
        const bool mainWindow = QString(c.how) == "main window";
        // The timer is parented to the screen, so it dies with it. Its zero interval makes it fire
        // whenever the run turns the event loop. It waits until the progress bar reaches
        // closeAfter, then closes the chosen window once.
        auto* watcher = new QTimer(screen);
        QObject::connect(watcher, &QTimer::timeout, screen, [&, watcher, closeAfter, mainWindow] {
            auto* bar = screen->findChild<QProgressBar*>();
            if (!bar || bar->value() < closeAfter)
                return;
            watcher->stop();
            if (mainWindow)
                window.close();
            else
                sub->close();
            // The close arrives while the run is still active; the window stays until the run
            // stops.
            EXPECT_TRUE(screen->running());
        });
        watcher->start(0);
        dialogs.clear();
        QTest::mouseClick(screen->button("Gerar Folhas"), Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << c.how;
        EXPECT_TRUE(window.workingWindows().isEmpty()) << c.how;
        // Stopping through a close asks nothing and reports nothing.
        EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
        // Every employee started was finished and committed; none half-written.
        const qint64 sheets = count("select count(*) from FOLHA");
        // The sheets number at least closeAfter and fewer than four. Each has exactly one line and
        // one INSERIDO log entry, so no employee was left half written.
        EXPECT_GE(sheets, closeAfter) << c.how;
        EXPECT_LT(sheets, 4) << c.how;
        EXPECT_EQ(count("select count(*) from LANCFOLHA"), sheets) << c.how;
        EXPECT_EQ(count("select count(*) from LOG where CAMPO_LG = 'INSERIDO'"), sheets) << c.how;
    }
}

}  // namespace
