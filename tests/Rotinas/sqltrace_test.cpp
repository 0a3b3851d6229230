/*
 * Tests the SQL trace helpers. PruneUnusedJoins drops a left join whose alias nothing else in the
 * statement uses, and returns the statement unchanged whenever it cannot be sure. The trace
 * writers save a statement, and optionally its pruned form, under an SQL folder with a parameter
 * block appended. The expected texts give the exact layout left behind, including the line breaks
 * and blanks where removed clauses stood.
 */
#include "Rotinas/SqlTrace.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using rotinas::PruneUnusedJoins;

TEST(SqlTrace, JoinPruning)
{
    struct Case {
        const char* name;
        const char* sql;
        const char* expected;
    };
    for (const Case& c : {
             Case{"unused left join goes",
                  "select f.nome_fu from funcionario f left join tabela t on t.cod_ta = f.depto_fu where f.codigo_fu = 1",
                  "select f.nome_fu from funcionario f\n \n where f.codigo_fu = 1"},
             Case{"used join: the statement runs as written",
                  "select f.nome_fu, t.desc_ta from funcionario f left join tabela t on t.cod_ta = f.depto_fu",
                  "select f.nome_fu, t.desc_ta from funcionario f left join tabela t on t.cod_ta = f.depto_fu"},
             Case{"an unused inner join filters rows and stays",
                  "SELECT F.NOME_FU FROM FUNCIONARIO F INNER JOIN EMPRESA AS E ON E.CODIGO_EM = F.EMPRESA_FU",
                  "SELECT F.NOME_FU FROM FUNCIONARIO F INNER JOIN EMPRESA AS E ON E.CODIGO_EM = F.EMPRESA_FU"},
             Case{"an unused right join stays",
                  "select a.x from a right join b on b.id = a.id", "select a.x from a right join b on b.id = a.id"},
             Case{"AS alias, case ignored",
                  "SELECT F.NOME_FU FROM FUNCIONARIO F LEFT JOIN EMPRESA AS E ON E.CODIGO_EM = F.EMPRESA_FU",
                  "SELECT F.NOME_FU FROM FUNCIONARIO F\n "},
             Case{"chain removed over passes",
                  "select a.x from a left join b on b.id = a.id left join c on c.id = b.cid",
                  "select a.x from a\n \n "},
             Case{"inner join kept, the left join behind it goes",
                  "select a.x, empresa.nome_em from a inner join empresa on empresa.codigo_em = a.e left join c on c.id = a.c",
                  "select a.x, empresa.nome_em from a\n inner join empresa on empresa.codigo_em = a.e\n "},
             Case{"derived table alias after parentheses",
                  "select a.x from a left join (select id from b) sub on sub.id = a.id where a.y = 2",
                  "select a.x from a\n \n where a.y = 2"},
             Case{"order by on the join's line: unsure, runs as written",
                  "select a.x from a left join b on b.id = a.id order by a.x",
                  "select a.x from a left join b on b.id = a.id order by a.x"},
             Case{"condition continued on the next line: runs as written",
                  "select a.x from a left join b on b.id = a.id\n and a.k = 1",
                  "select a.x from a left join b on b.id = a.id\n and a.k = 1"},
             Case{"join inside a sub-select cut by the line end: runs as written",
                  "select a.x, (select max(y) from c left join d on d.id = c.id) as m from a",
                  "select a.x, (select max(y) from c left join d on d.id = c.id) as m from a"},
             Case{"where preceded by a non-space stays",
                  "select a.x from a\nwhere a.y = 1", "select a.x from a\nwhere a.y = 1"},
         }) {
        EXPECT_EQ(PruneUnusedJoins(QString::fromUtf8(c.sql)), QString::fromUtf8(c.expected)) << c.name;
    }
}

TEST(SqlTrace, FilesWithParameterLines)
{
    QTemporaryDir dir;
    const QString shortened = rotinas::WriteSqlTraceOptimized(
        dir.path(), "Listagem", "select a.x from a left join b on b.id = a.id where a.y = :Y",
        {{"Y", "5"}, {"Y", "5"}, {"Z", "x"}});
    // The clause goes from its keyword to the end of its line; the blank
    // that stood before it stays.
    EXPECT_EQ(shortened, "select a.x from a\n \n where a.y = :Y");
    QFile original(dir.filePath("SQL/Listagem.sql"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // Two blank lines separate the statement from the parameter block; the repeated Y: 5 pair
    // appears only once.
    EXPECT_EQ(QString::fromUtf8(original.readAll()),
              "select a.x from a left join b on b.id = a.id where a.y = :Y\n\n\n"
              "--Parametros usados na consulta: \n--Y: 5\n--Z: x");
    QFile optimized(dir.filePath("SQL/Listagem_Otimizado.sql"));
    ASSERT_TRUE(optimized.open(QIODevice::ReadOnly));
    // The pruned file carries the same parameter trailer, so only its start is checked.
    EXPECT_TRUE(QString::fromUtf8(optimized.readAll()).startsWith("select a.x from a\n \n where a.y = :Y\n\n\n--Param"));

    // Without parameters only the statement is written; a folder that
    // cannot be created is ignored.
    rotinas::WriteSqlTrace(dir.path(), "Sem", "select 1 from rdb$database", {});
    QFile plain(dir.filePath("SQL/Sem.sql"));
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    EXPECT_EQ(plain.readAll(), "select 1 from rdb$database");
    // No new folder can be created under /proc, so this call exercises the failure that must be
    // ignored.
    EXPECT_NO_THROW(rotinas::WriteSqlTrace("/proc/no/such", "x", "select 1", {}));
}
