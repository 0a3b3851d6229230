#pragma once

#include <QDate>
#include <QString>

namespace core {

// The 30-character form of a user's password, derived from the user name and
// the password. Raises std::invalid_argument with the operator's message when
// either is empty.
QString FormataSenha(const QString& user, const QString& password);

// What USUARIOS.SENHA_US stores: a salted PBKDF2-HMAC-SHA256 hash of the
// FormataSenha text, "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>".
QString HashStoredPassword(const QString& formatted, int iterations = 120000);
bool VerifyStoredPassword(const QString& formatted, const QString& stored);

// What a new or changed password stores: the salted hash of the
// FormataSenha text followed by the whole typed password, so characters
// beyond the tenth count too ("pbkdf2-sha256-full$..."). Hashes stored in
// the older form (FormataSenha text only) still verify.
QString StorePassword(const QString& user, const QString& password, int iterations = 120000);
bool CheckPassword(const QString& user, const QString& password, const QString& stored);

// Support code of the day: MD5 of the maker text + "yyyymmdd", first five and
// last five hexadecimal characters.
QString SupportCodeOfDay(const QString& makerText, const QDate& day);

}  // namespace core
