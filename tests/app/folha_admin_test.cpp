// folha-admin upgrade-database, run as the administrator runs it.

#include "core/DatabaseUpgrader.h"
#include "fixtures/TestDatabase.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

// Result of one run of the tool: the exit code plus both output streams decoded as UTF-8, so the
// Portuguese messages can be matched exactly.
struct AdminRun {
    int exitCode;
    QString out;
    QString err;
};

// Starts the executable at FOLHA_ADMIN_PATH and waits up to 120 seconds; a timeout only records a
// failed expectation, so the returned code and text are whatever the process had produced by then.
AdminRun folhaAdmin(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(FOLHA_ADMIN_PATH), arguments);
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

TEST(FolhaAdmin, UpgradeDatabaseLeavesACurrentOneAndRefusesANewerOne)
{
    testing_support::TestDatabase db;
    const int latest = core::DatabaseUpgrader::LatestVersion();
    // A freshly made test database is already at LatestVersion, so the command only reports that
    // and exits with 0.
    AdminRun run = folhaAdmin({"upgrade-database", db.path()});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QString("O banco já está na versão %1.\n").arg(latest));

    {
        auto c = db.connect();
        // Recording a version one past the latest, e.g. latest 5 gives 6, makes the database newer
        // than the tool; the block ends the connection's scope before the tool opens the file
        // again.
        c->execute("insert into VERSAO_BANCO (VERSAO_VB, DATA_VB) values (:V, current_timestamp)", {{"V", latest + 1}});
    }
    run = folhaAdmin({"upgrade-database", db.path()});
    // A newer database exits with 1, and stderr must carry the upgrader's own message built from
    // both numbers.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(core::DatabaseUpgrader::newerDatabaseMessage(latest + 1, latest))) << run.err.toStdString();

    // Without the database path the command is a usage error: exit code 2 and the usage line
    // naming PRINCIPAL.
    run = folhaAdmin({"upgrade-database"});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("folha-admin upgrade-database PRINCIPAL")) << run.err.toStdString();
}
