// TalvikSQL: the database structure updater the program keeps current and
// starts ("Atualiza Estrutura do Banco de Dados"). It brings an existing main
// database to the structure it knows with the numbered upgrade scripts and
// refuses a database newer than that. With --console it writes to standard
// output and exits with 0 (database current) or 1; otherwise it shows its
// progress in a small window.

#include "maintenance/StructureUpdate.h"
#include "maintenance/TalvikSqlCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>

#include <unistd.h>

#include <cstdio>
#include <memory>

#ifndef TALVIKSQL_VERSION
#error "TALVIKSQL_VERSION must be defined by the build"
#endif

// Read from the file by the program that keeps this updater current.
[[gnu::used]] static const char kVersionMarker[] = "@(#)TalvikSQL-versao " TALVIKSQL_VERSION;

namespace {

// The environment first (and removed from it, so nothing started later
// inherits it); standard input when it is not a terminal.
QString readPassword()
{
    const char* variable = maintenance::StructureUpdate::kPasswordVariable;
    if (qEnvironmentVariableIsSet(variable)) {
        const QString password = qEnvironmentVariable(variable);
        qunsetenv(variable);
        return password;
    }
    if (isatty(STDIN_FILENO))
        return {};
    QTextStream in(stdin);
    return in.readLine();
}

int runConsole(const maintenance::TalvikSqlArguments& arguments, const QString& password)
{
    QTextStream out(stdout);
    return maintenance::RunStructureUpgrade(arguments, password, [&out](const QString& line) {
        out << line << "\n";
        out.flush();
    });
}

int runWindow(const maintenance::TalvikSqlArguments& arguments, const QString& password)
{
    QDialog window;
    window.setWindowTitle(QStringLiteral("TalvikSQL - Atualização da Estrutura do Banco de Dados"));
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("&Andamento:"), &window);
    auto* log = new QPlainTextEdit(&window);
    log->setReadOnly(true);
    log->setMinimumSize(560, 260);
    label->setBuddy(log);
    auto* retry = new QPushButton(QStringLiteral("&Tentar novamente"), &window);
    retry->setEnabled(false);
    auto* close = new QPushButton(QStringLiteral("&Fechar"), &window);
    close->setEnabled(false);
    layout->addWidget(label);
    layout->addWidget(log);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(retry);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    QObject::connect(close, &QPushButton::clicked, &window, &QDialog::accept);

    int code = 1;
    const auto upgrade = [&] {
        retry->setEnabled(false);
        close->setEnabled(false);
        code = maintenance::RunStructureUpgrade(arguments, password, [log](const QString& line) {
            log->appendPlainText(line);
            QCoreApplication::processEvents();
        });
        if (code == 0) {
            log->appendPlainText(QStringLiteral("Concluído."));
        } else {
            log->appendPlainText(QStringLiteral("A atualização não foi concluída; o banco ficou na última versão completa."));
            // A database file of this machine is opened by one program at a
            // time: the system itself must be closed first.
            if (QFileInfo::exists(arguments.address))
                log->appendPlainText(QStringLiteral("Se o Talvik Folha estiver aberto neste banco, feche-o e clique em "
                                                    "\"Tentar novamente\"."));
            retry->setEnabled(true);
        }
        close->setEnabled(true);
        close->setFocus();
    };
    // The database engine of this process keeps the file it failed to lock,
    // so a new try runs in a new process (the password again only in its
    // environment).
    QObject::connect(retry, &QPushButton::clicked, &window, [&] {
        QProcess again;
        again.setProgram(QCoreApplication::applicationFilePath());
        again.setArguments(QCoreApplication::arguments().mid(1));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(maintenance::StructureUpdate::kPasswordVariable), password);
        again.setProcessEnvironment(environment);
        again.setStandardInputFile(QProcess::nullDevice());
        if (again.startDetached())
            window.reject();
        else
            log->appendPlainText(QStringLiteral("Não foi possível tentar novamente: ") + again.errorString());
    });
    QTimer::singleShot(0, &window, upgrade);
    window.exec();
    return code;
}

}  // namespace

int main(int argc, char* argv[])
{
    bool console = false;
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--version") {
            std::printf("%s\n", TALVIKSQL_VERSION);
            return 0;
        }
        if (QByteArray(argv[i]) == "--console")
            console = true;
    }
    std::unique_ptr<QCoreApplication> application =
        console ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    (void)kVersionMarker;

    QString error;
    const auto arguments = maintenance::TalvikSqlArguments::parse(QCoreApplication::arguments().mid(1), &error);
    if (!arguments) {
        if (console) {
            QTextStream(stderr) << error << "\n";
        } else {
            QMessageBox::critical(nullptr, QStringLiteral("TalvikSQL"), error);
        }
        return 2;
    }
    const QString password = readPassword();
    return console ? runConsole(*arguments, password) : runWindow(*arguments, password);
}
