/*
 * Exercises payroll sheet deletion for one competence and order, first by calling TdmExclusaoFolha
 * directly and then through the TfrmExclusaoFolha screen opened from the main menu. Search lists
 * the current company's sheets, sorted by employee name. Delete takes those rows and removes only
 * the ticked, unremitted sheets that still exist, with their lines and one audit row each. It
 * records what it deleted and what it skipped, and the test reads these back through deleted() and
 * skipped(). The fixture's helpers read the FOLHA, LANCFOLHA and LOG tables so each test can
 * compare what is left with what it expects. Cases about other stations use a second connection or
 * a second TdmPrinc on the same database file.
 */
#include "ImportsFixture.h"

#include "imports/DeletionListModel.h"
#include "imports/TdmExclusaoFolha.h"
#include "imports/TfrmExclusaoFolha.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <functional>

#include <thread>

using imports::DeletionListModel;
using imports::DeletionRow;
using imports::SkippedSheet;
using imports::TdmExclusaoFolha;
using imports::TfrmExclusaoFolha;

namespace {

// Company 1, 03/2024 "S": JOSÉ (100), MARIA (101), ANA (102, sent to the
// bank), CARLOS (103). Around them the sheets the deletion must not touch:
// JOSÉ's advance (104) and February sheet (105), and company 2's sheet of
// the same competence and order for its own employee 5 (200).
class PayrollDeletionTest : public imports_test::ImportsTest {
protected:
    // Builds the seven sheets described above, each with two lines, so a deleted sheet later shows
    // zero lines and an untouched one exactly two.
    void SetUp() override
    {
        // Runs the base fixture first; the inserts below use its connection and company.
        ImportsTest::SetUp();
        addEmployee(5, "JOSÉ DA SILVA", "2000.00");
        addEmployee(6, "MARIA SOUZA", "2000.00");
        addEmployee(7, "ANA LIMA", "2000.00");
        addEmployee(8, "CARLOS PEREIRA", "2000.00");
        // Same employee code 5 under company 2, so a search that ignored the company would list
        // this sheet or show this name for code 5.
        addEmployee(5, "OUTRA EMPRESA", "2000.00", QDate(2020, 1, 6), "A", 2);
        const struct {
            int code, employee;
            const char *competence, *order;
            int company;
        } sheets[] = {{100, 5, "03/2024", "S", 1}, {101, 6, "03/2024", "S", 1}, {102, 7, "03/2024", "S", 1},
                      {103, 8, "03/2024", "S", 1}, {104, 5, "03/2024", "A", 1}, {105, 5, "02/2024", "S", 1},
                      {200, 5, "03/2024", "S", 2}};
        for (const auto& s : sheets) {
            addSheet(s.code, s.employee, s.competence, s.order, s.company);
            // Two lines per sheet; linesOf expects 2 on every sheet a test keeps.
            addLine(s.code, 1, 1, "2000.00");
            addLine(s.code, 2, 7, "180.00");
        }
        // Marks sheet 102 as already sent in a remittance file; every test expects Delete and the
        // screen to refuse this sheet.
        exec("update FOLHA set REMESSA_FL = 'REM0001.REM' where CODIGO_FL = 102");
    }

    // Codes of every FOLHA row in ascending order, so the result can be compared with kAllSheets
    // or a sorted literal whatever the insert order.
    QList<int> sheetsLeft()
    {
        QList<int> out;
        for (const auto& r : query("select CODIGO_FL from FOLHA order by CODIGO_FL").rows)
            out << int(r[0].toInt());
        return out;
    }
    // Counts one sheet's LANCFOLHA rows, with the code bound as a parameter: 0 after a deletion, 2
    // for an untouched sheet.
    qint64 linesOf(int sheet) { return count("select count(*) from LANCFOLHA where CODFOLHA_LF = :S", {{"S", sheet}}); }
    // "key|table|field|old|new|user" of every audit row, in order.
    QStringList auditRows()
    {
        QStringList out;
        // Ordering by ID_LG gives insertion order, so a test also checks the sequence in which
        // sheets were audited.
        for (const auto& r : query("select CHAVE_LG, ARQUIVO_LG, CAMPO_LG, VALORANTIGO_LG, VALORATUAL_LG, USUARIO_LG "
                                   "from LOG order by ID_LG")
                                 .rows) {
            QStringList cells;
            for (const auto& v : r)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }
    // Expected audit row for a sheet deleted by the user ANA; the two-station test swaps the last
    // field for its other user.
    static QString auditOf(int sheet)
    {
        return QString("%1|FOLHA|EXCLUIDO|EXCLUIDO|EXCLUIDO PELA TELA DE EXCLUSAO DE FOLHA PAGAMENTO|ANA").arg(sheet);
    }
    // Works on a copy: it sets selected only for the listed codes and clears every other tick. The
    // order of `sheets` has no effect, so {101, 100} ticks the same rows as {100, 101}.
    static QList<DeletionRow> ticked(QList<DeletionRow> rows, const QList<int>& sheets)
    {
        for (DeletionRow& r : rows)
            r.selected = sheets.contains(r.sheet);
        return rows;
    }
    // "sheet:employee:name:remittance:tick" of the screen's rows.
    static QStringList listed(const DeletionListModel* model)
    {
        QStringList out;
        for (const DeletionRow& r : model->rows())
            out << QString("%1:%2:%3:%4:%5")
                       .arg(r.sheet)
                       .arg(r.employee)
                       .arg(r.name, r.remittance, r.selected ? "X" : "");
        return out;
    }

    // All seven codes in ascending order, which sheetsLeft returns when nothing was deleted.
    static const QList<int> kAllSheets;
};

const QList<int> PayrollDeletionTest::kAllSheets{100, 101, 102, 103, 104, 105, 200};

TEST_F(PayrollDeletionTest, ListsTheCompanysSheetsOfTheCompetenceAndOrderByName)
{
    // Built over the fixture's TdmPrinc, whose CurrentCompany decides which company's sheets
    // Search returns.
    TdmExclusaoFolha data(dm);
    // Rows come sorted by name, so ANA (102) comes first though its code is the highest. The
    // remitted sheet is listed with its file name, and no row arrives ticked.
    const QList<DeletionRow> rows = data.Search("03/2024", "S");
    QStringList seen;
    for (const DeletionRow& r : rows)
        seen << QString("%1:%2:%3:%4:%5").arg(r.sheet).arg(r.employee).arg(r.name, r.remittance, r.selected ? "X" : "");
    // Employee 5 exists in both companies: the name is this company's.
    EXPECT_EQ(seen, QStringList({"102:7:ANA LIMA:REM0001.REM:", "103:8:CARLOS PEREIRA::", "100:5:JOSÉ DA SILVA::",
                                 "101:6:MARIA SOUZA::"}));

    // Changing the company on the same TdmPrinc changes the next Search without a new
    // TdmExclusaoFolha.
    dm.CurrentCompany = 2;
    ASSERT_EQ(data.Search("03/2024", "S").size(), 1);
    EXPECT_EQ(data.Search("03/2024", "S")[0].name, "OUTRA EMPRESA");
    // Typed text reaches the database as a value, never as SQL.
    EXPECT_TRUE(data.Search("03/2024", "S'").isEmpty());
}

TEST_F(PayrollDeletionTest, DeletesTheTickedSheetsWithTheirLinesAndOneAuditRowEach)
{
    TdmExclusaoFolha data(dm);
    // Ticks 101 before 100 to show that the order of the ticks does not decide the order of the
    // deletions.
    data.Delete(ticked(data.Search("03/2024", "S"), {101, 100}));
    EXPECT_EQ(data.deleted(), QList<int>({100, 101}));  // list order
    EXPECT_TRUE(data.skipped().isEmpty());
    // 104 (other order), 105 (other competence) and 200 (other company) survive, along with the
    // unticked 103 and the remitted 102.
    EXPECT_EQ(sheetsLeft(), QList<int>({102, 103, 104, 105, 200}));
    EXPECT_EQ(linesOf(100) + linesOf(101), 0);
    for (int kept : {102, 103, 104, 105, 200})
        EXPECT_EQ(linesOf(kept), 2) << kept;
    // One audit row per deleted sheet, in the order they were deleted.
    EXPECT_EQ(auditRows(), QStringList({auditOf(100), auditOf(101)}));
}

TEST_F(PayrollDeletionTest, NothingTickedOrOnlyARemittedSheetDeletesNothing)
{
    TdmExclusaoFolha data(dm);
    const QList<DeletionRow> rows = data.Search("03/2024", "S");
    // Search returns no ticks, so its rows passed straight to Delete delete nothing.
    data.Delete(rows);
    EXPECT_TRUE(data.deleted().isEmpty());

    // Even a remitted row that arrives ticked is left alone.
    data.Delete(ticked(rows, {102}));
    EXPECT_TRUE(data.deleted().isEmpty());
    // The refused sheet is reported through skipped() with reason Remitted, not dropped silently.
    ASSERT_EQ(data.skipped().size(), 1);
    EXPECT_EQ(data.skipped()[0].reason, SkippedSheet::Reason::Remitted);
    EXPECT_EQ(sheetsLeft(), kAllSheets);
    // Nothing deleted means no audit row either.
    EXPECT_TRUE(auditRows().isEmpty());
}

TEST_F(PayrollDeletionTest, ASheetRemittedOrDeletedByAnotherStationAfterTheListIsSkippedAndReported)
{
    TdmExclusaoFolha data(dm);
    const QList<DeletionRow> rows = ticked(data.Search("03/2024", "S"), {100, 101, 103});
    // These changes come after the list was read, so the rows passed to Delete are out of date for
    // 101 and 103.
    exec("update FOLHA set REMESSA_FL = 'REM0002.REM' where CODIGO_FL = 101");
    exec("delete from FOLHA where CODIGO_FL = 103");

    data.Delete(rows);
    EXPECT_EQ(data.deleted(), QList<int>({100}));
    ASSERT_EQ(data.skipped().size(), 2);
    // A skipped entry carries the row as read again at deletion time: 101 now shows the new file
    // name instead of the empty remittance the list held.
    EXPECT_EQ(data.skipped()[1].row.remittance, "REM0002.REM");
    // Delete walks the rows in list order (by name), so CARLOS (103) comes before MARIA (101).
    // skipped()[0] is therefore the vanished sheet, and skippedMessage prints the lines in that
    // order, each as employee code, name and reason.
    EXPECT_EQ(TdmExclusaoFolha::skippedMessage(data.skipped()),
              "As Folhas de Pagamento dos funcionários abaixo não foram excluídas:\n"
              "8 - CARLOS PEREIRA (folha já excluída por outro usuário)\n"
              "6 - MARIA SOUZA (Remessa de Cobrança gerada)");
    EXPECT_EQ(sheetsLeft(), QList<int>({101, 102, 104, 105, 200}));
    // The refused sheet keeps both of its lines.
    EXPECT_EQ(linesOf(101), 2);
    EXPECT_EQ(auditRows(), QStringList({auditOf(100)}));
}

// Another station marks one sheet for a bank file and deletes another in a
// transaction still open when the deletion reaches them: the deletion waits
// for that station and then sees its change, whichever comes first.
TEST_F(PayrollDeletionTest, AnotherStationsChangeAtTheSameMomentWinsOverTheDeletion)
{
    TdmExclusaoFolha data(dm);
    const QList<DeletionRow> rows = ticked(data.Search("03/2024", "S"), {100, 101, 103});
    // A second connection to the same database, standing for the other station, with its own
    // transaction left open below.
    auto other = db.connect();
    fb::Transaction pending(*other);
    // Both changes stay uncommitted, so the rows of 101 and 103 remain locked by `pending` until
    // the commit.
    fb::Statement(*other, pending, "update FOLHA set REMESSA_FL = 'REM0003.REM' where CODIGO_FL = 101").run(pending);
    fb::Statement(*other, pending, "delete from FOLHA where CODIGO_FL = 103").run(pending);

    // Delete runs on its own thread because it waits on the rows held by `pending`. Run here, it
    // would wait before the commit below could happen.
    std::thread deleting([&] { data.Delete(rows); });
    // Gives Delete time to reach the locked rows before the commit; the expected results are the
    // same if the commit lands first.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    pending.commit();
    deleting.join();

    EXPECT_EQ(data.deleted(), QList<int>({100}));
    ASSERT_EQ(data.skipped().size(), 2);
    // The reasons come from what Delete reads after the wait: 103 no longer exists, and 101 now
    // carries a remittance.
    EXPECT_EQ(data.skipped()[0].row.sheet, 103);
    EXPECT_EQ(data.skipped()[0].reason, SkippedSheet::Reason::Vanished);
    EXPECT_EQ(data.skipped()[1].row.sheet, 101);
    EXPECT_EQ(data.skipped()[1].reason, SkippedSheet::Reason::Remitted);
    EXPECT_EQ(linesOf(101), 2);
    EXPECT_EQ(auditRows(), QStringList({auditOf(100)}));
}

// Two stations list the same sheets; the second to confirm finds them gone
// and says so, without an error and without a second audit row.
TEST_F(PayrollDeletionTest, TwoStationsDeletingTheSameSheets)
{
    // A second TdmPrinc on the same database file, with its own user and the fixture's company.
    core::TdmPrinc other;
    other.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
    other.CurrentUser = "BETO";
    other.CurrentCompany = kCompany;
    TdmExclusaoFolha here(dm);
    TdmExclusaoFolha there(other);
    const QList<DeletionRow> mine = ticked(here.Search("03/2024", "S"), {100, 101});
    // Both lists are read before either deletion, so 101 is ticked on both stations.
    const QList<DeletionRow> theirs = ticked(there.Search("03/2024", "S"), {101, 103});

    // `there` goes first and, in list order, deletes CARLOS (103) before MARIA (101).
    there.Delete(theirs);
    here.Delete(mine);
    EXPECT_EQ(there.deleted(), QList<int>({103, 101}));
    EXPECT_EQ(here.deleted(), QList<int>({100}));
    ASSERT_EQ(here.skipped().size(), 1);
    EXPECT_EQ(here.skipped()[0].row.sheet, 101);
    // Finding 101 gone is reported as Vanished, not raised as an error.
    EXPECT_EQ(here.skipped()[0].reason, SkippedSheet::Reason::Vanished);
    EXPECT_EQ(sheetsLeft(), QList<int>({102, 104, 105, 200}));
    // Each audit row carries the user of the TdmPrinc that deleted the sheet, and 101 is audited
    // only once, under BETO.
    EXPECT_EQ(auditRows(), QStringList({QString(auditOf(103)).replace("|ANA", "|BETO"),
                                        QString(auditOf(101)).replace("|ANA", "|BETO"), auditOf(100)}));
}

TEST_F(PayrollDeletionTest, ADatabaseErrorStopsTheRunAndKeepsTheSheetsDeletedBeforeIt)
{
    // A database exception and a trigger that raises it only for sheet 101, so the error comes in
    // the middle of the run.
    ddl("create exception SHEET_HELD 'Folha presa pela auditoria'");
    ddl("create trigger FOLHA_HELD for FOLHA before delete as begin if (old.CODIGO_FL = 101) then exception "
        "SHEET_HELD; end");
    TdmExclusaoFolha data(dm);
    try {
        data.Delete(ticked(data.Search("03/2024", "S"), {100, 101, 103}));
        // Reached only if Delete returns normally; the run is expected to throw fb::Error.
        FAIL() << "no error";
    } catch (const fb::Error& e) {
        // The error text carries the message of the exception raised by the trigger.
        EXPECT_TRUE(e.message().contains("Folha presa pela auditoria")) << e.message().toStdString();
    }
    // CARLOS and JOSÉ come before MARIA in the list.
    EXPECT_EQ(data.deleted(), QList<int>({103, 100}));
    // The failing sheet keeps its lines: they go in the same transaction.
    EXPECT_EQ(linesOf(101), 2);
    // 103 and 100, deleted before the error, stay deleted; 101 and every sheet after it in the
    // list remain.
    EXPECT_EQ(sheetsLeft(), QList<int>({101, 102, 104, 105, 200}));
    EXPECT_EQ(auditRows(), QStringList({auditOf(103), auditOf(100)}));
}

TEST_F(PayrollDeletionTest, TheScreenFromTheMenu)
{
    // Opens the screen the way an operator does, through the menu command with this title.
    auto* screen = openFromMenu<TfrmExclusaoFolha>("Exclusão Folha Pagamento");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Exclusão Folha Pagamento");
    EXPECT_EQ(screen->button("Excluir Selecionados")->toolTip(), "Exclui toda a folha de pagamento");
    // The sheet code column is hidden; rows are shown by employee code and name.
    EXPECT_TRUE(screen->grid()->isColumnHidden(DeletionListModel::CodigoFl));
    EXPECT_EQ(screen->model()->headerData(DeletionListModel::Selec, Qt::Horizontal).toString(), " ");
    EXPECT_EQ(screen->model()->headerData(DeletionListModel::FuncionarioFl, Qt::Horizontal).toString(), "Funcionário");
    EXPECT_EQ(screen->model()->headerData(DeletionListModel::NomeFunc, Qt::Horizontal).toString(), "Nome");
    EXPECT_EQ(screen->model()->headerData(DeletionListModel::RemessaFl, Qt::Horizontal).toString(), "Remessa");

    // The screen has two states. In search, the competence, the order and Pesquisar are enabled.
    // In list, Excluir Selecionados, Desistir and the tick-all box are enabled. Fechar is enabled
    // in both.
    auto expectState = [&](bool list) {
        EXPECT_EQ(screen->listState(), list);
        EXPECT_EQ(screen->competencia()->isEnabled(), !list);
        EXPECT_EQ(screen->ordem()->isEnabled(), !list);
        EXPECT_EQ(screen->button("Pesquisar")->isEnabled(), !list);
        EXPECT_EQ(screen->button("Excluir Selecionados")->isEnabled(), list);
        EXPECT_EQ(screen->button("Desistir")->isEnabled(), list);
        EXPECT_EQ(screen->marcarTodos()->isEnabled(), list);
        EXPECT_TRUE(screen->button("Fechar")->isEnabled());
    };
    expectState(false);

    struct Case {
        const char* competence;
        const char* order;
        const char* message;
        QWidget* focus;
    };
    // The competence must be MM/yyyy with a month from 01 to 12. A missing order gets its own
    // message, and focus goes to the order combo instead.
    const Case cases[] = {
        {"", "S", "Mes/Ano competencia inválido.", screen->competencia()},
        {"13/2024", "S", "Mes/Ano competencia inválido.", screen->competencia()},
        {"00/2024", "S", "Mes/Ano competencia inválido.", screen->competencia()},
        {"ab/cdef", "S", "Mes/Ano competencia inválido.", screen->competencia()},
        {"03/2024", "", "Informe a Competencia.", screen->ordem()},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        screen->competencia()->setText(c.competence);
        screen->ordem()->setCurrentIndex(screen->ordem()->findData(QString(c.order)));
        QTest::mouseClick(screen->button("Pesquisar"), Qt::LeftButton);
        // Each bad input gives exactly one message, puts focus on the field at fault, and leaves
        // the screen in the search state.
        ASSERT_EQ(dialogs.entries.size(), 1u) << c.competence;
        EXPECT_EQ(dialogs.last(), c.message);
        EXPECT_EQ(screen->focusWidget(), c.focus) << c.competence;
        expectState(false);
    }

    screen->competencia()->setText("03/2024");
    screen->ordem()->setCurrentIndex(screen->ordem()->findData(QString("S")));
    dialogs.clear();
    QTest::mouseClick(screen->button("Pesquisar"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    expectState(true);
    // Same rows and order as Search returns, all unticked.
    EXPECT_EQ(listed(screen->model()), QStringList({"102:7:ANA LIMA:REM0001.REM:", "103:8:CARLOS PEREIRA::",
                                                    "100:5:JOSÉ DA SILVA::", "101:6:MARIA SOUZA::"}));

    QTableView* grid = screen->grid();
    // Clicks 8 pixels in from the left edge of the tick cell, at its vertical centre.
    auto clickTick = [&](int row) {
        // On the drawn box itself, where the operator aims.
        const QRect cell = grid->visualRect(screen->model()->index(row, DeletionListModel::Selec));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, QPoint(cell.left() + 8, cell.center().y()));
    };
    // Sets the current row through a given column and presses Space there; the tests use NomeFunc
    // to show that Space ticks from a column other than the tick column.
    auto pressSpace = [&](int row, int column) {
        grid->setCurrentIndex(screen->model()->index(row, column));
        QTest::keyClick(grid, Qt::Key_Space);
    };
    // One character per row in list order, X for ticked and . for not; for example ".X.." when
    // only CARLOS is ticked.
    auto ticks = [&] {
        QString out;
        for (const DeletionRow& r : screen->model()->rows())
            out += r.selected ? 'X' : '.';
        return out;
    };

    // The remitted sheet refuses its tick, by click and by Space.
    for (const auto& tick : {std::function<void()>([&] { clickTick(0); }), std::function<void()>([&] {
                                 pressSpace(0, DeletionListModel::NomeFunc);
                             })}) {
        // Row 0 is the remitted ANA sheet: either way of ticking it must give one error dialog and
        // leave every tick clear.
        dialogs.clear();
        tick();
        ASSERT_EQ(dialogs.entries.size(), 1u);
        EXPECT_EQ(dialogs.entries[0].kind, "error");
        EXPECT_EQ(dialogs.last(), "Folha com Remessa de Cobrança gerada não pode ser excluída.");
        EXPECT_EQ(ticks(), "....");
    }
    dialogs.clear();
    // Clicking the same box twice ticks and then clears CARLOS.
    clickTick(1);
    EXPECT_EQ(ticks(), ".X..");
    clickTick(1);
    EXPECT_EQ(ticks(), "....");
    pressSpace(2, DeletionListModel::NomeFunc);
    EXPECT_EQ(ticks(), "..X.");
    // A click elsewhere on the row only moves to it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(screen->model()->index(3, DeletionListModel::NomeFunc)).center());
    EXPECT_EQ(ticks(), "..X.");
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // The box above the list ticks all but the remitted sheet, and clears.
    QTest::mouseClick(screen->marcarTodos(), Qt::LeftButton);
    // ".XXX": every row but the remitted first one.
    EXPECT_EQ(ticks(), ".XXX");
    QTest::mouseClick(screen->marcarTodos(), Qt::LeftButton);
    EXPECT_EQ(ticks(), "....");
    // A third click ticks them again, so the following steps start from ".XXX".
    QTest::mouseClick(screen->marcarTodos(), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());

    // Esc in the list changes nothing.
    QTest::keyClick(grid, Qt::Key_Escape);
    expectState(true);
    EXPECT_EQ(ticks(), ".XXX");

    // "Não" deletes nothing and keeps the list and its ticks.
    dialogs.answers = {false};
    QTest::mouseClick(screen->button("Excluir Selecionados"), Qt::LeftButton);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "question");
    EXPECT_EQ(dialogs.last(), "Confirma a Exclusão das Folhas de Pagamento Selecionadas?");
    // The confirmation question has No as its default answer.
    EXPECT_TRUE(dialogs.entries[0].defaultNo);
    EXPECT_EQ(sheetsLeft(), kAllSheets);
    expectState(true);
    EXPECT_EQ(ticks(), ".XXX");

    // Yes with two ticked: they leave the list, the rest stays listed.
    clickTick(3);
    dialogs.clear();
    dialogs.answers = {true};
    QTest::mouseClick(screen->button("Excluir Selecionados"), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Confirma a Exclusão das Folhas de Pagamento Selecionadas?"}));
    EXPECT_EQ(sheetsLeft(), QList<int>({101, 102, 104, 105, 200}));
    // Audit rows follow list order: CARLOS's sheet before JOSÉ's.
    EXPECT_EQ(auditRows(), QStringList({auditOf(103), auditOf(100)}));
    expectState(false);
    // Deleted rows leave the model, the rest keep their order, and the screen returns to the
    // search state.
    EXPECT_EQ(listed(screen->model()), QStringList({"102:7:ANA LIMA:REM0001.REM:", "101:6:MARIA SOUZA::"}));
    // The rows left over cannot be ticked outside the list state.
    clickTick(1);
    EXPECT_EQ(ticks(), "..");

    // Confirming with nothing ticked deletes nothing and ends the list state.
    QTest::mouseClick(screen->button("Pesquisar"), Qt::LeftButton);
    expectState(true);
    dialogs.clear();
    dialogs.answers = {true};
    QTest::mouseClick(screen->button("Excluir Selecionados"), Qt::LeftButton);
    EXPECT_EQ(dialogs.texts(), QStringList({"Confirma a Exclusão das Folhas de Pagamento Selecionadas?"}));
    EXPECT_EQ(sheetsLeft(), QList<int>({101, 102, 104, 105, 200}));
    expectState(false);
    // Even with nothing deleted, confirming ends the list state but keeps the rows shown.
    EXPECT_EQ(screen->model()->rowCount(), 2);

    // "Desistir" empties the list.
    QTest::mouseClick(screen->button("Pesquisar"), Qt::LeftButton);
    clickTick(1);
    QTest::mouseClick(screen->button("Desistir"), Qt::LeftButton);
    expectState(false);
    // Desistir empties the model and clears the tick-all box without touching the database.
    EXPECT_EQ(screen->model()->rowCount(), 0);
    EXPECT_FALSE(screen->marcarTodos()->isChecked());
    EXPECT_EQ(sheetsLeft(), QList<int>({101, 102, 104, 105, 200}));
}

TEST_F(PayrollDeletionTest, TheScreenReportsSheetsChangedByAnotherStationAndKeepsTheRemittedOne)
{
    auto* screen = openFromMenu<TfrmExclusaoFolha>("Exclusão Folha Pagamento");
    ASSERT_NE(screen, nullptr);
    screen->competencia()->setText("03/2024");
    screen->ordem()->setCurrentIndex(screen->ordem()->findData(QString("S")));
    // Calls pesquisar() and excluirSelecionados() directly; they do what the buttons do.
    screen->pesquisar();
    // Ticks 100, 101 and 103; the remitted 102 stays unticked.
    QTest::mouseClick(screen->marcarTodos(), Qt::LeftButton);
    // Changed after the list was read, so the screen works on out-of-date rows.
    exec("update FOLHA set REMESSA_FL = 'REM0002.REM' where CODIGO_FL = 101");
    exec("delete from FOLHA where CODIGO_FL = 103");

    dialogs.clear();
    dialogs.answers = {true};
    screen->excluirSelecionados();
    // Two dialogs: the confirmation, then an information box with the same text that
    // skippedMessage builds.
    ASSERT_EQ(dialogs.entries.size(), 2u);
    EXPECT_EQ(dialogs.entries[1].kind, "information");
    EXPECT_EQ(dialogs.last(), "As Folhas de Pagamento dos funcionários abaixo não foram excluídas:\n"
                              "8 - CARLOS PEREIRA (folha já excluída por outro usuário)\n"
                              "6 - MARIA SOUZA (Remessa de Cobrança gerada)");
    EXPECT_EQ(sheetsLeft(), QList<int>({101, 102, 104, 105, 200}));
    // The run ends in the search state even though some sheets were skipped.
    EXPECT_FALSE(screen->listState());
    // The vanished sheet leaves the list; the remitted one shows its file.
    EXPECT_EQ(listed(screen->model()), QStringList({"102:7:ANA LIMA:REM0001.REM:", "101:6:MARIA SOUZA:REM0002.REM:"}));
}

TEST_F(PayrollDeletionTest, TheScreenShowsADatabaseErrorAndListsWhatWasNotDeleted)
{
    ddl("create exception SHEET_HELD 'Folha presa pela auditoria'");
    // The trigger raises only for sheet 100 (JOSÉ), which comes after CARLOS in the list.
    ddl("create trigger FOLHA_HELD for FOLHA before delete as begin if (old.CODIGO_FL = 100) then exception "
        "SHEET_HELD; end");
    auto* screen = openFromMenu<TfrmExclusaoFolha>("Exclusão Folha Pagamento");
    ASSERT_NE(screen, nullptr);
    screen->competencia()->setText("03/2024");
    screen->ordem()->setCurrentIndex(screen->ordem()->findData(QString("S")));
    screen->pesquisar();
    QTest::mouseClick(screen->marcarTodos(), Qt::LeftButton);

    dialogs.clear();
    dialogs.answers = {true};
    screen->excluirSelecionados();
    // The confirmation, then an error dialog carrying the trigger's message.
    ASSERT_EQ(dialogs.entries.size(), 2u);
    EXPECT_EQ(dialogs.entries[1].kind, "error");
    EXPECT_TRUE(dialogs.last().contains("Folha presa pela auditoria")) << dialogs.last().toStdString();
    // CARLOS came before JOSÉ and is gone; JOSÉ and MARIA wait, still ticked.
    EXPECT_EQ(sheetsLeft(), QList<int>({100, 101, 102, 104, 105, 200}));
    // After an error the screen stays in the list state, keeping the ticks on the rows that were
    // not deleted.
    EXPECT_TRUE(screen->listState());
    EXPECT_EQ(listed(screen->model()), QStringList({"102:7:ANA LIMA:REM0001.REM:", "100:5:JOSÉ DA SILVA::X",
                                                    "101:6:MARIA SOUZA::X"}));

    // "Fechar" in the list state closes the window and deletes nothing more;
    // the menu opens a fresh one.
    QTest::mouseClick(screen->button("Fechar"), Qt::LeftButton);
    // Lets the close and the deferred deletion of the window run before workingWindows is checked.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workingWindows().isEmpty());
    EXPECT_EQ(sheetsLeft(), QList<int>({100, 101, 102, 104, 105, 200}));
    auto* again = openFromMenu<TfrmExclusaoFolha>("Exclusão Folha Pagamento");
    ASSERT_NE(again, nullptr);
    // The new window starts in the search state with an empty list, not the closed window's rows.
    EXPECT_FALSE(again->listState());
    EXPECT_EQ(again->model()->rowCount(), 0);
}

}  // namespace
