/*
 * Tests for AppConfig: each case builds a configuration from INI text and secrets text through
 * IniFile::parse and AppConfig::fromIni, or from real files beside an executable path, then reads
 * the values derived from them. The cases cover the database addresses and their fallbacks, which
 * secrets key becomes the administrator password, the choice of client library, and the service
 * settings, where the environment outranks the secrets file and the INI. They also cover refusing
 * a secrets file that others can read, the working folders, and the text form of a file's date.
 */
#include "core/AppConfig.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using core::AppConfig;
using core::IniFile;

namespace {

// The default secrets hold keys 1, 2 and 8 under [CHAVES], so CHAVE tests can hit and miss;
// passing "" gives an empty secrets file.
AppConfig configOf(const QString& ini, const QString& secrets = "[CHAVES]\n1=um\n2=dois\n8=oito\n")
{
    return AppConfig::fromIni(IniFile::parse(ini), IniFile::parse(secrets));
}

}  // namespace

// An address is host/port:path; a missing value becomes ERRO and a missing or non-numeric port
// becomes 5368. DBPRINC and DBACESSO win when set to anything but ERRO, and section and key names
// match in any case.
TEST(AppConfig, AddressesAndDefaults)
{
    struct Case {
        const char* ini;
        const char* main;
        const char* access;
    };
    // For example, "HOST=srv01" with "BDADOS=/d/f.fdb" and no PORTA or ACESSO yields
    // "srv01/5368:/d/f.fdb" for the main address and "srv01/5368:ERRO" for the access address.
    for (const Case& c : {
             Case{"", "ERRO/5368:ERRO", "ERRO/5368:ERRO"},
             Case{"[BDADOS]\nHOST=srv01\nPORTA=5368\nBDADOS=C:\\DADOS\\FOLHA.BD\nACESSO=C:\\DADOS\\ACESSO.BD",
                  "srv01/5368:C:\\DADOS\\FOLHA.BD", "srv01/5368:C:\\DADOS\\ACESSO.BD"},
             Case{"[BDADOS]\nHOST=srv01\nBDADOS=/d/f.fdb", "srv01/5368:/d/f.fdb", "srv01/5368:ERRO"},
             Case{"[BDADOS]\nDBPRINC=/dados/folha.fdb\nDBACESSO=10.0.0.1/3050:/dados/acesso.fdb",
                  "/dados/folha.fdb", "10.0.0.1/3050:/dados/acesso.fdb"},
             Case{"[bdados]\nhost=h\nporta=3050\nbdados=p\nDBPRINC=ERRO", "h/3050:p", "h/3050:ERRO"},
             Case{"[BDADOS]\nHOST=ERRO\nPORTA=abc\nBDADOS=x", "ERRO/5368:x", "ERRO/5368:ERRO"},
         }) {
        const AppConfig config = configOf(QString::fromUtf8(c.ini));
        // Streaming the INI text names the failing case in the test output.
        EXPECT_EQ(config.mainAddress(), c.main) << c.ini;
        EXPECT_EQ(config.accessAddress(), c.access) << c.ini;
    }
}

// CHAVE names a key in the secrets' [CHAVES] section; a key that is absent, or a value other than
// one digit from 1 to 8, gives an empty password.
TEST(AppConfig, ChaveSelectsTheAdministratorPassword)
{
    EXPECT_EQ(configOf("").adminPassword(), "um");  // default "1"
    EXPECT_EQ(configOf("[BDADOS]\nCHAVE=2").adminPassword(), "dois");
    EXPECT_EQ(configOf("[BDADOS]\nCHAVE=8").adminPassword(), "oito");
    EXPECT_EQ(configOf("[BDADOS]\nCHAVE=3").adminPassword(), "");  // not configured
    // Zero, nine, letters, a leading zero and a blank are all outside the accepted single digits.
    for (const char* outside : {"9", "0", "x", "01", " "})
        EXPECT_EQ(configOf(QString("[BDADOS]\nCHAVE=") + outside).adminPassword(), "") << outside;
    EXPECT_EQ(configOf("[BDADOS]\nCHAVE=1", "").adminPassword(), "");  // no secrets file
}

// Only VersaoFirebird exactly "3" selects libfbclient.so.2; "3.0" or no value selects
// libfbclient.so.
TEST(AppConfig, FirebirdVersionPicksTheClientLibrary)
{
    EXPECT_EQ(configOf("[BDADOS]\nVersaoFirebird=3").mainSettings().clientLibrary, "libfbclient.so.2");
    EXPECT_EQ(configOf("[BDADOS]\nVersaoFirebird=3.0").mainSettings().clientLibrary, "libfbclient.so");
    EXPECT_EQ(configOf("").mainSettings().clientLibrary, "libfbclient.so");
    // The login's access connection always takes the older branch.
    EXPECT_EQ(configOf("[BDADOS]\nVersaoFirebird=3").accessSettings(true).clientLibrary, "libfbclient.so");
    // With false, the access connection follows the version like the main one.
    EXPECT_EQ(configOf("[BDADOS]\nVersaoFirebird=3").accessSettings(false).clientLibrary, "libfbclient.so.2");
    EXPECT_EQ(configOf("").mainSettings().user, "SYSDBA");
}

// The variables are cleared first so the host's environment cannot change the defaults, and
// cleared again at the end so later tests start clean.
TEST(AppConfig, ServiceSettingsFromTheIniTheSecretsAndTheEnvironment)
{
    unsetenv("TALVIK_CA_BUNDLE");
    unsetenv("TALVIK_RELATORIOS_URL");
    unsetenv("TALVIK_RELATORIOS_SENHA");
    const AppConfig none = configOf("", "");
    EXPECT_EQ(none.netSettings().caBundlePath, "");
    // TIMEOUT is given in seconds and stored in milliseconds: the default is 30 s, and TIMEOUT=12
    // becomes 12000.
    EXPECT_EQ(none.netSettings().timeoutMs, 30000);
    EXPECT_EQ(none.reportServiceUrl(), "");
    EXPECT_EQ(none.reportServiceUser(), "TALVIK");
    EXPECT_EQ(none.reportServicePassword(), "");  // never a built-in one

    const QString ini = "[SERVICOS]\nCA=/etc/talvik/ca.pem\nTIMEOUT=12\n"
                        "RELATORIOS=https://servicos.exemplo/index.php/\n";
    const AppConfig set = configOf(ini, "[SERVICOS]\nSENHA_RELATORIOS=0123456789abcdef0123456789ABCDEF\n");
    EXPECT_EQ(set.netSettings().caBundlePath, "/etc/talvik/ca.pem");
    EXPECT_EQ(set.netSettings().timeoutMs, 12000);
    EXPECT_EQ(set.reportServiceUrl(), "https://servicos.exemplo/index.php/");
    EXPECT_EQ(set.reportServicePassword(), "0123456789abcdef0123456789ABCDEF");
    // A password in the INI (readable by every user) is not taken.
    EXPECT_EQ(configOf(ini + "SENHA_RELATORIOS=aberta\n", "").reportServicePassword(), "");

    // The third argument 1 overwrites any value already set.
    setenv("TALVIK_CA_BUNDLE", "/tmp/ca.pem", 1);
    setenv("TALVIK_RELATORIOS_URL", "https://local/index.php/", 1);
    setenv("TALVIK_RELATORIOS_SENHA", "do-ambiente", 1);
    const AppConfig env = configOf(ini, "[SERVICOS]\nSENHA_RELATORIOS=do-arquivo\n");
    EXPECT_EQ(env.netSettings().caBundlePath, "/tmp/ca.pem");
    EXPECT_EQ(env.reportServiceUrl(), "https://local/index.php/");
    EXPECT_EQ(env.reportServicePassword(), "do-ambiente");
    unsetenv("TALVIK_CA_BUNDLE");
    unsetenv("TALVIK_RELATORIOS_URL");
    unsetenv("TALVIK_RELATORIOS_SENHA");
}

// forExecutable finds the INI although its name is written in lower case; the INI also has CRLF
// line endings and a quoted value, whose quotes are dropped.
TEST(AppConfig, FilesBesideTheExecutable)
{
    QTemporaryDir dir;
    const QString exe = dir.filePath("Talvik_Folha");
    // ASSERT_TRUE inside the lambda only returns from the lambda; the permissions are set after
    // the file is closed.
    auto write = [&](const QString& name, const QByteArray& text, QFile::Permissions p) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        f.close();
        f.setPermissions(p);
    };
    write("talvik_folha.ini", "[BDADOS]\r\nDBPRINC=\"/x/y.fdb\"\r\nCHAVE=2\r\n", QFile::ReadOwner | QFile::WriteOwner);
    write("Talvik_Folha.SENHAS", "[CHAVES]\n2=segredo\n[SUPORTE]\nTEXTO=abcdefgh\n",
          QFile::ReadOwner | QFile::WriteOwner);
    AppConfig config = AppConfig::forExecutable(exe);
    EXPECT_EQ(config.mainAddress(), "/x/y.fdb");
    EXPECT_EQ(config.adminPassword(), "segredo");
    EXPECT_EQ(config.supportText(), "abcdefgh");
    EXPECT_TRUE(config.secretsWarning().isEmpty());

    // A secrets file others can read is refused.
    QFile::setPermissions(dir.filePath("Talvik_Folha.SENHAS"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    // With ReadOther added, the whole secrets file is refused: password and support text both
    // empty and a warning filled.
    config = AppConfig::forExecutable(exe);
    EXPECT_EQ(config.adminPassword(), "");
    EXPECT_EQ(config.supportText(), "");
    EXPECT_FALSE(config.secretsWarning().isEmpty());
}

// EnsureWorkingFolders creates the missing Dados_Form and leaves the existing Layout_Form and its
// file in place.
TEST(AppConfig, WorkingFoldersAreCreatedAndKept)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Layout_Form");
    QFile keep(dir.filePath("Layout_Form/keep.MLO"));
    ASSERT_TRUE(keep.open(QIODevice::WriteOnly));
    keep.close();
    core::EnsureWorkingFolders(dir.path());
    EXPECT_TRUE(QDir(dir.filePath("Dados_Form")).exists());
    EXPECT_TRUE(QFile::exists(dir.filePath("Layout_Form/keep.MLO")));
}

TEST(AppConfig, FileDateText)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("exe"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    // setFileTime works on an open file, so the empty file is reopened before its time is set.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime(QDate(2024, 3, 5), QTime(14, 30)), QFileDevice::FileModificationTime);
    f.close();
    // The text has the form day/month/year - hour:minute.
    EXPECT_EQ(core::FileDateText(dir.filePath("exe")), "05/03/2024 - 14:30");
}
