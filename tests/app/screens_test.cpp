// Every menu command that has a screen opens it on a fresh database.

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>

#include <gtest/gtest.h>

// Each command must be registered and able to open its screen with no dialog raised. Every opened
// screen must also stay in the working-window list, so the count at the end equals the number of
// commands.
TEST(MenuScreens, EveryRegisteredCommandOpensItsWindow)
{
    testing_support::TestDatabase db;
    // A second, Access-kind database; its path goes into DBACESSO beside the main one in DBPRINC.
    testing_support::TestDatabase access(testing_support::TestDatabase::Kind::Access);
    const core::AppConfig config = core::AppConfig::fromIni(
        core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\nDBACESSO=" + access.path() + "\n"));
    core::TdmPrinc dm;
    // This first connect gives the insert below a connection to run on.
    dm.ConnectDatabase(config);
    dm.connection().execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'A', '1', 10)");
    // Connects again once the EMPRESA row exists, so the connection step runs against a database
    // that has a company.
    dm.ConnectDatabase(config);
    calculation::TFuncoes funcoes(dm);
    // Records every dialog raised from here on. The check after the loop fails on any message a
    // screen shows while opening.
    core::DialogRecorder dialogs;
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    // Must run before command() and openWindow(), which look up what is registered here.
    app::registerScreens(window, dm, config, funcoes);

    const QStringList windows = {"Cadastro de Usuários", "Empresas",        "Parametros do Sistema",
                                 "Tabelas Gerais",       "Funcionários",    "Tipos de Lançamentos",
                                 "Campo Calculado",      "Tabela Faixas INSS",
                                 "Cadastro de Layout do Formulário", "Lançamentos", "Lançamentos em Lote",
                                 "Exportar Folha para Impressão de Cheques", "Exclusão Folha Pagamento",
                                 "Gerar Folha de Pagamento pela Importação do Arquivo (XLS)",
                                 "Importar Despesas da Farmácia",
                                 "Gerar Folha de Pagamento Automatica", "Emissão do Recibo",
                                 "Cadastro", "Cadastro em Lote", "Pagamento", "Pagamento em Lote",
                                 "Listagem das Horas Extras", "Recibo Hora Extra"};
    for (const QString& command : windows) {
        // Hidden commands report themselves disabled; the rest must be on.
        QAction* action = window.command(command);
        // Passes when the command is enabled, or when it is hidden. Only a command that is visible
        // but disabled fails.
        ASSERT_TRUE(action->isEnabled() || !action->isVisible()) << command.toStdString();
        QWidget* screen = window.openWindow(command);
        ASSERT_NE(screen, nullptr) << command.toStdString();
        EXPECT_FALSE(screen->windowTitle().isEmpty());
    }
    // With 23 commands, 23 windows must be open. A command that reused another's window would
    // leave the count short.
    EXPECT_EQ(window.workingWindows().size(), windows.size());
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    window.mdiArea()->closeAllSubWindows();
    // Runs the deletions that the close posted, while the data module and databases declared above
    // still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
