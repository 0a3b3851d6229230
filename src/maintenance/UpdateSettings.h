#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace core {
class IniFile;
}

namespace maintenance {

// Where the updates come from and go to. The addresses are installation
// values: the INI file's section "ATUALIZACAO" (keys "SERVICO", the update
// service's base address; "DOWNLOAD", the download folder "UrlServidor";
// "CERTIFICADOS", a PEM file of extra trusted certificate authorities;
// "TEMPO_LIMITE", seconds without progress before a request fails), each
// overridden by the environment (TALVIK_URL_ATUALIZACAO,
// TALVIK_URL_DOWNLOAD, TALVIK_CA_BUNDLE).
struct UpdateSettings {
    QUrl serviceUrl;    // base of "index.php/versao/listar" and "download.php"
    QUrl downloadUrl;   // the download folder, ending in "/"
    QString caBundlePath;
    int timeoutMs = 30000;
    QString appFolder;  // the program's own folder ("%APP%"), where TalvikSQL lives
    QByteArray publicKey;  // key of the manifests' signatures (the maker's, built in)

    static UpdateSettings fromIni(const core::IniFile& ini, const QString& appFolder);
    static UpdateSettings load(const QString& iniPath, const QString& appFolder);

    // A base address with a path ending in "/", so relative names resolve under it.
    static QUrl folderUrl(const QString& text);

    static QString missingServiceMessage();
    static QString missingDownloadMessage();
};

}  // namespace maintenance
