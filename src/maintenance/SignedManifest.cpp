/*
 * Checks an Ed25519-signed manifest and turns its JSON payload into the list of files that may be
 * downloaded. verify splits the document at the first line feed and uses OpenSSL to check the
 * Base64 signature over the exact bytes after it. It then parses the entries and rejects the whole
 * manifest at the first bad one. PlainFileName screens names so they carry no folder part, and
 * FileSha256 hashes a file for comparison with an entry's sha256.
 */
#include "maintenance/SignedManifest.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <openssl/evp.h>

#include <memory>

namespace maintenance {

namespace {

// Public half of the maker's manifest signing key (Ed25519, raw).
constexpr char kMakerKeyHex[] = "6459ef3d96a643d7d58a5afce25d4051e6282bbd95ef4c18c676cef9cb0301e9";

bool ed25519Verify(const QByteArray& publicKey, const QByteArray& message, const QByteArray& signature)
{
    // Ed25519 public keys are 32 bytes and signatures are 64, so any other length fails before
    // OpenSSL is called.
    if (publicKey.size() != 32 || signature.size() != 64)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        EVP_PKEY_new_raw_public_key(EVP_PKEY_ED25519, nullptr,
                                    reinterpret_cast<const unsigned char*>(publicKey.constData()), publicKey.size()),
        &EVP_PKEY_free);
    if (!key)
        return false;
    // Ed25519 is a one-shot scheme, so there is no digest and the whole message goes to
    // EVP_DigestVerify at once.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            signature.size(), reinterpret_cast<const unsigned char*>(message.constData()),
                            message.size())
        == 1;
}

bool isHex(const QString& text)
{
    for (const QChar c : text)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F')))
            return false;
    return true;
}

}  // namespace

QByteArray SignedManifest::builtInPublicKey() { return QByteArray::fromHex(kMakerKeyHex); }

QString PlainFileName(const QString& name)
{
    // Empty names, names over 255 characters and the two folder references are refused.
    if (name.isEmpty() || name.size() > 255 || name == QLatin1String(".") || name == QLatin1String(".."))
        return {};
    // A colon is refused too, so a name like "C:x" cannot select a drive. Control characters are
    // refused anywhere in the name.
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.category() == QChar::Other_Control)
            return {};
    return name;
}

QByteArray FileSha256(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // addData reads the whole open file. A read error gives an empty result, just like a file that
    // could not be opened.
    if (!hash.addData(&file))
        return {};
    return hash.result();
}

std::optional<SignedManifest> SignedManifest::verify(const QByteArray& document, const QByteArray& publicKey,
                                                     QString* error)
{
    const auto fail = [error](const QString& text) {
        if (error)
            *error = text;
        return std::nullopt;
    };
    const qsizetype newline = document.indexOf('\n');
    // A newline at index 0 means an empty signature line, and -1 means there is no payload. Both
    // count as incomplete.
    if (newline <= 0)
        return fail(QStringLiteral("O manifesto da atualização está incompleto."));
    const QByteArray signatureText = document.left(newline).trimmed();
    const QByteArray payload = document.mid(newline + 1);
    // With AbortOnBase64DecodingErrors, stray characters make decoding fail instead of being
    // skipped.
    const auto decoded = QByteArray::fromBase64Encoding(signatureText, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || !ed25519Verify(publicKey, payload, *decoded))
        return fail(QStringLiteral("A assinatura do manifesto da atualização não confere."));

    // Signed, so from the maker; still read defensively.
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(payload, &parseError);
    if (parseError.error != QJsonParseError::NoError || !json.isObject() || !json.object().value("files").isArray())
        return fail(QStringLiteral("O manifesto da atualização está em um formato desconhecido."));
    SignedManifest manifest;
    QSet<QString> names;
    for (const QJsonValue& value : json.object().value("files").toArray()) {
        const QJsonObject entry = value.toObject();
        ManifestFile file;
        file.name = PlainFileName(entry.value("name").toString());
        // A missing or non-numeric size becomes -1 and fails below. The qint64 round trip rejects
        // fractions, so 12.5 fails while 12 passes.
        const double size = entry.value("size").toDouble(-1);
        const QString hash = entry.value("sha256").toString();
        // The message quotes the raw name, because file.name is empty when PlainFileName refused
        // it.
        if (file.name.isEmpty() || names.contains(file.name) || size < 0 || size != double(qint64(size))
            || hash.size() != 64 || !isHex(hash))
            return fail(QStringLiteral("O manifesto da atualização tem uma entrada inválida: %1")
                            .arg(entry.value("name").toString()));
        file.size = qint64(size);
        file.sha256 = QByteArray::fromHex(hash.toLatin1());
        file.version = entry.value("version").toString();
        file.executable = entry.value("executable").toBool(false);
        names.insert(file.name);
        manifest.files_.append(file);
    }
    return manifest;
}

// This is a linear, case-sensitive scan. verify keeps names unique, so the first match is the only
// one.
const ManifestFile* SignedManifest::find(const QString& name) const
{
    for (const ManifestFile& file : files_)
        if (file.name == name)
            return &file;
    return nullptr;
}

}  // namespace maintenance
