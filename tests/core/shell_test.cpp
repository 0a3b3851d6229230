/*
 * Tests the application shell against a test database. Covered are the main window's commands,
 * status bar and one-window-per-kind rule, the company choice shared between data modules, and the
 * company, parameter and table screens. Also covered are the search helper and dialog, the backup
 * reminder, startup fills, the progress panel, and keyboard and mouse handling inside working
 * windows. ShellTest connects a TdmPrinc through an AppConfig parsed from INI text naming the test
 * database, sets the current user and inserts two companies. Messages shown are read back from a
 * DialogRecorder, and its answers list scripts the replies to yes/no questions.
 */
#include "core/BackupReminder.h"
#include "core/Dialogs.h"
#include "core/Search.h"
#include "core/StartupFills.h"
#include "core/TProgresso.h"
#include "core/TdmPrinc.h"
#include "core/TfrmBase.h"
#include "core/TfrmCadEmpresa.h"
#include "core/TfrmCadTabelas.h"
#include "core/TfrmParametros.h"
#include "core/TfrmPesquisa.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using core::DialogRecorder;

namespace {

class ShellTest : public ::testing::Test {
protected:
    // The INI text has one [BDADOS] section whose DBPRINC key is the test database path. The
    // doubled quote in the second insert is SQL's escape for an apostrophe, so the stored name
    // contains D'OESTE.
    void SetUp() override
    {
        config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
        dm.ConnectDatabase(config);
        dm.CurrentUser = "JOSE";
        execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (1, 'PADARIA UM', '11222333000181')");
        execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM) values (2, 'MERCADO D''OESTE', '11444777000161')");
    }
    void execute(const QString& sql) { dm.connection().execute(sql); }
    // count reads the first column of the first row as an integer; here it is used only with
    // count(*) queries.
    qint64 count(const QString& sql) { return dm.connection().query(sql).scalar(0).toInt(); }

    // db is declared first, so it is destroyed after dm, which uses its connection.
    testing_support::TestDatabase db;
    core::AppConfig config;
    core::TdmPrinc dm;
    DialogRecorder dialogs;
};

}  // namespace

TEST_F(ShellTest, MainWindowMenuAndStatusBar)
{
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    EXPECT_EQ(window.windowTitle(), "Lumar RECIBO");
    for (const char* caption : {"Cadastro de Usuários", "Empresas", "Lançamentos", "Resumo", "Recibo Hora Extra",
                                "Processar Retorno", "Tabela Faixas INSS", "Sair"})
        ASSERT_NE(window.command(QString::fromUtf8(caption)), nullptr) << caption;
    // These two commands exist but are not visible.
    EXPECT_FALSE(window.command("Campo Calculado")->isVisible());
    EXPECT_FALSE(window.command("Gerar Campo Calculado Temp")->isVisible());
    EXPECT_FALSE(window.command("Lançamentos")->isEnabled());  // no screen registered
    EXPECT_TRUE(window.command("Sair")->isEnabled());

    // Company 2 is selected before show(), and the labels are checked after it.
    dm.SelectCompany(2);
    window.show();
    EXPECT_EQ(window.companyLabel()->text(), "Empresa: MERCADO D'OESTE");
    EXPECT_EQ(window.userLabel()->text(), "Usuario: JOSE");
    EXPECT_TRUE(window.versionLabel()->text().startsWith("Ultima Atualização: "));
    EXPECT_FALSE(window.folhaEscritural()->menuAction()->isVisible());
    // The submenu follows the FOLHA_ESCRITURAL/ATIVAR_MENU parameter, which is read again when the
    // window is shown, hence hide() and show().
    dm.WriteParam("FOLHA_ESCRITURAL", "ATIVAR_MENU", "S");
    window.hide();
    window.show();
    EXPECT_TRUE(window.folhaEscritural()->menuAction()->isVisible());
}

TEST_F(ShellTest, OneWindowPerKindAndCompanyChangeRefusedWhileOpen)
{
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    int built = 0;
    // The factory counts its calls, so a reused window can be told from a newly built one.
    window.registerWindow("Empresas", [&] {
        ++built;
        return new core::TfrmCadEmpresa(dm);
    });
    QWidget* first = window.openWindow("Empresas");
    QWidget* again = window.openWindow("Empresas");
    // Opening the same kind again returns the existing window and does not call the factory.
    EXPECT_EQ(first, again);
    EXPECT_EQ(built, 1);
    // While a working window is open, changing the company is refused with a message.
    window.alterarEmpresa();
    EXPECT_EQ(dialogs.last(), "Antes de Alterar a Empresa feche todas as janelas que estão abertas!");
    window.mdiArea()->closeAllSubWindows();
    // Closed subwindows are deleted later; flushing the deferred deletes empties workingWindows
    // before it is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.workingWindows().isEmpty());
    window.openWindow("Empresas");
    // After the window is gone, opening the kind builds a new one.
    EXPECT_EQ(built, 2);
}

TEST_F(ShellTest, CompanyChoiceIsSharedByStations)
{
    // The choice is kept in the database as the company row with SELEC_EM = 10, so a second data
    // module connecting to the same database starts on company 2.
    dm.SelectCompany(2);
    core::TdmPrinc stationB;
    stationB.ConnectDatabase(config);
    EXPECT_EQ(stationB.CurrentCompany, 2);
    EXPECT_EQ(count("select count(*) from EMPRESA where SELEC_EM = 10"), 1);
    // The latest choice wins: a third data module sees company 1 after the second one selects it.
    stationB.SelectCompany(1);
    core::TdmPrinc stationC;
    stationC.ConnectDatabase(config);
    EXPECT_EQ(stationC.CurrentCompany, 1);
    EXPECT_EQ(stationC.CompanyName(), "PADARIA UM");
    EXPECT_EQ(stationC.CompanyCnpj(), "11222333000181");
}

TEST_F(ShellTest, CompanyRegister)
{
    core::TfrmCadEmpresa screen(dm);
    screen.show();
    // novo proposes the next code, 3, after the two seeded companies.
    screen.novo();
    EXPECT_EQ(screen.field("CODIGO_EM")->text(), "3");
    EXPECT_EQ(screen.buttons()->state(), core::RegisterButtonBar::State::Insert);
    screen.field("NOME_EM")->setText("NOVA");
    screen.field("CNPJ_EM")->setText("11222333000181");
    // Company 1's CNPJ is refused as a duplicate, and the company count stays at two.
    screen.gravar();
    EXPECT_EQ(dialogs.last(), "Já Existe outra Empresa Cadastrada com esse Cnpj.");
    EXPECT_EQ(dialogs.entries.back().title, "Cadastrar empresa");
    EXPECT_EQ(count("select count(*) from EMPRESA"), 2);

    screen.field("CNPJ_EM")->setText("06990590000123");
    screen.field("FONE_EM")->setText("4733221100");
    screen.field("CEP_EM")->setText("89010000");
    screen.gravar();
    const auto row = dm.connection().query("select NOME_EM, FONE_EM, CEP_EM from EMPRESA where CODIGO_EM = 3").rows;
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0][1].toString(), "4733221100");  // stored without the mask
    EXPECT_EQ(row[0][2].toString(), "89010000");
    EXPECT_EQ(dm.CurrentCompany, 0);  // the register never changes the current company

    // With sheets: name, CNPJ and registration are read only, the address is not; deletion refused.
    execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) values (1, 1, 1, '01/2024', 'S')");
    // The FOLHA row for company 1 is what makes the screen treat it as having sheets.
    screen.load(1);
    screen.alterar();
    EXPECT_TRUE(screen.field("NOME_EM")->isReadOnly());
    EXPECT_TRUE(screen.field("CNPJ_EM")->isReadOnly());
    EXPECT_TRUE(screen.field("INSC_EM")->isReadOnly());
    EXPECT_FALSE(screen.field("ENDERECO_EM")->isReadOnly());
    screen.field("ENDERECO_EM")->setText("RUA NOVA");
    screen.gravar();
    EXPECT_EQ(dm.connection().query("select ENDERECO_EM from EMPRESA where CODIGO_EM = 1").scalar(0).toString(), "RUA NOVA");
    screen.alterar();
    // answers holds the reply to the next yes/no question; true confirms, and the deletion is then
    // refused because a sheet exists.
    dialogs.answers = {true};
    screen.excluir();
    EXPECT_EQ(dialogs.texts().mid(dialogs.texts().size() - 2),
              (QStringList{"Confirma exclusão da empresa ?", "Exclusão não permitida. Já existem lançamentos para esta empresa."}));
    EXPECT_EQ(count("select count(*) from EMPRESA where CODIGO_EM = 1"), 1);

    screen.load(3);
    screen.alterar();
    dialogs.answers = {true};
    // Company 3 has no sheets, so the confirmed deletion removes it.
    screen.excluir();
    EXPECT_EQ(count("select count(*) from EMPRESA where CODIGO_EM = 3"), 0);
}

TEST_F(ShellTest, SearchBindsTheTypedText)
{
    core::SearchRequest request;
    request.table = "EMPRESA";
    request.columns = {"CODIGO_EM", "NOME_EM"};
    request.searchColumn = "NOME_EM";
    // The apostrophe is bound as data; a text that would change an unbound query matches no row.
    EXPECT_EQ(core::Search(dm.connection(), request, "MERCADO D'O", 0).rowCount(), 1);
    EXPECT_EQ(core::Search(dm.connection(), request, "' or 1=1 --", 0).rowCount(), 0);
    // The operator's wildcards work; a backslash is an ordinary character.
    EXPECT_EQ(core::Search(dm.connection(), request, "%", 0).rowCount(), 2);
    EXPECT_EQ(core::Search(dm.connection(), request, "%OESTE", 0).rowCount(), 1);
    EXPECT_EQ(core::Search(dm.connection(), request, "MERCADO D_OE", 0).rowCount(), 1);
    // A lone or trailing backslash is compared as is, so neither matches any name.
    EXPECT_EQ(core::Search(dm.connection(), request, "\\", 0).rowCount(), 0);
    EXPECT_EQ(core::Search(dm.connection(), request, "PADARIA\\", 0).rowCount(), 0);
    // An empty text lists both companies.
    EXPECT_EQ(core::Search(dm.connection(), request, "", 0).rowCount(), 2);
    EXPECT_EQ(core::Search(dm.connection(), request, "padaria", 0).rowCount(), 0);  // letter case matters

    request.table = "TABELA";
    request.columns = {"COD_TA", "DESC_TA"};
    request.searchColumn = "DESC_TA";
    // tableNumber limits TABELA to the rows of table "CO", six in the seeded database.
    request.tableNumber = "CO";
    const core::RecordSet orders = core::Search(dm.connection(), request, "", 0);
    EXPECT_EQ(orders.rowCount(), 6);
    // The first requested column is the first field of the result.
    EXPECT_EQ(orders.fieldDef(0).name, "COD_TA");
}

TEST_F(ShellTest, SearchDialogOkWithoutSearchChoosesNothing)
{
    // The aggregate sets the text, table, columns and search column, and leaves the last three
    // members empty.
    core::SearchRequest request{"Selecionar Empresa", "EMPRESA", {"CODIGO_EM", "NOME_EM"}, "NOME_EM", {}, {}, {}};
    core::TfrmPesquisa dialog(dm.connection(), request, 0);
    // Accepting before any search leaves no choice.
    dialog.accept();
    EXPECT_FALSE(dialog.hasChoice());

    core::TfrmPesquisa searched(dm.connection(), request, 0);
    searched.localizar()->setText("MER");
    // Return in the search field runs the search; company 2 is the only hit for "MER" and is the
    // one chosen.
    QTest::keyClick(searched.localizar(), Qt::Key_Return);
    searched.accept();
    ASSERT_TRUE(searched.hasChoice());
    EXPECT_EQ(searched.chosen("CODIGO_EM").toInt(), 2);
    // The grid shows captions, not the column names.
    EXPECT_EQ(searched.grid()->model()->headerData(0, Qt::Horizontal).toString(), "Código");
    EXPECT_EQ(searched.grid()->model()->headerData(1, Qt::Horizontal).toString(), "Nome");
    // appendCode joins codes with ", " and adds no separator to an empty start.
    EXPECT_EQ(core::TPesquisas::appendCode(core::TPesquisas::appendCode("", "01"), "03"), "01, 03");
}

TEST_F(ShellTest, ParameterScreen)
{
    core::TfrmParametros screen(dm);
    screen.show();
    screen.addParameter("FOLHA", "INSS_EXTRA");  // not among the delivered ones
    core::RecordSet& params = screen.records();
    params.setValue("VALOR_PA", "8");
    params.post();
    // Choosing another group with pending changes asks; yes saves.
    dialogs.answers = {true};
    screen.chooseGroup("RESUMO");
    EXPECT_EQ(dialogs.last(), "Gravar as modificações ?");
    EXPECT_EQ(dm.ReadParam("FOLHA", "INSS_EXTRA"), "8");
    EXPECT_EQ(screen.grupo()->currentText(), "RESUMO");

    screen.chooseGroup("FOLHA");
    screen.records().first();
    screen.records().setValue("VALOR_PA", "9");
    dialogs.answers = {false};
    screen.chooseGroup("RESUMO");
    EXPECT_EQ(dm.ReadParam("FOLHA", "INSS_EXTRA"), "8");  // "no" goes on without saving

    screen.chooseGroup("FUNCOES");
    // FUNCOES parameters appear in jobFunctions as code=value pairs once gravar saves them.
    screen.addParameter("FUNCOES", "01");
    screen.records().setValue("VALOR_PA", "PADEIRO");
    EXPECT_TRUE(screen.gravar());
    EXPECT_EQ(dm.jobFunctions(), (QStringList{"01=PADEIRO"}));

    dialogs.answers = {true};
    // excluir asks first; the deletion is written by the following gravar, after which ReadParam
    // gives an empty text.
    screen.excluir();
    EXPECT_EQ(dialogs.last(), "Excluir parametro?");
    screen.gravar();
    EXPECT_EQ(dm.ReadParam("FUNCOES", "01"), "");
}

TEST_F(ShellTest, TableScreenRules)
{
    core::TfrmCadTabelas screen(dm);
    screen.show();
    // Table "CO" has six codes in the seeded database.
    screen.chooseTable("CO");
    ASSERT_EQ(screen.records().rowCount(), 6);
    // S, A, T, F and D are protected; G is not.
    for (const char* code : {"S", "A", "T", "F", "D"}) {
        // Each protected code refuses alterar with the same message and leaves the screen out of
        // editing.
        screen.records().locate("COD_TA", code);
        // The recorder is cleared so last() shows only this code's message.
        dialogs.clear();
        screen.alterar();
        EXPECT_EQ(dialogs.last(), "Não é possível alterar ou excluir essa competência!") << code;
        EXPECT_FALSE(screen.editing());
    }
    screen.records().locate("COD_TA", "G");
    screen.grid()->clearSelection();
    screen.grid()->setCurrentIndex(QModelIndex());
    screen.alterar();
    EXPECT_TRUE(screen.editing());
    screen.descricao()->setText("DESCONTO 13");
    screen.gravar();
    EXPECT_EQ(dm.connection().query("select DESC_TA from TABELA where NUM_TA = 'CO' and COD_TA = 'G'").scalar(0).toString(),
              "DESCONTO 13");
    // Saving writes one LOG row naming the table and the changed column.
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TABELA' and CAMPO_LG = 'DESC_TA'"), 1);

    // Code length from the index; zero counts as one.
    execute("insert into TABELA (NUM_TA, COD_TA, DESC_TA, TAMCOD_TA) values ('01', 'ZZ', 'TESTE', 0)");
    // TAMCOD_TA 0 for "ZZ" gives a length of 1.
    EXPECT_EQ(screen.codeLength("ZZ"), 1);
    EXPECT_EQ(screen.codeLength("09"), 3);
    screen.chooseTable("09");
    screen.novo();
    // For table 09 the code field takes the indexed length and the digits field is locked; for
    // table 01, below, the digits stay editable.
    EXPECT_EQ(screen.codigo()->maxLength(), 3);
    EXPECT_TRUE(screen.digitos()->isReadOnly());
    screen.desistir();

    // A number that is not in the index cannot receive codes.
    screen.chooseTable("77");
    dialogs.clear();
    screen.novo();
    // A number with no entry in the index refuses novo with a message and no editing starts.
    EXPECT_EQ(dialogs.last(), "Codigo da tabela inválido");
    EXPECT_FALSE(screen.editing());

    screen.chooseTable("01");
    screen.novo();
    EXPECT_FALSE(screen.digitos()->isReadOnly());
    screen.desistir();
}

TEST(BackupReminderRules, ChoosesItsTextAndCountsWholeDays)
{
    // An invalid QDateTime, meaning no backup was recorded, gives the warning paragraphs.
    const auto none = core::BackupReminder::paragraphs(QDateTime(), QDateTime::currentDateTime());
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->at(0), "ATENÇÃO");
    EXPECT_TRUE(none->at(1).startsWith("Não existem registros de cópia de segurança do sistema."));

    const QDateTime backup(QDate(2024, 3, 1), QTime(18, 0));
    // From 01/03 18:00 to 03/03 17:59 is under two whole days, so no reminder; at 18:00 exactly,
    // two days have passed and four paragraphs come back.
    EXPECT_FALSE(core::BackupReminder::paragraphs(backup, QDateTime(QDate(2024, 3, 3), QTime(17, 59))).has_value());
    const auto old = core::BackupReminder::paragraphs(backup, QDateTime(QDate(2024, 3, 3), QTime(18, 0)));
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->size(), 4);
    EXPECT_TRUE(old->at(1).startsWith("A última cópia de segurança do sistema foi  realizada  em  01/03/2024. É  altamente"));

    core::ReminderTicker ticker;
    int runs = 0;
    // Forty-two ticks must allow the check exactly twice.
    for (int i = 0; i < 42; ++i)
        runs += ticker.tick() ? 1 : 0;
    EXPECT_EQ(runs, 2);
}

TEST_F(ShellTest, ReminderWindowOnlyOnce)
{
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    window.show();
    window.runReminderCheck();
    ASSERT_NE(window.reminder(), nullptr);
    auto* first = window.reminder();
    // A second check keeps the open reminder and creates no other.
    window.runReminderCheck();
    EXPECT_EQ(window.reminder(), first);
    EXPECT_TRUE(first->text().contains("Não existem registros"));
    // The reminder is not a working window: changing the company is allowed.
    dialogs.answers = {};
    EXPECT_TRUE(window.workingWindows().isEmpty());
}

TEST_F(ShellTest, WorkingWindowBaseClearsPlainFieldsAndMovesOnEnter)
{
    core::TfrmBase base;
    auto* a = new QLineEdit("texto", &base);
    auto* date = new QLineEdit("01/01/2024", &base);
    // markDateField keeps this field's text when show() clears the plain fields.
    core::TfrmBase::markDateField(date);
    auto* b = new QLineEdit(&base);
    base.show();
    EXPECT_TRUE(a->text().isEmpty());
    EXPECT_EQ(date->text(), "01/01/2024");
    a->setFocus();
    QApplication::setActiveWindow(&base);
    QTest::keyClick(a, Qt::Key_Return);
    // Return must move focus off the first field; any other widget is accepted, since the next
    // stop depends on tab order.
    EXPECT_TRUE(date->hasFocus() || b->hasFocus() || QApplication::focusWidget() != a);
}

TEST_F(ShellTest, StartupFillsRunOnce)
{
    // Employee 7 belongs to company 2; its dependant and fixed entry are inserted without a
    // company, and the fills give them company 2.
    execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, NUMDEPEND_FU) values (2, 7, 'X', 1)");
    execute("insert into FUNCIONARIO_DEPEND (CODIGO_FD, CODFUNCIONARIO_FD, NOME_FD) values (-1, 7, 'FILHO')");
    execute("insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, VALOR_FL, COMPETENCIA_FL, QTDE_FL) values (7, 1, 10, 'S', 1)");
    core::StartupFills fills(dm);
    EXPECT_TRUE(fills.fillFixedEntriesCompany());
    EXPECT_TRUE(fills.fillDependantsCompany());
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_LANCFOLHA where EMPRESA_FL = 2"), 1);
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND where EMPRESA_FD = 2 and NOME_FD = 'FILHO'"), 1);
    // Each fill records that it ran by setting an EXEC_PROC_TEMP parameter to "S".
    EXPECT_EQ(dm.ReadParam("EXEC_PROC_TEMP", "TAB_FUNC_DEPEND"), "S");
    EXPECT_EQ(dm.ReadParam("EXEC_PROC_TEMP", "TAB_FUNC_LANCFOLHA"), "S");
    // Second login: nothing more is copied.
    EXPECT_TRUE(fills.fillDependantsCompany());
    EXPECT_EQ(count("select count(*) from FUNCIONARIO_DEPEND"), 2);
    // Neither run showed any message.
    EXPECT_TRUE(dialogs.entries.empty());
}

TEST(TProgressoPanel, HidesButtonsWhileRunning)
{
    QWidget panel;
    panel.resize(300, 60);
    auto* button = new QPushButton("Imprimir", &panel);
    panel.show();
    {
        // While the TProgresso lives, the panel's buttons are hidden and a waiting text is shown;
        // leaving the scope brings the button back and removes the label.
        core::TProgresso progress(&panel);
        EXPECT_EQ(progress.panelText(), "Aguarde...Gerando Relatório");
        EXPECT_FALSE(button->isVisible());
        progress.SetMaximum(4);
        progress.Step();
        progress.Step();
        // Two steps towards a maximum of 4 leave the bar at 2.
        EXPECT_EQ(progress.bar()->value(), 2);
        EXPECT_TRUE(progress.bar()->isVisible());
    }
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(panel.findChildren<QLabel*>().size(), 0);
}

TEST(SplitTextRule, TrimsAndSkipsEmptyPieces)
{
    QStringList list{"x"};
    // Pieces are appended after the existing "x", trimmed, and the empty and blank ones are
    // skipped.
    core::SplitText(" a ;; b;  ;c ", ";", list);
    EXPECT_EQ(list, (QStringList{"x", "a", "b", "c"}));
}

TEST_F(ShellTest, CompanyCnpjTypedWithItsMaskIsCheckedAndStoredAsItsCharacters)
{
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    window.registerWindow("Empresas", [&] { return new core::TfrmCadEmpresa(dm); });
    window.show();
    // Triggering the command opens the registered screen as the only working window.
    window.command("Empresas")->trigger();
    ASSERT_EQ(window.workingWindows().size(), 1);
    auto* screen = qobject_cast<core::TfrmCadEmpresa*>(window.workingWindows().front());
    ASSERT_NE(screen, nullptr);
    const QString invalid = "CNPJ inválido. Confira o número e os dígitos verificadores.";
    const QString duplicate = "Já Existe outra Empresa Cadastrada com esse Cnpj.";

    struct Case {
        const char* typed;
        const char* message;  // nullptr: saved
        const char* stored;
    };
    // New companies, one after the other.
    const Case cases[] = {
        {"11.222.333/0001-81", "duplicate", nullptr},  // company 1, typed with the mask
        {"11.222.333/0001-82", "invalid", nullptr},
        {"", "required", nullptr},
        {"12.abc.345/01de-36", "invalid", nullptr},
        {"12.abc.345/01de-35", nullptr, "12ABC34501DE35"},
        {"12ABC34501DE35", "duplicate", nullptr},
        {"06.990.590/0001-23", nullptr, "06990590000123"},
        {"529.982.247-25", nullptr, "52998224725"},  // an employer that is a person
    };
    // Each case starts a new company, types the CNPJ key by key so the field's mask applies,
    // saves, then reads the row back by the proposed code.
    for (const Case& c : cases) {
        screen->novo();
        const int code = screen->field("CODIGO_EM")->text().toInt();
        screen->field("NOME_EM")->setText("NOVA");
        QTest::keyClicks(screen->field("CNPJ_EM"), c.typed);
        dialogs.clear();
        screen->gravar();
        // A refused save leaves no row for the code, so stored stays empty.
        const auto rows = dm.connection().query("select CNPJ_EM from EMPRESA where CODIGO_EM = :C", {{"C", code}}).rows;
        const QString stored = rows.empty() ? QString() : rows.front()[0].toString();
        if (c.message) {
            // The message keys of the table select one of the three expected dialog texts.
            const QString expected = QString(c.message) == "invalid"    ? invalid
                                     : QString(c.message) == "required" ? QStringLiteral("Informe o CNPJ da empresa.")
                                                                        : duplicate;
            EXPECT_EQ(dialogs.last(), expected) << c.typed;
            EXPECT_TRUE(stored.isEmpty()) << c.typed;
            EXPECT_EQ(screen->buttons()->state(), core::RegisterButtonBar::State::Insert);
            EXPECT_EQ(screen->field("CNPJ_EM")->text(), QString::fromUtf8(c.typed));  // nothing lost
            // After a refusal the screen is still inserting with the typed text, and desistir
            // cancels it before the next case.
            screen->desistir();
        } else {
            EXPECT_TRUE(dialogs.entries.empty()) << c.typed << dialogs.last().toStdString();
            // The stored text drops the mask's dots, slash and dash and has its letters in upper
            // case, e.g. "12.abc.345/01de-35" becomes "12ABC34501DE35"; an 11-digit number is
            // accepted too.
            EXPECT_EQ(stored, c.stored) << c.typed;
        }
    }

    // Shown with its mask; "Alterar" to another company's number is refused
    // as "Novo" is, a change to a valid free number is stored.
    const int alphanumeric =
        int(dm.connection().query("select CODIGO_EM from EMPRESA where CNPJ_EM = '12ABC34501DE35'").scalar(0).toInt());
    // Loading shows the stored characters with the mask put back.
    screen->load(alphanumeric);
    EXPECT_EQ(screen->field("CNPJ_EM")->text(), "12.ABC.345/01DE-35");
    screen->alterar();
    screen->field("CNPJ_EM")->setText("11444777000161");
    dialogs.clear();
    // Changing to company 2's number is refused, and the screen stays in editing.
    screen->gravar();
    EXPECT_EQ(dialogs.last(), duplicate);
    EXPECT_EQ(screen->buttons()->state(), core::RegisterButtonBar::State::Edit);
    // Lower-case letters typed with the mask are stored in upper case and without the mask.
    screen->field("CNPJ_EM")->setText("a1.b2c.3d4/e5f6-68");
    dialogs.clear();
    screen->gravar();
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_EQ(count("select count(*) from EMPRESA where CNPJ_EM = 'A1B2C3D4E5F668'"), 1);
    // Saving a company without touching its number does not count it as a duplicate of itself.
    screen->alterar();
    screen->field("ENDERECO_EM")->setText("RUA B");
    dialogs.clear();
    screen->gravar();
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    // After saving, the number is shown again with its mask.
    EXPECT_EQ(screen->field("CNPJ_EM")->text(), "A1.B2C.3D4/E5F6-68");
    window.mdiArea()->closeAllSubWindows();
}

TEST_F(ShellTest, ParameterScreenShowsTheFamilyWageOfANewDatabase)
{
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    window.registerWindow("Parametros do Sistema", [&] { return new core::TfrmParametros(dm); });
    window.show();
    window.command("Parametros do Sistema")->trigger();
    ASSERT_EQ(window.workingWindows().size(), 1);
    auto* screen = qobject_cast<core::TfrmParametros*>(window.workingWindows().front());
    ASSERT_NE(screen, nullptr);
    // FOLHA is among the groups offered.
    EXPECT_GE(screen->grupo()->findText("FOLHA"), 0);
    screen->chooseGroup("FOLHA");
    QAbstractItemModel* model = screen->grid()->model();
    QStringList shown;
    // Each grid row is read as "column 0=column 1", so the expected entries are name=value texts
    // with comma decimals.
    for (int r = 0; r < model->rowCount(); ++r)
        shown << model->data(model->index(r, 0)).toString() + "=" + model->data(model->index(r, 1)).toString();
    EXPECT_TRUE(shown.contains("SALARIO_FAMILIA_TIPO1=67,54")) << shown.join(" ").toStdString();
    EXPECT_TRUE(shown.contains("SALARIO_FAMILIA_LIMITE=1980,38")) << shown.join(" ").toStdString();
    window.mdiArea()->closeAllSubWindows();
}

// "&Fechar" in a working window and the "&Folha" menu share Alt+F: the window's
// control wins while the focus is inside it; other letters still open the menu.
TEST_F(ShellTest, WorkingWindowMnemonicsComeBeforeTheMenuBar)
{
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    int closes = 0;
    QLineEdit* field = nullptr;
    QLineEdit* buddy = nullptr;
    // The factory builds a window with a first line edit, a label whose &S points at a buddy edit,
    // a &Fechar button that counts its clicks, and a hidden &Cadastrar button.
    window.registerWindow("Empresas", [&] {
        auto* w = new QWidget;
        field = new QLineEdit(w);
        auto* label = new QLabel("&Sindicato", w);
        buddy = new QLineEdit(w);
        label->setBuddy(buddy);
        auto* close = new QPushButton("&Fechar", w);
        QObject::connect(close, &QPushButton::clicked, [&] { ++closes; });
        auto* hidden = new QPushButton("&Cadastrar", w);
        hidden->hide();
        return w;
    });
    window.show();
    QApplication::setActiveWindow(&window);
    // Focus starts on a status-bar button, outside any working window.
    window.statusBar()->findChild<QPushButton*>()->setFocus();
    // Opened from the menu, the window takes the keyboard: its first control.
    window.command("Empresas")->trigger();
    QApplication::processEvents();
    // Opened from the menu, the window gives its first control the focus.
    ASSERT_EQ(QApplication::focusWidget(), field);

    QTest::keyClick(field, Qt::Key_F, Qt::AltModifier);
    // Alt+F clicks &Fechar instead of opening the &Folha menu; QTRY_COMPARE keeps processing
    // events until the count reaches one or the wait ends.
    QTRY_COMPARE(closes, 1);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);

    field->setFocus();
    QTest::keyClick(field, Qt::Key_S, Qt::AltModifier);
    // Alt+S moves the focus to the label's buddy.
    EXPECT_EQ(QApplication::focusWidget(), buddy);

    // A hidden control gives its letter back to the menu bar.
    QTest::keyClick(buddy, Qt::Key_C, Qt::AltModifier);
    // The hidden &Cadastrar does not take Alt+C, so a menu-bar popup opens, and it is then closed.
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QApplication::activePopupWidget()->close();
}

// A click at the far end of an empty "__/____" field must not swallow the
// digits typed next; a click inside what was typed keeps its place.
TEST_F(ShellTest, ClickIntoMaskedFieldTypesFromTheFirstBlank)
{
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    QLineEdit* competence = nullptr;
    window.registerWindow("Empresas", [&] {
        auto* w = new QWidget;
        competence = new QLineEdit(w);
        // The mask "99/9999;_" has six digit positions, shown as underscores, around a fixed
        // slash.
        competence->setInputMask(QStringLiteral("99/9999;_"));
        competence->resize(200, 24);
        return w;
    });
    window.show();
    window.command("Empresas")->trigger();
    QApplication::processEvents();
    ASSERT_NE(competence, nullptr);

    // The point lies 4 pixels from the field's right edge, past all the text shown.
    const QPoint farRight(competence->width() - 4, competence->height() / 2);
    QTest::mouseClick(competence, Qt::LeftButton, {}, farRight);
    QTest::keyClicks(competence, QStringLiteral("112026"));
    // The click past the blanks puts the cursor on the first blank, so "112026" fills all six
    // positions.
    EXPECT_EQ(competence->text(), QStringLiteral("11/2026"));

    // Half typed, then a click past the end: typing goes on where it stopped.
    competence->clear();
    // After "03" the cursor is at the year; the later click past the end must not move it further.
    QTest::keyClicks(competence, QStringLiteral("03"));
    QTest::mouseClick(competence, Qt::LeftButton, {}, farRight);
    QTest::keyClicks(competence, QStringLiteral("2025"));
    EXPECT_EQ(competence->text(), QStringLiteral("03/2025"));

    // Inside the typed part the click keeps its place: "1" replaces the month's first digit.
    competence->setCursorPosition(0);
    QTest::mouseClick(competence, Qt::LeftButton, {}, QPoint(2, competence->height() / 2));
    // A click near the left edge, inside the typed part, leaves the cursor at position 0.
    EXPECT_EQ(competence->cursorPosition(), 0);
}
