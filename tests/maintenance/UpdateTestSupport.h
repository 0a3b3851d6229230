#pragma once

// Shared pieces of the update tests: a signing key made for the test, signed
// manifests, program files carrying a version, and an in-memory transport
// that serves files by name and records what it was asked.

#include "maintenance/SignedManifest.h"
#include "maintenance/UpdateTransport.h"
#include "maintenance/VersionNumber.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QSet>
#include <QUrlQuery>

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>

namespace update_test {

class TestSigner {
public:
    TestSigner() : key_(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), &EVP_PKEY_free)
    {
        if (!key_)
            throw std::runtime_error("Ed25519 key generation failed");
    }

    QByteArray publicKey() const
    {
        QByteArray raw(32, '\0');
        size_t size = 32;
        EVP_PKEY_get_raw_public_key(key_.get(), reinterpret_cast<unsigned char*>(raw.data()), &size);
        return raw;
    }

    QByteArray sign(const QByteArray& payload) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t size = 64;
        EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key_.get());
        EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                       reinterpret_cast<const unsigned char*>(payload.constData()), payload.size());
        return signature;
    }

    // A manifest document of these files (name -> bytes), signed.
    struct Entry {
        QString name;
        QByteArray bytes;
        QString version;
        bool executable = false;
    };
    static QByteArray payload(const QList<Entry>& entries)
    {
        QJsonArray files;
        for (const Entry& e : entries) {
            QJsonObject o{{"name", e.name},
                          {"size", double(e.bytes.size())},
                          {"sha256", QString::fromLatin1(
                                         QCryptographicHash::hash(e.bytes, QCryptographicHash::Sha256).toHex())}};
            if (!e.version.isEmpty())
                o.insert("version", e.version);
            if (e.executable)
                o.insert("executable", true);
            files.append(o);
        }
        return QJsonDocument(QJsonObject{{"files", files}}).toJson();
    }
    QByteArray manifest(const QList<Entry>& entries) const { return signedDocument(payload(entries)); }
    QByteArray signedDocument(const QByteArray& payload) const { return sign(payload).toBase64() + '\n' + payload; }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

// A small program (shell script) that carries `version` as the system's
// programs do and, when run, writes its arguments and the password variable
// to `recordPath`, one per line.
inline QByteArray StubProgram(const QString& version, const QString& recordPath = QStringLiteral("/dev/null"))
{
    return "#!/bin/sh\n# " + maintenance::ProgramVersionMarker(QStringLiteral("TalvikSQL")) + version.toUtf8()
        + "\n{ for a in \"$@\"; do echo \"arg:$a\"; done; echo \"env:$TALVIKSQL_SENHA\"; } > \"" + recordPath.toUtf8()
        + ".tmp\" && mv \"" + recordPath.toUtf8() + ".tmp\" \"" + recordPath.toUtf8() + "\"\n";
}

inline void WriteFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());
    file.write(bytes);
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
}

inline QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Serves the update service's version ("index.php/versao/listar"), its files
// ("download.php?filename=NAME") and the download folder's files (by last
// path segment). A name in `truncated` comes back cut in half but reported
// as complete, the worst a transport can do.
class MemoryTransport : public maintenance::UpdateTransport {
public:
    QByteArray version;  // empty: the version request fails
    QMap<QString, QByteArray> files;
    QSet<QString> truncated;

    QStringList requests() const
    {
        QMutexLocker lock(&mutex_);
        return requests_;
    }
    int downloads() const
    {
        QMutexLocker lock(&mutex_);
        return downloads_;
    }

    Result get(const QUrl& url) override
    {
        record(url, false);
        if (url.path().endsWith(QLatin1String("index.php/versao/listar"))) {
            if (version.isEmpty())
                return {false, 0, {}, QStringLiteral("Servidor inacessível.")};
            return {true, 200, version, {}};
        }
        const QString name = nameOf(url);
        if (!files.contains(name))
            return {false, 404, {}, QStringLiteral("Arquivo não encontrado no servidor.")};
        return {true, 200, files.value(name), {}};
    }

    Result download(const QUrl& url, const QString& targetPath, const Progress& progress,
                    const std::atomic_bool*) override
    {
        record(url, true);
        const QString name = nameOf(url);
        if (!files.contains(name))
            return {false, 404, {}, QStringLiteral("Arquivo não encontrado no servidor.")};
        QByteArray bytes = files.value(name);
        const qint64 total = bytes.size();
        if (truncated.contains(name))
            bytes.truncate(bytes.size() / 2);
        if (progress) {
            progress(0, total);
            progress(bytes.size(), total);
        }
        WriteFile(targetPath, bytes);
        return {true, 200, {}, {}};
    }

    static QString nameOf(const QUrl& url)
    {
        if (url.path().endsWith(QLatin1String("download.php")))
            return QUrlQuery(url).queryItemValue(QStringLiteral("filename"));
        return url.fileName();
    }

private:
    void record(const QUrl& url, bool download)
    {
        QMutexLocker lock(&mutex_);
        requests_ << url.toString();
        if (download)
            ++downloads_;
    }
    mutable QMutex mutex_;
    QStringList requests_;
    int downloads_ = 0;
};

}  // namespace update_test
