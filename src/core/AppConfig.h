#pragma once

#include "core/IniFile.h"
#include "platform/firebird/Client.h"
#include "platform/firebird/Connection.h"
#include "platform/net/HttpClient.h"

#include <QString>

namespace core {

// The installation's configuration: the INI file beside the executable
// (section "BDADOS") and, for secrets, a settings file beside it that only
// its owner may read.
class AppConfig {
public:
    static inline const QString kMissing = QStringLiteral("ERRO");

    // Reads "<dir>/<base>.INI" and "<dir>/<base>.SENHAS" for an executable path.
    static AppConfig forExecutable(const QString& executablePath);
    static AppConfig fromFiles(const QString& iniPath, const QString& secretsPath);
    static AppConfig fromIni(const IniFile& ini, const IniFile& secrets = IniFile());

    static QString iniPathFor(const QString& executablePath);
    static QString secretsPathFor(const QString& executablePath);

    QString host() const { return host_; }
    int port() const { return port_; }
    QString mainPath() const { return mainPath_; }
    QString mainAddressKey() const { return dbPrinc_; }
    QString accessPath() const { return accessPath_; }
    QString accessAddressKey() const { return dbAcesso_; }
    QString chave() const { return chave_; }
    QString firebirdVersion() const { return firebirdVersion_; }

    // "DBPRINC" unchanged when present, else host/port:path.
    QString mainAddress() const;
    QString accessAddress() const;

    // The administrator password "CHAVE" selects ("1" to "8"); any other
    // value, or no secrets file, gives the empty password.
    QString adminPassword() const;
    // The maker's fixed text of the support code of the day; empty when the
    // installation has none (then the support login is refused).
    QString supportText() const { return supportText_; }
    // The SMTP server's password (section "SMTP", key "SENHA", or the
    // environment's TALVIK_SMTP_SENHA); never kept in the database.
    QString smtpPassword() const { return smtpPassword_; }

    // The maker's web services, INI section "SERVICOS": "CA" a PEM file of
    // extra trusted CA certificates (or TALVIK_CA_BUNDLE), "TIMEOUT" seconds
    // without progress before a request fails (default 30).
    net::NetSettings netSettings() const { return net_; }
    // Base address of the report template service ("RELATORIOS", or
    // TALVIK_RELATORIOS_URL), ending in "index.php/"; empty when not set.
    QString reportServiceUrl() const { return reportServiceUrl_; }
    // Its account: "USUARIO_RELATORIOS" (default "TALVIK"); the password
    // from the secrets file ([SERVICOS] SENHA_RELATORIOS) or
    // TALVIK_RELATORIOS_SENHA; empty when the installation has none.
    QString reportServiceUser() const { return reportServiceUser_; }
    QString reportServicePassword() const { return reportServicePassword_; }

    static QString clientLibraryFor(const QString& firebirdVersion);

    // Settings of both connections; the login's access connection is always
    // configured with the older client library (it runs before the version
    // is read).
    fb::ConnectionSettings mainSettings() const;
    fb::ConnectionSettings accessSettings(bool beforeConnect) const;

    // Problem with the secrets file (readable by others), empty when fine.
    QString secretsWarning() const { return secretsWarning_; }

private:
    static QString address(const QString& complete, const QString& host, int port, const QString& path);

    QString host_ = kMissing;
    int port_ = 5368;
    QString mainPath_ = kMissing;
    QString dbPrinc_ = kMissing;
    QString accessPath_ = kMissing;
    QString dbAcesso_ = kMissing;
    QString chave_ = QStringLiteral("1");
    QString firebirdVersion_ = QStringLiteral("2.5");
    QString adminPasswords_[8];
    QString supportText_;
    QString smtpPassword_;
    net::NetSettings net_;
    QString reportServiceUrl_;
    QString reportServiceUser_;
    QString reportServicePassword_;
    QString secretsWarning_;
};

// "dd/mm/yyyy - hh:mm" of a file's modification time (the installed version).
QString FileDateText(const QString& path);

// Creates "<dir>/Layout_Form" and "<dir>/Dados_Form" when missing.
void EnsureWorkingFolders(const QString& executableDir);

}  // namespace core
