#include "ImportsFixture.h"

#include "core/DataGrid.h"
#include "fixtures/FocusTakingDialogs.h"
#include "imports/BatchGridModel.h"
#include "imports/EntryTypeField.h"
#include "imports/TdmLancLote.h"
#include "imports/TfrmLancLote.h"
#include "payroll/RuleError.h"
#include "core/DatabaseInstaller.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Transaction.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QUuid>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <thread>

using imports::BatchGridModel;
using imports::BatchRequest;
using imports::BatchRow;
using imports::TdmLancLote;
using imports::TfrmLancLote;

namespace {

// SetUp gives sheet 100 two lines of this type and sheet 101 none, so Open lists ANA twice and
// EDUARDO once with no line.
constexpr int kType = 5;  // "DESCONTO VALE TRANSPORTE"

// Decimal from dotted text, the form toString gives back, used to fill BatchRow values as Open
// would return them.
fb::Value money(const char* text) { return fb::Value::decimalFromText(text); }

// Employees listed by name: ANA (sheet 100 with two lines of the type),
// BRUNO (admitted in the month, no sheet), EDUARDO (sheet 101 without the
// type). CARLA is dismissed and DANIEL works for the other company.
class BatchTest : public imports_test::ImportsTest {
protected:
    // BRUNO's admission on 2024-03-10 falls inside the competence and later sets the start of the
    // sheet the save creates for him. CARLA (status "D") and DANIEL (company 2) must never appear
    // in a list.
    void SetUp() override
    {
        // The base SetUp runs first because it provides the fresh database and companies the
        // inserts below rely on.
        ImportsTest::SetUp();
        addEmployee(5, "ANA LIMA", "2000.00", QDate(2020, 1, 6), "A", kCompany, nullptr, "01");
        addEmployee(6, "BRUNO COSTA", "1500.00", QDate(2024, 3, 10));
        addEmployee(7, "CARLA DIAS", "1500.00", QDate(2020, 1, 6), "D");
        addEmployee(8, "DANIEL", "1500.00", QDate(2020, 1, 6), "A", 2);
        addEmployee(9, "EDUARDO", "1800.00");
        addSheet(100, 5, "03/2024", "S");
        addLine(100, 1, 1, "2000.00");
        addLine(100, 2, kType, "50.00");
        addLine(100, 3, kType, "7.00");
        exec("update LANCFOLHA set QTDE_LF = 2 where CODFOLHA_LF = 100 and ORDEM_LF = 2");
        addSheet(101, 9, "03/2024", "S");
        addLine(101, 1, 1, "1800.00");
    }

    // The fields go competence, order, type, as the validation cases show. Tests change only order
    // or type.
    static BatchRequest march(const char* order = "S", const char* type = "5") { return {"03/2024", order, type}; }

    // "employee:line=quantity/value" of each row.
    static QStringList describe(const QList<BatchRow>& rows)
    {
        QStringList out;
        for (const BatchRow& r : rows)
            out << QString("%1:%2=%3/%4")
                       .arg(r.employee)
                       .arg(r.lineOrder)
                       .arg(r.quantity.toString(), r.value.toString());
        return out;
    }
    QStringList audit()
    {
        QStringList out;
        // Sorted by ID so the list follows the order of writes. Each entry is
        // key;table;field;old;new, and the key is "sheet|line", for example "100|2".
        for (const auto& r : query("select CHAVE_LG, ARQUIVO_LG, CAMPO_LG, VALORANTIGO_LG, VALORATUAL_LG from LOG "
                                   "order by ID_LG")
                                 .rows)
            out << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()}
                       .join(";");
        return out;
    }
    // Everything the save can write, to compare before and after.
    QStringList snapshot()
    {
        QStringList out;
        // The left join keeps sheets that have no lines. Sorting by sheet code, then line order,
        // keeps the output stable.
        for (const auto& r : query("select F.CODIGO_FL, F.FUNCIONARIO_FL, F.ORDEM_FL, L.ORDEM_LF, L.TIPOLANC_LF, "
                                   "L.VALOR_LF, L.QTDE_LF from FOLHA F left join LANCFOLHA L on L.CODFOLHA_LF = "
                                   "F.CODIGO_FL order by 1, 4")
                                 .rows) {
            QStringList cells;
            for (const auto& v : r)
                cells << v.toString();
            out << cells.join(u'|');
        }
        // The LOG count is appended so that an audit row written without any data change still
        // breaks the comparison.
        out << QString("LOG=%1").arg(count("select count(*) from LOG"));
        return out;
    }

    // The database refuses new lines in the sheets of an employee whose
    // department is "XX", as a constraint of another system would.
    void refuseLinesOf(int employee)
    {
        // The trigger fires only before insert. Existing lines can still be updated, and only new
        // lines in the marked employee's sheets fail. This is how the failure tests let ANA's
        // updates through while BRUNO's first line fails.
        ddl("create exception E_TESTE 'linha recusada pelo banco'");
        ddl("create trigger T_TESTE for LANCFOLHA before insert as begin if (exists(select 1 from FOLHA F "
            "join FUNCIONARIO U on U.EMPRESA_FU = F.EMPRESA_FL and U.CODIGO_FU = F.FUNCIONARIO_FL where "
            "F.CODIGO_FL = new.CODFOLHA_LF and U.DEPTO_FU = 'XX')) then exception E_TESTE; end");
        // Only company 1 is touched. The trigger itself checks the employee of the sheet being
        // written.
        exec("update FUNCIONARIO set DEPTO_FU = 'XX' where EMPRESA_FU = 1 and CODIGO_FU = :C", {{"C", employee}});
    }
    void acceptLinesOf(int employee)
    {
        // Clearing the department is enough. The trigger stays in place but no longer matches any
        // sheet.
        exec("update FUNCIONARIO set DEPTO_FU = null where EMPRESA_FU = 1 and CODIGO_FU = :C", {{"C", employee}});
    }

    TfrmLancLote* openScreen()
    {
        // openFromMenu builds the main window the first time and returns null when the command or
        // its window is missing. The EXPECT below reports that without stopping the test.
        auto* screen = openFromMenu<TfrmLancLote>("Lançamentos em Lote");
        EXPECT_NE(screen, nullptr);
        // Keyboard focus as on the operator's desktop.
        QApplication::setActiveWindow(window.get());
        return screen;
    }
    void select(TfrmLancLote* screen, const QString& competence, const QString& order, const QString& type)
    {
        screen->competencia()->setText(competence);
        // When no item carries the given data, findData returns -1 and the combo is left with no
        // order. This is how the cases with an empty order reach the "Ordem" message.
        screen->ordem()->setCurrentIndex(screen->ordem()->findData(order));
        screen->tipo()->code()->setText(type);
    }
    // Types into the current cell as the operator does: the first key opens
    // the cell editor, the rest goes into it. Returns the editor.
    static QWidget* typeInCell(QTableView* grid, const QString& text)
    {
        // Focus goes to the grid first so the first key reaches the view and opens the editor.
        // Focus then moves into that editor, and the EXPECT checks an editor really opened. The
        // editor stays open until a later Return, Esc or button.
        grid->setFocus();
        QTest::keyClicks(grid, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        EXPECT_NE(editor, grid);
        if (text.size() > 1)
            QTest::keyClicks(editor, text.mid(1));
        return editor;
    }
    static QString cell(TfrmLancLote* screen, int row, int column)
    {
        // Display text, so values come back as the grid formats them, for example "50,00".
        return screen->model()->index(row, column).data().toString();
    }
};

TEST_F(BatchTest, ListsActiveEmployeesOncePerLineOfTheType)
{
    TdmLancLote data(dm);
    // Values print with two decimals and quantities with five, as stored.
    EXPECT_EQ(describe(data.Open(march())),
              QStringList({"5:2=2.00000/50.00", "5:3=/7.00", "6:0=/", "9:0=/"}));
    // Another order or type: every active employee once, nothing loaded.
    EXPECT_EQ(describe(data.Open(march("A"))), QStringList({"5:0=/", "6:0=/", "9:0=/"}));
    EXPECT_EQ(describe(data.Open(march("S", "1"))), QStringList({"5:1=/2000.00", "6:0=/", "9:1=/1800.00"}));
}

// Typed text only ever reaches the database as a bound value.
TEST_F(BatchTest, OpenChecksInOrderAndRefusesUnknownTypes)
{
    struct Case {
        BatchRequest request;
        QString message;
        QString field;
    };
    // The cases fix the order of checks: type present, then competence, then order, then type
    // known. A bad competence with an empty type still reports the type, as the first case shows.
    // Each RuleError names the field the screen then focuses.
    const Case cases[] = {
        {{"13/2024", "", ""}, TdmLancLote::kNoType, "TIPO"},
        {{"13/2024", "", "5"}, TdmLancLote::kBadCompetence, "COMPETENCIA"},
        {{"  /    ", "S", "5"}, TdmLancLote::kBadCompetence, "COMPETENCIA"},
        {{"03/2024' or '1'='1", "S", "5"}, TdmLancLote::kBadCompetence, "COMPETENCIA"},
        {{"03/2024", "", "5"}, TdmLancLote::kNoOrder, "ORDEM"},
        {{"03/2024", "S", "99999"}, TdmLancLote::kUnknownType, "TIPO"},
        {{"03/2024", "S", "5 or 1=1"}, TdmLancLote::kUnknownType, "TIPO"},
        {{"03/2024", "S", "'5'"}, TdmLancLote::kUnknownType, "TIPO"},
        {{"03/2024", "S", "0"}, TdmLancLote::kUnknownType, "TIPO"},
    };
    TdmLancLote data(dm);
    // A request that does not throw is a failure. A thrown RuleError must carry both the expected
    // text and the expected field.
    for (const Case& c : cases) {
        try {
            data.Open(c.request);
            ADD_FAILURE() << c.message.toStdString();
        } catch (const payroll::RuleError& e) {
            EXPECT_EQ(e.text(), c.message);
            EXPECT_EQ(e.field(), c.field) << c.message.toStdString();
        }
    }
    // The screen test shows this same text in its dialog.
    EXPECT_EQ(TdmLancLote::kUnknownType, "Tipo de Lançamento não cadastrado.");
    // An order that is no code matches no sheet and breaks nothing.
    EXPECT_EQ(describe(data.Open({"03/2024", "S'", "5"})), QStringList({"5:0=/", "6:0=/", "9:0=/"}));
}

// rows[0] and rows[1] update ANA's existing lines, rows[2] creates BRUNO's sheet and line, and
// rows[3] has value zero and is skipped.
TEST_F(BatchTest, SaveCreatesSheetsReplacesEachLineAndSkipsEmptyValues)
{
    TdmLancLote data(dm);
    QList<BatchRow> rows = data.Open(march());
    rows[0].value = money("60.00");   // ANA, line 2
    rows[0].quantity = money("3");
    rows[1].value = money("8.50");    // ANA, line 3
    rows[2].value = money("100.00");  // BRUNO: new sheet
    rows[2].quantity = money("1.5");
    rows[3].value = money("0");       // EDUARDO: skipped
    // The result counts rows with a nonzero value. The zero row is not counted.
    EXPECT_EQ(data.Save(rows), 3);

    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=60.00", "3:5=8.50"}));
    // EDUARDO's sheet keeps only its own line, because his zero value wrote nothing.
    EXPECT_EQ(storedLines(101), QStringList({"1:1=1800.00"}));
    const int bruno = sheetOf(6, "03/2024", "S");
    ASSERT_GT(bruno, 0);
    EXPECT_EQ(storedLines(bruno), QStringList({"1:5=100.00"}));
    const fb::ResultSet header = query("select PERIODO_INI_FL, PERIODO_FIM_FL, SALARIO_BASE_FL, FUNCAO_FL from FOLHA "
                                       "where CODIGO_FL = :C",
                                       {{"C", bruno}});
    // A new sheet starts on the admission date when that date is after the 1st, and ends on the
    // month's last day. Salary and function are left null.
    EXPECT_EQ(header.rows[0][0].toDate(), QDate(2024, 3, 10));  // admitted after the 1st
    EXPECT_EQ(header.rows[0][1].toDate(), QDate(2024, 3, 31));
    EXPECT_TRUE(header.rows[0][2].isNull());
    EXPECT_TRUE(header.rows[0][3].isNull());
    const fb::ResultSet line = query("select DATA_LF, QTDE_LF, DESCLANC_LF from LANCFOLHA where CODFOLHA_LF = :C",
                                     {{"C", bruno}});
    // A new line is dated the first day of the competence, and its quantity is kept to five
    // decimals, so 1.5 reads "1.50000".
    EXPECT_EQ(line.rows[0][0].toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(line.rows[0][1].toString(), "1.50000");
    EXPECT_TRUE(line.rows[0][2].isNull());
    EXPECT_EQ(audit(), QStringList({"100|2;LANCFOLHA;VALOR_LF;50;60", "100|2;LANCFOLHA;QTDE_LF;2;3",
                                    "100|3;LANCFOLHA;VALOR_LF;7;8,5",
                                    QString("%1|1;LANCFOLHA;INSERIDO;INSERIDO;INSERIDO").arg(bruno)}));
    // The rows learnt the lines they wrote.
    EXPECT_EQ(rows[2].lineOrder, 1);

    // Saving the list again, or a list opened again with the same values,
    // changes nothing.
    const QStringList before = snapshot();
    // Save still returns 3 when nothing changes, which confirms the count is rows with a value,
    // not rows altered. The snapshot, LOG count included, proves no audit row was added.
    EXPECT_EQ(data.Save(rows), 3);
    EXPECT_EQ(snapshot(), before);
    QList<BatchRow> again = data.Open(march());
    EXPECT_EQ(describe(again), QStringList({"5:2=3.00000/60.00", "5:3=/8.50", QString("6:1=1.50000/100.00"), "9:0=/"}));
    EXPECT_EQ(data.Save(again), 3);
    EXPECT_EQ(snapshot(), before);
}

// New sheets of an advance end on the 15th; a line is added after the
// highest line number of a sheet that has none of the type.
TEST_F(BatchTest, NewSheetPeriodsAndAddedLines)
{
    TdmLancLote data(dm);
    // No employee has an order "A" sheet, so each of the three rows needs a new sheet.
    QList<BatchRow> rows = data.Open(march("A"));
    for (BatchRow& r : rows)
        r.value = money("25.00");
    // Returns 3 because each row got 25.00.
    EXPECT_EQ(data.Save(rows), 3);
    struct Case {
        int employee;
        QDate start;
        QDate end;
    };
    // ANA and EDUARDO start on the 1st, BRUNO on his admission day, and every advance sheet ends
    // on the 15th.
    for (const Case& c : {Case{5, QDate(2024, 3, 1), QDate(2024, 3, 15)},
                          Case{6, QDate(2024, 3, 10), QDate(2024, 3, 15)},
                          Case{9, QDate(2024, 3, 1), QDate(2024, 3, 15)}}) {
        const fb::ResultSet period = query("select PERIODO_INI_FL, PERIODO_FIM_FL from FOLHA where CODIGO_FL = :C",
                                           {{"C", sheetOf(c.employee, "03/2024", "A")}});
        ASSERT_EQ(period.rows.size(), 1u) << c.employee;
        EXPECT_EQ(period.rows[0][0].toDate(), c.start) << c.employee;
        EXPECT_EQ(period.rows[0][1].toDate(), c.end) << c.employee;
    }
    exec("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) values (101, 7, 1, "
         "'2024-03-01', 1)");
    rows = data.Open(march());
    rows[3].value = money("12.00");
    // Returns 3: ANA's two rows still hold 50.00 and 7.00 from Open, plus EDUARDO's 12.00.
    EXPECT_EQ(data.Save(rows), 3);
    EXPECT_EQ(storedLines(101), QStringList({"1:1=1800.00", "7:1=1.00", "8:5=12.00"}));
}

// A value cleared to zero or left empty skips the row: the stored line stays.
TEST_F(BatchTest, ClearedValuesLeaveStoredLines)
{
    TdmLancLote data(dm);
    QList<BatchRow> rows = data.Open(march());
    rows[0].value = money("0");
    rows[0].quantity = money("9");
    rows[1].value = fb::Value();
    // A zero value skips its row even with quantity 9, and a null value skips too. Nothing is
    // written: FOLHA keeps its two sheets and LOG stays empty.
    EXPECT_EQ(data.Save(rows), 0);
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=50.00", "3:5=7.00"}));
    EXPECT_EQ(count("select count(*) from FOLHA"), 2);
    EXPECT_EQ(count("select count(*) from LOG"), 0);
}

// Another station removed a listed line and put a line of another type
// under its number: the row goes to the sheet's first line of the type and
// never onto the other type's line.
TEST_F(BatchTest, ARowWhoseLineChangedMeanwhileFindsItsType)
{
    TdmLancLote data(dm);
    QList<BatchRow> rows = data.Open(march());
    // A second connection plays the other station, and its statements are visible to the save that
    // follows.
    auto other = db.connect();
    other->execute("delete from LANCFOLHA where CODFOLHA_LF = 100 and ORDEM_LF = 3");
    other->execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) values (100, 3, 4, "
                   "'2024-03-01', 33)");
    rows[1].value = money("9.00");
    EXPECT_EQ(data.Save(rows), 2);  // ANA's line 2 unchanged
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=9.00", "3:4=33.00"}));
}

// Another station created BRUNO's sheet after the list was opened: the
// line goes into that sheet, never into a second one.
TEST_F(BatchTest, ASheetCreatedMeanwhileIsUsed)
{
    TdmLancLote data(dm);
    QList<BatchRow> rows = data.Open(march());
    auto other = db.connect();
    other->execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) values (150, "
                   "1, 6, '03/2024', 'S')");
    other->execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) values (150, 1, 1, "
                   "'2024-03-01', 1500)");
    rows[2].value = money("30.00");
    data.Save(rows);
    EXPECT_EQ(count("select count(*) from FOLHA where FUNCIONARIO_FL = 6"), 1);
    EXPECT_EQ(storedLines(150), QStringList({"1:1=1500.00", "2:5=30.00"}));
}

// Each employee is all-or-nothing: the failing one leaves neither header nor
// line nor audit row, the ones before it stay written, the ones after wait.
TEST_F(BatchTest, AFailureStopsTheSaveAndKeepsEarlierEmployees)
{
    // All four rows get 40.00. ANA's two updates commit with two audit rows, BRUNO's insert fails,
    // and EDUARDO is never reached.
    refuseLinesOf(6);
    TdmLancLote data(dm);
    QList<BatchRow> rows = data.Open(march());
    for (BatchRow& r : rows)
        r.value = money("40.00");
    try {
        data.Save(rows);
        ADD_FAILURE() << "saved";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().contains("linha recusada pelo banco")) << e.message().toStdString();
    }
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=40.00", "3:5=40.00"}));
    // BRUNO's header was rolled back together with his refused line.
    EXPECT_EQ(sheetOf(6, "03/2024", "S"), 0);
    EXPECT_EQ(storedLines(101), QStringList({"1:1=1800.00"}));
    EXPECT_EQ(count("select count(*) from LOG"), 2);

    // Once the cause is gone the same list finishes the work.
    acceptLinesOf(6);
    // Returns 4. ANA's lines already hold 40.00 and add no audit row, while BRUNO's and EDUARDO's
    // inserts bring LOG from 2 to 4.
    EXPECT_EQ(data.Save(rows), 4);
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=40.00", "3:5=40.00"}));
    EXPECT_EQ(storedLines(sheetOf(6, "03/2024", "S")), QStringList({"1:5=40.00"}));
    EXPECT_EQ(storedLines(101), QStringList({"1:1=1800.00", "2:5=40.00"}));
    EXPECT_EQ(count("select count(*) from LOG"), 4);
}

TEST_F(BatchTest, CellTexts)
{
    struct Case {
        const char* text;
        const char* value;     // nullptr: refused
        const char* quantity;  // nullptr: refused
    };
    // Value takes "." for thousands and "," for decimals, at most two decimals, no sign, and up to
    // 13 integer digits. Quantity allows five decimals and a minus sign but refuses 13 digits.
    // Empty text is accepted by both as an empty value.
    const Case cases[] = {
        {"", "", ""},
        {"100", "100.00", "100.00000"},
        {"1.234,56", "1234.56", "1234.56000"},
        {"0,5", "0.50", "0.50000"},
        {",5", "0.50", "0.50000"},
        {"1,23456", nullptr, "1.23456"},
        {"10,005", nullptr, "10.00500"},
        {"-5", nullptr, "-5.00000"},
        {",", nullptr, nullptr},
        {"-", nullptr, nullptr},
        {"1.2.3", nullptr, nullptr},
        {"12,3,4", nullptr, nullptr},
        {"abc", nullptr, nullptr},
        {"9999999999999", "9999999999999.00", nullptr},
        {"99999999999999", nullptr, nullptr},
    };
    // Both parsers see every text, so each case pins the value result and the quantity result
    // together.
    for (const Case& c : cases) {
        const auto value = TdmLancLote::ParseValue(c.text);
        const auto quantity = TdmLancLote::ParseQuantity(c.text);
        EXPECT_EQ(value.has_value(), c.value != nullptr) << c.text;
        EXPECT_EQ(quantity.has_value(), c.quantity != nullptr) << c.text;
        if (value && c.value) {
            EXPECT_EQ(value->toString(), QString(c.value)) << c.text;
        }
        if (quantity && c.quantity) {
            EXPECT_EQ(quantity->toString(), QString(c.quantity)) << c.text;
        }
    }
    QList<BatchRow> rows(2);
    // Null values count as zero, and a zero total prints as "0".
    EXPECT_EQ(TdmLancLote::TotalText(rows), "0");
    rows[0].value = money("1234.5");
    rows[1].value = money("0.55");
    // The total is 1234.5 + 0.55 = 1235.05, with "." grouping thousands and "," before the
    // decimals.
    EXPECT_EQ(TdmLancLote::TotalText(rows), "1.235,05");
}

TEST_F(BatchTest, TheScreenFromTheMenu)
{
    TfrmLancLote* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Lançamentos em Lote");
    EXPECT_TRUE(screen->button("Abrir")->isEnabled());
    EXPECT_FALSE(screen->button("Gravar")->isEnabled());
    EXPECT_FALSE(screen->button("Desistir")->isEnabled());
    EXPECT_TRUE(screen->button("Fechar")->isEnabled());
    // The type list holds code 5 at an index of 1 or more.
    EXPECT_GE(screen->tipo()->list()->findData(kType), 1);

    struct Case {
        const char* competence;
        const char* order;
        const char* type;
        QString message;
        QWidget* focus;
    };
    // Same checks, in the same order, as Open: each error appears in one error dialog, focus moves
    // to the named field, and the screen stays in selection.
    const Case cases[] = {
        {"13/2024", "", "", "O campo Tipo Lançamento deve ser preenchido!", screen->tipo()->code()},
        {"13/2024", "", "5", "Mes/Ano competencia inválido.", screen->competencia()},
        {"", "S", "5", "Mes/Ano competencia inválido.", screen->competencia()},
        {"03/2024", "", "5", "O campo Ordem deve ser preenchido!", screen->ordem()},
        {"03/2024", "S", "777", "Tipo de Lançamento não cadastrado.", screen->tipo()->code()},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        select(screen, c.competence, c.order, c.type);
        QTest::mouseClick(screen->button("Abrir"), Qt::LeftButton);
        ASSERT_EQ(dialogs.entries.size(), 1u) << c.message.toStdString();
        EXPECT_EQ(dialogs.entries[0].kind, "error");
        EXPECT_EQ(dialogs.last(), c.message);
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.message.toStdString();
        EXPECT_FALSE(screen->editing());
    }

    // Typing the code fills the description beside it.
    select(screen, "03/2024", "S", "5");
    EXPECT_EQ(screen->tipo()->description(), "DESCONTO VALE TRANSPORTE");
    dialogs.clear();
    QTest::mouseClick(screen->button("Abrir"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    ASSERT_TRUE(screen->editing());
    EXPECT_FALSE(screen->button("Abrir")->isEnabled());
    EXPECT_FALSE(screen->competencia()->isEnabled());
    EXPECT_FALSE(screen->tipo()->isEnabled());
    EXPECT_TRUE(screen->button("Gravar")->isEnabled());
    core::DataGrid* grid = screen->grid();
    EXPECT_EQ(QApplication::focusWidget(), grid);
    // After opening, the cursor is on the first row's Qtde.
    EXPECT_EQ(grid->currentIndex(), screen->model()->index(0, BatchGridModel::Qtde));
    ASSERT_EQ(screen->model()->rowCount(), 4);
    EXPECT_EQ(cell(screen, 0, BatchGridModel::Codigo), "5");
    EXPECT_EQ(cell(screen, 0, BatchGridModel::Nome), "ANA LIMA");
    // The grid shows quantities with two decimals and a comma, although five are stored.
    EXPECT_EQ(cell(screen, 0, BatchGridModel::Qtde), "2,00");
    EXPECT_EQ(cell(screen, 0, BatchGridModel::Valor), "50,00");
    EXPECT_EQ(cell(screen, 2, BatchGridModel::Valor), "");
    // The total is 50,00 + 7,00; BRUNO's and EDUARDO's empty values add nothing.
    EXPECT_EQ(screen->totalGeral()->text(), "57,00");

    // Qtde -> Valor -> next row's Qtde, the total following each value.
    QWidget* editor = typeInCell(grid, "3");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), screen->model()->index(0, BatchGridModel::Valor));
    // 1.000,25 replaces 50,00, so the total becomes 1000.25 + 7 = 1007.25.
    editor = typeInCell(grid, "1.000,25");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(screen->totalGeral()->text(), "1.007,25");
    EXPECT_EQ(grid->currentIndex(), screen->model()->index(1, BatchGridModel::Qtde));
    // Return also moves the cursor when no editor is open.
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), screen->model()->index(1, BatchGridModel::Valor));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), screen->model()->index(2, BatchGridModel::Qtde));
    QTest::keyClick(grid, Qt::Key_Return);
    // BRUNO's value: 1007.25 + 100 = 1107.25.
    editor = typeInCell(grid, "100");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(screen->totalGeral()->text(), "1.107,25");
    // From the read-only columns Enter moves one column right.
    grid->setCurrentIndex(screen->model()->index(3, BatchGridModel::Codigo));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), screen->model()->index(3, BatchGridModel::Nome));
    // The last row's value keeps the cursor there.
    grid->setCurrentIndex(screen->model()->index(3, BatchGridModel::Valor));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(grid->currentIndex(), screen->model()->index(3, BatchGridModel::Valor));

    // "Gravar" writes without a word and goes back to the selection.
    dialogs.clear();
    QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.last().toStdString();
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(screen->model()->rowCount(), 0);
    EXPECT_EQ(screen->totalGeral()->text(), "0");
    EXPECT_TRUE(screen->button("Abrir")->isEnabled());
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=1000.25", "3:5=7.00"}));
    EXPECT_EQ(storedLines(sheetOf(6, "03/2024", "S")), QStringList({"1:5=100.00"}));
    EXPECT_EQ(query("select QTDE_LF from LANCFOLHA where CODFOLHA_LF = 100 and ORDEM_LF = 2").scalar(0).toString(),
              "3.00000");

    // "Desistir" drops what was typed.
    QTest::mouseClick(screen->button("Abrir"), Qt::LeftButton);
    ASSERT_TRUE(screen->editing());
    EXPECT_EQ(screen->totalGeral()->text(), "1.107,25");
    grid->setCurrentIndex(screen->model()->index(3, BatchGridModel::Valor));
    QTest::keyClick(typeInCell(grid, "55"), Qt::Key_Return);
    QTest::mouseClick(screen->button("Desistir"), Qt::LeftButton);
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(screen->model()->rowCount(), 0);
    EXPECT_EQ(storedLines(101), QStringList({"1:1=1800.00"}));
}

// Text that is no amount is refused with a message; the cell keeps its
// value, the other rows keep theirs, and "Gravar" after it writes nothing
// until the operator goes on.
TEST_F(BatchTest, BadTextInTheCellsLosesNothing)
{
    TfrmLancLote* screen = openScreen();
    select(screen, "03/2024", "S", "5");
    QTest::mouseClick(screen->button("Abrir"), Qt::LeftButton);
    ASSERT_TRUE(screen->editing());
    core::DataGrid* grid = screen->grid();
    grid->setCurrentIndex(screen->model()->index(2, BatchGridModel::Valor));
    // BRUNO's 80 gives 50 + 7 + 80 = 137.
    QTest::keyClick(typeInCell(grid, "80"), Qt::Key_Return);
    ASSERT_EQ(screen->totalGeral()->text(), "137,00");

    struct Case {
        int row;
        int column;
        const char* text;
        QString message;
    };
    const Case cases[] = {
        {0, BatchGridModel::Valor, "-5",
         "Valor inválido: \"-5\". Informe um número não negativo com até 2 casas decimais, por exemplo 1.234,56."},
        {0, BatchGridModel::Valor, "10,005",
         "Valor inválido: \"10,005\". Informe um número não negativo com até 2 casas decimais, por exemplo "
         "1.234,56."},
        {1, BatchGridModel::Valor, ",", "Valor inválido: \",\". Informe um número não negativo com até 2 casas "
                                        "decimais, por exemplo 1.234,56."},
        {0, BatchGridModel::Qtde, "1.2.3",
         "Quantidade inválida: \"1.2.3\". Informe um número com até 5 casas decimais, por exemplo 1,5."},
    };
    // For each refused text: exactly one error, the cursor stays on the cell, and the total keeps
    // 137,00.
    for (const Case& c : cases) {
        grid->setCurrentIndex(screen->model()->index(c.row, c.column));
        dialogs.clear();
        QTest::keyClick(typeInCell(grid, c.text), Qt::Key_Return);
        ASSERT_EQ(dialogs.entries.size(), 1u) << c.text;
        EXPECT_EQ(dialogs.entries[0].kind, "error");
        EXPECT_EQ(dialogs.last(), c.message);
        EXPECT_EQ(grid->currentIndex(), screen->model()->index(c.row, c.column)) << c.text;
        EXPECT_EQ(screen->totalGeral()->text(), "137,00") << c.text;
    }
    EXPECT_EQ(cell(screen, 0, BatchGridModel::Qtde), "2,00");
    EXPECT_EQ(cell(screen, 0, BatchGridModel::Valor), "50,00");
    EXPECT_EQ(cell(screen, 2, BatchGridModel::Valor), "80,00");

    // A bad text still in the editor when "Gravar" is pressed stops the save.
    grid->setCurrentIndex(screen->model()->index(1, BatchGridModel::Valor));
    // Return is not pressed, so "-1" stays in the open editor.
    typeInCell(grid, "-1");
    dialogs.clear();
    // Called directly, gravar still checks the text in the open editor. It refuses the save, stays
    // in editing, and writes nothing, not even BRUNO's 80.
    screen->gravar();
    EXPECT_EQ(dialogs.entries.size(), 1u);
    EXPECT_TRUE(screen->editing());
    EXPECT_EQ(sheetOf(6, "03/2024", "S"), 0);
    EXPECT_EQ(cell(screen, 1, BatchGridModel::Valor), "7,00");

    dialogs.clear();
    // By now the refused text is gone. The save writes BRUNO's 80 and leaves ANA's lines as they
    // were.
    QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.last().toStdString();
    EXPECT_EQ(storedLines(sheetOf(6, "03/2024", "S")), QStringList({"1:5=80.00"}));
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=50.00", "3:5=7.00"}));
}

TEST_F(BatchTest, ARefusedCellWithRealMessageBoxes)
{
    TfrmLancLote* screen = openScreen();
    select(screen, "03/2024", "S", "5");
    QTest::mouseClick(screen->button("Abrir"), Qt::LeftButton);
    ASSERT_TRUE(screen->editing());
    core::DataGrid* grid = screen->grid();
    // Records the messages for the rest of this test.
    testing_support::FocusTakingDialogs boxes;

    // Enter on a refused text: one message, then the cursor on the cell.
    grid->setCurrentIndex(screen->model()->index(0, BatchGridModel::Valor));
    QTest::keyClick(typeInCell(grid, "-5"), Qt::Key_Return);
    // Processing events lets the message show, and the count then checks exactly one message for
    // one refused Return.
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts().size(), 1);
    // Activates the main window again so the focus and cursor checks run against it.
    QApplication::setActiveWindow(window.get());
    EXPECT_EQ(grid->currentIndex(), screen->model()->index(0, BatchGridModel::Valor));
    EXPECT_EQ(cell(screen, 0, BatchGridModel::Valor), "50,00");

    // A click on "Gravar" with a refused text in the editor: the message,
    // and nothing written.
    grid->setCurrentIndex(screen->model()->index(2, BatchGridModel::Valor));
    QTest::keyClick(typeInCell(grid, "1"), Qt::Key_Return);
    grid->setCurrentIndex(screen->model()->index(1, BatchGridModel::Valor));
    typeInCell(grid, "-7");
    boxes.clear();
    QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts().size(), 1);
    EXPECT_TRUE(screen->editing());
    // The refusal comes before any writing: BRUNO's committed 1 has not created a sheet.
    EXPECT_EQ(sheetOf(6, "03/2024", "S"), 0);
    EXPECT_EQ(cell(screen, 1, BatchGridModel::Valor), "7,00");

    // The next "Gravar" writes the list as it stands.
    QApplication::setActiveWindow(window.get());
    boxes.clear();
    QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.last().toStdString();
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(storedLines(sheetOf(6, "03/2024", "S")), QStringList({"1:5=1.00"}));
}

// "Fechar" while a refused text is still in the cell editor: the window
// closes without a word and writes nothing; the menu opens a fresh one.
TEST_F(BatchTest, FecharWithARefusedTextInTheEditorClosesQuietly)
{
    TfrmLancLote* screen = openScreen();
    select(screen, "03/2024", "S", "5");
    QTest::mouseClick(screen->button("Abrir"), Qt::LeftButton);
    ASSERT_TRUE(screen->editing());
    core::DataGrid* grid = screen->grid();
    const QStringList before = snapshot();
    testing_support::FocusTakingDialogs boxes;
    grid->setCurrentIndex(screen->model()->index(0, BatchGridModel::Valor));
    typeInCell(grid, "-5");
    QTest::mouseClick(screen->button("Fechar"), Qt::LeftButton);
    QCoreApplication::processEvents();
    // Closing schedules deletion. Delivering the deferred deletes first means workingWindows no
    // longer lists the closed window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workingWindows().isEmpty());
    EXPECT_TRUE(boxes.texts().isEmpty()) << boxes.last().toStdString();
    // The snapshot includes the LOG count, so it shows that no line and no audit row was written.
    EXPECT_EQ(snapshot(), before);

    // The screen is created again from the menu, not reused with its old state.
    TfrmLancLote* fresh = openScreen();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->editing());
}

// Esc in an open cell gives the value back; "Fechar" in the middle of typing
// closes the window and writes nothing; the menu opens a fresh one.
TEST_F(BatchTest, EscAndFecharMidEdit)
{
    TfrmLancLote* screen = openScreen();
    select(screen, "03/2024", "S", "5");
    QTest::mouseClick(screen->button("Abrir"), Qt::LeftButton);
    core::DataGrid* grid = screen->grid();
    grid->setCurrentIndex(screen->model()->index(0, BatchGridModel::Valor));
    QWidget* editor = typeInCell(grid, "999");
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_FALSE(grid->isEditing());
    EXPECT_EQ(cell(screen, 0, BatchGridModel::Valor), "50,00");
    // After Esc the total is still 57,00, so the 999 never reached the model.
    EXPECT_EQ(screen->totalGeral()->text(), "57,00");
    EXPECT_TRUE(screen->editing());

    grid->setCurrentIndex(screen->model()->index(2, BatchGridModel::Valor));
    QTest::keyClick(typeInCell(grid, "100"), Qt::Key_Return);
    grid->setCurrentIndex(screen->model()->index(3, BatchGridModel::Valor));
    typeInCell(grid, "45");
    // Taken after BRUNO's 100 was committed to the grid only: the snapshot must match because the
    // grid alone changed.
    const QStringList before = snapshot();
    dialogs.clear();
    QTest::mouseClick(screen->button("Fechar"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workingWindows().isEmpty());
    EXPECT_TRUE(dialogs.texts().isEmpty());
    EXPECT_EQ(snapshot(), before);

    TfrmLancLote* fresh = openScreen();
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->editing());
    EXPECT_EQ(fresh->model()->rowCount(), 0);
    EXPECT_TRUE(fresh->button("Abrir")->isEnabled());
}

// A save that fails on one employee shows the database's error and keeps
// the list: the employees before it are written, a second "Gravar" after the
// cause is gone writes the rest and nothing twice.
TEST_F(BatchTest, AFailedSaveKeepsTheListOpen)
{
    refuseLinesOf(6);
    TfrmLancLote* screen = openScreen();
    select(screen, "03/2024", "S", "5");
    QTest::mouseClick(screen->button("Abrir"), Qt::LeftButton);
    core::DataGrid* grid = screen->grid();
    // All four rows get 11. BRUNO's insert fails on the trigger, after ANA's two updates have
    // committed.
    for (int row = 0; row < 4; ++row) {
        grid->setCurrentIndex(screen->model()->index(row, BatchGridModel::Valor));
        QTest::keyClick(typeInCell(grid, "11"), Qt::Key_Return);
    }
    dialogs.clear();
    QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_TRUE(dialogs.last().contains("linha recusada pelo banco")) << dialogs.last().toStdString();
    EXPECT_TRUE(screen->editing());
    // The list stays open with every typed value, including EDUARDO's, which was never written.
    EXPECT_EQ(screen->model()->rowCount(), 4);
    EXPECT_EQ(cell(screen, 3, BatchGridModel::Valor), "11,00");
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=11.00", "3:5=11.00"}));
    EXPECT_EQ(sheetOf(6, "03/2024", "S"), 0);
    EXPECT_EQ(storedLines(101), QStringList({"1:1=1800.00"}));

    acceptLinesOf(6);
    dialogs.clear();
    QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.last().toStdString();
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=11.00", "3:5=11.00"}));
    EXPECT_EQ(storedLines(sheetOf(6, "03/2024", "S")), QStringList({"1:5=11.00"}));
    EXPECT_EQ(storedLines(101), QStringList({"1:1=1800.00", "2:5=11.00"}));
    // Three sheets: 100, 101 and BRUNO's new one. ANA's rows were not written again.
    EXPECT_EQ(count("select count(*) from FOLHA"), 3);
}

// Two stations on one database through the Firebird server.
class BatchStationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* server = std::getenv("TALVIK_TEST_SERVER");
        const char* folder = std::getenv("TALVIK_TEST_SERVER_DIR");
        // Skips unless both server variables are set. The password is optional and empty when
        // absent.
        if (!server || !folder)
            GTEST_SKIP() << "no Firebird server configured (TALVIK_TEST_SERVER)";
        const char* password = std::getenv("TALVIK_TEST_SERVER_PASSWORD");
        // A new UUID-named file each run gives every test its own database on the server.
        settings.address = QString::fromUtf8(server) + u':'
                           + QDir(QString::fromUtf8(folder)).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                                      + ".fdb");
        settings.password = password ? QString::fromUtf8(password) : QString();
        settings.forcedWrites = false;
        core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, settings);
        check = std::make_unique<fb::Connection>(settings);
        check->execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'PADARIA', "
                       "'11222333000181', 10)");
        // Employees 1 to 3 are active and sorted by name, so Open lists one row each, with ANA and
        // BRUNO having no sheet.
        const char* names[] = {"ANA", "BRUNO", "CARLOS"};
        for (int e = 1; e <= 3; ++e)
            check->execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, STATUS_FU, DTADMISSAO_FU) values "
                           "(1, :C, :N, 'A', '2020-01-06')",
                           {{"C", e}, {"N", names[e - 1]}});
        // CARLOS already has a sheet with no lines. That is the row station B will hold.
        check->execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) values "
                       "(30, 1, 3, '03/2024', 'S')");
        // Both modules point at the same database as the same company and user, like two stations.
        for (core::TdmPrinc* dm : {&stationA, &stationB}) {
            dm->connection().setSettings(settings);
            dm->CurrentCompany = 1;
            dm->CurrentUser = "ANA";
        }
    }
    QStringList lines()
    {
        QStringList out;
        // The inner join lists only sheets that have lines, as employee:line=value.
        for (const auto& r : check->query("select F.FUNCIONARIO_FL, L.ORDEM_LF, L.VALOR_LF from FOLHA F join "
                                          "LANCFOLHA L on L.CODFOLHA_LF = F.CODIGO_FL order by 1, 2")
                                 .rows)
            out << QString("%1:%2=%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }

    fb::ConnectionSettings settings;
    std::unique_ptr<fb::Connection> check;
    core::TdmPrinc stationA;
    core::TdmPrinc stationB;
};

// The other station holds CARLOS's sheet while this one saves: the save
// writes ANA and BRUNO, waits on CARLOS, and once the other station commits
// it finishes there too, keeping the other station's change.
TEST_F(BatchStationsTest, ASheetHeldByAnotherStationMakesTheSaveWaitThenFinish)
{
    TdmLancLote data(stationA);
    QList<BatchRow> rows = data.Open({"03/2024", "S", "5"});
    ASSERT_EQ(rows.size(), 3);
    for (BatchRow& r : rows)
        r.value = money("20.00");
    // Station A's attachment ID, used to find its running statements in MON$STATEMENTS.
    const qint64 attachmentA =
        stationA.connection().query("select CURRENT_CONNECTION from RDB$DATABASE").scalar(0).toInt();

    // This transaction updates sheet 30 and stays open, holding that row's lock until commit.
    auto holder = std::make_unique<fb::Transaction>(stationB.connection());
    stationB.connection().executeImmediate(*holder, "update FOLHA set PERIODO_FIM_FL = '2024-03-31' where "
                                                    "CODIGO_FL = 30");
    QString failure;
    int written = -1;
    // Save blocks on CARLOS's sheet, so it runs on its own thread while this thread watches and
    // later commits.
    std::thread saver([&] {
        try {
            written = data.Save(rows);
        } catch (const fb::Error& e) {
            failure = e.message();
        }
    });
    // Until station A is at CARLOS's sheet: BRUNO's sheet is committed and
    // A's locking read is running.
    bool waiting = false;
    QElapsedTimer patience;
    patience.start();
    while (!waiting && patience.elapsed() < 60000) {
        // Waiting means BRUNO's new sheet is visible to another connection, so it was committed,
        // and an active statement of A contains "with lock". The loop polls every 20 ms for up to
        // 60 seconds.
        waiting = check->query("select count(*) from FOLHA where FUNCIONARIO_FL = 2").scalar(0).toInt() == 1
                  && check->query("select count(*) from MON$STATEMENTS where MON$ATTACHMENT_ID = :A and MON$STATE = 1 "
                                  "and MON$SQL_TEXT containing 'with lock'",
                                  {{"A", attachmentA}})
                             .scalar(0)
                             .toInt()
                         > 0;
        if (!waiting)
            QThread::msleep(20);
    }
    // Read while the lock is still held: ANA's and BRUNO's lines were already committed.
    const QStringList whileHeld = lines();
    // The commit must come before join, or the saver stays blocked. Joining before the ASSERT
    // means a failed check never leaves a joinable thread to be destroyed.
    holder->commit();
    saver.join();
    ASSERT_TRUE(waiting);
    EXPECT_EQ(whileHeld, QStringList({"1:1=20.00", "2:1=20.00"}));
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(written, 3);
    EXPECT_EQ(lines(), QStringList({"1:1=20.00", "2:1=20.00", "3:1=20.00"}));
    // The save left station B's change to the period end in place.
    EXPECT_EQ(check->query("select PERIODO_FIM_FL from FOLHA where CODIGO_FL = 30").scalar(0).toDate(),
              QDate(2024, 3, 31));

    // Saving again leaves everything as it is.
    EXPECT_EQ(data.Save(rows), 3);
    EXPECT_EQ(lines(), QStringList({"1:1=20.00", "2:1=20.00", "3:1=20.00"}));
    // Still three sheets, and LOG keeps only the three inserts from the first save.
    EXPECT_EQ(check->query("select count(*) from FOLHA").scalar(0).toInt(), 3);
    EXPECT_EQ(check->query("select count(*) from LOG").scalar(0).toInt(), 3);
}

}  // namespace
