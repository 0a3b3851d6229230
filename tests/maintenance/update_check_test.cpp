// The checks that stand between a download and its use: version comparison,
// the version read from a program file, the signed manifest, and the
// download that is verified before it replaces anything.

#include "UpdateTestSupport.h"

#include "maintenance/SignedManifest.h"
#include "maintenance/VerifiedDownload.h"
#include "maintenance/VersionNumber.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace maintenance;
using update_test::ReadFile;
using update_test::TestSigner;
using update_test::WriteFile;

TEST(VersionNumberTest, ComparesPublishedWithLocal)
{
    struct Case {
        const char* published;
        const char* local;
        bool newer;
    };
    const Case cases[] = {
        {"1.5.0", "1.4.9", true},    {"1.9.9", "2.0.0", false},  {"1.4.9", "1.4.9", false},
        {"1.10.0", "1.9.0", true},   {"1.9.0", "1.10.0", false}, {"2.0.0", "1.99.99", true},
        {"1.4.10", "1.4.9", true},   {"\"1.4.10\"", "1.4.9", true}, {" \"3.0.0\"\r\n", "2.9.9", true},
        {"1.2.3.9", "1.2.3", false},  // further parts are ignored
        {"1.0.1", "1.0.0", true},
    };
    for (const Case& c : cases) {
        const auto published = VersionNumber::parse(c.published);
        const auto local = VersionNumber::parse(c.local);
        ASSERT_TRUE(published && local) << c.published << " / " << c.local;
        EXPECT_EQ(IsNewerVersion(*published, *local), c.newer) << c.published << " vs " << c.local;
    }
}

TEST(VersionNumberTest, RefusesWhatIsNotThreeWholeNumbers)
{
    // Refused: fewer than three parts, letters, empty parts, signs, blanks inside, a prefix,
    // another separator, and 9999999999, which is too large for a part.
    for (const char* text : {"", "1.2", "1", "a.b.c", "1.2.x", "1..2", "-1.2.3", "1.2.+3", "1.2. 3", "v1.2.3",
                             "<html>erro</html>", "1,2,3", "9999999999.0.0"})
        EXPECT_FALSE(VersionNumber::parse(text)) << text;
    EXPECT_EQ(VersionNumber::parse("\"2.10.3\"")->text(), "2.10.3");
}

TEST(VersionNumberTest, ReadsTheVersionCarriedInsideAProgramFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("TalvikSQL");
    // A missing file yields 1.0.0.
    EXPECT_EQ(ReadProgramVersion(path, "TalvikSQL").text(), "1.0.0");  // missing

    // The explicit length 15 keeps the embedded null bytes, so the marker is found inside binary
    // data. The version ends at the null that follows it.
    WriteFile(path, QByteArray("\x7f" "ELF\0\0 garbage ", 15) + ProgramVersionMarker("TalvikSQL") + "2.10.3" + '\0'
                        + "more");
    EXPECT_EQ(ReadProgramVersion(path, "TalvikSQL").text(), "2.10.3");
    // The marker holds the program name, so another name's marker does not match here.
    EXPECT_EQ(ReadProgramVersion(path, "Outro").text(), "1.0.0");  // another program's marker

    WriteFile(path, "no version here");
    EXPECT_EQ(ReadProgramVersion(path, "TalvikSQL").text(), "1.0.0");

    // The marker straddles the 1 MiB read blocks.
    QByteArray big(1024 * 1024 - 10, 'x');
    big += ProgramVersionMarker("TalvikSQL") + "7.8.9";
    big += QByteArray(4000, '\0');
    WriteFile(path, big);
    EXPECT_EQ(ReadProgramVersion(path, "TalvikSQL").text(), "7.8.9");
}

TEST(SignedManifestTest, AcceptsOnlyTheSignatureOfTheTrustedKey)
{
    TestSigner signer;
    TestSigner stranger;
    const QByteArray document =
        signer.manifest({{"TalvikSQL", "program bytes", "1.5.0", true}, {"unrar.dll", "library", {}, false}});

    QString error;
    const auto manifest = SignedManifest::verify(document, signer.publicKey(), &error);
    ASSERT_TRUE(manifest) << error.toStdString();
    ASSERT_EQ(manifest->files().size(), 2);
    const ManifestFile* program = manifest->find("TalvikSQL");
    ASSERT_TRUE(program);
    // 13 is the length of "program bytes".
    EXPECT_EQ(program->size, 13);
    EXPECT_EQ(program->version, "1.5.0");
    EXPECT_TRUE(program->executable);
    EXPECT_FALSE(manifest->find("unrar.dll")->executable);
    // The lookup is case-sensitive: talviksql does not find TalvikSQL.
    EXPECT_FALSE(manifest->find("talviksql"));

    // Another key, the built-in key, one changed byte, a cut document, no signature line.
    QByteArray tampered = document;
    // indexOf points at the opening quote, and offset 9 is the second digit of 13. The signed size
    // becomes 14, while the signature still covers 13.
    tampered[tampered.indexOf("\"size\": 13") + 9] = '4';
    for (const auto& [bytes, key] : {std::pair{document, stranger.publicKey()},
                                     std::pair{document, SignedManifest::builtInPublicKey()},
                                     std::pair{tampered, signer.publicKey()},
                                     std::pair{document.left(document.size() - 5), signer.publicKey()},
                                     std::pair{document.mid(document.indexOf('\n') + 1), signer.publicKey()},
                                     std::pair{QByteArray("!!!!\n{}"), signer.publicKey()}}) {
        error.clear();
        EXPECT_FALSE(SignedManifest::verify(bytes, key, &error));
        EXPECT_FALSE(error.isEmpty());
    }
    // The built-in key is 32 bytes long.
    EXPECT_EQ(SignedManifest::builtInPublicKey().size(), 32);
}

TEST(SignedManifestTest, SignedEntriesWithFoldersOrBadHashesAreRefused)
{
    TestSigner signer;
    // By default an entry has a well-formed 64-character hex hash and size 3, so each bad case
    // differs from a valid entry in one field.
    const auto entry = [](const QString& name, const QString& hash = QString(64, u'a'), double size = 3) {
        return QJsonObject{{"name", name}, {"size", size}, {"sha256", hash}};
    };
    const QList<QJsonArray> bad = {
        {entry("../Talvik_Folha")},      {entry("/etc/passwd")},        {entry("sub/file")},
        {entry("..\\file.dll")},         {entry("C:file")},             {entry("..")},
        {entry("")},                     {entry("a", "abc")},           {entry("a", QString(64, u'z'))},
        {entry("a", QString(64, u'a'), -1)}, {entry("a", QString(64, u'a'), 1.5)},
        {entry("same"), entry("same")},
    };
    for (const QJsonArray& files : bad) {
        const QByteArray payload = QJsonDocument(QJsonObject{{"files", files}}).toJson();
        QString error;
        EXPECT_FALSE(SignedManifest::verify(signer.signedDocument(payload), signer.publicKey(), &error))
            << payload.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }
    // An empty file list is accepted, but a payload that is not an object is refused. A null error
    // pointer is allowed.
    EXPECT_TRUE(SignedManifest::verify(signer.signedDocument("{\"files\": []}"), signer.publicKey(), nullptr));
    EXPECT_FALSE(SignedManifest::verify(signer.signedDocument("[1,2]"), signer.publicKey(), nullptr));
}

TEST(VerifiedDownloadTest, OnlyACompleteMatchingFileReplacesTheOldOne)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("app/TalvikSQL");
    // The download goes to this sibling path first. Only InstallVerified touches the target.
    const QString temporary = target + "_updated";
    QDir().mkpath(dir.filePath("app"));
    WriteFile(target, "old updater", true);

    const QByteArray fresh = "#!/bin/sh\necho new updater\n";
    ManifestFile entry{"TalvikSQL", fresh.size(), QCryptographicHash::hash(fresh, QCryptographicHash::Sha256),
                       "1.5.0", true};
    update_test::MemoryTransport transport;
    const QUrl url("https://updates.example/download.php?update=true&filename=TalvikSQL");

    // Truncated, altered, missing: reason given, nothing left behind, old file kept.
    transport.files["TalvikSQL"] = fresh;
    transport.truncated << "TalvikSQL";
    // Each failure message names its cause: the byte count for a truncated file, "não confere" for
    // a hash that does not match.
    EXPECT_TRUE(DownloadAndVerify(transport, url, entry, temporary).contains("bytes"));
    transport.truncated.clear();
    transport.files["TalvikSQL"] = QByteArray(fresh).replace("new", "bad");
    EXPECT_TRUE(DownloadAndVerify(transport, url, entry, temporary).contains("não confere"));
    transport.files.clear();
    EXPECT_FALSE(DownloadAndVerify(transport, url, entry, temporary).isEmpty());
    // No temporary file is left after any of the three failures.
    EXPECT_FALSE(QFileInfo::exists(temporary));
    EXPECT_EQ(ReadFile(target), "old updater");

    // Good: checked, made executable, renamed over the old one.
    transport.files["TalvikSQL"] = fresh;
    ASSERT_EQ(DownloadAndVerify(transport, url, entry, temporary), "");
    // A download that passes its checks still leaves the target unchanged until it is installed.
    EXPECT_EQ(ReadFile(target), "old updater");
    ASSERT_EQ(InstallVerified(temporary, target, entry), "");
    EXPECT_EQ(ReadFile(target), fresh);
    EXPECT_TRUE(QFileInfo(target).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(temporary));

    // A temporary file changed after its check is not installed.
    WriteFile(temporary, "swapped");
    // InstallVerified checks the temporary file against the entry again, so content changed after
    // the download check is refused.
    EXPECT_FALSE(InstallVerified(temporary, target, entry).isEmpty());
    EXPECT_EQ(ReadFile(target), fresh);

    // A target folder that is not there yet is created.
    transport.files["TalvikSQL"] = fresh;
    const QString elsewhere = dir.filePath("new/folder/TalvikSQL");
    // Missing folders on the target path are created, for both the download and the install.
    ASSERT_EQ(DownloadAndVerify(transport, url, entry, elsewhere + ".download"), "");
    ASSERT_EQ(InstallVerified(elsewhere + ".download", elsewhere, entry), "");
    EXPECT_EQ(ReadFile(elsewhere), fresh);
}
