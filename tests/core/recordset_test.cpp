/*
 * Exercises core::RecordSet's cached editing against a real Firebird table. Rows are loaded with
 * open, changed with setValue, post, append and remove, kept as pending entries in a change log,
 * and written by applyUpdates in log order. The fixture creates ITEM with a two-column primary
 * key, a nullable name and a computed column. An after-trigger records each insert, update or
 * delete in ITEM_TRACE, so trace() shows which statements reached the database and in what order.
 * Rows are located by all old values by default, or only by the fields that setKeyFields marks.
 */
#include "core/RecordSet.h"
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"

#include <gtest/gtest.h>

using core::RecordSet;
using fb::Value;

namespace {

// A small table with a two-column key, a nullable column and a computed one,
// plus a trigger log that shows which statements reached the database.
class RecordSetApply : public ::testing::Test {
protected:
    // SET TERM switches the statement terminator so the trigger body may contain semicolons; the
    // script ends by emptying ITEM_TRACE so the seed inserts do not appear in trace().
    void SetUp() override
    {
        connection = db.connect();
        fb::SqlScript::run(*connection, R"(
            create table ITEM (GRUPO_IT varchar(5) not null, COD_IT integer not null, NOME_IT varchar(30),
                               VALOR_IT numeric(15,2), DOBRO_IT computed by (VALOR_IT * 2),
                               primary key (GRUPO_IT, COD_IT));
            create table ITEM_TRACE (SEQ_TR integer, OPER_TR varchar(10), COD_TR integer);
            create generator ITEM_TRACE_SEQ;
            SET TERM ^ ;
            create trigger ITEM_AIUD for ITEM after insert or update or delete as
            begin
              insert into ITEM_TRACE values (gen_id(ITEM_TRACE_SEQ, 1),
                 case when inserting then 'I' when updating then 'U' else 'D' end,
                 coalesce(new.COD_IT, old.COD_IT));
            end^
            SET TERM ; ^
            insert into ITEM values ('A', 1, 'um', 10.00);
            insert into ITEM values ('A', 2, 'dois', 20.00);
            insert into ITEM values ('B', 1, null, 30.00);
            delete from ITEM_TRACE;
        )");
    }

    // The default order puts A/1, A/2 and B/1 at rows 0, 1 and 2; setTableName names ITEM as the
    // table the changes are written to.
    RecordSet load(const QString& sql = "select * from ITEM order by GRUPO_IT, COD_IT")
    {
        RecordSet rs;
        rs.open(*connection, sql);
        rs.setTableName("ITEM");
        return rs;
    }

    // Each entry is the operation letter followed by the COD_IT of the row, e.g. "U2" for an
    // update of code 2.
    QStringList trace()
    {
        QStringList out;
        for (const auto& row : connection->query("select OPER_TR, COD_TR from ITEM_TRACE order by SEQ_TR").rows)
            out << row[0].toString() + row[1].toString();
        return out;
    }

    // db is declared before connection, so the connection is destroyed first.
    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> connection;
};

}  // namespace

TEST_F(RecordSetApply, ChangesAreAppliedInChangeLogOrder)
{
    RecordSet rs = load();
    // locate moves to the first row with COD_IT 2, which is A/2.
    rs.locate("COD_IT", 2);
    rs.setValue("NOME_IT", "DOIS");
    rs.post();
    rs.append();
    rs.setValue("GRUPO_IT", "C");
    rs.setValue("COD_IT", 7);
    rs.setValue("VALOR_IT", Value::decimal(705, 2));
    rs.post();
    // first() returns to A/1, so the removal targets code 1.
    rs.first();
    rs.remove();
    ASSERT_EQ(rs.changeCount(), 3);
    rs.applyUpdates(*connection);

    // The trace follows the log, update of 2, insert of 7, delete of 1, not the order of the rows.
    EXPECT_EQ(trace(), (QStringList{"U2", "I7", "D1"}));
    EXPECT_EQ(rs.changeCount(), 0);
    const auto after = connection->query("select COD_IT, NOME_IT, VALOR_IT, DOBRO_IT from ITEM order by GRUPO_IT, COD_IT");
    ASSERT_EQ(after.rows.size(), 3u);
    EXPECT_EQ(after.rows[0][1].toString(), "DOIS");
    EXPECT_EQ(after.rows[2][0].toInt(), 7);
    // DOBRO_IT is computed by the database: 7.05 * 2 = 14.10, which is 1410 at scale 2.
    EXPECT_EQ(after.rows[2][3].scaledTo(2), 1410);
}

TEST_F(RecordSetApply, EditsOfOneRowCollapseIntoOneLogEntry)
{
    RecordSet rs = load();
    rs.setValue("NOME_IT", "x");
    rs.post();
    rs.setValue("VALOR_IT", Value::decimal(1, 2));
    rs.post();
    // Two posts on A/1 give one entry whose oldValues still hold the values as loaded, "um", not
    // those after the first post.
    ASSERT_EQ(rs.changeCount(), 1);
    EXPECT_EQ(rs.changeLog()[0].oldValues[size_t(rs.fieldIndex("NOME_IT"))].toString(), "um");

    // An inserted row that is edited and then deleted leaves nothing to apply.
    rs.append();
    rs.setValue("GRUPO_IT", "Z");
    rs.setValue("COD_IT", 9);
    rs.post();
    rs.setValue("NOME_IT", "nove");
    rs.post();
    rs.remove();
    // The count stays at the single entry for A/1: the insert, its edit and its removal cancel
    // out.
    EXPECT_EQ(rs.changeCount(), 1);
}

TEST_F(RecordSetApply, AllOldValuesLocateTheRowSoAConcurrentChangeIsRefused)
{
    RecordSet rs = load();
    // No field is marked as key by default, so the row is located by every old value, including
    // VALOR_IT, which another statement changes next.
    EXPECT_FALSE(rs.hasKeyFields());
    rs.locate("COD_IT", 2);
    rs.setValue("NOME_IT", "mine");
    connection->execute("update ITEM set VALOR_IT = 21 where COD_IT = 2 and GRUPO_IT = 'A'");
    // The concurrent VALOR_IT change means no row matches the old values, and applyUpdates throws
    // fb::Error.
    EXPECT_THROW(rs.applyUpdates(*connection), fb::Error);
    // The change stays pending after a failed apply.
    EXPECT_EQ(rs.changeCount(), 1);
    EXPECT_EQ(rs.value("NOME_IT").toString(), "mine");
}

TEST_F(RecordSetApply, NullOldValueIsLocatedWithIsNull)
{
    RecordSet rs = load();
    // Row B/1 has a null NOME_IT; in SQL "= null" matches nothing, so locating it by old values
    // needs IS NULL.
    rs.locate("GRUPO_IT", "B");
    rs.setValue("NOME_IT", "tres");
    rs.applyUpdates(*connection);
    EXPECT_EQ(connection->query("select NOME_IT from ITEM where GRUPO_IT = 'B'").scalar(0).toString(), "tres");
}

TEST_F(RecordSetApply, KeyOnlyLocatingIgnoresOtherColumns)
{
    RecordSet rs = load();
    // With key fields marked, only GRUPO_IT and COD_IT locate the row, so the concurrent VALOR_IT
    // change does not block the update.
    rs.setKeyFields("GRUPO_IT;COD_IT");
    rs.locate("COD_IT", 2);
    rs.setValue("NOME_IT", "mine");
    connection->execute("update ITEM set VALOR_IT = 21 where COD_IT = 2 and GRUPO_IT = 'A'");
    rs.applyUpdates(*connection);
    const auto row = connection->query("select NOME_IT, VALOR_IT from ITEM where COD_IT = 2 and GRUPO_IT = 'A'").rows[0];
    EXPECT_EQ(row[0].toString(), "mine");
    EXPECT_EQ(row[1].scaledTo(2), 2100);  // only the changed column is written
}

TEST_F(RecordSetApply, KeyMarkingIsASubstringTest)
{
    RecordSet rs = load();
    // "COD_IT" is inside "XCOD_ITX"; "NOME_IT" is not in the list.
    rs.setKeyFields("grupo_it;XCOD_ITX");
    // Matching also ignores letter case: the lowercase "grupo_it" marks GRUPO_IT.
    EXPECT_TRUE(rs.fieldDef(rs.fieldIndex("GRUPO_IT")).key);
    EXPECT_TRUE(rs.fieldDef(rs.fieldIndex("COD_IT")).key);
    EXPECT_FALSE(rs.fieldDef(rs.fieldIndex("NOME_IT")).key);
    // "VALOR_IT" becomes a key through a list that merely contains it.
    rs.setKeyFields("CODFOLHA_LF;VALOR_IT_X");
    EXPECT_TRUE(rs.fieldDef(rs.fieldIndex("VALOR_IT")).key);
    // Each setKeyFields call replaces the earlier marking, so COD_IT is no longer a key.
    EXPECT_FALSE(rs.fieldDef(rs.fieldIndex("COD_IT")).key);

    // With only VALOR_IT as key, deleting row A/1 deletes every row of value 10.
    connection->execute("insert into ITEM values ('Q', 5, 'q', 10.00)");
    // The added Q/5 row also has VALOR_IT 10, so a delete located by VALOR_IT = 10 removes both it
    // and A/1.
    rs.first();
    rs.remove();
    rs.applyUpdates(*connection);
    EXPECT_EQ(connection->query("select count(*) from ITEM where VALOR_IT = 10").scalar(0).toInt(), 0);
}

TEST_F(RecordSetApply, DeletingARowThatIsGoneFails)
{
    RecordSet rs = load();
    rs.setKeyFields("GRUPO_IT;COD_IT");
    connection->execute("delete from ITEM where GRUPO_IT = 'A' and COD_IT = 1");
    rs.first();
    rs.remove();
    // A delete that affects no row is a failure, and the change stays pending.
    EXPECT_THROW(rs.applyUpdates(*connection), fb::Error);
    EXPECT_EQ(rs.changeCount(), 1);
}

TEST_F(RecordSetApply, FailedApplyWritesNothingAndKeepsTheLog)
{
    RecordSet rs = load();
    rs.append();
    rs.setValue("GRUPO_IT", "N");
    rs.setValue("COD_IT", 1);
    rs.post();
    rs.append();
    rs.setValue("GRUPO_IT", "A");  // duplicate key of an existing row
    rs.setValue("COD_IT", 1);
    rs.post();
    // The second insert breaks the primary key; the first insert is not kept either, and both
    // entries stay in the log.
    EXPECT_THROW(rs.applyUpdates(*connection), fb::Error);
    EXPECT_EQ(rs.changeCount(), 2);
    EXPECT_EQ(connection->query("select count(*) from ITEM where GRUPO_IT = 'N'").scalar(0).toInt(), 0);

    // cancelUpdates drops the two appended rows, leaving the three that were loaded.
    rs.cancelUpdates();
    EXPECT_EQ(rs.rowCount(), 3);
    EXPECT_EQ(rs.changeCount(), 0);
}

TEST_F(RecordSetApply, CancelUpdatesRestoresRowsAsLoaded)
{
    RecordSet rs = load();
    rs.setValue("NOME_IT", "changed");
    rs.post();
    // Row 1 is A/2 in the default order.
    rs.moveTo(1);
    rs.remove();
    rs.cancelUpdates();
    ASSERT_EQ(rs.rowCount(), 3);
    rs.first();
    EXPECT_EQ(rs.value("NOME_IT").toString(), "um");
    rs.moveTo(1);
    EXPECT_EQ(rs.value("NOME_IT").toString(), "dois");
}

TEST_F(RecordSetApply, ColumnsFromOtherTablesAndExpressionsAreNotWritten)
{
    // The join on 1 = 0 never matches, so OPER_TR is null on every row; COD_EXTRA and NOME_IT2
    // have no base column in ITEM.
    RecordSet rs = load("select i.*, t.OPER_TR, 0 as COD_EXTRA, i.NOME_IT as NOME_IT2 from ITEM i "
                        "left join ITEM_TRACE t on 1 = 0 order by i.GRUPO_IT, i.COD_IT");
    rs.setKeyFields("GRUPO_IT;COD_IT");
    rs.append();
    rs.setValue("GRUPO_IT", "X");
    rs.setValue("COD_IT", 1);
    rs.setValue("OPER_TR", "ignored");
    rs.setValue("COD_EXTRA", 5);
    rs.post();
    rs.applyUpdates(*connection);
    // The insert can succeed only if OPER_TR, COD_EXTRA and NOME_IT2 are left out of it, since
    // ITEM has no such columns.
    EXPECT_EQ(connection->query("select count(*) from ITEM where GRUPO_IT = 'X'").scalar(0).toInt(), 1);
}
