/*
 * Checks the password helpers from inputs built in place, with no database. A user and password
 * are formatted into a fixed 30-character text; that text is salted and hashed into a
 * "pbkdf2-sha256$iterations$" form and verified against it. A newer "pbkdf2-sha256-full$" form
 * hashes the whole password, and CheckPassword still accepts the older form. A daily support code
 * is derived from a secret and a date.
 */
#include "core/Password.h"

#include <QDate>

#include <gtest/gtest.h>

TEST(FormataSenha, ThirtyCharactersDependingOnUserAndPassword)
{
    const QString a = core::FormataSenha("JOSE", "segredo");
    EXPECT_EQ(a.size(), 30);
    EXPECT_EQ(a, core::FormataSenha("JOSE", "segredo"));
    EXPECT_NE(a, core::FormataSenha("MARIA", "segredo"));
    EXPECT_NE(a, core::FormataSenha("JOSE", "segredO"));
    // Every character must have a code below 256, the Latin-1 range.
    for (QChar c : a)
        EXPECT_LT(c.unicode(), 256);
    // Short names and passwords are extended; ten-character names stay.
    EXPECT_EQ(core::FormataSenha("AB", "x").size(), 30);
    EXPECT_EQ(core::FormataSenha("ABCDEFGHIJ", "1").size(), 30);
}

TEST(FormataSenha, EmptyInputsAreRefusedWithTheirMessages)
{
    // Each empty argument throws std::invalid_argument with a message naming which input was
    // empty; FAIL() is reached only when nothing is thrown.
    try {
        core::FormataSenha("", "x");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Usuário inválido para formatação da senha");
    }
    try {
        core::FormataSenha("X", "");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Senha inválida para formatação da senha");
    }
}

TEST(StoredPassword, SaltedHashVerifiesOnlyTheSameText)
{
    const QString formatted = core::FormataSenha("JOSE", "segredo");
    const QString stored = core::HashStoredPassword(formatted, 1000);
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$1000$"));
    // The whole stored form, prefix, salt and hash included, must fit in 200 characters.
    EXPECT_LE(stored.size(), 200);
    EXPECT_NE(stored, core::HashStoredPassword(formatted, 1000));  // salted
    EXPECT_TRUE(core::VerifyStoredPassword(formatted, stored));
    EXPECT_FALSE(core::VerifyStoredPassword(core::FormataSenha("JOSE", "errada"), stored));
    EXPECT_FALSE(core::VerifyStoredPassword(formatted, formatted));  // an unhashed text never matches
    // A stored text with a non-numeric iteration count makes verification return false rather than
    // throw, since a throw would fail EXPECT_FALSE.
    EXPECT_FALSE(core::VerifyStoredPassword(formatted, "pbkdf2-sha256$x$00$00"));
}

TEST(SupportCode, FirstAndLastFiveOfTheDigest)
{
    // md5("abcdefgh20240305") computed independently.
    const QString code = core::SupportCodeOfDay("abcdefgh", QDate(2024, 3, 5));
    // Per the test name, the code joins the first five and the last five characters of the digest;
    // the date is appended to the secret as yyyyMMdd, as in the input shown above.
    EXPECT_EQ(code, "f657b11566");
    EXPECT_NE(code, core::SupportCodeOfDay("abcdefgh", QDate(2024, 3, 6)));
}

TEST(StoredPassword, TheWholePasswordCountsAndOlderHashesStillVerify)
{
    // FormataSenha itself only sees the first ten characters.
    EXPECT_EQ(core::FormataSenha("JOSE", "abcdefghij-um"), core::FormataSenha("JOSE", "abcdefghij-dois"));
    // StorePassword hashes the full password, so two passwords that agree on their first ten
    // characters give different stored texts.
    const QString stored = core::StorePassword("JOSE", "abcdefghij-um", 1000);
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256-full$1000$"));
    EXPECT_TRUE(core::CheckPassword("JOSE", "abcdefghij-um", stored));
    EXPECT_FALSE(core::CheckPassword("JOSE", "abcdefghij-dois", stored));
    // A password that is only the common ten-character prefix is refused too.
    EXPECT_FALSE(core::CheckPassword("JOSE", "abcdefghij", stored));
    EXPECT_FALSE(core::CheckPassword("MARIA", "abcdefghij-um", stored));

    // A hash stored before (FormataSenha text only) still logs in.
    const QString older = core::HashStoredPassword(core::FormataSenha("JOSE", "segredo"), 1000);
    // The older "pbkdf2-sha256$" form is checked against the FormataSenha text of the user and
    // password.
    EXPECT_TRUE(core::CheckPassword("JOSE", "segredo", older));
    EXPECT_FALSE(core::CheckPassword("JOSE", "errada", older));
    // A "-full" stored text with a malformed iteration count is refused.
    EXPECT_FALSE(core::CheckPassword("JOSE", "segredo", "pbkdf2-sha256-full$x$00$00"));
}
