/*
 * Reads the update addresses, the certificate file and the time limit from the INI section,
 * letting environment variables take precedence for the first three. It also checks that both
 * addresses are usable http or https folders.
 */
#include "maintenance/UpdateSettings.h"

#include "core/IniFile.h"
#include "maintenance/SignedManifest.h"

namespace maintenance {

namespace {

const QString kSection = QStringLiteral("ATUALIZACAO");

QString setting(const core::IniFile& ini, const QString& key, const char* environment)
{
    const QString fromEnvironment = qEnvironmentVariable(environment);
    // An environment variable that is unset or empty falls back to the INI value, so it cannot
    // blank out a configured address.
    return fromEnvironment.isEmpty() ? ini.value(kSection, key) : fromEnvironment;
}

}  // namespace

QUrl UpdateSettings::folderUrl(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return {};
    QUrl url(trimmed.endsWith(u'/') ? trimmed : trimmed + u'/', QUrl::StrictMode);
    // Another scheme, a malformed address or one without a host gives the same empty QUrl as a
    // blank setting.
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        || url.host().isEmpty())
        return {};
    return url;
}

UpdateSettings UpdateSettings::fromIni(const core::IniFile& ini, const QString& appFolder)
{
    UpdateSettings s;
    s.serviceUrl = folderUrl(setting(ini, QStringLiteral("SERVICO"), "TALVIK_URL_ATUALIZACAO"));
    s.downloadUrl = folderUrl(setting(ini, QStringLiteral("DOWNLOAD"), "TALVIK_URL_DOWNLOAD"));
    s.caBundlePath = setting(ini, QStringLiteral("CERTIFICADOS"), "TALVIK_CA_BUNDLE");
    const int seconds = ini.intValue(kSection, QStringLiteral("TEMPO_LIMITE"), 30);
    // The limit has no environment override. Zero or a negative value means 30 s; for example, 45
    // becomes 45000 ms.
    s.timeoutMs = (seconds > 0 ? seconds : 30) * 1000;
    s.appFolder = appFolder;
    s.publicKey = SignedManifest::builtInPublicKey();
    return s;
}

UpdateSettings UpdateSettings::load(const QString& iniPath, const QString& appFolder)
{
    return fromIni(core::IniFile::load(iniPath), appFolder);
}

QString UpdateSettings::missingServiceMessage()
{
    return QStringLiteral("O endereço do serviço de atualização não está configurado "
                          "(seção [ATUALIZACAO], chave SERVICO, do arquivo de configuração). Nada foi enviado.");
}

QString UpdateSettings::missingDownloadMessage()
{
    return QStringLiteral("O endereço do servidor de download não está configurado "
                          "(seção [ATUALIZACAO], chave DOWNLOAD, do arquivo de configuração). Nada foi enviado.");
}

}  // namespace maintenance
