// Two stations on one database through a Firebird server on 127.0.0.1.
// The test script starts the server and names it in the environment.

#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QThread>
#include <QUuid>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {

// Fixture that gives each test its own new database file on the configured server, so tests never
// share rows; it skips rather than fails when either environment variable is missing.
class ServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* server = std::getenv("TALVIK_TEST_SERVER");
        const char* folder = std::getenv("TALVIK_TEST_SERVER_DIR");
        if (!server || !folder)
            GTEST_SKIP() << "no Firebird server configured (TALVIK_TEST_SERVER)";
        const char* password = std::getenv("TALVIK_TEST_SERVER_PASSWORD");
        // The address joins the server name and the database path with a colon, and a random UUID
        // file name keeps repeated or parallel runs from colliding.
        settings.address = QString::fromUtf8(server) + u':' + QDir(QString::fromUtf8(folder)).filePath(
                               QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fdb");
        settings.password = password ? QString::fromUtf8(password) : QString();
        // The database file must exist before the setup connection opens it; the script then
        // creates the single row ID 1 with SALDO 100 that both tests start from.
        fb::Connection::createDatabase(settings);
        fb::Connection setup(settings);
        fb::SqlScript::run(setup, "create table CONTA (ID integer not null primary key, SALDO numeric(15,2));"
                                  "insert into CONTA values (1, 100);");
    }
    fb::ConnectionSettings settings;
};

}  // namespace

TEST_F(ServerTest, ChangeCommittedAtOneStationIsSeenByTheOther)
{
    fb::Connection stationA(settings), stationB(settings);
    // No transaction is passed here, and stationB reads the change with no commit call in between,
    // so the test relies on execute committing on its own.
    stationA.execute("update CONTA set SALDO = 250.75 where ID = 1");
    // scaledTo(2) gives the value in hundredths: 250.75 becomes 25075.
    EXPECT_EQ(stationB.query("select SALDO from CONTA where ID = 1").scalar(0).scaledTo(2), 25075);
}

TEST_F(ServerTest, LockedRowMakesTheOtherStationWaitThenSucceed)
{
    fb::Connection stationA(settings), stationB(settings);
    // Kept uncommitted, so stationA holds the row lock while stationB tries to update the same
    // row.
    auto holder = std::make_unique<fb::Transaction>(stationA);
    stationA.executeImmediate(*holder, "update CONTA set SALDO = SALDO + 1 where ID = 1");

    std::atomic<bool> finished{false};
    QString failure;
    qint64 affected = -1;
    // The lambda captures by reference; failure and affected are read only after join, which
    // orders those accesses, while finished is atomic because it is polled while the thread still
    // runs.
    std::thread waiter([&] {
        try {
            affected = stationB.execute("update CONTA set SALDO = SALDO + 10 where ID = 1");
        } catch (const fb::Error& e) {
            failure = e.message();
        }
        finished = true;
    });
    // The second station must still be blocked while the lock is held.
    QThread::msleep(500);
    // After the 500 ms pause the waiter must not have finished, since the lock is still held.
    EXPECT_FALSE(finished.load());
    holder->commit();
    waiter.join();
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    EXPECT_EQ(affected, 1);
    // Both increments apply in order: 100 + 1 + 10 = 111.00, that is 11100 hundredths.
    EXPECT_EQ(stationA.query("select SALDO from CONTA where ID = 1").scalar(0).scaledTo(2), 11100);
}
