// Backups of a database in use, restored and compared row by row; failures
// that leave nothing behind; the password kept off every command line.

#include "fixtures/TestDatabase.h"
#include "maintenance/BackupJob.h"
#include "platform/firebird/Connection.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using maintenance::BackupJob;

namespace {

// Every row of every table of the database, in a stable order, as text.
QStringList allRows(fb::Connection& connection)
{
    QStringList rows;
    // rows gets each table's lines as one block, sorted within the block. The catalog query
    // returns the tables in name order. Two databases with the same content therefore give equal
    // lists, whatever order the engine returns rows in.
    const fb::ResultSet tables = connection.query(
        "select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0 "
        "and rdb$view_blr is null order by 1");
    for (const auto& table : tables.rows) {
        const QString name = table[0].toString();
        // The name is joined in unquoted, which suits the uppercase names the catalog returns.
        const fb::ResultSet data = connection.query("select * from " + name);
        QStringList lines;
        for (const auto& row : data.rows) {
            QStringList cells;
            for (const auto& cell : row)
                cells << (cell.isNull() ? QStringLiteral("<null>") : cell.toString());
            lines << name + ": " + cells.join(u'|');
        }
        // Sorting makes a restored table equal to its source even when select * returns the rows
        // in a different order.
        lines.sort();
        rows << lines;
    }
    return rows;
}

void populate(fb::Connection& c)
{
    // Inserts thirty rows. Row i gets the date 2026-01-01 plus i days at 10:i:07, for example i =
    // 5 gives 2026-01-06 10:05:07. Each file name holds accented characters, so the backup must
    // carry timestamps and non-ASCII text intact. The same :D value fills both date columns.
    for (int i = 1; i <= 30; ++i)
        c.execute("insert into VALIDACAO_BACKUP (ID_VB, DATA_BACKUP_VB, USUARIO_VB, NOME_ARQ_BACKUP_VB, DATA_VALIDACAO_VB) "
                  "values (0, :D, :U, :N, :D)",
                  {{"D", QDateTime(QDate(2026, 1, 1).addDays(i), QTime(10, i, 7))},
                   {"U", QString("USER%1").arg(i)},
                   {"N", QString("/mnt/cd/FOLHA_%1.fbk çã").arg(i)}});
}

// Result of one run: its outcome and every line the job printed, in order.
struct JobRun {
    BackupJob::Outcome outcome;
    QStringList log;
};

// When a job is passed in, it is used instead of a local one, so the caller can still inspect it
// after the run.
JobRun runJob(BackupJob::Kind kind, const fb::ConnectionSettings& settings, const QString& file,
           BackupJob* job = nullptr)
{
    BackupJob own;
    BackupJob& j = job ? *job : own;
    JobRun run{};
    // Each output line is appended as it arrives, and waitForFinished returns only at the end, so
    // run.log.last() is the job's final line.
    QObject::connect(&j, &BackupJob::output, [&run](const QString& text) { run.log << text; });
    j.start(kind, settings, file);
    run.outcome = j.waitForFinished();
    return run;
}

QStringList filesIn(const QString& folder)
{
    // Hidden is included so a leftover dot-file would also break the checks that nothing else is
    // in the folder.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

}  // namespace

TEST(BackupJob, FileNameHasMinuteResolution)
{
    const QDateTime when(QDate(2026, 12, 11), QTime(20, 15, 59));
    // The name is the folder, then FOLHA_, then the date as ddMMyy, then the time as HHmm. For
    // example, 11 Dec 2026 20:15 gives 111226_2015.
    EXPECT_EQ(maintenance::BackupFileName("/bk", when), "/bk/FOLHA_111226_2015.fbk");
    // 59 seconds earlier is 20:15:00. It maps to the same name, so seconds never reach the file
    // name.
    EXPECT_EQ(maintenance::BackupFileName("/bk", when.addSecs(-59)), "/bk/FOLHA_111226_2015.fbk");
}

// The program keeps the database open (and a transaction running) while the
// engine inside it copies the file; the restored copy holds every row.
TEST(BackupJob, EmbeddedBackupOfADatabaseInUseRestoresIdentically)
{
    testing_support::TestDatabase db;
    // holder keeps a connection open for the whole backup, so the engine copies a database that is
    // in use.
    auto holder = db.connect();
    populate(*holder);
    const QStringList before = allRows(*holder);
    // More than the 30 inserted rows means other tables add lines too, so the comparison covers
    // more than one table.
    ASSERT_GT(before.size(), 30);

    QTemporaryDir folder;
    const QString file = folder.filePath("FOLHA_111226_2015.fbk");
    const JobRun backup = runJob(BackupJob::Kind::Backup, db.settings(), file);
    ASSERT_EQ(backup.outcome, BackupJob::Outcome::Succeeded) << backup.log.join('\n').toStdString();
    // Only the final file is present, with no temporary file next to it.
    EXPECT_EQ(filesIn(folder.path()), QStringList{"FOLHA_111226_2015.fbk"});
    // Lines starting with gbak: come from the verbose tool output, which the job forwards through
    // its output signal.
    EXPECT_TRUE(backup.log.join('\n').contains("gbak:")) << "the verbose log reaches the screen";
    EXPECT_TRUE(backup.log.last().contains("SUCESSO"));

    // Copies every connection setting and changes only the address, so the restore creates
    // restored.fdb in the same folder.
    fb::ConnectionSettings restored = db.settings();
    restored.address = folder.filePath("restored.fdb");
    const JobRun restore = runJob(BackupJob::Kind::Restore, restored, file);
    ASSERT_EQ(restore.outcome, BackupJob::Outcome::Succeeded) << restore.log.join('\n').toStdString();
    EXPECT_EQ(filesIn(folder.path()), (QStringList{"FOLHA_111226_2015.fbk", "restored.fdb"}));
    fb::Connection copy(restored);
    EXPECT_EQ(allRows(copy), before);

    // A restore never replaces a database.
    copy.close();
    // The restored file is read whole before the second restore, so a byte-for-byte comparison can
    // show that it was not touched.
    const QByteArray original = [&] { QFile f(restored.address); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    const JobRun again = runJob(BackupJob::Kind::Restore, restored, file);
    EXPECT_EQ(again.outcome, BackupJob::Outcome::Failed);
    QFile f(restored.address);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), original);
}

// A failed run leaves no file (not even its temporary one) and keeps the
// earlier backup of the same name.
TEST(BackupJob, FailedBackupLeavesNothingAndKeepsTheEarlierFile)
{
    testing_support::TestDatabase db;
    QTemporaryDir folder;
    // An earlier backup with known content and the same name the cases would write.
    const QString earlier = folder.filePath("FOLHA_111226_2015.fbk");
    {
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier backup");
    }
    struct Case {
        const char* name;
        QString database;
        QString file;
    };
    // One case has a source that does not exist. The other has a destination folder that does not
    // exist. Both must fail the same way.
    const Case cases[] = {
        {"missing database", folder.filePath("missing.fdb"), earlier},
        {"folder that does not exist", db.path(), folder.filePath("none/FOLHA_111226_2015.fbk")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fb::ConnectionSettings settings = db.settings();
        settings.address = c.database;
        const JobRun run = runJob(BackupJob::Kind::Backup, settings, c.file);
        EXPECT_EQ(run.outcome, BackupJob::Outcome::Failed);
        EXPECT_TRUE(run.log.last().contains("FALHA NO BACKUP")) << run.log.join('\n').toStdString();
        // After each case the folder holds only the earlier file.
        EXPECT_EQ(filesIn(folder.path()), QStringList{"FOLHA_111226_2015.fbk"});
        QFile f(earlier);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), "earlier backup");
    }
}

TEST(BackupJob, CancelledBackupLeavesNoFile)
{
    testing_support::TestDatabase db;
    QTemporaryDir folder;
    BackupJob job;
    QStringList log;
    // cancel() is called from inside the output handler, on every line. The job must therefore
    // accept a cancel while it is emitting output.
    QObject::connect(&job, &BackupJob::output, [&](const QString& text) {
        log << text;
        job.cancel();  // as soon as the first line arrives
    });
    job.start(BackupJob::Kind::Backup, db.settings(), folder.filePath("FOLHA_111226_2015.fbk"));
    // start returns while the backup is still running, so waitForFinished is what waits for it.
    EXPECT_TRUE(job.isRunning());
    EXPECT_EQ(job.waitForFinished(), BackupJob::Outcome::Cancelled);
    EXPECT_FALSE(job.isRunning());
    // The cancelled run ends with the kCancelled text as its last line.
    EXPECT_EQ(log.last(), BackupJob::kCancelled);
    EXPECT_TRUE(filesIn(folder.path()).isEmpty()) << filesIn(folder.path()).join(',').toStdString();
}

// A server database goes through the server's gbak, which gets the password
// in its environment: never in its arguments nor in the log.
TEST(BackupJob, ServerBackupKeepsThePasswordOffTheCommandLine)
{
    const char* server = std::getenv("TALVIK_TEST_SERVER");
    const char* serverDir = std::getenv("TALVIK_TEST_SERVER_DIR");
    const char* password = std::getenv("TALVIK_TEST_SERVER_PASSWORD");
    // The test is skipped unless a server is configured. An empty password is also refused,
    // because every argument contains an empty string and the contains checks below would fail.
    if (!server || !serverDir || !password || !*password)
        GTEST_SKIP() << "no Firebird server configured (TALVIK_TEST_SERVER)";
    fb::ConnectionSettings settings;
    settings.password = QString::fromUtf8(password);
    const QString path = QDir(QString::fromUtf8(serverDir)).filePath(
        QString("backup_%1.fdb").arg(QCoreApplication::applicationPid()));
    // The address takes the form server:path. The path is also used locally for QFile::remove, so
    // the server folder must be reachable from this machine.
    settings.address = QString::fromUtf8(server) + u':' + path;
    QFile::remove(path);
    fb::Connection::createDatabase(settings);
    {
        // The inner scope closes this connection before the backup starts.
        fb::Connection c(settings);
        c.execute("create table T (ID integer, NOME varchar(20))");
        c.execute("insert into T values (1, 'ANA')");
    }
    QTemporaryDir folder;
    BackupJob job;
    // job is passed in so lastArguments() can still be read after the run.
    const JobRun run = runJob(BackupJob::Kind::Backup, settings, folder.filePath("FOLHA_111226_2015.fbk"), &job);
    EXPECT_EQ(run.outcome, BackupJob::Outcome::Succeeded) << run.log.join('\n').toStdString();
    ASSERT_FALSE(job.lastArguments().isEmpty());
    for (const QString& argument : job.lastArguments())
        EXPECT_FALSE(argument.contains(settings.password));
    EXPECT_FALSE(run.log.join('\n').contains(settings.password));
    EXPECT_TRUE(QFile::exists(folder.filePath("FOLHA_111226_2015.fbk")));

    // A wrong password fails and leaves nothing.
    settings.password += "x";
    QTemporaryDir other;
    const JobRun wrong = runJob(BackupJob::Kind::Backup, settings, other.filePath("FOLHA_111226_2015.fbk"));
    EXPECT_EQ(wrong.outcome, BackupJob::Outcome::Failed);
    EXPECT_TRUE(filesIn(other.path()).isEmpty());
    QFile::remove(path);
}

// The nightly command: backup and restore from the command line, with an
// explicit exit status.
TEST(FolhaAdminBackup, BackupAndRestoreFromTheCommandLine)
{
    // The scope closes the connection before the external tool opens the database.
    testing_support::TestDatabase db;
    {
        auto c = db.connect();
        populate(*c);
    }
    QTemporaryDir folder;
    QProcess process;
    // The arguments are backup, the database path and the destination folder. The tool chooses the
    // file name itself.
    process.start(FOLHA_ADMIN_PATH, {"backup", db.path(), folder.path()});
    // Each tool run gets up to 120 seconds.
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QStringList files = filesIn(folder.path());
    ASSERT_EQ(files.size(), 1);
    // The pattern matches FOLHA_ddMMyy_HHmm.fbk, the same form as BackupFileName.
    EXPECT_TRUE(QRegularExpression("^FOLHA_\\d{6}_\\d{4}\\.fbk$").match(files[0]).hasMatch()) << files[0].toStdString();

    const QString restored = folder.filePath("novo.fdb");
    // The arguments are restore, the backup file and the new database path.
    process.start(FOLHA_ADMIN_PATH, {"restore", folder.filePath(files[0]), restored});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardOutput().toStdString();
    fb::ConnectionSettings settings = db.settings();
    settings.address = restored;
    fb::Connection copy(settings);
    auto original = db.connect();
    EXPECT_EQ(allRows(copy), allRows(*original));
    // The copy is closed so the second restore meets an existing file that is not open.
    copy.close();

    // Restoring over an existing database fails and says so.
    process.start(FOLHA_ADMIN_PATH, {"restore", folder.filePath(files[0]), restored});
    ASSERT_TRUE(process.waitForFinished(120000));
    // Exit status 1 means the operation failed. The missing-database backup below must give the
    // same status.
    EXPECT_EQ(process.exitCode(), 1);
    process.start(FOLHA_ADMIN_PATH, {"backup", folder.filePath("missing.fdb"), folder.path()});
    ASSERT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 1);
}
