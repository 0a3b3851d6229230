/*
 * Exercises the Firebird wrapper through named-to-positional parameter rewriting, exact decimal
 * values, round trips of each column type through a real database, error propagation, transaction
 * scope and script splitting. The Params, Value and SqlScript split tests need no database, while
 * FirebirdTest tests get a connection from TestDatabase and a table T with one column per type.
 * Results are read through ResultSet rows, columnIndex and scalar.
 */
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Params.h"
#include "platform/firebird/SqlScript.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <gtest/gtest.h>

using fb::Value;

TEST(Params, NamedParametersBecomePositionalOutsideLiteralsAndComments)
{
    const auto p = fb::toPositional(
        "select ':NOT' as \"A:B\", x from t -- :comment\n where a = :A and b = :b /* :no */ and c = :A");
    EXPECT_EQ(p.names, (QStringList{"A", "B", "A"}));
    EXPECT_EQ(p.sql, "select ':NOT' as \"A:B\", x from t -- :comment\n where a = ? and b = ? /* :no */ and c = ?");
}

TEST(Value, ExactDecimalsRescaleHalfAwayFromZero)
{
    struct Case {
        QString text;
        int scale;
        qint64 expected;
    };
    // Half away from zero: 12.345 at 2 places gives 1235 and -12.345 gives -1235; a comma works as
    // the decimal separator, so 0,005 rounds up to 1; -0.004 rounds to 0; 1500 scales up to
    // 150000; the last case needs a 13-digit mantissa.
    for (const Case& c : {Case{"12.345", 2, 1235}, Case{"-12.345", 2, -1235}, Case{"0,005", 2, 1},
                          Case{"1500", 2, 150000}, Case{"-0.004", 2, 0}, Case{"99999999999.99", 2, 9999999999999}}) {
        bool ok = false;
        const Value v = Value::decimalFromText(c.text, &ok);
        ASSERT_TRUE(ok) << c.text.toStdString();
        EXPECT_EQ(v.scaledTo(c.scale), c.expected) << c.text.toStdString();
    }
    bool ok = true;
    Value::decimalFromText("12a", &ok);
    EXPECT_FALSE(ok);
    // Equality compares numeric value, not representation: 1.50 equals 1.500, and 1.00 equals the
    // integer 1.
    EXPECT_EQ(Value::decimal(150, 2), Value::decimal(1500, 3));
    EXPECT_EQ(Value::decimal(100, 2), Value(1));
    EXPECT_EQ(Value::decimal(-5, 1).toString(), "-0.5");
}

class FirebirdTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = db.connect();
        fb::SqlScript::run(*connection,
                           "create table T (ID integer not null primary key, V numeric(15,2), S varchar(10), "
                           "C char(3), D timestamp, DT date, B blob sub_type 0, M blob sub_type 1);");
    }
    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> connection;
};

TEST_F(FirebirdTest, ValuesRoundTripExactly)
{
    // A zero byte and high bytes check that blob data is kept as raw bytes and not handled as
    // text.
    const QByteArray bytes("\x00\x01\xff\x80", 4);
    connection->execute("insert into T (ID, V, S, C, D, DT, B, M) values (:ID, :V, :S, :C, :D, :DT, :B, :M)",
                        {{"ID", 1},
                         {"V", Value::decimal(12345678901234, 2)},
                         {"S", "ação"},
                         {"C", "S"},
                         {"D", QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10))},
                         {"DT", QDate(2024, 3, 1)},
                         {"B", Value::blob(bytes)},
                         {"M", "memorando çã"}});
    // The value is bound as "id" while the SQL says :ID, so matching parameter names ignores case.
    const fb::ResultSet rs = connection->query("select * from T where ID = :ID", {{"id", 1}});
    ASSERT_EQ(rs.rows.size(), 1u);
    const auto& row = rs.rows[0];
    EXPECT_EQ(row[rs.columnIndex("V")].type(), Value::Type::Decimal);
    EXPECT_EQ(row[rs.columnIndex("V")].mantissa(), 12345678901234);
    EXPECT_EQ(row[rs.columnIndex("V")].scale(), 2);
    EXPECT_EQ(row[rs.columnIndex("S")].toString(), "ação");
    EXPECT_EQ(row[rs.columnIndex("C")].toString(), "S");
    EXPECT_EQ(row[rs.columnIndex("D")].toDateTime(), QDateTime(QDate(2024, 2, 29), QTime(13, 45, 10)));
    EXPECT_EQ(row[rs.columnIndex("DT")].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(row[rs.columnIndex("B")].toBytes(), bytes);
    EXPECT_TRUE(row[rs.columnIndex("M")].isTextBlob());
    EXPECT_EQ(row[rs.columnIndex("M")].toString(), "memorando çã");
    // relation holds the table the column came from.
    EXPECT_EQ(rs.columns[size_t(rs.columnIndex("V"))].relation, "T");
}

TEST_F(FirebirdTest, TextParametersConvertExactlyToNumeric)
{
    // Text values are bound to an integer and a numeric column; the check below shows that "0.1"
    // arrives as an exact decimal.
    connection->execute("insert into T (ID, V) values (:ID, :V)", {{"ID", "2"}, {"V", "0.1"}});
    // Adding the double 0.2 must still leave exactly 0.30, 30 hundredths, so no binary
    // floating-point error reaches the stored numeric.
    connection->execute("update T set V = V + :V where ID = 2", {{"V", 0.2}});
    const Value v = connection->query("select V from T where ID = 2").scalar(0);
    EXPECT_EQ(v.scaledTo(2), 30);
    // A null parameter matches no row, because ID = NULL is never true in SQL.
    EXPECT_TRUE(connection->query("select V from T where ID = :ID", {{"ID", Value()}}).rows.empty());
}

TEST_F(FirebirdTest, ServerErrorsReachTheCallerUnchanged)
{
    connection->execute("insert into T (ID) values (1)");
    try {
        connection->execute("insert into T (ID) values (1)");
        FAIL() << "duplicate key accepted";
    } catch (const fb::Error& e) {
        // The server's own constraint text and the quoted table name must pass through intact.
        EXPECT_TRUE(e.message().contains("violation of PRIMARY or UNIQUE KEY constraint")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("\"T\""));
    }
    EXPECT_THROW(connection->query("select * from NO_SUCH_TABLE"), fb::Error);
    // S is varchar(10), so a 15-character value must raise fb::Error instead of being cut short.
    EXPECT_THROW(connection->execute("update T set S = :S where ID = 1", {{"S", "longer than ten"}}), fb::Error);
}

TEST_F(FirebirdTest, TransactionRolledBackWhenNotCommitted)
{
    {
        // The transaction leaves scope without commit, and both inserts must be rolled back.
        fb::Transaction tx(*connection);
        fb::Statement insert(*connection, tx, "insert into T (ID) values (:ID)");
        insert.run(tx, {{"ID", 10}});
        insert.run(tx, {{"ID", 11}});
        // affectedRows counts only the last run, not the two runs together.
        EXPECT_EQ(insert.affectedRows(), 1);
    }
    EXPECT_TRUE(connection->query("select * from T").rows.empty());
}

TEST_F(FirebirdTest, SecondConnectionSeesOnlyCommittedRows)
{
    auto other = db.connect();
    fb::Transaction tx(*connection);
    connection->executeImmediate(tx, "insert into T (ID) values (5)");
    // The other connection must not see the insert while it is uncommitted.
    EXPECT_TRUE(other->query("select * from T").rows.empty());
    tx.commit();
    EXPECT_EQ(other->query("select count(*) from T").scalar(0).toInt(), 1);
}

TEST(FirebirdConnection, MissingDatabaseFailsWithTheDriverMessage)
{
    fb::ConnectionSettings settings;
    // The folder does not exist, so open must fail.
    settings.address = "/nonexistent/folder/db.fdb";
    // Building the connection does not throw; the failure is expected from open().
    fb::Connection connection(settings);
    try {
        connection.open();
        FAIL();
    } catch (const fb::Error& e) {
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_FALSE(connection.isOpen());
    }
}

TEST(SqlScript, SplitsOnTheCurrentTerminator)
{
    // A ; inside a comment or a quoted string never ends a statement; SET TERM switches the
    // terminator to ^ so the inner ; in the procedure body stays, and the SET TERM lines and
    // trailing terminators are dropped from the output.
    const QStringList parts = fb::SqlScript::split(
        "-- comment; not a statement\ncreate table A (X integer);\nSET TERM ^ ;\n"
        "create procedure P as begin if (1=1) then exit; end^\nSET TERM ; ^\ninsert into A values (';');");
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0], "create table A (X integer)");
    EXPECT_EQ(parts[1], "create procedure P as begin if (1=1) then exit; end");
    EXPECT_EQ(parts[2], "insert into A values (';')");
}
