// "Atualiza Aplicativo" and the download list behind it, and both updates
// over real HTTP(S) against the in-process test server.

#include "UpdateTestSupport.h"

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHttpServer.h"
#include "maintenance/NetUpdateTransport.h"
#include "maintenance/TQVDownloadList.h"
#include "maintenance/TfrmAtualizaEstrutura.h"
#include "maintenance/TfrmFTPLumar.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace maintenance;
using testing_support::HttpResponse;
using testing_support::TestHttpServer;
using update_test::ReadFile;
using update_test::TestSigner;
using update_test::WriteFile;
using Outcome = TfrmAtualizaEstrutura::Outcome;

namespace {

// The archive is 200012 bytes. A cut after 1000 bytes on the wire, or MemoryTransport's halving to
// 100006 bytes, both leave a file whose size differs from what the manifest records.
const QByteArray kArchive = QByteArray(200000, 'R') + "talvik_folha";
const QByteArray kLoader = "loadlumar archive";
const QByteArray kMysql = "mysql client library";
const QByteArray kUnrar = "unrar library";

// The outcome lists asserted below read in this same order: the two archives first, then the two
// libraries.
QList<TestSigner::Entry> systemFiles()
{
    return {{"talvik_folha.rar", kArchive}, {"loadlumar.rar", kLoader}, {"libmysql41.dll", kMysql},
            {"unrar.dll", kUnrar}};
}

// Runs the list to its end.
bool runList(TQVDownloadList& list)
{
    // The optional tells "not finished yet" apart from a finish with cancelled false. The
    // connection is single-shot because the lambda holds this stack variable by reference, and
    // runList is called many times on the same list. Without it, a later finished signal would
    // write into a dead frame.
    std::optional<bool> cancelled;
    QObject::connect(&list, &TQVDownloadList::finished, &list, [&](bool c) { cancelled = c; },
                     Qt::SingleShotConnection);
    list.start();
    // If the wait times out, cancelled stays empty and value_or(true) counts it as cancelled.
    // runList then returns false, and the caller's ASSERT_TRUE stops the test.
    EXPECT_TRUE(QTest::qWaitFor([&] { return cancelled.has_value(); }, 20000));
    return !cancelled.value_or(true);
}

// Collects one outcome per report, in the order the list produced them.
QList<TQVDownloadList::ItemOutcome> outcomes(const TQVDownloadList& list)
{
    QList<TQVDownloadList::ItemOutcome> out;
    for (const auto& r : list.reports())
        out << r.outcome;
    return out;
}

using O = TQVDownloadList::ItemOutcome;

}  // namespace

// Keeps the old file on failure: each failing case below first puts a known file in place, then
// checks it is still there byte for byte after the run.
TEST(DownloadListTest, DownloadsWhatIsMissingOrAlwaysWantedAndKeepsTheOldFileOnFailure)
{
    QTemporaryDir dir;
    TestSigner signer;
    // Shared, so the test keeps its own handle to change files and truncated between runs and to
    // read downloads() after handing the transport to the list.
    auto transport = std::make_shared<update_test::MemoryTransport>();
    for (const auto& f : systemFiles())
        transport->files[f.name] = f.bytes;
    // The manifest is served like any other file under its name and signed with signer. The list
    // at the next line receives signer's public key to check it.
    transport->files["arquivos.manifest"] = signer.manifest(systemFiles());

    TQVDownloadList list(transport, signer.publicKey(), dir.path());
    list.UrlServidor = QUrl("https://arquivos.example/dw/");
    list.Items = TfrmFTPLumar::standardItems();
    // %APP% is expected to mean the application folder with a trailing slash. A backslash
    // subfolder becomes "/sub/", and an item with an empty name gets an empty folder.
    EXPECT_EQ(list.targetFolder(list.Items[0]), dir.path() + "/");
    EXPECT_EQ(list.targetFolder({"x.rar", "%APP%\\sub", TQVTipoDownload::tdSempreBaixar, true}), dir.path() + "/sub/");
    EXPECT_EQ(list.targetFolder({"", "%APP%", TQVTipoDownload::tdSempreBaixar, true}), "");
    // Only the last segment of the name is kept, so "pasta/../../x.rar" yields "x.rar" and cannot
    // climb out of the target folder.
    EXPECT_EQ(TQVDownloadList::fileNameOf({"pasta/../../x.rar", "%APP%", TQVTipoDownload::tdSempreBaixar, true}),
              "x.rar");

    // Both libraries already there: only the two archives come.
    WriteFile(dir.filePath("libmysql41.dll"), "installed mysql");
    // With both libraries present on disk, their items report Present and are not fetched.
    WriteFile(dir.filePath("unrar.dll"), "installed unrar");
    ASSERT_TRUE(runList(list));
    EXPECT_EQ(outcomes(list), (QList<O>{O::Downloaded, O::Downloaded, O::Present, O::Present}));
    // downloads() counts only download() calls. The value 2 covers just the two archives, so
    // fetching the manifest does not go through download().
    EXPECT_EQ(transport->downloads(), 2);
    EXPECT_EQ(ReadFile(dir.filePath("talvik_folha.rar")), kArchive);
    EXPECT_EQ(ReadFile(dir.filePath("loadlumar.rar")), kLoader);
    EXPECT_EQ(ReadFile(dir.filePath("unrar.dll")), "installed unrar");

    // Started again: the archives come again.
    ASSERT_TRUE(runList(list));
    // The archives are always wanted, so a second run fetches both again: 2 + 2 = 4. The libraries
    // are still present and stay untouched.
    EXPECT_EQ(transport->downloads(), 4);

    // A library gone: it comes. A truncated archive and a file the manifest
    // does not list fail, keep the old file, and the list goes on.
    QFile::remove(dir.filePath("unrar.dll"));
    WriteFile(dir.filePath("talvik_folha.rar"), "previous archive");
    // MemoryTransport will hand over half the archive and report success. The list must catch the
    // short file itself, and the expected error mentions "bytes".
    transport->truncated << "talvik_folha.rar";
    transport->files["arquivos.manifest"] = signer.manifest(systemFiles().mid(0, 3) + QList<TestSigner::Entry>{});
    QList<TestSigner::Entry> listed = systemFiles();
    listed.removeAt(1);  // loadlumar.rar missing from the manifest
    // This assignment replaces the one two lines up. The manifest in effect lists three files and
    // leaves out loadlumar.rar.
    transport->files["arquivos.manifest"] = signer.manifest(listed);
    ASSERT_TRUE(runList(list));
    // Reading left to right: the truncated archive fails, the unlisted loader fails,
    // libmysql41.dll is still present, and the removed unrar.dll is downloaded again.
    EXPECT_EQ(outcomes(list), (QList<O>{O::Failed, O::Failed, O::Present, O::Downloaded}));
    EXPECT_TRUE(list.reports()[0].error.contains("bytes")) << list.reports()[0].error.toStdString();
    EXPECT_TRUE(list.reports()[1].error.contains("não consta do manifesto"));
    EXPECT_EQ(ReadFile(dir.filePath("talvik_folha.rar")), "previous archive");
    EXPECT_EQ(ReadFile(dir.filePath("unrar.dll")), kUnrar);

    // A manifest signed by another key: nothing is downloaded or replaced.
    transport->truncated.clear();
    TestSigner stranger;
    // stranger has its own fresh key pair, so this signature does not verify against
    // signer.publicKey().
    transport->files["arquivos.manifest"] = stranger.manifest(systemFiles());
    const int before = transport->downloads();
    ASSERT_TRUE(runList(list));
    // The archives fail without any download call, since the count at the next check stays at
    // before. The libraries on disk still report Present.
    EXPECT_EQ(outcomes(list), (QList<O>{O::Failed, O::Failed, O::Present, O::Present}));
    EXPECT_EQ(transport->downloads(), before);
    EXPECT_EQ(ReadFile(dir.filePath("talvik_folha.rar")), "previous archive");
    // Nothing half-done left in the folder.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.download"}, QDir::Files), QStringList{});

    // Disabled items are not processed.
    for (auto& item : list.Items)
        item.Enabled = false;
    // With every item disabled the run still finishes normally, but it produces no reports at all.
    ASSERT_TRUE(runList(list));
    EXPECT_TRUE(list.reports().isEmpty());
}

namespace {

// The update service and the download folder on one test server.
class HttpUpdateTest : public ::testing::Test {
protected:
    // The localhost TLS mode together with caBundlePath below lets the HTTPS client verify the
    // server's certificate.
    HttpUpdateTest() : server(TestHttpServer::Tls::Localhost)
    {
        settings.serviceUrl = UpdateSettings::folderUrl(server.url("/servico/").toString());
        settings.downloadUrl = UpdateSettings::folderUrl(server.url("/dw/").toString());
        settings.caBundlePath = TestHttpServer::caBundlePath();
        settings.timeoutMs = 10000;
        settings.appFolder = dir.path();
        settings.publicKey = signer.publicKey();
        // The download folder serves every system file as raw bytes, plus a manifest of all of
        // them signed by signer.
        for (const auto& f : systemFiles())
            server.route("GET", "/dw/" + f.name, HttpResponse{200, f.bytes, "application/octet-stream"});
        server.route("GET", "/dw/arquivos.manifest",
                     HttpResponse{200, signer.manifest(systemFiles()), "text/plain"});
    }

    // The updater published as `version`, optionally cut short on the wire.
    void publishUpdater(const QString& version, int truncateAfter = -1)
    {
        // No record path is given, so the stub writes its record to /dev/null; these tests only
        // read its embedded version.
        const QByteArray program = update_test::StubProgram(version);
        // The version endpoint answers with the version wrapped in double quotes.
        server.route("GET", "/servico/index.php/versao/listar", HttpResponse{200, "\"" + version.toUtf8() + "\"", "text/html"});
        // One handler serves download.php. A query naming TalvikSQL.manifest gets a signed
        // manifest giving the program's version and executable flag, and every other query gets
        // the program itself. truncateAfter is -1 by default, which is used when no cut is wanted.
        server.route("GET", "/servico/download.php", [this, program, version, truncateAfter](const auto& request) {
            if (request.query.contains("filename=TalvikSQL.manifest"))
                return HttpResponse{200, signer.manifest({{"TalvikSQL", program, version, true}}), "text/plain"};
            HttpResponse r{200, program, "application/octet-stream"};
            r.truncateAfter = truncateAfter;
            return r;
        });
    }

    Outcome runStructureUpdate()
    {
        // Each call builds a fresh window from the current settings. That is why changing
        // settings.serviceUrl later takes effect in the next run.
        auto* window = new TfrmAtualizaEstrutura(StructureUpdate(settings, NetUpdateTransport::create(settings)),
                                                 fb::ConnectionSettings{}, "ANA");
        // The starter replaces launching the updater with a counter, so no program is run. It
        // reports success each time.
        window->setStarter([this](const StructureUpdate::Launch&, QString*) {
            ++started;
            return true;
        });
        std::optional<Outcome> outcome;
        QObject::connect(window, &TfrmAtualizaEstrutura::finished, [&](Outcome o) { outcome = o; });
        window->run();
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, 30000));
        // On a timeout the outcome is empty, and StartFailed is returned so the caller's
        // comparison fails.
        return outcome.value_or(Outcome::StartFailed);
    }

    QString updater() const { return dir.filePath("TalvikSQL"); }

    QTemporaryDir dir;
    TestSigner signer;
    TestHttpServer server;
    UpdateSettings settings;
    // Records the dialogs the code under test shows, so the test can read the messages without a
    // user.
    core::DialogRecorder dialogs;
    int started = 0;
};

}  // namespace

TEST_F(HttpUpdateTest, TheUpdaterComesOverVerifiedHttpsAndACutDownloadKeepsTheOldOne)
{
    // The installed updater carries 1.4.9 and is marked executable, which gives the failed update
    // an old file to keep.
    WriteFile(updater(), update_test::StubProgram("1.4.9"), true);
    publishUpdater("1.5.0", 100);
    // The program is cut after 100 bytes, so the update fails. The old updater is still started,
    // as started == 1 shows, and its version stays 1.4.9.
    EXPECT_EQ(runStructureUpdate(), Outcome::UpdateFailed);
    EXPECT_EQ(ReadProgramVersion(updater(), "TalvikSQL").text(), "1.4.9");
    EXPECT_EQ(started, 1);
    // The only file left in the folder is the updater, so a failed download leaves nothing
    // half-written behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"TalvikSQL"});

    publishUpdater("1.5.0");
    EXPECT_EQ(runStructureUpdate(), Outcome::Updated);
    EXPECT_EQ(ReadProgramVersion(updater(), "TalvikSQL").text(), "1.5.0");
    EXPECT_TRUE(QFileInfo(updater()).isExecutable());
    EXPECT_EQ(started, 2);
    const auto requests = server.requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.back().path, "/servico/download.php");
    // The program request is the last one made. Its query must begin with update=true and
    // filename=TalvikSQL, followed by a seed.
    EXPECT_TRUE(requests.back().query.startsWith("update=true&filename=TalvikSQL&seed="));

    // A server whose certificate names another host is not talked to.
    TestHttpServer impostor(TestHttpServer::Tls::WrongHost);
    // WrongHost serves a certificate for another name. If this request were answered, the update
    // would see version 9.9.9.
    impostor.route("GET", "/servico/index.php/versao/listar", HttpResponse{200, "9.9.9", "text/html"});
    settings.serviceUrl = UpdateSettings::folderUrl(impostor.url("/servico/").toString());
    dialogs.clear();
    // The version check fails before anything is fetched or started. Exactly one dialog reports
    // it, and the installed 1.5.0 remains.
    EXPECT_EQ(runStructureUpdate(), Outcome::VersionFailed);
    EXPECT_EQ(started, 2);
    EXPECT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(ReadProgramVersion(updater(), "TalvikSQL").text(), "1.5.0");
}

TEST_F(HttpUpdateTest, TheApplicationUpdateWindowDownloadsThenRunsTheStructureUpdate)
{
    int structureUpdates = 0;
    // The last argument is the callback run after the downloads; counting its calls shows each
    // time the structure update was reached.
    auto* screen = new TfrmFTPLumar(NetUpdateTransport::create(settings), settings.downloadUrl, settings.publicKey,
                                    settings.appFolder, [&] { ++structureUpdates; });
    screen->show();
    auto* status = screen->findChild<QLabel*>("lblStatus");
    auto* download = screen->findChild<QPushButton*>("btnBaixar");
    auto* cancel = screen->findChild<QPushButton*>("btnCancelar");
    ASSERT_TRUE(status && download && cancel);
    EXPECT_TRUE(status->isHidden());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(download->text(), "&Baixar a nova versão do sistema");

    // unrar.dll is on disk already, so the run keeps it and the log says "já existe" for it.
    WriteFile(dir.filePath("unrar.dll"), "installed unrar");
    QTest::mouseClick(download, Qt::LeftButton);
    // The download button is disabled while the run is in progress and is enabled again once it
    // ends.
    EXPECT_FALSE(download->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return structureUpdates == 1; }, 30000));
    EXPECT_EQ(status->text(), "Concluído.");
    EXPECT_TRUE(download->isEnabled());
    EXPECT_FALSE(cancel->isEnabled());
    EXPECT_EQ(ReadFile(dir.filePath("talvik_folha.rar")), kArchive);
    EXPECT_EQ(ReadFile(dir.filePath("libmysql41.dll")), kMysql);
    EXPECT_EQ(ReadFile(dir.filePath("unrar.dll")), "installed unrar");
    EXPECT_TRUE(screen->findChild<QPlainTextEdit*>("memStatus")->toPlainText().contains("unrar.dll: já existe"));

    // One archive cut short on the wire: the final status says so.
    HttpResponse cut{200, kArchive, "application/octet-stream"};
    // Every later request for the archive gets only its first 1000 of 200012 bytes.
    cut.truncateAfter = 1000;
    server.route("GET", "/dw/talvik_folha.rar", cut);
    WriteFile(dir.filePath("talvik_folha.rar"), "previous archive");
    QTest::mouseClick(download, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return structureUpdates == 2; }, 30000));
    // Even with a failed file the structure update still runs, as the callback count rises to 2,
    // and the final status names the file that failed.
    EXPECT_EQ(status->text(), "Concluído com falhas: não foi possível baixar talvik_folha.rar.");
    EXPECT_EQ(ReadFile(dir.filePath("talvik_folha.rar")), "previous archive");

    // Closing in the middle of a slow download stops it and keeps the old file.
    HttpResponse slow{200, kArchive, "application/octet-stream"};
    // Each response is delayed by 3000 ms, so the download is still in flight when the window
    // closes 200 ms later.
    slow.delayMs = 3000;
    server.route("GET", "/dw/talvik_folha.rar", slow);
    QTest::mouseClick(download, Qt::LeftButton);
    EXPECT_TRUE(cancel->isEnabled());
    QTest::qWait(200);
    screen->close();
    delete screen;
    // Closing mid-run does not reach the callback, and the count stays at 2.
    EXPECT_EQ(structureUpdates, 2);
    EXPECT_EQ(ReadFile(dir.filePath("talvik_folha.rar")), "previous archive");
    // Neither the old file nor the folder is changed: the previous archive remains, and no partial
    // *.download file is left.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.download"}, QDir::Files), QStringList{});
}

TEST(UpdateMenuTest, BothCommandsOfSistemaAreLiveAndWithoutAddressesNothingIsSent)
{
    // With both variables unset and no addresses in the INI, both commands are expected to stop at
    // their missing-address message.
    qunsetenv("TALVIK_URL_ATUALIZACAO");
    qunsetenv("TALVIK_URL_DOWNLOAD");
    testing_support::TestDatabase db;
    core::DialogRecorder dialogs;
    const core::AppConfig config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
    core::TdmPrinc dm;
    dm.ConnectDatabase(config);
    dm.CurrentUser = "ANA";
    dm.CurrentCompany = 1;
    calculation::TFuncoes funcoes(dm);
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    app::registerScreens(window, dm, config, funcoes);
    window.show();

    QAction* application = window.command("Atualiza Aplicativo");
    ASSERT_TRUE(application);
    application->trigger();
    QMdiSubWindow* sub = window.mdiArea()->activeSubWindow();
    ASSERT_TRUE(sub);
    auto* screen = qobject_cast<TfrmFTPLumar*>(sub->widget());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->windowTitle(), "Atualização do Aplicativo");
    QTest::mouseClick(screen->findChild<QPushButton*>("btnBaixar"), Qt::LeftButton);
    // Clicking download without a download address shows the missing-download message instead of
    // sending any request.
    EXPECT_EQ(dialogs.last(), UpdateSettings::missingDownloadMessage());
    // The same command brings back the open window.
    application->trigger();
    // Triggering the command again does not open a second sub-window.
    EXPECT_EQ(window.mdiArea()->subWindowList().size(), 1);
    QTest::mouseClick(screen->findChild<QPushButton*>("btnFechar"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.mdiArea()->subWindowList().isEmpty(); }, 2000));
    EXPECT_TRUE(window.isVisible());

    dialogs.clear();
    QAction* structure = window.command("Atualiza Estrutura do Banco de Dados");
    ASSERT_TRUE(structure);
    structure->trigger();
    // The structure update reports through a dialog only after the event loop runs, hence the
    // wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.entries.empty(); }, 10000));
    EXPECT_EQ(dialogs.last(), UpdateSettings::missingServiceMessage());
}
