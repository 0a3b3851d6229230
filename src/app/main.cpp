#include "core/AppConfig.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("Folha de pagamento - Talvik Informática"));
    const QString executable = QCoreApplication::applicationFilePath();
    const core::AppConfig config = core::AppConfig::forExecutable(executable);

    core::TdmPrinc dm;
    try {
        dm.ConnectDatabase(config);
    } catch (const fb::Error& e) {
        QMessageBox::critical(nullptr, QStringLiteral("Erro"), e.message());
        return 1;
    }
    core::EnsureWorkingFolders(QCoreApplication::applicationDirPath());

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Lumar RECIBO"));
    window.statusBar()->addWidget(
        new QLabel(QStringLiteral("Ultima Atualização: ") + core::FileDateText(executable)));
    window.statusBar()->addWidget(new QLabel(dm.databaseAddress()));
    window.showMaximized();
    return app.exec();
}
