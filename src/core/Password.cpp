/*
 * Builds the password secret and the stored hash texts. FormataSenha mixes user and password into
 * 30 one-byte characters. StorePassword and HashStoredPassword salt and hash the secret with
 * PBKDF2-SHA256 into '$'-separated texts. CheckPassword and VerifyStoredPassword recompute the
 * hash from a stored text's iteration count and salt and compare it. The "-full" form also hashes
 * the whole password after the FormataSenha text.
 */
#include "core/Password.h"

#include <QCryptographicHash>
#include <QDate>
#include <QStringList>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace core {

namespace {

// One pick of a selection order: from the extended user (U) or password (P),
// at a position 1..10.
struct Pick {
    char source;
    int position;
};

// Both orders have 30 picks at positions 1..10, and the i-th result character combines kOrderA[i]
// with kOrderB[i].
constexpr std::array<Pick, 30> kOrderA = {{
    {'U', 1}, {'P', 1}, {'U', 2}, {'P', 2}, {'U', 3}, {'P', 3}, {'U', 4}, {'P', 4}, {'U', 5}, {'P', 5},
    {'U', 6}, {'P', 6}, {'U', 7}, {'P', 7}, {'U', 8}, {'P', 8}, {'U', 9}, {'P', 9}, {'U', 10}, {'P', 10},
    {'P', 10}, {'U', 9}, {'P', 8}, {'U', 7}, {'P', 6}, {'U', 5}, {'P', 4}, {'U', 3}, {'P', 2}, {'U', 1},
}};

constexpr std::array<Pick, 30> kOrderB = {{
    {'P', 10}, {'U', 10}, {'P', 9}, {'U', 9}, {'P', 8}, {'U', 8}, {'P', 7}, {'U', 7}, {'P', 6}, {'U', 6},
    {'P', 5}, {'U', 5}, {'P', 4}, {'U', 4}, {'P', 3}, {'U', 3}, {'P', 2}, {'U', 2}, {'P', 1}, {'U', 1},
    {'U', 2}, {'P', 3}, {'U', 4}, {'P', 5}, {'U', 6}, {'P', 7}, {'U', 8}, {'P', 9}, {'U', 10}, {'P', 1},
}};

QByteArray pbkdf2(const QByteArray& secret, const QByteArray& salt, int iterations)
{
    // Gives a 32-byte PBKDF2-HMAC-SHA256 key; a library failure throws instead of returning zeros.
    QByteArray out(32, 0);
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha256(), int(out.size()),
                          reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("Falha ao calcular o resumo da senha.");
    return out;
}

// Each character of the FormataSenha text is one byte (code 0..255).
QByteArray secretBytes(const QString& formatted) { return formatted.toLatin1(); }

}  // namespace

QString FormataSenha(const QString& user, const QString& password)
{
    if (user.isEmpty())
        throw std::invalid_argument("Usuário inválido para formatação da senha");
    if (password.isEmpty())
        throw std::invalid_argument("Senha inválida para formatação da senha");
    QString u = user;
    // The user is wrapped around the password until it has at least 10 characters and is then cut
    // to 10, and the password is grown around that cut user. With user "ab" and password "xy", u
    // becomes "abxyabxyab" and p becomes "xyabxyabxy".
    while (u.size() <= 9)
        u = u + password + u;
    u = u.left(10);
    QString p = password;
    while (p.size() <= 9)
        p = p + u + p;
    p = p.left(10);

    auto pick = [&](const Pick& k) { return (k.source == 'U' ? u : p)[k.position - 1].unicode(); };
    QString result;
    result.reserve(30);
    for (size_t i = 0; i < 30; ++i)
        result += QChar(ushort((pick(kOrderA[i]) + pick(kOrderB[i])) % 256));
    return result;
}

namespace {

const QString kFullPrefix = QStringLiteral("pbkdf2-sha256-full$");

// The older form hashes only FormataSenha, whose result depends on the first
// ten characters of the password; the full form appends the whole password.
QByteArray fullSecretBytes(const QString& user, const QString& password)
{
    return secretBytes(FormataSenha(user, password)) + password.toUtf8();
}

bool verifyBytes(const QByteArray& secret, const QStringList& parts)
{
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // A non-numeric or non-positive iteration count rejects the stored text before any hashing.
    if (!ok || iterations <= 0)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromHex(parts[3].toLatin1());
    const QByteArray actual = pbkdf2(secret, salt, iterations);
    if (actual.size() != expected.size())
        return false;
    unsigned char diff = 0;
    // Differences are collected over every byte instead of returning at the first mismatch.
    for (qsizetype i = 0; i < actual.size(); ++i)
        diff |= static_cast<unsigned char>(actual[i] ^ expected[i]);
    return diff == 0;
}

}  // namespace

QString StorePassword(const QString& user, const QString& password, int iterations)
{
    QByteArray salt(16, 0);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("Falha ao gerar o sal da senha.");
    const QByteArray hash = pbkdf2(fullSecretBytes(user, password), salt, iterations);
    // Stored as "pbkdf2-sha256-full$<iterations>$<salt hex>$<hash hex>".
    return kFullPrefix
        + QStringLiteral("%1$%2$%3").arg(iterations).arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool CheckPassword(const QString& user, const QString& password, const QString& stored)
{
    if (stored.startsWith(kFullPrefix)) {
        // Prepending a placeholder field gives the same four-part layout as the older form, so
        // verifyBytes reads parts[1..3] for both forms.
        const QStringList parts = stored.mid(kFullPrefix.size()).prepend(QStringLiteral("x$")).split(u'$');
        return parts.size() == 4 && verifyBytes(fullSecretBytes(user, password), parts);
    }
    // Any text without the full prefix is checked as the older form, which rejects every other
    // layout.
    return VerifyStoredPassword(FormataSenha(user, password), stored);
}

QString HashStoredPassword(const QString& formatted, int iterations)
{
    QByteArray salt(16, 0);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("Falha ao gerar o sal da senha.");
    const QByteArray hash = pbkdf2(secretBytes(formatted), salt, iterations);
    return QStringLiteral("pbkdf2-sha256$%1$%2$%3")
        .arg(iterations)
        .arg(QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool VerifyStoredPassword(const QString& formatted, const QString& stored)
{
    const QStringList parts = stored.split(u'$');
    // The full form's first field is "pbkdf2-sha256-full", so a full-form text fails here.
    if (parts.size() != 4 || parts[0] != QLatin1String("pbkdf2-sha256"))
        return false;
    return verifyBytes(secretBytes(formatted), parts);
}

QString SupportCodeOfDay(const QString& makerText, const QDate& day)
{
    // Takes the MD5 of the text and the day as yyyyMMdd; the code is the first five and last five
    // hex digits, ten characters that change with the day.
    const QByteArray digest = QCryptographicHash::hash((makerText + day.toString(QStringLiteral("yyyyMMdd"))).toUtf8(),
                                                       QCryptographicHash::Md5)
                                  .toHex();
    const QString hex = QString::fromLatin1(digest);
    return hex.left(5) + hex.right(5);
}

}  // namespace core
