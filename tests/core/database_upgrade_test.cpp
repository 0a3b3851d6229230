// The upgrade of an existing main database: a database of structure
// version 1 (tests/core/schema-v1) brought to the current version matches a
// fresh one where the upgrade scripts change it.

#include "calculation/InssTable.h"
#include "core/DatabaseInstaller.h"
#include "core/DatabaseUpgrader.h"
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using core::DatabaseUpgrader;

namespace {

class DatabaseUpgradeTest : public ::testing::Test {
protected:
    // A new database file made from the version-1 scripts.
    std::unique_ptr<fb::Connection> versionOne()
    {
        fb::ConnectionSettings settings;
        settings.address = dir.filePath(QStringLiteral("v1.fdb"));
        settings.forcedWrites = false;
        fb::Connection::createDatabase(settings);
        auto connection = std::make_unique<fb::Connection>(settings);
        const QDir scripts(qEnvironmentVariable("TALVIK_SOURCE_DIR") + QStringLiteral("/tests/core/schema-v1"));
        const QStringList names = scripts.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
        EXPECT_FALSE(names.isEmpty()) << scripts.path().toStdString();
        for (const QString& name : names) {
            QFile file(scripts.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
            fb::SqlScript::run(*connection, QString::fromUtf8(file.readAll()));
        }
        return connection;
    }

    static QStringList rows(fb::Connection& connection, const QString& sql)
    {
        QStringList out;
        for (const auto& row : connection.query(sql).rows) {
            QStringList cells;
            for (const fb::Value& v : row)
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }

    // Columns of a table with their position, type, scale and nullability.
    static QStringList columns(fb::Connection& connection, const QString& table)
    {
        return rows(connection,
                    QStringLiteral("select trim(rf.RDB$FIELD_NAME), rf.RDB$FIELD_POSITION, f.RDB$FIELD_TYPE, "
                                   "f.RDB$FIELD_SCALE, f.RDB$FIELD_LENGTH, coalesce(rf.RDB$NULL_FLAG, 0) "
                                   "from RDB$RELATION_FIELDS rf join RDB$FIELDS f on f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                                   "where rf.RDB$RELATION_NAME = '%1' order by rf.RDB$FIELD_POSITION")
                        .arg(table));
    }

    static void writeScript(const QString& folder, const QString& name, const QString& text)
    {
        QFile file(folder + u'/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(DatabaseUpgradeTest, VersionOneReachesTheFreshStructureAndRows)
{
    const DatabaseUpgrader upgrader;
    ASSERT_FALSE(upgrader.scripts().isEmpty());
    EXPECT_EQ(upgrader.scripts().back().name, "003_dated_inss.sql");
    testing_support::TestDatabase fresh;
    auto f = fresh.connect();
    // A fresh database is created at the version the scripts lead to.
    EXPECT_EQ(DatabaseUpgrader::StoredVersion(*f), upgrader.latestVersion());
    EXPECT_EQ(upgrader.upgrade(*f), QList<int>{});

    auto old = versionOne();
    EXPECT_EQ(DatabaseUpgrader::StoredVersion(*old), 1);
    // An operator's own family-wage amount survives the upgrade.
    old->execute("insert into PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) values ('FOLHA', 'SALARIO_FAMILIA_TIPO1', '48,62')");
    // Entry lines left without their sheet header are dropped so the new key can hold.
    old->execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
                 "values (987654, 1, 1, '2024-03-01', 10)");
    QStringList heard;
    const QList<int> applied = upgrader.upgrade(*old, [&](const DatabaseUpgrader::Script& s) { heard << s.name; });
    ASSERT_FALSE(applied.isEmpty());
    EXPECT_EQ(applied.back(), upgrader.latestVersion());
    EXPECT_EQ(heard.size(), applied.size());
    EXPECT_EQ(DatabaseUpgrader::StoredVersion(*old), upgrader.latestVersion());
    EXPECT_EQ(core::DatabaseInstaller::schemaVersion(*old), upgrader.latestVersion());
    EXPECT_EQ(rows(*old, "select count(*) from LANCFOLHA where CODFOLHA_LF = 987654"), QStringList{"0"});
    EXPECT_EQ(DatabaseUpgrader::PendingVersion(*old), 0);
    // One row per applied version, all dated.
    EXPECT_EQ(rows(*old, "select count(*) from VERSAO_BANCO where DATA_VB is not null"),
              QStringList{QString::number(1 + applied.size())});

    EXPECT_EQ(columns(*old, "INSS"), columns(*f, "INSS"));
    const QString inss = "select ID_IN, VALOR_IN, ALIQUOTA_IN, VALOR_TETO_IN, TIPO_CALCULO_IN, VIGENCIA_IN from INSS "
                         "order by ID_IN";
    EXPECT_EQ(rows(*old, inss), rows(*f, inss));
    EXPECT_EQ(rows(*old, "select count(*) from INSS where VIGENCIA_IN is not null"), QStringList{"12"});
    EXPECT_EQ(rows(*old, "select VALOR_PA from PARAM where GRUPO_PA = 'FOLHA' and PARAM_PA = 'SALARIO_FAMILIA_LIMITE'"),
              rows(*f, "select VALOR_PA from PARAM where GRUPO_PA = 'FOLHA' and PARAM_PA = 'SALARIO_FAMILIA_LIMITE'"));
    EXPECT_EQ(rows(*old, "select VALOR_PA from PARAM where GRUPO_PA = 'FOLHA' and PARAM_PA = 'SALARIO_FAMILIA_TIPO1'"),
              QStringList{"48,62"});
    EXPECT_EQ(rows(*f, "select VALOR_PA from PARAM where GRUPO_PA = 'FOLHA' and PARAM_PA = 'SALARIO_FAMILIA_TIPO1'"),
              QStringList{"67,54"});
    // New brackets are numbered after the delivered ones.
    old->execute("insert into INSS (ID_IN, VALOR_IN, ALIQUOTA_IN) values (0, 1, 1)");
    f->execute("insert into INSS (ID_IN, VALOR_IN, ALIQUOTA_IN) values (0, 1, 1)");
    EXPECT_EQ(rows(*old, "select max(ID_IN) from INSS"), rows(*f, "select max(ID_IN) from INSS"));

    // The upgraded database calculates 2026 as a fresh one does.
    const auto set2026 = calculation::InssTable::SetFor(calculation::InssTable::LoadProgressive(*old), QDate(2026, 1, 1));
    EXPECT_DOUBLE_EQ(calculation::InssTable::Progressive(set2026, 8475.55), 988.09);

    // Run again: nothing to do.
    EXPECT_EQ(upgrader.upgrade(*old), QList<int>{});
}

TEST_F(DatabaseUpgradeTest, NewerDatabaseIsRefusedUntouched)
{
    testing_support::TestDatabase fresh;
    auto c = fresh.connect();
    const DatabaseUpgrader upgrader;
    const int newer = upgrader.latestVersion() + 1;
    c->execute("insert into VERSAO_BANCO (VERSAO_VB, DATA_VB) values (:V, current_timestamp)", {{"V", newer}});
    try {
        upgrader.upgrade(*c);
        FAIL() << "a newer database was upgraded";
    } catch (const fb::Error& e) {
        EXPECT_EQ(e.message(), DatabaseUpgrader::newerDatabaseMessage(newer, upgrader.latestVersion()));
    }
    EXPECT_EQ(DatabaseUpgrader::StoredVersion(*c), newer);
}

TEST_F(DatabaseUpgradeTest, EachScriptIsAllOrNothingAndAFailedRowsStepResumes)
{
    testing_support::TestDatabase fresh;
    auto c = fresh.connect();
    const int base = DatabaseUpgrader::StoredVersion(*c);
    QTemporaryDir scripts;
    const QString next = QString::number(base + 1).rightJustified(3, u'0');
    const QString after = QString::number(base + 2).rightJustified(3, u'0');

    // Rows that use a new table come after its definition; the last one fails.
    writeScript(scripts.path(), next + "_first.sql",
                "CREATE TABLE TESTE_A (A INTEGER NOT NULL);\n"
                "INSERT INTO TESTE_A (A) VALUES (1);\n"
                "INSERT INTO TESTE_A (A) VALUES (NULL);\n");
    // A failing definition: the whole structure step is undone; the clean-up
    // before the first definition is committed on its own beforehand.
    writeScript(scripts.path(), after + "_second.sql",
                "UPDATE PARAM SET VALOR_PA = 'X' WHERE GRUPO_PA = 'TESTE_LIMPEZA';\n"
                "CREATE TABLE TESTE_B (B INTEGER);\n"
                "ALTER TABLE NAO_EXISTE ADD C INTEGER;\n");

    EXPECT_THROW(DatabaseUpgrader(scripts.path()).upgrade(*c), fb::Error);
    EXPECT_EQ(DatabaseUpgrader::StoredVersion(*c), base);
    EXPECT_EQ(DatabaseUpgrader::PendingVersion(*c), base + 1);  // the structure stays
    EXPECT_EQ(rows(*c, "select count(*) from TESTE_A"), QStringList{"0"});
    c->execute("insert into PARAM (GRUPO_PA, PARAM_PA, VALOR_PA) values ('TESTE_LIMPEZA', 'A', 'Y')");

    // The script mended: the next run resumes with its rows, then fails on
    // the second script, of which nothing remains.
    writeScript(scripts.path(), next + "_first.sql",
                "CREATE TABLE TESTE_A (A INTEGER NOT NULL);\n"
                "INSERT INTO TESTE_A (A) VALUES (1);\n"
                "INSERT INTO TESTE_A (A) VALUES (2);\n");
    try {
        DatabaseUpgrader(scripts.path()).upgrade(*c);
        FAIL() << "the failing script was applied";
    } catch (const fb::Error& e) {
        EXPECT_TRUE(e.message().startsWith(after + "_second.sql: ")) << e.message().toStdString();
    }
    EXPECT_EQ(DatabaseUpgrader::StoredVersion(*c), base + 1);
    EXPECT_EQ(DatabaseUpgrader::PendingVersion(*c), 0);
    EXPECT_EQ(rows(*c, "select A from TESTE_A order by A"), (QStringList{"1", "2"}));
    EXPECT_EQ(rows(*c, "select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TESTE_B'"), QStringList{"0"});
    EXPECT_EQ(rows(*c, "select count(*) from PARAM where VALOR_PA = 'X'"), QStringList{"1"});

    // A name out of the pattern is refused before anything runs.
    writeScript(scripts.path(), "9_bad.sql", "SELECT 1 FROM RDB$DATABASE;\n");
    EXPECT_THROW(DatabaseUpgrader{scripts.path()}, fb::Error);
}
