// The operator's road through the real menu: every window here is opened by
// its menu command inside the main window's frame, on a fresh database.

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/ApplicationSetup.h"
#include "core/DataGrid.h"
#include "core/DatabaseInstaller.h"
#include "core/Dialogs.h"
#include "core/RegisterButtonBar.h"
#include "core/TdmPrinc.h"
#include "core/TfrmCadEmpresa.h"
#include "core/TfrmCadUsuario.h"
#include "core/TfrmParametros.h"
#include "core/TfrmPrincipal.h"
#include "employees/LookupField.h"
#include "employees/TfrmCadFunc.h"
#include "fixtures/TestDatabase.h"
#include "month/DemoMonths.h"
#include "month/EntryGridModel.h"
#include "month/TfrmLancFolha.h"
#include "payslip/TfrmImpRecibo.h"
#include "platform/firebird/SqlScript.h"
#include "platform/textprinter/FileOutputs.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using core::DialogRecorder;
using month::EntryGridModel;

namespace {

// Each test gets two fresh databases (main and access), a data module connected to them with
// company 1 and user ANA, and the main window with every screen registered, shown and active.
class OperatorRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The configuration comes from INI text in the installed program's format, with DBPRINC
        // and DBACESSO pointing at the two temporary databases.
        config = core::AppConfig::fromIni(
            core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\nDBACESSO=" + access.path() + "\n"));
        dm.ConnectDatabase(config);
        dm.connection().execute(
            "insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'PADARIA', '11222333000181', 10)");
        // Connecting again once the company row exists; the demonstration test shows that
        // ConnectDatabase is what sets CurrentCompany from the database.
        dm.ConnectDatabase(config);
        // The user is set directly, so no test passes through a login.
        dm.CurrentUser = "ANA";
        // One TFuncoes over the data module, handed by reference to the screens and to the
        // demonstration month generator.
        funcoes = std::make_unique<calculation::TFuncoes>(dm);
        window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
        // Binds the menu commands to their screens; openByMenu and window->command depend on this.
        app::registerScreens(*window, dm, config, *funcoes);
        window->resize(1200, 800);
        window->show();
        // The window must be active for keyboard focus to move as it does for the operator;
        // typeInCell and the focus checks read QApplication::focusWidget.
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        // Dialog answers are reset before the windows close, so a register with unsaved changes
        // that asks on closing gets "yes" and goes.
        dialogs.defaultAnswer = true;
        dialogs.answers.clear();
        window->mdiArea()->closeAllSubWindows();
        // Closed sub-windows are destroyed only by deferred delete; flushing it here destroys them
        // while the data module and databases still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Triggers the menu command and returns the window it opened.
    template <class T>
    T* openByMenu(const QString& command)
    {
        // The action is found by its plain caption; triggering runs synchronously, so the opened
        // window is already in the MDI area. The first sub-window holding a T is returned, which
        // could be one opened earlier.
        QAction* action = window->command(command);
        EXPECT_NE(action, nullptr) << command.toStdString();
        action->trigger();
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
            if (auto* screen = qobject_cast<T*>(sub->widget()))
                return screen;
        ADD_FAILURE() << "no window for " << command.toStdString();
        return nullptr;
    }
    template <class T>
    bool isOpen() const
    {
        // A closed window counts as open until the deferred delete has run, which is why the tests
        // flush posted DeferredDelete events before calling this.
        for (QMdiSubWindow* sub : window->mdiArea()->subWindowList())
            if (qobject_cast<T*>(sub->widget()))
                return true;
        return false;
    }

    // An active employee of company 1, admitted 06/01/2020 with salary 1500; the code and name are
    // bound as parameters.
    void addEmployee(int code, const QString& name)
    {
        dm.connection().execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, "
                                "STATUS_FU) values (1, :C, :N, '2020-01-06', 1500, 'A')",
                                {{"C", code}, {"N", name}});
    }
    // Reads the first column of the first row as an int and widens it, so it suits count(*)
    // queries.
    qint64 count(const QString& sql) { return dm.connection().query(sql).scalar(0).toInt(); }

    // Opens the sheet of employee 1 for 03/2024 in "Lançamentos".
    month::TfrmLancFolha* openSheet()
    {
        // The sheet is opened for employee 1 only, so callers must not add that code again.
        addEmployee(1, "JOAO");
        auto* screen = openByMenu<month::TfrmLancFolha>("Lançamentos");
        screen->funcionario()->setText("1");
        screen->competencia()->setText("03/2024");
        // The order combo is selected by its item data "S", not by its caption.
        screen->ordem()->setCurrentIndex(screen->ordem()->findData("S"));
        screen->button("Abrir")->click();
        EXPECT_TRUE(screen->sheet().isOpen());
        return screen;
    }
    // Types into the current cell of a grid as the operator does: the first
    // key opens the cell editor, the rest goes into it.
    static QWidget* typeInCell(QTableView* grid, const QString& text)
    {
        // The grid needs focus so the first key reaches it and opens the editor; focusWidget is
        // then that editor, and the expectation checks that typing did not stay on the grid.
        grid->setFocus();
        QTest::keyClicks(grid, text.left(1));
        QWidget* editor = QApplication::focusWidget();
        EXPECT_NE(editor, grid);
        if (text.size() > 1)
            QTest::keyClicks(editor, text.mid(1));
        return editor;
    }

    // Members are destroyed in reverse order: the window goes first, then the dialog recorder, the
    // functions, the data module and the two databases.
    testing_support::TestDatabase db;
    testing_support::TestDatabase access{testing_support::TestDatabase::Kind::Access};
    core::AppConfig config;
    core::TdmPrinc dm;
    std::unique_ptr<calculation::TFuncoes> funcoes;
    // Records every dialog the screens raise; tests queue answers, read entries and last(), and
    // clear it between steps.
    DialogRecorder dialogs;
    std::unique_ptr<core::TfrmPrincipal> window;
};

}  // namespace

TEST_F(OperatorRoad, EveryMenuAndCommandHasItsOwnMnemonic)
{
    // std::function lets the lambda call itself for submenus; each call keeps its own letter set,
    // so letters only need to be unique within one menu level.
    std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                            const QString& where) {
        QSet<QChar> letters;
        for (QAction* action : actions) {
            if (action->isSeparator())
                continue;
            const QString text = action->text();
            const qsizetype amp = text.indexOf(u'&');
            // Every non-separator caption needs an '&' followed by a character; "&Arquivo", for
            // example, yields 'A'.
            ASSERT_TRUE(amp >= 0 && amp + 1 < text.size()) << (where + " > " + text).toStdString();
            // Upper-casing makes "&a" and "&A" count as the same mnemonic.
            const QChar letter = text[amp + 1].toUpper();
            EXPECT_FALSE(letters.contains(letter)) << (where + " > " + text).toStdString();
            letters.insert(letter);
            if (action->menu())
                check(action->menu()->actions(), where + " > " + text);
        }
    };
    check(window->menuBar()->actions(), "menu");
    // Commands are still found by their plain captions.
    EXPECT_NE(window->command("Lançamentos"), nullptr);
}

// The type and the credit are set through the model; the checks then drive the grid by keyboard as
// the operator does.
TEST_F(OperatorRoad, EntryGridCommitsEveryEditorBeforeEnterMovesOn)
{
    month::TfrmLancFolha* screen = openSheet();
    core::DataGrid* grid = screen->grid();
    EntryGridModel* model = screen->model();
    screen->button("Inserir Lançamento")->click();
    ASSERT_EQ(model->rowCount(), 1);
    model->setData(model->index(0, EntryGridModel::Tipo), "1");
    model->setData(model->index(0, EntryGridModel::Credito), "1500,00");

    // "Histórico" typed and confirmed with Enter: kept, and a new line starts.
    grid->setCurrentIndex(model->index(0, EntryGridModel::Desc));
    // Enter inside the "Histórico" editor must commit the text into the sheet line, append a
    // second row and move the current cell to its Tipo column, with no dialog raised.
    QWidget* editor = typeInCell(grid, "Pagamento de marco");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(screen->sheet().lines()[0].text, "Pagamento de marco");
    ASSERT_EQ(model->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex(), model->index(1, EntryGridModel::Tipo));
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();

    // Enter with the editor open in an ordinary column moves exactly one
    // column and keeps the text.
    editor = typeInCell(grid, "1");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(screen->sheet().lines()[1].type, 1);
    EXPECT_EQ(grid->currentIndex(), model->index(1, EntryGridModel::DescTipo));

    // Money cells refuse letters; the amount typed with the comma counts.
    grid->setCurrentIndex(model->index(1, EntryGridModel::Credito));
    // The money editor drops the letters, so "abc120,50" leaves "120,50"; the stored value reads
    // back as 120.5000, and Enter from Credito moves on to Desc.
    editor = typeInCell(grid, "abc120,50");
    EXPECT_EQ(qobject_cast<QLineEdit*>(editor)->text(), "120,50");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(screen->sheet().lines()[1].credit.toValue().toString(), "120.5000");
    EXPECT_EQ(grid->currentIndex(), model->index(1, EntryGridModel::Desc));

    // Tab from the last column of the last row commits and does not wrap
    // onto row 1 with an editor open.
    editor = typeInCell(grid, "Extra");
    // Desc is the last column, so Tab here must commit "Extra", close the editor and leave the
    // current row off row 0.
    QTest::keyClick(editor, Qt::Key_Tab);
    EXPECT_EQ(screen->sheet().lines()[1].text, "Extra");
    EXPECT_FALSE(grid->isEditing());
    EXPECT_NE(grid->currentIndex().row(), 0);

    // Enter from "Histórico" starts a blank line; Esc drops it and
    // "Gravar" goes through without "Informe o tipo de lançamento.".
    grid->setCurrentIndex(model->index(1, EntryGridModel::Desc));
    grid->setFocus();
    // Enter on Desc with no editor open appends a blank third row, and Esc removes it again.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_EQ(model->rowCount(), 3);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_EQ(model->rowCount(), 2);
    // A blank line left by Enter is no obstacle to saving either.
    QTest::keyClick(grid, Qt::Key_Return);
    // Another blank row is left by Enter before saving; only the two filled lines reach LANCFOLHA,
    // with 1500 and 120.50 as their values.
    screen->button("Gravar")->click();
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 2);
    EXPECT_EQ(count("select count(*) from LANCFOLHA where DESCLANC_LF = 'Pagamento de marco' and VALOR_LF = 1500"), 1);
    EXPECT_EQ(count("select count(*) from LANCFOLHA where DESCLANC_LF = 'Extra' and VALOR_LF = 120.50"), 1);
}

TEST_F(OperatorRoad, DeletingALineNamesItAndDefaultsToNo)
{
    month::TfrmLancFolha* screen = openSheet();
    EntryGridModel* model = screen->model();
    screen->button("Inserir Lançamento")->click();
    model->setData(model->index(0, EntryGridModel::Tipo), "1");
    // The current cell is put on the line so "Excluir Lançamento" has a line to name.
    model->setData(model->index(0, EntryGridModel::Credito), "1500,00");
    screen->grid()->setCurrentIndex(model->index(0, EntryGridModel::Credito));

    dialogs.answers = {false};
    screen->button("Excluir Lançamento")->click();
    ASSERT_EQ(dialogs.entries.size(), 1u);
    // The question names the line by its two-digit type, the type's description and the amount in
    // Brazilian format; answering no leaves the row in place.
    EXPECT_EQ(dialogs.entries[0].text, "Confirma exclusão do lançamento 01 - SALÁRIO, 1.500,00 ?");
    EXPECT_TRUE(dialogs.entries[0].defaultNo);
    EXPECT_EQ(model->rowCount(), 1);

    // Deleting the whole sheet asks with "Não" as the default too.
    dialogs.clear();
    dialogs.answers = {false};
    // Refusing the deletion of the whole sheet must leave it open.
    screen->button("Excluir")->click();
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_TRUE(dialogs.entries[0].defaultNo);
    EXPECT_TRUE(screen->sheet().isOpen());
}

TEST_F(OperatorRoad, ImprimirPrintsThroughAMinimisedPayslipScreenAndClosesIt)
{
    // The printed payslip goes to a plain text file in a temporary directory.
    QTemporaryDir dir;
    const QString printed = dir.filePath("recibo.txt");
    // The payslip screen left open with filters that would exclude the sheet.
    auto* payslips = openByMenu<payslip::TfrmImpRecibo>("Emissão do Recibo");
    payslips->setPrintOutput(std::make_shared<textprinter::PlainTextOutput>(printed));
    // Department 99 and "active only" are filters that would exclude this sheet if the print
    // honoured them.
    payslips->departamentos()->setText("99");
    payslips->apenasAtivos()->setChecked(true);

    month::TfrmLancFolha* screen = openSheet();
    // Makes sure employee 1 is active before printing.
    dm.connection().execute("update FUNCIONARIO set STATUS_FU = 'A' where CODIGO_FU = 1");
    EntryGridModel* model = screen->model();
    screen->button("Inserir Lançamento")->click();
    model->setData(model->index(0, EntryGridModel::Tipo), "1");
    model->setData(model->index(0, EntryGridModel::Credito), "1500,00");
    // Printing must save the sheet (one FOLHA row for 03/2024, order S), print through the open
    // payslip screen despite its filters, and close that screen.
    screen->imprimir(true);

    EXPECT_EQ(count("select count(*) from FOLHA where COMPETENCIA_FL = '03/2024' and ORDEM_FL = 'S'"), 1);
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    // The payslip screen's close takes effect only after the deferred delete runs.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isOpen<payslip::TfrmImpRecibo>());
    QFile file(printed);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.contains("JOAO")) << text.toStdString();
    EXPECT_TRUE(text.contains("1.500,00")) << text.toStdString();
}

TEST_F(OperatorRoad, RegistersAskBeforeClosingWithUnsavedChanges)
{
    auto* companies = openByMenu<core::TfrmCadEmpresa>("Empresas");
    companies->buttons()->novo()->click();
    companies->field("NOME_EM")->setText("NOVA");
    // The last sub-window is the register just opened.
    QMdiSubWindow* frame = window->mdiArea()->subWindowList().constLast();

    dialogs.answers = {false};
    // Closing through the frame must ask the unsaved-changes question with "Não" as the default;
    // answering no keeps the register open.
    frame->close();  // the title bar's close button
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, core::RegisterButtonBar::kUnsavedQuestion);
    EXPECT_TRUE(dialogs.entries[0].defaultNo);
    EXPECT_TRUE(isOpen<core::TfrmCadEmpresa>());

    dialogs.answers = {true};
    // Answering yes lets the same frame close.
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(isOpen<core::TfrmCadEmpresa>());

    // Browsing: closes without a question.
    dialogs.clear();
    // A register opened and only browsed has no changes, so closing it asks nothing.
    openByMenu<core::TfrmCadEmpresa>("Empresas");
    window->mdiArea()->subWindowList().constLast()->close();
    EXPECT_TRUE(dialogs.entries.empty());
}

TEST_F(OperatorRoad, EmptyRequiredFieldsGetTheScreensMessageAndFocus)
{
    auto* companies = openByMenu<core::TfrmCadEmpresa>("Empresas");
    struct Case {
        const char* name;
        const char* cnpj;
        const char* message;
        const char* focused;
    };
    // Each case leaves exactly one required field blank and expects the screen's own message, with
    // focus on that field.
    for (const Case& c : {Case{"", "11444777000161", "Informe o nome da empresa.", "NOME_EM"},
                          Case{"NOVA", "", "Informe o CNPJ da empresa.", "CNPJ_EM"}}) {
        dialogs.clear();
        companies->buttons()->novo()->click();
        companies->field("NOME_EM")->setText(c.name);
        companies->field("CNPJ_EM")->setText(c.cnpj);
        companies->buttons()->gravar()->click();
        ASSERT_EQ(dialogs.entries.size(), 1u) << c.message;
        EXPECT_EQ(dialogs.entries[0].text, c.message);
        // The message must not pass on a database "validation error" text, so the check happens on
        // the screen before any insert.
        EXPECT_FALSE(dialogs.last().contains("validation error"));
        EXPECT_EQ(QApplication::focusWidget(), companies->field(c.focused)) << c.message;
        // Cancelling discards the new record, so at the end only the fixture's company remains.
        companies->buttons()->desistir()->click();
    }
    EXPECT_EQ(count("select count(*) from EMPRESA"), 1);
}

TEST_F(OperatorRoad, EnterFromTheEmployeeNameGoesIntoTheTab)
{
    auto* employees = openByMenu<employees::TfrmCadFunc>("Funcionários");
    employees->buttons()->novo()->click();
    QWidget* name = employees->field("NOME_FU");
    ASSERT_TRUE(name->hasFocus());
    QTest::keyClick(name, Qt::Key_Return);
    QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // After Enter the focus must land on a widget inside the page currently shown by the tab
    // widget pgcFuncionario.
    auto* tabs = employees->findChild<QTabWidget*>("pgcFuncionario");
    EXPECT_TRUE(tabs->currentWidget()->isAncestorOf(focused)) << focused->metaObject()->className();
}

TEST_F(OperatorRoad, AnEmployeeRefusedForAFieldGetsTheFocusOnIt)
{
    // A TABELA row with code 02 under table 03, so the function code 02 typed below is found by
    // its lookup.
    dm.connection().execute("insert into TABELA (NUM_TA, COD_TA, DESC_TA, TAMCOD_TA) values ('03', '02', 'PADEIRO', 2)");
    auto* employees = openByMenu<employees::TfrmCadFunc>("Funcionários");
    // Lookup fields receive a code, every other field is a line edit set directly.
    auto text = [&](const char* column, const QString& value) {
        if (auto* lookup = qobject_cast<employees::LookupField*>(employees->field(column)))
            lookup->setCode(value);
        else
            qobject_cast<QLineEdit*>(employees->field(column))->setText(value);
    };
    struct Case {
        const char* column;
        const char* typed;
        const char* message;
    };
    // CPF 123.456.789-09 is the valid baseline, so the -00 case fails only on its check digits.
    const Case cases[] = {
        {"DTNASCTO_FU", "31/02/1990", "'31/02/1990' não é uma data válida"},
        {"RG_EMISSAO_FU", "30/02/2001", "'30/02/2001' não é uma data válida"},  // on the second tab
        {"NOME_FU", "", "Preencher o Nome !"},
        {"FUNCAO_FU", "", "Preencher a Função !"},
        {"DTADMISSAO_FU", "", "Preencher a Data de Admissão !"},
        {"CPF_FU", "123.456.789-00", "CPF inválido. Confira o número e os dígitos verificadores."},
    };
    for (const Case& c : cases) {
        // Each case fills a complete, valid employee and then spoils one column.
        employees->buttons()->novo()->click();
        text("NOME_FU", "JOÃO");
        text("FUNCAO_FU", "02");
        text("SALARIO_FU", "1.850,75");
        text("DTADMISSAO_FU", "01/03/2021");
        text("CPF_FU", "123.456.789-09");
        text("DTNASCTO_FU", "15/08/1985");
        text(c.column, QString::fromUtf8(c.typed));
        // The operator is on another tab when saving, so the screen must bring the refused field's
        // tab forward itself.
        employees->tabs()->setCurrentIndex(2);  // the operator is elsewhere
        dialogs.clear();
        employees->buttons()->gravar()->click();
        ASSERT_EQ(dialogs.entries.size(), 1u) << c.column;
        EXPECT_EQ(dialogs.last(), QString::fromUtf8(c.message));
        QWidget* expected = employees->field(c.column);
        if (auto* lookup = qobject_cast<employees::LookupField*>(expected))
            expected = lookup->codeBox();
        EXPECT_EQ(QApplication::focusWidget(), expected) << c.column;
        // Holds when the field is on the current page, or when it is not inside the tab widget at
        // all.
        EXPECT_TRUE(employees->tabs()->currentWidget()->isAncestorOf(expected) || !employees->tabs()->isAncestorOf(expected))
            << c.column;
        // Any question on cancelling is answered yes, so each case starts from a discarded record.
        dialogs.defaultAnswer = true;
        employees->buttons()->desistir()->click();
    }
    // No case may have saved an employee.
    EXPECT_EQ(count("select count(*) from FUNCIONARIO"), 0);
}

TEST_F(OperatorRoad, GridColumnsShowTheirUsualContentWhole)
{
    auto* employees = openByMenu<employees::TfrmCadFunc>("Funcionários");
    auto* fixed = employees->findChild<QTableView*>("grdBeneficios");
    ASSERT_NE(fixed, nullptr);
    // Column widths are measured after novo reloads the grid's rows.
    employees->buttons()->novo()->click();  // reloads the grid's rows
    const QFontMetrics metrics(fixed->font());
    // The first column must fit "CALCULAR SALÁRIO" plus 20 pixels, and the fourth a money figure
    // such as 99.999,99.
    EXPECT_GT(fixed->columnWidth(0), metrics.horizontalAdvance(QStringLiteral("CALCULAR SALÁRIO")) + 20);
    EXPECT_GE(fixed->columnWidth(3), metrics.horizontalAdvance(QStringLiteral("99.999,99")));
    employees->buttons()->desistir()->click();

    auto* sheet = openSheet();
    auto* grid = sheet->findChild<QTableView*>("grdLancamentos");
    // The benefits grid's font metrics are reused for the entry grid's Data and Credito columns.
    for (int column : {int(EntryGridModel::Data), int(EntryGridModel::Credito)})
        EXPECT_GE(grid->columnWidth(column), metrics.horizontalAdvance(QStringLiteral("99.999,99"))) << column;
}

TEST_F(OperatorRoad, TheLastUserCannotBeDeleted)
{
    core::TDmAcesso users(config);
    // A TDmAcesso over the same access database the screen uses, so users added here appear in the
    // screen after reload.
    users.configure(false);
    users.addUser("ANA", "segredo1");
    auto* screen = openByMenu<core::TfrmCadUsuario>("Cadastro de Usuários");
    screen->reload();
    screen->grid()->selectRow(0);
    // With one user, deletion only warns and the user stays.
    screen->deleteUser();
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "warning");
    EXPECT_EQ(users.userCount(), 1);

    users.addUser("BIA", "segredo2");
    screen->reload();
    screen->grid()->selectRow(0);
    dialogs.clear();
    dialogs.answers = {true};
    // With two users the question defaults to "Não"; it is answered yes, so the count drops to 1.
    screen->deleteUser();
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "question");
    EXPECT_TRUE(dialogs.entries[0].defaultNo);
    EXPECT_EQ(users.userCount(), 1);
}

TEST_F(OperatorRoad, AFreshDatabaseListsEveryParameterWithItsDefault)
{
    struct Case {
        const char* group;
        const char* name;
        const char* value;
    };
    // Each default is read through ReadParam by group and name; there are 44 PARAM rows in all on
    // a fresh database.
    for (const Case& c : {Case{"FOLHA", "ADIANTAMENTO_DECIMO_TERC", "50"}, Case{"FOLHA", "QTDE_ITENS_POR_FOLHA", "10"},
                          Case{"FOLHA", "TIPO_LANCTO_AVULSO_ADIANT_DEB", "15"},
                          Case{"FOLHA", "CONSIDERAR_DIAS_MES_CALC", "S"}, Case{"CAD_FUNCIONARIO", "VALIDAR_CPF", "S"},
                          Case{"FOLHA_PAGAMENTO", "ORDENAR_POR_TIPO", "N"},
                          Case{"CONFIG_RELATORIOS", "RELATORIO_BASE", "RelatorioBase2.fr3"},
                          Case{"REPORTS", "DATA_ULTIMA_ATUALIZACAO", "01/01/1901 00:00:00"}})
        EXPECT_EQ(dm.ReadParam(c.group, c.name), c.value) << c.name;
    // The list above plus the e-mail settings and the family-wage limit.
    EXPECT_EQ(count("select count(*) from PARAM"), 44);
    auto* screen = openByMenu<core::TfrmParametros>("Parametros do Sistema");
    // The first combo box of the parameters screen lists the groups, and each of these must be
    // among them.
    QComboBox* groups = screen->findChild<QComboBox*>();
    ASSERT_NE(groups, nullptr);
    for (const char* group : {"CAD_FUNCIONARIO", "FOLHA", "FOLHA_ESCRITURAL", "FOLHA_PAGAMENTO", "RESUMO"})
        EXPECT_GE(groups->findText(group), 0) << group;
}

// The demonstration: a year of salary sheets with real numbers, and the
// current month ready to be opened from the fixed entries.
TEST_F(OperatorRoad, DemonstrationDataShowsTheMainRoad)
{
    // The demo scripts bring their own company, so the fixture's company is removed first; each
    // script runs in the order scriptNames gives.
    dm.connection().execute("delete from EMPRESA");
    for (const QString& name : core::DatabaseInstaller::scriptNames(core::DatabaseInstaller::Kind::Demo))
        fb::SqlScript::run(dm.connection(),
                           core::DatabaseInstaller::scriptText(core::DatabaseInstaller::Kind::Demo, name));
    // Reconnecting picks up the demo company as the current one.
    dm.ConnectDatabase(config);
    ASSERT_EQ(dm.CurrentCompany, 1);
    // Each employee's declared dependants are there.
    EXPECT_EQ(count("select count(*) from FUNCIONARIO f where f.NUMDEPEND_FU > 0 and f.NUMDEPEND_FU <> "
                    "(select count(*) from FUNCIONARIO_DEPEND d where d.CODFUNCIONARIO_FD = f.CODIGO_FU)"),
              0);

    // With 10/06/2024 as today, 3 active employees times 12 months gives 36 sheets.
    EXPECT_EQ(month::GenerateDemoMonths(dm, *funcoes, QDate(2024, 6, 10)), 36);  // 3 active employees, 12 months
    // June has no sheet yet, so the 12 months generated are the ones before it.
    EXPECT_EQ(count("select count(*) from FOLHA where COMPETENCIA_FL = '06/2024'"), 0);
    EXPECT_EQ(count("select count(distinct COMPETENCIA_FL) from FOLHA"), 12);
    // Ana's May: salary, INSS by the progressive table of 2024, two
    // family-wage quotas, transport voucher.
    const fb::ResultSet lines = dm.connection().query(
        "select l.TIPOLANC_LF, l.VALOR_LF from LANCFOLHA l join FOLHA f on f.CODIGO_FL = l.CODFOLHA_LF "
        "where f.FUNCIONARIO_FL = 3 and f.COMPETENCIA_FL = '05/2024' order by l.TIPOLANC_LF");
    QStringList found;
    for (const auto& row : lines.rows)
        found << row[0].toString() + "=" + row[1].toString();
    EXPECT_EQ(found.join(' '), "1=1750.00 5=105.00 7=136.32 8=124.08") << found.join(' ').toStdString();

    // The current month opened in "Lançamentos" comes with the same lines.
    auto* screen = openByMenu<month::TfrmLancFolha>("Lançamentos");
    screen->funcionario()->setText("3");
    screen->competencia()->setText("06/2024");
    screen->ordem()->setCurrentIndex(screen->ordem()->findData("S"));
    screen->button("Abrir")->click();
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    // June's sheet opens from the fixed entries with four lines.
    EXPECT_EQ(screen->model()->rowCount(), 4);
    // 1.874,08 is 1750.00 plus 124.08, matching the values May has for types 1 and 8.
    EXPECT_EQ(screen->totalCreditos()->text(), "1.874,08");
}

TEST(ApplicationLook, QtDialogsSpeakPortugueseAndWindowsCarryTheProgramIcon)
{
    // SetUpApplication returns false when Qt's pt_BR translation cannot be loaded.
    ASSERT_TRUE(core::SetUpApplication(*qApp)) << "Qt's pt_BR translation (qt6-translations-l10n) is missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), "Cancelar");
    EXPECT_FALSE(QApplication::windowIcon().isNull());
    QWidget any;
    // A plain widget with no icon of its own must show the application icon, compared by cache
    // key.
    EXPECT_EQ(any.windowIcon().cacheKey(), QApplication::windowIcon().cacheKey());
}
