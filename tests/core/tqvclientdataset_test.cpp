/*
 * Checks how TQVClientDataSet builds its text: where insertCriteria places criteria in a select,
 * how bracketed macros and enabled criteria shape commandText, and which error open raises without
 * a connection.
 */
#include "core/TQVClientDataSet.h"

#include <gtest/gtest.h>

using core::TQVClientDataSet;

TEST(TQVClientDataSet, CriteriaPlacement)
{
    struct Case {
        const char* sql;
        QStringList criteria;
        const char* expected;
    };
    // Each criterion is indented seven spaces, and criteria are joined with " AND " plus a line
    // break. A ´WHERE´ marker becomes WHERE, and a bare trailing WHERE is extended. An existing
    // condition follows the new criteria. A missing WHERE goes after a blank line before GROUP BY
    // or ORDER BY, or at the end. No criteria leave the text unchanged.
    for (const Case& c : {
             Case{"SELECT * FROM T\n\u00B4WHERE\u00B4\nORDER BY A", {"A = 1", "B = 2"},
                  "SELECT * FROM T\nWHERE\n       A = 1 AND \n       B = 2\nORDER BY A"},
             Case{"SELECT * FROM T WHERE", {"A = 1"}, "SELECT * FROM T WHERE\n       A = 1"},
             Case{"SELECT * FROM T\nWHERE X = 0", {"A = 1"}, "SELECT * FROM T\nWHERE\n       A = 1 AND  X = 0"},
             Case{"SELECT A, COUNT(*) FROM T\nGROUP BY A\nORDER BY A", {"A > 1"},
                  "SELECT A, COUNT(*) FROM T\n\nWHERE\n       A > 1\nGROUP BY A\nORDER BY A"},
             Case{"SELECT * FROM T\nORDER BY A", {"A > 1"}, "SELECT * FROM T\n\nWHERE\n       A > 1\nORDER BY A"},
             Case{"SELECT * FROM T", {"A > 1", "B < 2"}, "SELECT * FROM T\nWHERE\n       A > 1 AND \n       B < 2\n"},
             Case{"SELECT * FROM T", {}, "SELECT * FROM T"},
         }) {
        EXPECT_EQ(TQVClientDataSet::insertCriteria(QString::fromUtf8(c.sql), c.criteria), QString::fromUtf8(c.expected))
            << c.sql;
    }
}

TEST(TQVClientDataSet, MacrosAndDisabledCriteria)
{
    TQVClientDataSet ds;
    // Macro names match regardless of case ([TABELA] takes tabela), are replaced inside criteria
    // too, and may be set after the criterion is added; the disabled criterion stays out until it
    // is enabled.
    ds.setSql("SELECT [CAMPOS] FROM [TABELA]\nORDER BY 1");
    ds.setTextParam("CAMPOS", "A, B");
    ds.setTextParam("tabela", "T");
    ds.addCriterion("um", "A = [VALOR]");
    ds.addCriterion("dois", "B = 2", false);
    ds.setTextParam("VALOR", "7");
    EXPECT_EQ(ds.commandText(), "SELECT A, B FROM T\n\nWHERE\n       A = 7\nORDER BY 1");
    ds.setCriterionEnabled("dois", true);
    EXPECT_TRUE(ds.commandText().contains("A = 7 AND \n       B = 2"));
}

TEST(TQVClientDataSet, RefusesToOpenWithoutAConnection)
{
    TQVClientDataSet ds;
    ds.setSql("select 1 from rdb$database");
    try {
        ds.open();
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), TQVClientDataSet::kNoConnection);
    }
}
