// Command-line administration: creating databases and adding operators,
// and the month's generation and payslips without windows.

#include "app/MonthCommands.h"

#include "core/AppConfig.h"
#include "calculation/TFuncoes.h"
#include "core/DatabaseInstaller.h"
#include "core/TdmPrinc.h"
#include "month/DemoMonths.h"
#include "core/Password.h"
#include "maintenance/BackupJob.h"
#include "maintenance/TalvikSqlCommand.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTextStream>

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// Shared by every command and by the progress lambdas. They are flushed explicitly because
// runBackupJob leaves through _Exit, which runs no destructors.
QTextStream out(stdout);
QTextStream err(stderr);

// Returns 2, kept apart from 1, which main returns for failures.
int usage()
{
    err << "Uso:\n"
           "  folha-admin create-database PRINCIPAL.fdb ACESSO.fdb\n"
           "  folha-admin add-user NOME [--access ENDERECO]   (senha lida da entrada padrão)\n"
           "  folha-admin load-demo PRINCIPAL.fdb\n"
           "  folha-admin upgrade-database PRINCIPAL   (arquivo ou servidor/porta:arquivo)\n"
           "  folha-admin backup PRINCIPAL PASTA   (grava PASTA/FOLHA_ddmmaa_hhmm.fbk)\n"
           "  folha-admin restore BACKUP.fbk PRINCIPAL   (cria o banco; nunca substitui um existente)\n"
        << app::monthCommandsUsage();
    err.flush();
    return 2;
}

// A relative path is made absolute against the current directory.
fb::ConnectionSettings embedded(const QString& path)
{
    fb::ConnectionSettings s;
    s.address = QFileInfo(path).absoluteFilePath();
    return s;
}

// On a terminal, echo is switched off for the one line read and the saved mode is restored
// afterwards. From a pipe, the line is read with no prompt.
QString readPassword()
{
    const bool terminal = isatty(STDIN_FILENO);
    termios saved{};
    if (terminal) {
        err << "Senha: ";
        err.flush();
        tcgetattr(STDIN_FILENO, &saved);
        termios silent = saved;
        silent.c_lflag &= ~tcflag_t(ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &silent);
    }
    QTextStream in(stdin);
    const QString password = in.readLine();
    if (terminal) {
        tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        err << "\n";
    }
    return password;
}

// The main database is created first; if that throws, the access database is not attempted and
// main reports the error.
int createDatabase(const QString& mainPath, const QString& accessPath)
{
    core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, embedded(mainPath));
    core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Access, embedded(accessPath));
    out << "Bancos criados: " << mainPath << " e " << accessPath << "\n";
    return 0;
}

// The name is upper-cased before the checks, the duplicate search and the insert, so "maria" and
// "MARIA" are the same user. The password is read only after the name passes.
int addUser(const QString& name, QString accessAddress)
{
    const QString user = name.toUpper();
    if (user.isEmpty() || user.size() > 10)
        throw std::invalid_argument("O nome do usuário deve ter de 1 a 10 caracteres.");
    const QString password = readPassword();
    if (password.isEmpty() || password.size() > 20)
        throw std::invalid_argument("A senha deve ter de 1 a 20 caracteres.");

    // The configuration is looked up as if for the Talvik_Folha executable in the same directory,
    // so its INI supplies the access database. A --access address replaces only the address.
    const core::AppConfig config =
        core::AppConfig::forExecutable(QCoreApplication::applicationDirPath() + QStringLiteral("/Talvik_Folha"));
    fb::ConnectionSettings settings = config.accessSettings(false);
    if (!accessAddress.isEmpty())
        settings.address = accessAddress;
    fb::Connection connection(settings);
    const fb::Params params{{QStringLiteral("nome"), user}};
    if (!connection.query(QStringLiteral("select * from usuarios u where u.nome_us = :nome"), params).rows.empty())
        throw std::invalid_argument("Já existe um usuário com esse nome de usuário!");
    connection.execute(QStringLiteral("insert into USUARIOS (NOME_US, SENHA_US) values (:nome, :senha)"),
                       {{QStringLiteral("nome"), user},
                        {QStringLiteral("senha"), core::StorePassword(user, password)}});
    out << "Usuário " << user << " incluído.\n";
    return 0;
}

// The scripts run on their own connection, closed at the end of the block before the data module
// opens the database again.
int loadDemo(const QString& mainPath)
{
    {
        fb::Connection connection(embedded(mainPath));
        for (const QString& name : core::DatabaseInstaller::scriptNames(core::DatabaseInstaller::Kind::Demo))
            fb::SqlScript::run(connection,
                               core::DatabaseInstaller::scriptText(core::DatabaseInstaller::Kind::Demo, name));
    }
    // A year of salary sheets, generated from the fixed entries just loaded.
    core::TdmPrinc dm;
    // The INI is built in memory with only DBPRINC set to the absolute path.
    dm.ConnectDatabase(core::AppConfig::fromIni(
        core::IniFile::parse(QStringLiteral("[BDADOS]\nDBPRINC=") + QFileInfo(mainPath).absoluteFilePath() + u'\n')));
    dm.CurrentUser = QStringLiteral("DEMO");
    calculation::TFuncoes funcoes(dm);
    const int sheets = month::GenerateDemoMonths(dm, funcoes, QDate::currentDate());
    out << "Dados de demonstração carregados (" << sheets << " folhas de pagamento geradas).\n";
    return 0;
}

// Settings of a database given on the command line: a path through the
// embedded engine, host/port:path through that server with the
// administrator of the INI's CHAVE (or TALVIK_CHAVE_n).
fb::ConnectionSettings settingsFor(const QString& address)
{
    // A colon marks server/port:path only when no file of that name exists. For example,
    // "srv/3050:/dados/folha.fdb" goes to the server, while an existing path containing a colon
    // stays embedded.
    if (address.contains(u':') && !QFileInfo::exists(address)) {
        const core::AppConfig config =
            core::AppConfig::forExecutable(QCoreApplication::applicationDirPath() + QStringLiteral("/Talvik_Folha"));
        fb::ConnectionSettings settings = config.mainSettings();
        settings.address = address;
        return settings;
    }
    return embedded(address);
}

// An address with a host goes through that server with the administrator
// of the INI's CHAVE (or TALVIK_CHAVE_n); a path through the embedded engine.
int upgradeDatabase(const QString& address)
{
    maintenance::UpgradeDatabaseStructure(settingsFor(address), [](const QString& line) {
        out << line << "\n";
        out.flush();
    });
    return 0;
}

// Never returns. It blocks until the job ends, then exits the process with 0 on success and 1
// otherwise. The int return type only lets the callers in main return its result.
int runBackupJob(maintenance::BackupJob::Kind kind, const fb::ConnectionSettings& settings, const QString& file)
{
    maintenance::BackupJob job;
    QObject::connect(&job, &maintenance::BackupJob::output, [](const QString& text) {
        out << text << "\n";
        out.flush();
    });
    job.start(kind, settings, file);
    const bool ok = job.waitForFinished() == maintenance::BackupJob::Outcome::Succeeded;
    // The embedded engine may still have a housekeeping thread on the
    // database just restored while its library is unloaded at exit (or by an
    // engine shutdown), which crashes the process after its work is complete.
    // The service has closed every file by now, so leave at once with the
    // real result.
    out.flush();
    err.flush();
    // Flushes every C stdio stream, which _Exit would otherwise leave unwritten.
    std::fflush(nullptr);
    std::_Exit(ok ? 0 : 1);
}

// The folder must already exist; the file name inside it is built from the current date and time.
int backupDatabase(const QString& address, const QString& folder)
{
    if (!QFileInfo(folder).isDir())
        throw std::invalid_argument("A pasta de destino não existe: " + folder.toStdString());
    return runBackupJob(maintenance::BackupJob::Kind::Backup, settingsFor(address),
                        maintenance::BackupFileName(folder, QDateTime::currentDateTime()));
}

// The backup must be an existing regular file; the target address goes through the same
// server-or-embedded choice as backup.
int restoreDatabase(const QString& backupFile, const QString& address)
{
    if (!QFileInfo(backupFile).isFile())
        throw std::invalid_argument("O arquivo de backup não existe: " + backupFile.toStdString());
    return runBackupJob(maintenance::BackupJob::Kind::Restore, settingsFor(address), backupFile);
}

}  // namespace

int main(int argc, char* argv[])
{
    // The payslips are painted into a PDF, which needs the GUI side of Qt
    // but never a screen.
    const bool paints = argc > 1 && QByteArray(argv[1]) == "payslips";
    if (paints && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application =
        paints ? std::make_unique<QApplication>(argc, argv) : std::make_unique<QCoreApplication>(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    try {
        // generate and payslips receive the whole list, command included, and check their own
        // arguments. The other commands need an exact argument count, and any mismatch ends in
        // usage.
        if (!args.isEmpty() && args[0] == QLatin1String("generate"))
            return app::runGenerate(args, out, err);
        if (paints)
            return app::runPayslips(args, out, err);
        if (args.size() == 3 && args[0] == QLatin1String("create-database"))
            return createDatabase(args[1], args[2]);
        if ((args.size() == 2 || (args.size() == 4 && args[2] == QLatin1String("--access")))
            && args[0] == QLatin1String("add-user"))
            return addUser(args[1], args.size() == 4 ? args[3] : QString());
        if (args.size() == 2 && args[0] == QLatin1String("load-demo"))
            return loadDemo(args[1]);
        if (args.size() == 2 && args[0] == QLatin1String("upgrade-database"))
            return upgradeDatabase(args[1]);
        if (args.size() == 3 && args[0] == QLatin1String("backup"))
            return backupDatabase(args[1], args[2]);
        if (args.size() == 3 && args[0] == QLatin1String("restore"))
            return restoreDatabase(args[1], args[2]);
        return usage();
    } catch (const fb::Error& e) {
        err << "Erro do banco de dados: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "Erro: " << QString::fromUtf8(e.what()) << "\n";
    }
    return 1;
}
