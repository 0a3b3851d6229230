// "Atualiza Estrutura do Banco de Dados": the published version against the
// local updater, the signed download that replaces it, what the updater is
// started with, and TalvikSQL itself taking a version-1 database to the
// current structure.

#include "UpdateTestSupport.h"

#include "core/DatabaseUpgrader.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "maintenance/StructureUpdate.h"
#include "maintenance/TfrmAtualizaEstrutura.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/SqlScript.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace maintenance;
using Outcome = TfrmAtualizaEstrutura::Outcome;
using update_test::ReadFile;
using update_test::StubProgram;
using update_test::TestSigner;
using update_test::WriteFile;

namespace {

class StructureUpdateTest : public ::testing::Test {
protected:
    // Every test starts from a temporary program folder and an empty in-memory transport. The
    // database settings have a blank in both the path and the password.
    StructureUpdateTest()
    {
        // folderUrl normalizes the service address; the settings keep what it returns.
        settings.serviceUrl = UpdateSettings::folderUrl("https://atualizacao.example/servico");
        settings.appFolder = dir.path();
        settings.publicKey = signer.publicKey();
        transport = std::make_shared<update_test::MemoryTransport>();
        database.address = "/dados/folha principal.fdb";
        // The blank inside the password checks that it travels as one piece and that it stays out
        // of the updater's arguments.
        database.password = "se nha";
        database.clientLibrary = "libfbclient.so.2";
    }

    QString updater() const { return dir.filePath("TalvikSQL"); }

    // Runs the procedure to its end; the launches it asked for are recorded.
    Outcome run()
    {
        // The window is created on the heap. alive becomes null when the window deletes itself
        // after finishing, which the second wait checks.
        auto* window = new TfrmAtualizaEstrutura(StructureUpdate(settings, transport), database, "ANA");
        // This starter replaces the real one. It records each launch and reports success without
        // starting anything.
        window->setStarter([this](const StructureUpdate::Launch& launch, QString*) {
            launches.append(launch);
            return true;
        });
        std::optional<Outcome> outcome;
        QObject::connect(window, &TfrmAtualizaEstrutura::finished, [&](Outcome o) { outcome = o; });
        QPointer<TfrmAtualizaEstrutura> alive(window);
        window->run();
        // qWaitFor processes events while it waits, so the window's asynchronous steps can run
        // during the wait.
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 20000));
        EXPECT_TRUE(QTest::qWaitFor([&] { return alive.isNull(); }, 5000)) << "the window stays after its run";
        // If finished never arrives, StartFailed is returned, which every case counts as wrong.
        return outcome.value_or(Outcome::StartFailed);
    }

    QTemporaryDir dir;
    TestSigner signer;
    UpdateSettings settings;
    std::shared_ptr<update_test::MemoryTransport> transport;
    fb::ConnectionSettings database;
    QList<StructureUpdate::Launch> launches;
    // Captures the dialogs the procedure shows, so tests can read their kind and text without
    // showing them.
    core::DialogRecorder dialogs;
};

}  // namespace

TEST_F(StructureUpdateTest, DownloadsOnlyANewerCheckedUpdaterAndElseStartsTheOldOne)
{
    // The ways the published manifest is built for a case, from good through each kind of
    // rejection.
    enum class Manifest { Good, OtherKey, Tampered, OtherVersion, Absent, WithoutUpdater, WrongProgram };
    struct Case {
        const char* name;
        const char* local;      // nullptr: no updater in the folder
        const char* published;  // the service's answer
        Manifest manifest;
        bool truncated;
        Outcome outcome;
        const char* installed;  // version of the updater afterwards, nullptr: none
        int downloads;
    };
    const Case cases[] = {
        {"newer", "1.4.9", "1.5.0", Manifest::Good, false, Outcome::Updated, "1.5.0", 1},
        {"newer minor by number, not text", "1.9.0", "\"1.10.0\"", Manifest::Good, false, Outcome::Updated, "1.10.0", 1},
        {"equal", "1.5.0", "1.5.0", Manifest::Good, false, Outcome::Current, "1.5.0", 0},
        {"older", "2.0.0", "1.9.9", Manifest::Good, false, Outcome::Current, "2.0.0", 0},
        {"none installed", nullptr, "1.0.1", Manifest::Good, false, Outcome::Updated, "1.0.1", 1},
        {"none installed, nothing newer", nullptr, "1.0.0", Manifest::Good, false, Outcome::NoUpdater, nullptr, 0},
        {"signed by another key", "1.4.9", "1.5.0", Manifest::OtherKey, false, Outcome::UpdateFailed, "1.4.9", 0},
        {"manifest altered", "1.4.9", "1.5.0", Manifest::Tampered, false, Outcome::UpdateFailed, "1.4.9", 0},
        {"manifest of another version", "1.4.9", "1.5.0", Manifest::OtherVersion, false, Outcome::UpdateFailed, "1.4.9", 0},
        {"no manifest", "1.4.9", "1.5.0", Manifest::Absent, false, Outcome::UpdateFailed, "1.4.9", 0},
        {"manifest without the updater", "1.4.9", "1.5.0", Manifest::WithoutUpdater, false, Outcome::UpdateFailed, "1.4.9", 0},
        {"program of another version", "1.4.9", "1.5.0", Manifest::WrongProgram, false, Outcome::UpdateFailed, "1.4.9", 1},
        {"truncated download", "1.4.9", "1.5.0", Manifest::Good, true, Outcome::UpdateFailed, "1.4.9", 1},
        {"truncated, none installed", nullptr, "1.5.0", Manifest::Good, true, Outcome::NoUpdater, nullptr, 1},
        {"malformed version", "1.4.9", "1.5", Manifest::Good, false, Outcome::VersionFailed, "1.4.9", 0},
        {"an HTML page", "1.4.9", "<html>Erro 500</html>", Manifest::Good, false, Outcome::VersionFailed, "1.4.9", 0},
        {"service unreachable", "1.4.9", "", Manifest::Good, false, Outcome::VersionFailed, "1.4.9", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no updater, no launches, no dialogs and a new transport, so the
        // download count starts at zero.
        QFile::remove(updater());
        launches.clear();
        dialogs.clear();
        transport = std::make_shared<update_test::MemoryTransport>();
        if (c.local)
            WriteFile(updater(), StubProgram(c.local), true);
        transport->version = c.published;
        // The published text in its normalized form, or empty when it does not parse. For example,
        // "\"1.10.0\"" becomes 1.10.0, while "1.5" and the HTML page become empty.
        const QString published = VersionNumber::parse(c.published) ? VersionNumber::parse(c.published)->text() : "";
        // For WrongProgram the file carries 1.4.9 while the manifest promises the published
        // version. Its hash still matches, so only reading the version inside the downloaded file
        // can reject it.
        const QByteArray fresh = StubProgram(c.manifest == Manifest::WrongProgram ? QString("1.4.9") : published);
        transport->files["TalvikSQL"] = fresh;
        if (c.truncated)
            transport->truncated << "TalvikSQL";
        TestSigner other;
        switch (c.manifest) {
        case Manifest::Good:
        case Manifest::WrongProgram:
            transport->files["TalvikSQL.manifest"] = signer.manifest({{"TalvikSQL", fresh, published, true}});
            break;
        case Manifest::OtherKey:
            transport->files["TalvikSQL.manifest"] = other.manifest({{"TalvikSQL", fresh, published, true}});
            break;
        // The manifest is signed over a harmless 8-byte file, then its hash and size are edited to
        // fit the real download. Only the signature check can catch this.
        case Manifest::Tampered: {
            // Signed for a harmless file, then pointed at another one.
            QByteArray document = signer.manifest({{"TalvikSQL", "harmless", published, true}});
            const QByteArray hash = QCryptographicHash::hash(fresh, QCryptographicHash::Sha256).toHex();
            const QByteArray oldHash = QCryptographicHash::hash("harmless", QCryptographicHash::Sha256).toHex();
            // "size": 8 is the length of "harmless". It is replaced with the real length so the
            // entry matches the download exactly.
            document.replace(oldHash, hash).replace("\"size\": 8", "\"size\": " + QByteArray::number(fresh.size()));
            transport->files["TalvikSQL.manifest"] = document;
            break;
        }
        case Manifest::OtherVersion:
            // The entry is correctly signed but names 9.9.9, not the published version.
            transport->files["TalvikSQL.manifest"] = signer.manifest({{"TalvikSQL", fresh, "9.9.9", true}});
            break;
        case Manifest::Absent:
            break;
        case Manifest::WithoutUpdater:
            // The manifest is signed but lists only another file name.
            transport->files["TalvikSQL.manifest"] = signer.manifest({{"outro", fresh, published, true}});
            break;
        }

        EXPECT_EQ(run(), c.outcome);
        // A manifest that is rejected stops the run before any program download, hence 0 for those
        // cases. A truncated or wrong program is counted once.
        EXPECT_EQ(transport->downloads(), c.downloads);
        if (c.installed) {
            EXPECT_EQ(ReadProgramVersion(updater(), "TalvikSQL").text(), c.installed);
            EXPECT_TRUE(QFileInfo(updater()).isExecutable());
        } else {
            EXPECT_FALSE(QFileInfo::exists(updater()));
        }
        // Never a half-checked file lying about.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), c.installed ? QStringList{"TalvikSQL"} : QStringList{});
        // Started whenever there is an updater, except when the version was not known.
        const bool started = c.installed && c.outcome != Outcome::VersionFailed;
        EXPECT_EQ(launches.size(), started ? 1 : 0);
        switch (c.outcome) {
        case Outcome::Current:
        case Outcome::Updated:
            // Current and Updated finish without any dialog.
            EXPECT_TRUE(dialogs.entries.empty()) << dialogs.texts().join(" | ").toStdString();
            break;
        case Outcome::NoUpdater:
            EXPECT_EQ(dialogs.last(), "Não foi possível encontrar o aplicativo de atualização do banco de dados.");
            break;
        default:
            ASSERT_FALSE(dialogs.entries.empty());
            // Every failure outcome shows an error dialog first.
            EXPECT_EQ(dialogs.entries.front().kind, "error");
        }
    }
}

TEST_F(StructureUpdateTest, AddressesAreSettingsAndTheRequestsAreThoseOfTheService)
{
    // With an empty service address the procedure fails before anything is sent, and it shows the
    // missing-service message.
    settings.serviceUrl = QUrl();
    transport->version = "9.0.0";
    EXPECT_EQ(run(), Outcome::VersionFailed);
    EXPECT_TRUE(transport->requests().isEmpty());  // nothing sent
    EXPECT_EQ(dialogs.last(), UpdateSettings::missingServiceMessage());

    core::IniFile ini = core::IniFile::parse("[ATUALIZACAO]\nSERVICO=https://servico.example/talvik\n"
                                             "DOWNLOAD=https://arquivos.example/dw\nTEMPO_LIMITE=12\n");
    // In this check the ini file has no key entry, and the built-in public key is used.
    const UpdateSettings fromIni = UpdateSettings::fromIni(ini, dir.path());
    // A trailing slash is added to both addresses, so relative paths resolve inside the folder.
    EXPECT_EQ(fromIni.serviceUrl.toString(), "https://servico.example/talvik/");
    EXPECT_EQ(fromIni.downloadUrl.toString(), "https://arquivos.example/dw/");
    // TEMPO_LIMITE is given in seconds and stored in milliseconds: 12 becomes 12000.
    EXPECT_EQ(fromIni.timeoutMs, 12000);
    EXPECT_EQ(fromIni.publicKey, SignedManifest::builtInPublicKey());
    // Each of these is refused and gives an empty URL: a scheme other than https, a bare word, and
    // https with no host.
    for (const char* bad : {"ftp://x.example/", "nada", "https:///semhost"})
        EXPECT_TRUE(UpdateSettings::folderUrl(bad).isEmpty()) << bad;

    const StructureUpdate update(fromIni, transport);
    EXPECT_EQ(update.versionUrl().toString(), "https://servico.example/talvik/index.php/versao/listar?programa=TALVIKSQL");
    // The seed is ddMMyyyyHHmmss. For example, 4 Mar 2026 05:06:07 gives 04032026050607.
    EXPECT_EQ(update.fileUrl("TalvikSQL", QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))).toString(),
              "https://servico.example/talvik/download.php?update=true&filename=TalvikSQL&seed=04032026050607");
}

TEST_F(StructureUpdateTest, TheUpdaterGetsItsArgumentsAndThePasswordOnlyInItsEnvironment)
{
    // The stub writes each argument as arg: and the password it received as env: into record.
    const QString record = dir.filePath("record.txt");
    WriteFile(updater(), StubProgram("1.5.0", record), true);
    const StructureUpdate update(settings, transport);
    const StructureUpdate::Launch launch = update.launchCommand(database, "ANA");
    EXPECT_FALSE(launch.arguments.join(' ').contains("se nha"));
    QString error;
    // start launches the real process and does not wait for it, so the test polls for the record
    // file.
    ASSERT_TRUE(StructureUpdate::start(launch, &error)) << error.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
    // Blanks stay as they are: each argument travels whole.
    EXPECT_EQ(QString::fromUtf8(ReadFile(record)).split('\n', Qt::SkipEmptyParts),
              (QStringList{"arg:/dados/folha principal.fdb", "arg:ANA", "arg:libfbclient.so.2", "arg:8", "env:se nha"}));

    // The procedure starts the one in the program's folder the same way.
    QFile::remove(record);
    // The published version equals the local 1.5.0. The outcome is Current, and the existing
    // updater is still started, this time by the real starter.
    transport->version = "1.5.0";
    auto* window = new TfrmAtualizaEstrutura(StructureUpdate(settings, transport), database, "ANA");
    std::optional<Outcome> outcome;
    QObject::connect(window, &TfrmAtualizaEstrutura::finished, [&](Outcome o) { outcome = o; });
    window->run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 10000));
    EXPECT_EQ(*outcome, Outcome::Current);
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(record); }, 10000));
    // The procedure passes the same arguments, in the same order, with the password in the
    // environment.
    EXPECT_TRUE(ReadFile(record).contains("arg:ANA\narg:libfbclient.so.2\narg:8\nenv:se nha\n"));
}

namespace {

// TalvikSQL run as the program starts it, on a database file.
struct ToolRun {
    // -1 remains when the process did not exit normally.
    int exitCode = -1;
    QString output;
};

// The password goes only into TALVIKSQL_SENHA in the environment. The arguments never carry it.
ToolRun runTalvikSql(const QStringList& arguments, const QString& password)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("TALVIKSQL_SENHA", password);
    process.setProcessEnvironment(environment);
    // stdout and stderr are merged, so output holds every message in the order it was written.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(TALVIKSQL_PATH, arguments);
    // Closing stdin keeps the tool from waiting for input it would never get.
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(120000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAll())};
}

}  // namespace

TEST(TalvikSqlTest, TakesAVersionOneDatabaseToTheCurrentStructureAndRefusesANewerOne)
{
    QTemporaryDir dir;
    fb::ConnectionSettings settings;
    // The blank and the uppercase name test that the path reaches the tool as one argument.
    settings.address = dir.filePath("FOLHA V1.FDB");
    settings.forcedWrites = false;
    {
        // Version 1 as it was delivered, with a sheet and its line.
        fb::Connection::createDatabase(settings);
        fb::Connection connection(settings);
        // The version-1 scripts are read from the source tree and applied in file-name order, the
        // same order a delivered database got them.
        const QDir scripts(qEnvironmentVariable("TALVIK_SOURCE_DIR") + "/tests/core/schema-v1");
        const QStringList names = scripts.entryList({"*.sql"}, QDir::Files, QDir::Name);
        ASSERT_FALSE(names.isEmpty());
        for (const QString& name : names)
            fb::SqlScript::run(connection, QString::fromUtf8(ReadFile(scripts.filePath(name))));
        ASSERT_EQ(core::DatabaseUpgrader::StoredVersion(connection), 1);
        connection.execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
                           "values (7, 1, 1, '03/2024', 'S')");
        connection.execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
                           "values (7, 1, 1, current_timestamp, 10)");
    }
    // Same shape as the updater launch: database, user, client library, 8, and --console for text
    // output.
    const QStringList arguments{settings.address, "ANA", "libfbclient.so.2", "8", "--console"};

    const ToolRun first = runTalvikSql(arguments, "secreta");
    EXPECT_EQ(first.exitCode, 0) << first.output.toStdString();
    const int latest = core::DatabaseUpgrader::LatestVersion();
    EXPECT_TRUE(first.output.contains(QString("Banco atualizado da versão 1 para a versão %1.").arg(latest)))
        << first.output.toStdString();
    EXPECT_TRUE(first.output.contains("Aplicando 002_sheet_constraints.sql..."));
    // The password from the environment never shows up in the tool's output.
    EXPECT_FALSE(first.output.contains("secreta"));
    {
        fb::Connection connection(settings);
        EXPECT_EQ(core::DatabaseUpgrader::StoredVersion(connection), latest);
        EXPECT_EQ(core::DatabaseUpgrader::PendingVersion(connection), 0);
        // Each script's work is there: the rows stayed, the keys and the new column came.
        EXPECT_EQ(connection.query("select count(*) from LANCFOLHA").scalar(0).toInt(), 1);
        // A second sheet with the same company, employee, period and order is refused, so the
        // upgrade added a key over those columns.
        EXPECT_THROW(connection.execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, "
                                        "ORDEM_FL) values (8, 1, 1, '03/2024', 'S')"),
                     fb::Error);
        EXPECT_EQ(connection.query("select count(*) from RDB$RELATION_CONSTRAINTS "
                                   "where RDB$CONSTRAINT_NAME = 'FK_LANCFOLHA_FOLHA'")
                      .scalar(0)
                      .toInt(),
                  1);
        // The upgrade left exactly 12 INSS rows with a VIGENCIA_IN value.
        EXPECT_EQ(connection.query("select count(*) from INSS where VIGENCIA_IN is not null").scalar(0).toInt(), 12);
        // One dated row per version, from 1 to latest, so every step recorded itself.
        EXPECT_EQ(connection.query("select count(*) from VERSAO_BANCO where DATA_VB is not null").scalar(0).toInt(),
                  latest);
    }

    // A second run on a current database changes nothing and still exits with 0.
    const ToolRun again = runTalvikSql(arguments, "secreta");
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.output.contains(QString("O banco já está na versão %1.").arg(latest))) << again.output.toStdString();

    {
        fb::Connection connection(settings);
        // Recording latest + 1 makes the database look newer than this tool, which must refuse it.
        connection.execute("insert into VERSAO_BANCO (VERSAO_VB, DATA_VB) values (:V, current_timestamp)",
                           {{"V", latest + 1}});
    }
    const ToolRun newer = runTalvikSql(arguments, "secreta");
    EXPECT_EQ(newer.exitCode, 1);
    EXPECT_TRUE(newer.output.contains(core::DatabaseUpgrader::newerDatabaseMessage(latest + 1, latest)))
        << newer.output.toStdString();

    // Wrong use: usage text, nothing opened.
    for (const QStringList& bad : {QStringList{settings.address, "--console"},
                                   QStringList{settings.address, "ANA", "libfbclient.so.2", "7", "--console"},
                                   QStringList{settings.address, "senha", "ANA", "libfbclient.so.2", "8", "--console"}}) {
        const ToolRun wrong = runTalvikSql(bad, "secreta");
        EXPECT_EQ(wrong.exitCode, 2) << bad.join(' ').toStdString();
    }

    // It carries its version where the program reads it without running it.
    EXPECT_TRUE(VersionNumber::parse(ReadProgramVersion(TALVIKSQL_PATH, "TalvikSQL").text()));
    // 1.0.0 is what ReadProgramVersion returns when it finds no marker, so the built tool must
    // carry another version.
    EXPECT_NE(ReadProgramVersion(TALVIKSQL_PATH, "TalvikSQL").text(), "1.0.0");
}
