// "Relatório por Periodo": the summary per employee and entry type over a
// range of periods, its orders and the dot-matrix listing, on a fresh database.

#include "ListingsFixture.h"
#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "listings/TdmRelPeriodo.h"
#include "listings/TfrmRelPeriodo.h"
#include "payroll/RuleError.h"
#include "platform/textprinter/TextOutput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <gtest/gtest.h>

using listings::PeriodSummaryRow;
using listings::TdmRelPeriodo;
using listings::TFiltrosRelPeriodo;

namespace {

// The company and two employees are set up: 10001 with status A and 10002 with status I. Each has
// one March 2026 sheet of order S, and only 10002's sheet carries a remittance. Sheet 1 holds type
// 1 at 1500.00 plus type 2 at 200.50 and 100.25, so type 2 totals 300.75. Sheet 2 holds type 1 at
// 900.00. The grand total is 2700.75.
class PeriodListingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'PADARIA', '11222333000181', 10)");
        employee(10001, "ANA SOUZA", "A");
        employee(10002, "BRUNO LIMA", "I");
        // Sheets of order 01 for March; ANA's ends on 15/03 late in the day.
        sheet(1, 10001, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 15), QTime(23, 59, 59)));
        sheet(2, 10002, QDateTime(QDate(2026, 3, 1), QTime(0, 0)), QDateTime(QDate(2026, 3, 14), QTime(0, 0)), "REM1");
        line(1, 1, 1, "1500.00", "30");
        line(1, 2, 2, "200.50", "1");
        line(1, 3, 2, "100.25", "1");
        line(2, 1, 1, "900.00", "30");
    }
    // Rows are written through a direct connection to the test database, not through the screens.
    void exec(const QString& sql, const fb::Params& params = {}) { direct->execute(sql, params); }
    void employee(int code, const QString& name, const QString& status)
    {
        exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, STATUS_FU) values (1, :C, :N, :S)",
             {{"C", code}, {"N", name}, {"S", status}});
    }
    void sheet(int code, int employee, const QDateTime& start, const QDateTime& end, const QString& remittance = {})
    {
        exec("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, PERIODO_INI_FL, "
             "PERIODO_FIM_FL, REMESSA_FL) values (:C, 1, :F, '03/2026', 'S', :I, :E, :R)",
             {{"C", code}, {"F", employee}, {"I", start}, {"E", end},
              {"R", remittance.isEmpty() ? fb::Value() : fb::Value(remittance)}});
    }
    void line(int sheet, int order, int type, const QString& value, const QString& quantity)
    {
        // Value and quantity are passed as text and cast to numeric in SQL, so amounts such as
        // 200.50 and 100.25 stay exact.
        exec("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF, QTDE_LF) "
             "values (:S, :O, :T, current_timestamp, cast(:V as numeric(15,2)), cast(:Q as numeric(15,5)))",
             {{"S", sheet}, {"O", order}, {"T", type}, {"V", value}, {"Q", quantity}});
    }
    // Builds the default filter: 01/03/2026 to the given end, order S, with the typed text
    // matching each date.
    TFiltrosRelPeriodo march(const QDate& end = QDate(2026, 3, 31)) const
    {
        TFiltrosRelPeriodo f;
        f.start = QDate(2026, 3, 1);
        f.end = end;
        f.startText = "01/03/2026";
        f.endText = end.toString("dd/MM/yyyy");
        f.order = "S";
        return f;
    }
    // Each row is rendered as "employee/type=total" with two decimals, so both content and order
    // can be compared as strings.
    static QStringList keys(const std::vector<PeriodSummaryRow>& rows)
    {
        QStringList out;
        for (const auto& r : rows)
            out << QString("%1/%2=%3").arg(r.employee).arg(r.typeCode).arg(r.total, 0, 'f', 2);
        return out;
    }

    // The declaration order matters: `direct` connects to `db`, and `data` uses `direct` with
    // company 1, so each must be built after the one before it.
    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> direct = db.connect();
    TdmRelPeriodo data{*direct, 1};
};

}  // namespace

TEST_F(PeriodListingTest, FiltersBoundaryAndCodes)
{
    struct Case {
        const char* name;
        std::function<void(TFiltrosRelPeriodo&)> change;
        QStringList expected;
        double total;
    };
    // With an end of 15/03, the sheet that ends at 23:59:59 that day is still included, so the end
    // date covers the whole day. An end of 14/03 drops it but keeps sheet 2, which ends at 14/03
    // 00:00. A code with spaces is trimmed. Text that is not a number removes the employee filter
    // altogether. Active only drops 10002, whose status is I. Remittance only keeps sheet 2. An
    // empty order matches no sheet, and the total is 0.
    const Case cases[] = {
        {"whole month: 10001 and 10002 kept apart", [](TFiltrosRelPeriodo&) {},
         {"10001/1=1500.00", "10001/2=300.75", "10002/1=900.00"}, 2700.75},
        {"final date 15/03 takes a sheet ending that evening",
         [](TFiltrosRelPeriodo& f) { f.end = QDate(2026, 3, 15); }, {"10001/1=1500.00", "10001/2=300.75", "10002/1=900.00"}, 2700.75},
        {"final date 14/03 leaves out the sheet ending on 15/03",
         [](TFiltrosRelPeriodo& f) { f.end = QDate(2026, 3, 14); }, {"10002/1=900.00"}, 900.00},
        {"typed employee code", [](TFiltrosRelPeriodo& f) { f.employee = " 10002 "; }, {"10002/1=900.00"}, 900.00},
        {"not a number: no employee filter", [](TFiltrosRelPeriodo& f) { f.employee = "10002 or 1=1"; },
         {"10001/1=1500.00", "10001/2=300.75", "10002/1=900.00"}, 2700.75},
        {"entry type", [](TFiltrosRelPeriodo& f) { f.entryType = 2; }, {"10001/2=300.75"}, 300.75},
        {"active only", [](TFiltrosRelPeriodo& f) { f.activeOnly = true; }, {"10001/1=1500.00", "10001/2=300.75"}, 1800.75},
        {"remittance only", [](TFiltrosRelPeriodo& f) { f.remittanceOnly = true; }, {"10002/1=900.00"}, 900.00},
        {"no order chosen matches nothing", [](TFiltrosRelPeriodo& f) { f.order.clear(); }, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TFiltrosRelPeriodo f = march();
        c.change(f);
        // The total starts at -1, so each case proves that Summarize overwrites it, including with
        // 0 when no row matches.
        double total = -1;
        const auto rows = data.Summarize(f, total);
        EXPECT_EQ(keys(rows), c.expected);
        EXPECT_DOUBLE_EQ(total, c.total);
    }
}

// Summarize reports invalid filters by throwing payroll::RuleError with the text shown to the
// operator. A sort other than Padrao is refused unless an entry type is set.
TEST_F(PeriodListingTest, RefusesMissingDatesAndSortWithoutType)
{
    struct Case {
        std::function<void(TFiltrosRelPeriodo&)> change;
        QString message;
    };
    const Case cases[] = {
        {[](TFiltrosRelPeriodo& f) { f.start = {}; }, "O campo Periodo Inicial deve ser preenchido!"},
        {[](TFiltrosRelPeriodo& f) { f.end = {}; }, "O campo Periodo Final deve ser preenchido!"},
        {[](TFiltrosRelPeriodo& f) { f.sort = TFiltrosRelPeriodo::Sort::TotalDecrescente; },
         "Para usar uma classificação diferente da Padrão o filtro Tipo deve estar preenchido!"},
    };
    for (const Case& c : cases) {
        TFiltrosRelPeriodo f = march();
        c.change(f);
        double total = 0;
        try {
            data.Summarize(f, total);
            // This line is reached only if Summarize returned instead of throwing.
            ADD_FAILURE() << c.message.toStdString();
        } catch (const payroll::RuleError& e) {
            EXPECT_EQ(e.text(), c.message);
        }
    }
}

// Input rows as employee, name, quantity, total: 3 CARLA 1 50, 1 ANA 3 10, 2 ANA 2 30. Ascending
// quantity gives 3, 2, 1 and descending gives 1, 2, 3. Ascending total gives 1, 2, 3 and
// descending gives 3, 2, 1. Padrao gives 1, 2, 3.
TEST(PeriodListingSort, SixOrders)
{
    auto row = [](int e, const char* name, double q, double t) {
        PeriodSummaryRow r;
        r.employee = e;
        r.name = name;
        r.quantity = q;
        r.total = t;
        return r;
    };
    const std::vector<PeriodSummaryRow> rows = {row(3, "CARLA", 1, 50), row(1, "ANA", 3, 10), row(2, "ANA", 2, 30)};
    using S = TFiltrosRelPeriodo::Sort;
    const std::pair<S, QList<int>> cases[] = {
        {S::Padrao, {1, 2, 3}},          {S::QtdeCrescente, {3, 2, 1}},  {S::QtdeDecrescente, {1, 2, 3}},
        {S::TotalCrescente, {1, 2, 3}},  {S::TotalDecrescente, {3, 2, 1}},
    };
    for (const auto& [sort, expected] : cases) {
        // Each case sorts its own copy, so every order starts from the same input.
        auto sorted = rows;
        TdmRelPeriodo::Sort(sorted, sort);
        QList<int> got;
        for (const auto& r : sorted)
            got << r.employee;
        EXPECT_EQ(got, expected) << int(sort);
    }
}

// The screen from the menu prints the dot-matrix listing.
TEST_F(PeriodListingTest, ScreenPrintsTheListingFromTheMenu)
{
    // The recorder collects the messages the screens show, in order, so the test can read them
    // instead of blocking on a dialog.
    core::DialogRecorder dialogs;
    // The configuration is parsed from INI text whose DBPRINC entry points at the test database.
    const core::AppConfig config =
        core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
    core::TdmPrinc dm;
    dm.ConnectDatabase(config);
    dm.CurrentUser = "ANA";
    dm.CurrentCompany = 1;
    calculation::TFuncoes funcoes(dm);
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    // Screens are registered on the window, which makes "Listagem por Periodo" available as a
    // command.
    app::registerScreens(window, dm, config, funcoes);
    window.show();
    QAction* action = window.command("Listagem por Periodo");
    ASSERT_TRUE(action);
    action->trigger();
    // Triggering the command opens the screen as the active MDI subwindow.
    QMdiSubWindow* sub = window.mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    auto* screen = qobject_cast<listings::TfrmRelPeriodo*>(sub->widget());
    ASSERT_TRUE(screen);
    screen->setPrintOutput(std::make_shared<textprinter::NullTextOutput>());

    // With no start date the print is refused with a message, and focus moves to the start date
    // field.
    screen->imprimir(true);
    EXPECT_EQ(dialogs.last(), "O campo Periodo Inicial deve ser preenchido!");
    EXPECT_EQ(screen->focusWidget(), screen->findChild<QLineEdit*>("edtPeriodoIni"));

    // Typing an employee code fills the name label. The code is cleared afterwards, so the listing
    // below covers both employees.
    screen->findChild<QLineEdit*>("edtFuncionario")->setText("10001");
    EXPECT_EQ(screen->findChild<QLabel*>("lblNome")->text(), "ANA SOUZA");
    screen->findChild<QLineEdit*>("edtFuncionario")->setText("");
    // Dates typed without separators, such as "01032026", are read as 01/03/2026, as the header on
    // lines[1] shows.
    screen->findChild<QLineEdit*>("edtPeriodoIni")->setText("01032026");
    screen->findChild<QLineEdit*>("edtPeriodoFim")->setText("31032026");
    auto* order = screen->findChild<QComboBox*>("cbOrdem");
    order->setCurrentIndex(order->findData("S"));
    // findData returns -1 when "S" is missing, and setCurrentIndex(-1) would leave the index at
    // -1, so an index above 0 proves the order was found.
    ASSERT_GT(order->currentIndex(), 0);
    screen->findChild<QCheckBox*>("chkTotalizar")->setChecked(true);
    dialogs.clear();
    screen->imprimir(true);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    const textprinter::TextDocument& doc = screen->lastDocument();
    ASSERT_EQ(doc.pages.size(), 1u);
    const QStringList lines = doc.pages[0].trimmedGrid(66, 136);
    EXPECT_TRUE(lines[0].startsWith("RESUMO DOS LANCAMENTOS POR PERIODO")) << "accents transliterated for the printer";
    EXPECT_EQ(lines[1].trimmed(), "PERIODO de 01/03/2026 ate 31/03/2026");
    // The column header is padded to the full 136 columns, with TOTAL in the last columns.
    EXPECT_EQ(lines[2].size(), 136);
    EXPECT_TRUE(lines[2].endsWith("TOTAL"));
    EXPECT_EQ(lines[3], QString(136, '-'));
    EXPECT_TRUE(lines[4].startsWith("FUNCIONARIO: ANA SOUZA"));
    // The first type is printed on the employee's own line: type 1's description SALARIO at column
    // 59 and its 1.500,00 at the end.
    EXPECT_TRUE(lines[4].endsWith("1.500,00")) << lines[4].toStdString();
    EXPECT_EQ(lines[4].mid(59, 7), "SALARIO");
    EXPECT_EQ(lines[6], QString(136, '-'));
    EXPECT_TRUE(lines[7].startsWith("FUNCIONARIO: BRUNO LIMA"));
    EXPECT_EQ(lines[8], QString(136, '-'));
    // The grand total is 1500.00 + 300.75 + 900.00 = 2.700,75.
    EXPECT_TRUE(lines[9].endsWith("Total --> 2.700,75")) << lines[9].toStdString();

    // "Laser": the standard template gets the summary and the period as typed.
    listings_test::ChoosingUi ui;
    screen->setReportUi(&ui);
    // The chooser is given the code of the standard template for frmRelPeriodo_0, so no template
    // has to be picked by hand.
    ui.choice = int(dm.connection()
                        .query("select CODIGO_RP from REPORTS where FORMULARIO_RP = 'frmRelPeriodo_0' and PADRAO_RP = 1")
                        .scalar(0)
                        .toInt());
    ASSERT_GT(ui.choice, 0);
    screen->imprimir(false);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    ASSERT_EQ(ui.previews, 1);
    const QString laser = ui.texts.join("\n");
    EXPECT_TRUE(laser.contains("Período de 01/03/2026 até 31/03/2026")) << laser.toStdString();
    EXPECT_TRUE(laser.contains("Funcionário: 10001 - ANA SOUZA"));
    EXPECT_TRUE(laser.contains("1.500,00"));
    // The laser template keeps accents and prints the grand total on the line after its label.
    EXPECT_TRUE(laser.contains(QRegularExpression("Total geral\\n2.700,75"))) << laser.toStdString();
    // The subwindow is closed while the window and data module declared above it still exist.
    window.mdiArea()->closeAllSubWindows();
}
