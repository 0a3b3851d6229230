// Working windows opened through the main window's menu on a fresh
// database: the operator's rough paths ("Novo" then "Excluir", a failed save
// followed by a change of group or a close, "Fechar", bad text in fields).

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/Dialogs.h"
#include "core/GuardedApplication.h"
#include "core/RecordSetModel.h"
#include "core/TdmPrinc.h"
#include "core/TfrmCadEmpresa.h"
#include "core/TfrmCadTabelas.h"
#include "core/TfrmParametros.h"
#include "core/TfrmPesquisa.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "month/EntryGridModel.h"
#include "month/TfrmLancFolha.h"
#include "payroll/TdmFolha.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// Each test starts with fresh main and Access databases holding companies 1 and 2, user ANA, every
// screen registered and the main window shown and active.
class WorkingWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // DBPRINC and DBACESSO point at the two temporary databases.
        config = core::AppConfig::fromIni(
            core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\nDBACESSO=" + access.path() + "\n"));
        dm.ConnectDatabase(config);
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'PADARIA', '11222333000181', 10)");
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (2, 'MERCADO', '33000167000101', 0)");
        // Reconnects after the inserts, so the connection step sees both companies. Later tests
        // rely on CurrentCompany being 1 at this point.
        dm.ConnectDatabase(config);
        dm.CurrentUser = "ANA";
        // Built only after the data module is connected, because it is given dm.
        funcoes = std::make_unique<calculation::TFuncoes>(dm);
        window = std::make_unique<core::TfrmPrincipal>(dm, config, QCoreApplication::applicationFilePath());
        app::registerScreens(*window, dm, config, *funcoes);
        window->show();
        // Making the main window active lets open() find the new sub-window as the active one. It
        // also lets QApplication::focusWidget report focus inside it.
        QApplication::setActiveWindow(window.get());
    }
    void TearDown() override
    {
        // Closes the screens and frees them while dm, funcoes and the databases are still alive.
        // Members are destroyed in reverse order after this.
        window->mdiArea()->closeAllSubWindows();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs through dm's own connection, so screens read what the test writes.
    void exec(const QString& sql, const fb::Params& params = {}) { dm.connection().execute(sql, params); }
    qint64 count(const QString& sql, const fb::Params& params = {})
    {
        // Reads the first column of the first row as an integer, as used with count(*) queries.
        return dm.connection().query(sql, params).scalar(0).toInt();
    }

    // What the operator does: the menu command, then the window it opened.
    template <typename W>
    W* open(const QString& command)
    {
        // Triggers the action as a menu click would. The window it opens becomes the MDI area's
        // active sub-window.
        window->command(command)->trigger();
        QMdiSubWindow* sub = window->mdiArea()->activeSubWindow();
        // Yields nullptr when there is no active sub-window or when its widget is not a W.
        return sub ? qobject_cast<W*>(sub->widget()) : nullptr;
    }
    static QPushButton* buttonOf(QWidget* screen, const QString& caption)
    {
        // The '&' mnemonic marker is stripped, so a button captioned "&Fechar" matches "Fechar".
        // The first match wins.
        for (QPushButton* b : screen->findChildren<QPushButton*>())
            if (b->text().remove(u'&') == caption)
                return b;
        return nullptr;
    }
    void click(QWidget* screen, const QString& caption)
    {
        QPushButton* b = buttonOf(screen, caption);
        // An ASSERT failing inside a void helper ends only this helper; the calling test goes on.
        ASSERT_NE(b, nullptr) << caption.toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // Frees widgets queued with deleteLater, so a QPointer to a closed screen reads null
    // afterwards.
    void settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // Declaration order matters. The databases come before config and dm, and dm before funcoes
    // and window, which hold it. dialogs outlives window, so dialogs raised while screens close
    // are still recorded.
    testing_support::TestDatabase db;
    testing_support::TestDatabase access{testing_support::TestDatabase::Kind::Access};
    core::AppConfig config;
    core::TdmPrinc dm;
    std::unique_ptr<calculation::TFuncoes> funcoes;
    // Tests read entries, last() and texts(). Before a confirmation question they preload answers,
    // with true meaning yes.
    core::DialogRecorder dialogs;
    std::unique_ptr<core::TfrmPrincipal> window;
};

TEST_F(WorkingWindowsTest, FecharClosesOnlyItsOwnWindow)
{
    const QStringList commands = {"Cadastro de Usuários", "Empresas", "Parametros do Sistema", "Tabelas Gerais",
                                  "Funcionários", "Tipos de Lançamentos", "Campo Calculado", "Tabela Faixas INSS",
                                  "Cadastro de Layout do Formulário", "Lançamentos", "Lançamentos em Lote",
                                  "Exportar Folha para Impressão de Cheques", "Exclusão Folha Pagamento",
                                  "Gerar Folha de Pagamento pela Importação do Arquivo (XLS)",
                                  "Importar Despesas da Farmácia",
                                  "Gerar Folha de Pagamento Automatica", "Emissão do Recibo",
                                  "Rescisão Contratual", "Tipo de Lançamentos da Rescisão", "Cadastro",
                                  "Cadastro em Lote", "Pagamento", "Pagamento em Lote",
                                  "Listagem das Horas Extras", "Recibo Hora Extra", "Cadastro Conta Banco",
                                  "Cadastro Layout Bancário", "Geração de Arquivos", "Cancelar Remessa"};
    // "Empresas" stays open through the loop, so each Fechar can be checked to close only its own
    // window.
    auto* kept = open<QWidget>("Empresas");
    ASSERT_NE(kept, nullptr);
    for (const QString& command : commands) {
        // Skipped because its window is the one kept open.
        if (command == "Empresas")
            continue;
        // The QPointer turns null once the widget is deleted, which shows the screen was freed and
        // not just hidden.
        QPointer<QWidget> screen = open<QWidget>(command);
        ASSERT_FALSE(screen.isNull()) << command.toStdString();
        click(screen, "Fechar");
        settle();
        EXPECT_TRUE(screen.isNull()) << command.toStdString();  // freed, no empty frame left
        EXPECT_TRUE(window->isVisible()) << command.toStdString();
        // Only the kept window remains; Fechar removed nothing else.
        EXPECT_EQ(window->workingWindows(), QList<QWidget*>{kept}) << command.toStdString();
        // The next menu command builds a new window.
        QPointer<QWidget> again = open<QWidget>(command);
        ASSERT_FALSE(again.isNull()) << command.toStdString();
        // The kept window plus the one just reopened.
        EXPECT_EQ(window->workingWindows().size(), 2) << command.toStdString();
        // This time the hosting sub-window frame is closed directly rather than through Fechar, so
        // both ways of closing are exercised.
        again->parentWidget()->close();
        settle();
    }
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
}

TEST_F(WorkingWindowsTest, ScreensKeepTheChoicesTheyMadeWhenShown)
{
    auto* entries = open<month::TfrmLancFolha>("Lançamentos");
    ASSERT_NE(entries, nullptr);
    // The order combo starts on the item whose data is "S". No calculation is chosen, so its index
    // is -1.
    EXPECT_EQ(entries->ordem()->currentData().toString(), "S");
    EXPECT_EQ(entries->calculos()->currentIndex(), -1);

    auto* generation = open<QWidget>("Gerar Folha de Pagamento Automatica");
    ASSERT_NE(generation, nullptr);
    // Opening this screen must not check the competence before the operator has typed one.
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();  // no "Mes/Ano competencia inválido."
    // Each of the three combos starts on its first item.
    for (const char* name : {"cbFuncionarios", "cbDepartamentos", "cbFuncoes"}) {
        auto* choice = generation->findChild<QComboBox*>(name);
        ASSERT_NE(choice, nullptr) << name;
        EXPECT_EQ(choice->currentIndex(), 0) << name;
    }
}

TEST_F(WorkingWindowsTest, EntryScreenRefusesAnEmptyOrderAndAnInvalidPeriod)
{
    // Employee 1 of company 1, active, so the screen can open a sheet for it.
    exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, STATUS_FU) "
         "values (1, 1, 'ANA', '2020-01-06', 3000, 'A')");
    auto* screen = open<month::TfrmLancFolha>("Lançamentos");
    ASSERT_NE(screen, nullptr);
    screen->funcionario()->setText("1");
    screen->competencia()->setText("02/2026");
    // Index -1 clears the order. Abrir must refuse, leave no sheet open and put focus on the order
    // combo.
    screen->ordem()->setCurrentIndex(-1);
    click(screen, "Abrir");
    EXPECT_EQ(dialogs.last(), "Informe a Competencia.");
    EXPECT_FALSE(screen->sheet().isOpen());
    EXPECT_EQ(QApplication::focusWidget(), screen->ordem());

    // findData selects by item data, not by caption.
    screen->ordem()->setCurrentIndex(screen->ordem()->findData("S"));
    click(screen, "Abrir");
    ASSERT_TRUE(screen->sheet().isOpen()) << dialogs.last().toStdString();
    // Dates to try, and the field expected to get focus when the period is refused.
    struct Case {
        const char* start;
        const char* end;
        QLineEdit* focus;
    };
    // A start day that does not exist (31/02) puts focus on the start field. An end day that does
    // not exist (30/02) puts focus on the end field. An end before the start (09/02 after 10/02)
    // also puts focus on the end field.
    for (const Case& c : {Case{"31/02/2026", "28/02/2026", screen->periodoInicial()},
                          Case{"01/02/2026", "30/02/2026", screen->periodoFinal()},
                          Case{"10/02/2026", "09/02/2026", screen->periodoFinal()}}) {
        dialogs.clear();
        screen->periodoInicial()->setText(c.start);
        screen->periodoFinal()->setText(c.end);
        click(screen, "Gravar");
        EXPECT_EQ(dialogs.last(), "Período inválido.") << c.start;
        EXPECT_EQ(QApplication::focusWidget(), c.focus) << c.start;
        EXPECT_TRUE(screen->sheet().isOpen()) << c.start;
        // A refused save writes nothing to FOLHA and keeps the sheet open for correction.
        EXPECT_EQ(count("select count(*) from FOLHA"), 0) << c.start;
    }
    screen->periodoInicial()->setText("01/02/2026");
    screen->periodoFinal()->setText("28/02/2026");
    click(screen, "Gravar");
    // A successful Gravar closes the sheet. The stored period appears in FOLHA as 2026-02-01 to
    // 2026-02-28 with order S.
    EXPECT_FALSE(screen->sheet().isOpen());
    EXPECT_EQ(count("select count(*) from FOLHA where ORDEM_FL = 'S' and PERIODO_INI_FL = '2026-02-01' and "
                    "PERIODO_FIM_FL = '2026-02-28'"),
              1);
}

TEST_F(WorkingWindowsTest, EntryScreenKeepsSheetsSentToTheBank)
{
    exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, STATUS_FU) "
         "values (1, 1, 'ANA', '2020-01-06', 3000, 'A')");
    // Sheet 40 has REMESSA_FL filled in, and one launch line for the screen to show.
    exec("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, PERIODO_INI_FL, "
         "PERIODO_FIM_FL, REMESSA_FL) values (40, 1, 1, '03/2026', 'S', '2026-03-01', '2026-03-31', 'CB0103A.REM')");
    exec("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
         "values (40, 1, 1, '2026-03-01', 3000)");
    auto* screen = open<month::TfrmLancFolha>("Lançamentos");
    ASSERT_NE(screen, nullptr);
    screen->funcionario()->setText("1");
    screen->competencia()->setText("03/2026");
    click(screen, "Abrir");
    ASSERT_TRUE(screen->sheet().isOpen());
    EXPECT_EQ(screen->remessa()->text(), "CB0103A.REM");
    // The confirmation is answered yes, so any refusal must come from the remittance rule and not
    // from the operator.
    dialogs.answers = {true};
    click(screen, "Excluir");
    EXPECT_EQ(dialogs.last(), payroll::TdmFolha::kRemittedSheet);
    EXPECT_TRUE(screen->sheet().isOpen());
    EXPECT_EQ(count("select count(*) from FOLHA where CODIGO_FL = 40"), 1);
    EXPECT_EQ(count("select count(*) from LANCFOLHA where CODFOLHA_LF = 40"), 1);
    // A refused deletion leaves no audit row.
    EXPECT_EQ(count("select count(*) from LOG"), 0);
}

TEST_F(WorkingWindowsTest, CalculationErrorWhileTypingInTheGridIsShown)
{
    exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, STATUS_FU) "
         "values (1, 1, 'ANA', '2020-01-06', 3000, 'A')");
    auto* screen = open<month::TfrmLancFolha>("Lançamentos");
    ASSERT_NE(screen, nullptr);
    screen->funcionario()->setText("1");
    screen->competencia()->setText("03/2026");
    click(screen, "Abrir");
    ASSERT_TRUE(screen->sheet().isOpen());
    // The new line is appended, so it is the last row of the grid model.
    click(screen, "Inserir Lançamento");
    QAbstractItemModel* model = screen->grid()->model();
    const int row = model->rowCount() - 1;
    EXPECT_TRUE(model->setData(model->index(row, month::EntryGridModel::Tipo), "919"));
    // 40 days of rest leave no working day in March.
    EXPECT_FALSE(model->setData(model->index(row, month::EntryGridModel::Qtde), "40"));
    // The calculation failure comes back as an error-kind dialog. The sheet stays open and this
    // remains the single working window.
    ASSERT_FALSE(dialogs.entries.empty());
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    EXPECT_EQ(dialogs.last(), "O período não tem dias úteis para o cálculo do descanso remunerado.");
    EXPECT_TRUE(screen->sheet().isOpen());
    EXPECT_EQ(window->workingWindows().size(), 1);
}

TEST_F(WorkingWindowsTest, ErrorEscapingAnEventHandlerReachesTheOperator)
{
    // Needs the test program to run under GuardedApplication; otherwise the exception below would
    // not be handled.
    ASSERT_NE(qobject_cast<core::GuardedApplication*>(QCoreApplication::instance()), nullptr);
    auto* screen = open<QWidget>("Tabelas Gerais");
    ASSERT_NE(screen, nullptr);
    // Parented to the screen, so it is freed with it.
    auto* button = new QPushButton("Falhar", screen);
    // The exception leaves a slot during event dispatch. The test expects GuardedApplication to
    // show its text as an error dialog.
    QObject::connect(button, &QPushButton::clicked, [] { throw std::runtime_error("Falha no servidor de teste."); });
    button->show();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_FALSE(dialogs.entries.empty());
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    EXPECT_EQ(dialogs.last(), "Falha no servidor de teste.");
    EXPECT_EQ(window->workingWindows().size(), 1);  // the work goes on
}

TEST_F(WorkingWindowsTest, TableScreenNewThenDeleteDiscardsOnlyTheNewRow)
{
    auto* screen = open<core::TfrmCadTabelas>("Tabelas Gerais");
    ASSERT_NE(screen, nullptr);
    screen->chooseTable("CO");
    // Baseline number of CO rows, which the checks below compare against.
    const qint64 orders = count("select count(*) from TABELA where NUM_TA = 'CO'");
    ASSERT_TRUE(screen->records().locate("COD_TA", QString("S")));
    // Selecting the located row in the view puts "S" under the cursor before Novo.
    screen->selectRow(screen->records().recNo());

    click(screen, "Novo");
    ASSERT_TRUE(screen->editing());
    // Excluir on an unsaved new row discards that row only. The database and the model keep the
    // same count and "S" is untouched.
    click(screen, "Excluir");
    EXPECT_FALSE(screen->editing());
    EXPECT_EQ(count("select count(*) from TABELA where NUM_TA = 'CO'"), orders);
    EXPECT_EQ(count("select count(*) from TABELA where NUM_TA = 'CO' and COD_TA = 'S'"), 1);
    EXPECT_EQ(screen->records().rowCount(), orders);

    // "S" cannot be edited, so it cannot be deleted either.
    click(screen, "Alterar");
    EXPECT_EQ(dialogs.last(), "Não é possível alterar ou excluir essa competência!");
    EXPECT_FALSE(screen->editing());

    // "G" can: its deletion is asked, stored and audited.
    ASSERT_TRUE(screen->records().locate("COD_TA", QString("G")));
    screen->selectRow(screen->records().recNo());
    click(screen, "Alterar");
    ASSERT_TRUE(screen->editing());
    // Yes to the confirmation asked below.
    dialogs.answers = {true};
    click(screen, "Excluir");
    EXPECT_EQ(dialogs.last(), "Tem certeza que deseja excluir esse registro?");
    EXPECT_EQ(count("select count(*) from TABELA where NUM_TA = 'CO' and COD_TA = 'G'"), 0);
    EXPECT_EQ(count("select count(*) from TABELA where NUM_TA = 'CO'"), orders - 1);
    // Exactly one audit row records the deletion from TABELA.
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TABELA' and CAMPO_LG = 'EXCLUIDO'"), 1);
}

TEST_F(WorkingWindowsTest, ParameterScreenKeepsPendingRowsAfterAFailedSave)
{
    // The group TESTE starts with one parameter, INSS = 8.
    dm.WriteParam("TESTE", "INSS", "8");
    auto* screen = open<core::TfrmParametros>("Parametros do Sistema");
    ASSERT_NE(screen, nullptr);
    screen->grupo()->setCurrentText("TESTE");
    ASSERT_EQ(screen->records().rowCount(), 1);

    // Editors take no more than the column holds; longer text is refused.
    const QStyleOptionViewItem option;
    QAbstractItemModel* model = screen->grid()->model();
    struct Column {
        int column;
        int width;
    };
    // The name column takes at most 30 characters and the value column at most 100.
    for (const Column& c : {Column{0, 30}, Column{1, 100}}) {
        std::unique_ptr<QWidget> editor(
            screen->grid()->itemDelegate()->createEditor(screen->grid()->viewport(), option, model->index(0, c.column)));
        auto* line = qobject_cast<QLineEdit*>(editor.get());
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->maxLength(), c.width);
    }
    // Text of 101 characters is refused at the model, and the stored value stays "8".
    EXPECT_FALSE(model->setData(model->index(0, 1), QString(101, u'9')));
    EXPECT_EQ(screen->records().value("VALOR_PA").toString(), "8");

    // Two rows with the same name: the save fails on the key.
    screen->addParameter("TESTE", "NOVO");
    screen->addParameter("TESTE", "NOVO");
    // Changing the group asks whether to save. Yes is answered, the save fails on the duplicate
    // key, and the group switch is undone.
    dialogs.answers = {true};
    screen->grupo()->setCurrentText("REPORTS");
    EXPECT_TRUE(dialogs.texts().contains("Gravar as modificações ?"));
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    EXPECT_EQ(screen->grupo()->currentText(), "TESTE");
    // The original row plus the two pending NOVO rows are kept unsaved.
    EXPECT_EQ(screen->records().rowCount(), 3);
    EXPECT_TRUE(screen->records().hasPendingChanges());

    // Closing asks again; a failed save keeps the window open.
    dialogs.clear();
    dialogs.answers = {true};
    click(screen, "Fechar");
    settle();
    // Only this screen is open, so the failed save stopped the close.
    EXPECT_EQ(window->workingWindows(), QList<QWidget*>{screen});
    EXPECT_EQ(screen->records().rowCount(), 3);

    // Fix the name and save: both rows reach the database.
    screen->records().moveTo(2);
    // Renames one duplicate, so the two new rows no longer share a key.
    screen->records().setValue("PARAM_PA", QString("OUTRO"));
    // Commits the edit to the record set; gravar then writes every pending row.
    screen->records().post();
    EXPECT_TRUE(screen->gravar());
    // INSS, NOVO and OUTRO.
    EXPECT_EQ(count("select count(*) from PARAM where GRUPO_PA = 'TESTE'"), 3);
}

TEST_F(WorkingWindowsTest, CompanyWithRowsOfItsOwnCannotBeDeleted)
{
    auto* screen = open<core::TfrmCadEmpresa>("Empresas");
    ASSERT_NE(screen, nullptr);
    // Each case gives a row that belongs to company 2, the statement that removes it, and the
    // expected refusal.
    struct Case {
        const char* insert;
        const char* remove;
        const char* message;
    };
    // Employees, sheets, bank accounts, terminations and overtime each block the deletion on their
    // own.
    const Case cases[] = {
        {"insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU) values (2, 5, 'JOSE')",
         "delete from FUNCIONARIO", "Exclusão não permitida. Já existem funcionários cadastrados para esta empresa."},
        {"insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
         "values (9, 2, 5, '01/2026', 'S')",
         "delete from FOLHA", "Exclusão não permitida. Já existem lançamentos para esta empresa."},
        {"insert into CONTA_BANCO (ID_CB, DESCRICAO_CB, BANCO_CB, AGENCIA_CB, CONTA_CB, DIGITO_CB, RAZAO_CB, "
         "CODEMPRESABANCO_CB, EMPRESA_CB) values (1, 'CONTA', '001', '1234', '5678', '9', 1, '77', 2)",
         "delete from CONTA_BANCO", "Exclusão não permitida. Já existem contas bancárias para esta empresa."},
        {"insert into RESCISAO (ID_RE, IDEMPRESA_RE) values (3, 2)", "delete from RESCISAO",
         "Exclusão não permitida. Já existem rescisões para esta empresa."},
        {"insert into HORA_EXTRA (FUNCIONARIO_HE, DATA_HE, PERCENTUAL_HE, EMPRESA_HE) values (5, '2026-01-10', 50, 2)",
         "delete from HORA_EXTRA", "Exclusão não permitida. Já existem horas extras para esta empresa."},
    };
    for (const Case& c : cases) {
        exec(c.insert);
        dialogs.clear();
        // Reloads company 2 each round, since the previous round ended with Desistir.
        screen->load(2);
        click(screen, "Alterar");
        // Yes to the confirmation, so the refusal comes from the dependency check.
        dialogs.answers = {true};
        click(screen, "Excluir");
        EXPECT_EQ(dialogs.last(), QString::fromUtf8(c.message)) << c.insert;
        EXPECT_EQ(count("select count(*) from EMPRESA where CODIGO_EM = 2"), 1) << c.insert;
        click(screen, "Desistir");
        // Clears the row, so the next case is blocked only by its own table.
        exec(c.remove);
    }
    // Without rows of its own it goes.
    screen->load(2);
    click(screen, "Alterar");
    dialogs.answers = {true};
    click(screen, "Excluir");
    EXPECT_EQ(count("select count(*) from EMPRESA where CODIGO_EM = 2"), 0);
    // The company that went was 2, so the current company stays 1.
    EXPECT_EQ(dm.CurrentCompany, 1);
}

TEST_F(WorkingWindowsTest, DeletingTheCurrentCompanyAsksForAnother)
{
    auto* screen = open<core::TfrmCadEmpresa>("Empresas");
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(dm.CurrentCompany, 1);
    screen->load(1);
    click(screen, "Alterar");
    dialogs.answers = {true};
    bool asked = false;
    // Answers the search once it is open (it opens from a queued call).
    std::function<void(int)> answer = [&](int tries) {
        if (auto* search = qobject_cast<core::TfrmPesquisa*>(QApplication::activeModalWidget())) {
            asked = search->windowTitle() == "Selecionar Empresa";
            search->close();
        } else if (tries > 0) {
            QTimer::singleShot(0, [&answer, tries] { answer(tries - 1); });
        }
    };
    // Started before the click. Its retries run inside the modal loop that the queued question
    // opens.
    answer(100);
    click(screen, "Excluir");
    QCoreApplication::processEvents();  // the main window's queued question
    EXPECT_TRUE(asked);
    EXPECT_EQ(count("select count(*) from EMPRESA where CODIGO_EM = 1"), 0);
    // The search was closed without a choice, so no company is current.
    EXPECT_EQ(dm.CurrentCompany, 0);
}

TEST_F(WorkingWindowsTest, NewCompanyNeverTakesOverRowsOfADeletedOne)
{
    // Rows left behind under code 7 by an older version of the program.
    exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU) values (7, 1, 'ORFAO')");
    auto* screen = open<core::TfrmCadEmpresa>("Empresas");
    ASSERT_NE(screen, nullptr);
    click(screen, "Novo");
    // The proposed code goes past the orphan's 7, although EMPRESA holds only codes 1 and 2.
    EXPECT_EQ(screen->field("CODIGO_EM")->text(), "8");
}

TEST_F(WorkingWindowsTest, CompanyMasksMustBeComplete)
{
    auto* screen = open<core::TfrmCadEmpresa>("Empresas");
    ASSERT_NE(screen, nullptr);
    struct Case {
        const char* cep;
        const char* phone;
        // With a null message the save must succeed. A null stored value means the column must be
        // empty or NULL.
        const char* message;  // nullptr: stored
        const char* storedCep;
        const char* storedPhone;
    };
    // A CEP needs 8 digits and a phone 10 or 11 digits, so 8 or 12 phone digits are refused. A
    // formatted 11-digit phone is stored as bare digits, and empty fields are accepted.
    const Case cases[] = {
        {"89010", "4733221100", "CEP incompleto. Informe os 8 dígitos do CEP.", nullptr, nullptr},
        {"89010000", "47332211", "Telefone incompleto. Informe o DDD e o número, com 10 ou 11 dígitos.", nullptr,
         nullptr},
        {"89010000", "479887766551", "Telefone incompleto. Informe o DDD e o número, com 10 ou 11 dígitos.", nullptr,
         nullptr},
        {"89010000", "4733221100", nullptr, "89010000", "4733221100"},
        {"89010000", "(47) 98877-6655", nullptr, "89010000", "47988776655"},
        {"", "", nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        screen->load(2);
        click(screen, "Alterar");
        screen->field("CEP_EM")->setText(c.cep);
        screen->field("FONE_EM")->setText(c.phone);
        click(screen, "Gravar");
        // Read after every Gravar, so a refused save can be seen to leave the row unchanged.
        const auto row = dm.connection().query("select CEP_EM, FONE_EM from EMPRESA where CODIGO_EM = 2").rows.at(0);
        if (c.message) {
            EXPECT_EQ(dialogs.last(), QString::fromUtf8(c.message)) << c.cep << " " << c.phone;
            // A refused save keeps the record in edit mode; Desistir then discards the typed text.
            EXPECT_EQ(screen->buttons()->state(), core::RegisterButtonBar::State::Edit);
            click(screen, "Desistir");
            continue;
        }
        EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
        // NULL and an empty string both compare as empty.
        EXPECT_EQ(row[0].isNull() ? QString() : row[0].toString(), QString(c.storedCep ? c.storedCep : ""));
        EXPECT_EQ(row[1].isNull() ? QString() : row[1].toString(), QString(c.storedPhone ? c.storedPhone : ""));
    }
    screen->load(2);
    screen->field("FONE_EM")->setText("47988776655");
    // The stored phone changes behind the screen, and the reload below must show it.
    exec("update EMPRESA set FONE_EM = '47988776655' where CODIGO_EM = 2");
    screen->load(2);
    // On load the bare digits come back through the mask as "(47)98877-6655".
    EXPECT_EQ(screen->field("FONE_EM")->text(), "(47)98877-6655");
}

}  // namespace
