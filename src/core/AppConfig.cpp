/*
 * Builds the installation's configuration from an INI file and a secrets file found beside the
 * executable, with environment variables taking precedence over the secrets and over some INI
 * keys. forExecutable derives both paths, fromFiles checks the secrets file's permissions before
 * loading it, and fromIni copies each key into the fields, falling back to the kMissing marker or
 * fixed defaults. The address and settings methods then combine those fields on demand, so a
 * config is built once and queried repeatedly without reading the files again.
 */
#include "core/AppConfig.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace core {

namespace {

const QString kSection = QStringLiteral("BDADOS");

// Environment overrides for deployments that keep secrets out of files.
QString fromEnvironment(const char* name)
{
    // An unset variable and an empty one both give an empty string, which every caller here treats
    // as not set.
    const char* v = std::getenv(name);
    return v ? QString::fromUtf8(v) : QString();
}

QString findCaseInsensitive(const QString& dir, const QString& name)
{
    // The exact name is tried first, so the directory is listed only when the case differs, e.g.
    // executable "folha" looking for "folha.INI" still finds "FOLHA.ini".
    const QString exact = QDir(dir).filePath(name);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = QDir(dir).entryList(QDir::Files);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(dir).filePath(entry);
    // With no match the exact path is returned anyway, so callers get a path that does not exist
    // rather than an empty string.
    return exact;
}

}  // namespace

QString AppConfig::iniPathFor(const QString& executablePath)
{
    const QFileInfo info(executablePath);
    return findCaseInsensitive(info.absolutePath(), info.completeBaseName() + QStringLiteral(".INI"));
}

QString AppConfig::secretsPathFor(const QString& executablePath)
{
    const QFileInfo info(executablePath);
    return findCaseInsensitive(info.absolutePath(), info.completeBaseName() + QStringLiteral(".SENHAS"));
}

AppConfig AppConfig::forExecutable(const QString& executablePath)
{
    return fromFiles(iniPathFor(executablePath), secretsPathFor(executablePath));
}

AppConfig AppConfig::fromFiles(const QString& iniPath, const QString& secretsPath)
{
    IniFile secrets;
    QString warning;
    // A missing secrets file is not an error: the secrets stay empty and no warning is set.
    if (QFileInfo::exists(secretsPath)) {
        const QFile::Permissions p = QFile::permissions(secretsPath);
        // Any read or write bit for group or others makes the whole file be skipped, so every
        // secret then comes only from the environment.
        if (p & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther))
            warning = QStringLiteral("O arquivo %1 pode ser lido por outros usuários e foi ignorado.").arg(secretsPath);
        else
            secrets = IniFile::load(secretsPath);
    }
    // fromIni starts from a fresh AppConfig, so the warning has to be put on its result
    // afterwards.
    AppConfig config = fromIni(IniFile::load(iniPath), secrets);
    config.secretsWarning_ = warning;
    return config;
}

AppConfig AppConfig::fromIni(const IniFile& ini, const IniFile& secrets)
{
    AppConfig c;
    c.host_ = ini.value(kSection, QStringLiteral("HOST"), kMissing);
    c.port_ = ini.intValue(kSection, QStringLiteral("PORTA"), 5368);
    c.mainPath_ = ini.value(kSection, QStringLiteral("BDADOS"), kMissing);
    c.dbPrinc_ = ini.value(kSection, QStringLiteral("DBPRINC"), kMissing);
    c.accessPath_ = ini.value(kSection, QStringLiteral("ACESSO"), kMissing);
    c.dbAcesso_ = ini.value(kSection, QStringLiteral("DBACESSO"), kMissing);
    c.chave_ = ini.value(kSection, QStringLiteral("CHAVE"), QStringLiteral("1"));
    c.firebirdVersion_ = ini.value(kSection, QStringLiteral("VersaoFirebird"), QStringLiteral("2.5"));
    // Slot i holds password number i + 1: TALVIK_CHAVE_1..TALVIK_CHAVE_8 when set, else key
    // "1".."8" of the secrets section CHAVES.
    for (int i = 0; i < 8; ++i) {
        const QString env = fromEnvironment(QStringLiteral("TALVIK_CHAVE_%1").arg(i + 1).toLatin1().constData());
        c.adminPasswords_[i] = env.isEmpty() ? secrets.value(QStringLiteral("CHAVES"), QString::number(i + 1)) : env;
    }
    const QString supportEnv = fromEnvironment("TALVIK_SUPORTE");
    c.supportText_ = supportEnv.isEmpty() ? secrets.value(QStringLiteral("SUPORTE"), QStringLiteral("TEXTO")) : supportEnv;
    const QString smtpEnv = fromEnvironment("TALVIK_SMTP_SENHA");
    c.smtpPassword_ = smtpEnv.isEmpty() ? secrets.value(QStringLiteral("SMTP"), QStringLiteral("SENHA")) : smtpEnv;
    // The maker's web services.
    const QString services = QStringLiteral("SERVICOS");
    const QString caEnv = fromEnvironment("TALVIK_CA_BUNDLE");
    c.net_.caBundlePath = caEnv.isEmpty() ? ini.value(services, QStringLiteral("CA")).trimmed() : caEnv;
    // Seconds become milliseconds, with at least one second: a TIMEOUT of 0 or less gives 1000,
    // the default 30 gives 30000.
    c.net_.timeoutMs = qMax(1, ini.intValue(services, QStringLiteral("TIMEOUT"), 30)) * 1000;
    const QString reportsUrlEnv = fromEnvironment("TALVIK_RELATORIOS_URL");
    c.reportServiceUrl_ = reportsUrlEnv.isEmpty() ? ini.value(services, QStringLiteral("RELATORIOS")).trimmed() : reportsUrlEnv;
    // The user name comes from the INI, not the secrets, and has no environment override.
    c.reportServiceUser_ = ini.value(services, QStringLiteral("USUARIO_RELATORIOS"), QStringLiteral("TALVIK")).trimmed();
    const QString reportsPasswordEnv = fromEnvironment("TALVIK_RELATORIOS_SENHA");
    c.reportServicePassword_ = reportsPasswordEnv.isEmpty()
                                   ? secrets.value(services, QStringLiteral("SENHA_RELATORIOS"))
                                   : reportsPasswordEnv;
    return c;
}

QString AppConfig::address(const QString& complete, const QString& host, int port, const QString& path)
{
    // A complete address from the INI wins; otherwise the parts are joined, e.g. host "srv", port
    // 5368 and path "/dados/x.fdb" give "srv/5368:/dados/x.fdb". A host or path still at kMissing
    // is joined as it is.
    if (complete != kMissing)
        return complete;
    return host + u'/' + QString::number(port) + u':' + path;
}

QString AppConfig::mainAddress() const { return address(dbPrinc_, host_, port_, mainPath_); }

QString AppConfig::accessAddress() const { return address(dbAcesso_, host_, port_, accessPath_); }

QString AppConfig::adminPassword() const
{
    static const QStringList valid = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                      QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                      QStringLiteral("7"), QStringLiteral("8")};
    // CHAVE "3" gives index 2, the third stored password; any text other than exactly "1" to "8",
    // such as "03" or " 3", gives -1 and the empty password.
    const int index = int(valid.indexOf(chave_));
    return index < 0 ? QString() : adminPasswords_[index];
}

QString AppConfig::clientLibraryFor(const QString& firebirdVersion)
{
    return fb::Client::libraryNameForVersion(firebirdVersion);
}

fb::ConnectionSettings AppConfig::mainSettings() const
{
    fb::ConnectionSettings s;
    s.address = mainAddress();
    s.password = adminPassword();
    s.clientLibrary = clientLibraryFor(firebirdVersion_);
    return s;
}

fb::ConnectionSettings AppConfig::accessSettings(bool beforeConnect) const
{
    fb::ConnectionSettings s;
    s.address = accessAddress();
    s.password = adminPassword();
    // Before connecting, an empty version string is passed, so the library chosen does not depend
    // on the configured version.
    s.clientLibrary = clientLibraryFor(beforeConnect ? QString() : firebirdVersion_);
    return s;
}

QString FileDateText(const QString& path)
{
    // A missing file has an invalid modification time, which gives an empty text.
    return QFileInfo(path).lastModified().toString(QStringLiteral("dd/MM/yyyy - hh:mm"));
}

void EnsureWorkingFolders(const QString& executableDir)
{
    // Each folder is created only when absent; an existing one is left untouched.
    QDir dir(executableDir);
    for (const QString& name : {QStringLiteral("Layout_Form"), QStringLiteral("Dados_Form")})
        if (!dir.exists(name))
            dir.mkpath(name);
}

}  // namespace core
