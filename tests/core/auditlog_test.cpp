/*
 * Tests AuditLog, which writes rows into the LOG table either directly through WriteAuditLog or
 * from the pending changes of a RecordSet through LogChanges. The fixture injects a fixed user and
 * a fixed clock, so every user and date column can be compared exactly. logRows reads the table
 * back in ID order, so each test can check the order of writing. Values are cut to the column
 * sizes, and numbers and dates are formatted with a decimal comma and day/month/year.
 */
#include "core/AuditLog.h"
#include "core/RecordSet.h"
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"
#include "platform/firebird/Transaction.h"

#include <gtest/gtest.h>

using core::RecordSet;
using fb::Value;

namespace {

// One LOG row as read back, with its fields in the order of the select in logRows.
struct LogRow {
    QString key, table, field, oldValue, newValue, user;
    QDateTime when;
};

class AuditLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = db.connect();
        // The user comes from a callback, so every row carries the same fixed name.
        audit = std::make_unique<core::AuditLog>(*connection, [] { return QStringLiteral("MARIA"); });
        // A fixed clock makes DATA_LG predictable.
        audit->setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)); });
    }

    std::vector<LogRow> logRows()
    {
        // Ordering by ID_LG gives the rows in the order they were written.
        std::vector<LogRow> rows;
        for (const auto& r : connection->query("select CHAVE_LG, ARQUIVO_LG, CAMPO_LG, VALORANTIGO_LG, VALORATUAL_LG, "
                                               "USUARIO_LG, DATA_LG from LOG order by ID_LG")
                                 .rows)
            rows.push_back({r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                            r[5].toString(), r[6].toDateTime()});
        return rows;
    }

    RecordSet tables(const QString& where)
    {
        RecordSet rs;
        rs.open(*connection, "select * from TABELA where " + where + " order by NUM_TA, COD_TA");
        rs.setTableName("TABELA");
        return rs;
    }

    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> connection;
    std::unique_ptr<core::AuditLog> audit;
};

}  // namespace

TEST_F(AuditLogTest, WriteAuditLogPassesItsValuesInOrderAndCutsThem)
{
    // The key is cut to 30 characters and both values to 100, while the table and field names are
    // kept as given.
    audit->WriteAuditLog(QString(40, 'k'), "FOLHA", "VALOR_FL", QString(150, 'a'), QString(101, 'b'));
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, QString(30, 'k'));
    EXPECT_EQ(rows[0].table, "FOLHA");
    EXPECT_EQ(rows[0].field, "VALOR_FL");
    EXPECT_EQ(rows[0].oldValue, QString(100, 'a'));
    EXPECT_EQ(rows[0].newValue, QString(100, 'b'));
    EXPECT_EQ(rows[0].user, "MARIA");
    EXPECT_EQ(rows[0].when, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 0)));
}

TEST_F(AuditLogTest, InsertedModifiedAndDeletedRowsInLogOrder)
{
    RecordSet rs = tables("NUM_TA = 'CO'");
    ASSERT_TRUE(rs.locate("COD_TA", "G"));
    rs.setValue("DESC_TA", "NOVA DESCRICAO");
    rs.setValue("TAMCOD_TA", rs.value("TAMCOD_TA"));  // same value: no row for it
    rs.setValue("SIT_TA", "X");                       // from empty to a value
    rs.post();
    rs.append();
    rs.setValue("NUM_TA", "CO");
    rs.setValue("COD_TA", "Z");
    rs.post();
    ASSERT_TRUE(rs.locate("COD_TA", "T"));
    rs.remove();

    // A modified row gives one log row for each changed field. An inserted or deleted row gives a
    // single row with a marker word in its field and value columns. The key joins the row's values
    // with "|", as in "CO|G".
    audit->LogChanges("tabela", rs);
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].key, "CO|G");
    EXPECT_EQ(rows[0].field, "DESC_TA");
    EXPECT_EQ(rows[0].oldValue, "DESCTO ADIANT. DECIMO TERCEIRO");
    EXPECT_EQ(rows[0].newValue, "NOVA DESCRICAO");
    EXPECT_EQ(rows[0].table, "tabela");
    EXPECT_EQ(rows[1].field, "SIT_TA");
    EXPECT_EQ(rows[1].oldValue, "");
    EXPECT_EQ(rows[1].newValue, "X");
    EXPECT_EQ(rows[2].key, "CO|Z");
    EXPECT_EQ(rows[2].field, "INSERIDO");
    EXPECT_EQ(rows[2].oldValue, "INSERIDO");
    EXPECT_EQ(rows[2].newValue, "INSERIDO");
    EXPECT_EQ(rows[3].key, "CO|T");
    EXPECT_EQ(rows[3].field, "EXCLUIDO");
    EXPECT_EQ(rows[3].newValue, "EXCLUIDO");
    // Logging does not touch the change log.
    EXPECT_EQ(rs.changeCount(), 3);
}

TEST_F(AuditLogTest, NumbersAndDatesAreLoggedAsTheOperatorReadsThem)
{
    fb::SqlScript::run(*connection, "create table AMOSTRA (ID_AM integer not null primary key, V_AM numeric(15,2), "
                                    "D_AM timestamp); insert into AMOSTRA values (1, 1500.00, '2024-02-29');");
    RecordSet rs;
    rs.open(*connection, "select * from AMOSTRA");
    rs.setTableName("AMOSTRA");
    rs.setIndexFieldNames("ID_AM");
    // 125050 with scale 2 is 1250,50. The log drops trailing zeros and uses a comma, so it shows
    // "1250,5", and 1500,00 becomes "1500".
    rs.setValue("V_AM", Value::decimal(125050, 2));
    rs.setValue("D_AM", QDateTime(QDate(2024, 3, 1), QTime(8, 5, 0)));
    rs.post();
    audit->LogChanges("AMOSTRA", rs);
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].key, "1");
    EXPECT_EQ(rows[0].oldValue, "1500");
    EXPECT_EQ(rows[0].newValue, "1250,5");
    // A timestamp at midnight is logged as a date alone, while any other time adds hh:mm:ss.
    EXPECT_EQ(rows[1].oldValue, "29/02/2024");
    EXPECT_EQ(rows[1].newValue, "01/03/2024 08:05:00");
}

TEST_F(AuditLogTest, TableWithoutKeyOrIndexGivesAnEmptyKey)
{
    RecordSet rs;
    rs.open(*connection, "select * from PARAM");
    rs.setTableName("PARAM");
    rs.append();
    rs.setValue("GRUPO_PA", "G");
    rs.setValue("PARAM_PA", "P");
    rs.post();
    audit->LogChanges("PARAM", rs);
    const auto rows = logRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].key, "");

    // Once index fields are set they supply the key, but in column order: GRUPO_PA before PARAM_PA
    // gives "G|P".
    rs.setIndexFieldNames("PARAM_PA;GRUPO_PA");
    audit->LogChanges("PARAM", rs);
    EXPECT_EQ(logRows()[1].key, "G|P");  // index columns in column order
}

TEST_F(AuditLogTest, NoPendingChangesWritesNothing)
{
    RecordSet rs = tables("NUM_TA = 'CO'");
    // A record set opened without changes produces no log rows.
    audit->LogChanges("TABELA", rs);
    EXPECT_TRUE(logRows().empty());
}

TEST_F(AuditLogTest, RowsWrittenInsideATransactionVanishWithItsRollback)
{
    {
        // Without a commit, the row written through this transaction disappears when the
        // transaction ends, so WriteAuditLog must write through the transaction it is given.
        fb::Transaction tx(*connection);
        audit->WriteAuditLog("1", "FOLHA", "X", "a", "b", &tx);
    }
    EXPECT_TRUE(logRows().empty());
}
