// Talvik_Folha: start-up, login, main window.

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/ApplicationSetup.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/GuardedApplication.h"
#include "core/Startup.h"
#include "core/TDmAcesso.h"
#include "core/TdmPrinc.h"
#include "core/TfrmLogin.h"
#include "core/TfrmPrincipal.h"

#include <QApplication>
#include <QScreen>

#include <memory>

int main(int argc, char* argv[])
{
    // Every error thrown while an event is handled ends in a message box.
    core::GuardedApplication app(argc, argv);
    core::SetUpApplication(app);
    const QString executable = QCoreApplication::applicationFilePath();
    core::AppConfig config = core::AppConfig::forExecutable(executable);
    if (!config.secretsWarning().isEmpty())
        core::Dialogs::Warning(config.secretsWarning());

    // 1-2: the two data modules, not yet connected.
    auto access = std::make_unique<core::TDmAcesso>(config);
    // The INI is read again at each press of the login button.
    access->setConfigSource([executable] { return core::AppConfig::forExecutable(executable); });
    auto dm = std::make_unique<core::TdmPrinc>();

    // 3-4: the login window, which connects the main database on success.
    bool loggedIn = false;
    bool connected = false;
    QString user;
    {
        core::TfrmLogin login(
            *access,
            [&](const QString& userName) -> std::optional<bool> {
                config = access->config();
                switch (core::Startup::connect(*dm, config, userName)) {
                case core::Startup::Outcome::Connected:
                    return true;
                case core::Startup::Outcome::FillFailed:
                    return false;
                case core::Startup::Outcome::ConnectFailed:
                    break;
                }
                return std::nullopt;
            },
            core::FileDateText(executable));
        if (login.exec() != QDialog::Accepted)
            return 0;  // 7: the operator left the login window
        loggedIn = login.loggedIn();
        connected = login.connected();
        user = login.userName();
    }
    access.reset();
    if (!loggedIn)
        return 0;
    if (!connected)
        return 1;  // 6: a one-time fill failed and said so

    // 5: the main window and the event loop.
    app.setApplicationName(QStringLiteral("Folha de pagamento - Talvik Informática"));
    calculation::TFuncoes funcoes(*dm);
    core::TfrmPrincipal window(*dm, config, executable);
    app::registerScreens(window, *dm, config, funcoes);
    // Without a window manager "maximised" means nothing; take the screen.
    if (const QScreen* screen = QApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    return app.exec();
}
