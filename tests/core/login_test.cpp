/*
 * Tests for the login window, the access data module and the user register screens, driven through
 * their widgets with key presses while DialogRecorder collects each message box. The fixture
 * points DBACESSO at an access test database, puts a support text in the secrets unless a derived
 * fixture clears it, and adds the user JOSE. TfrmLogin is given a callback for the main connection
 * that returns an optional bool: no value keeps the window open, false logs in without a
 * connection, and true logs in connected. The register tests cover the new-user and
 * change-password forms, and deleting users after a question that never removes the last one.
 */
#include "core/Dialogs.h"
#include "core/Password.h"
#include "core/TDmAcesso.h"
#include "core/TfrmCadUsuario.h"
#include "core/TfrmCadUsuarioSenha.h"
#include "core/TfrmLogin.h"
#include "fixtures/TestDatabase.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using core::DialogRecorder;

namespace {

// Wrong passwords, unknown users and bad support codes all get this same message.
const QString kWrong =
    "Usuário ou Senha inválidos, verifique se foram digitados corretamente e tente outra vez.";

class LoginTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty support text gives an empty secrets file, with no [SUPORTE] section at all.
        const QString secrets = supportText.isEmpty() ? QString() : "[SUPORTE]\nTEXTO=" + supportText + "\n";
        config = core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBACESSO=" + db.path() + "\n"),
                                          core::IniFile::parse(secrets));
        access = std::make_unique<core::TDmAcesso>(config);
        access->configure(false);
        access->addUser("JOSE", "segredo");
    }

    // Fills the fields and presses Enter in the password.
    void login(core::TfrmLogin& window, const QString& user, const QString& password)
    {
        window.usuario()->setText(user);
        window.senha()->setText(password);
        QTest::keyClick(window.senha(), Qt::Key_Return);
    }

    // Derived fixtures change this before calling SetUp, which reads it.
    QString supportText = "abcdefgh";
    testing_support::TestDatabase db{testing_support::TestDatabase::Kind::Access};
    core::AppConfig config;
    std::unique_ptr<core::TDmAcesso> access;
    DialogRecorder dialogs;
};

}  // namespace

TEST_F(LoginTest, ChecksAndMessages)
{
    int connects = 0;
    // The counter proves that the connection callback only runs after the checks pass.
    core::TfrmLogin window(*access, [&](const QString&) -> std::optional<bool> { ++connects; return true; }, "01/01/2024 - 10:00");
    struct Case {
        QString user, password, message;
    };
    for (const Case& c : {Case{"", "x", "O campo usuario deve ser preenchido!"},
                          Case{"JOSE", "", "O campo senha deve ser preenchido!"},
                          Case{"JOSE", "errada", kWrong},
                          Case{"NINGUEM", "segredo", kWrong},
                          Case{"TALVIK", "0000000000", kWrong}}) {
        dialogs.clear();
        login(window, c.user, c.password);
        EXPECT_EQ(dialogs.last(), c.message) << c.user.toStdString();
        EXPECT_FALSE(window.loggedIn());
    }
    EXPECT_EQ(dialogs.entries.back().kind, "error");
    EXPECT_EQ(connects, 0);

    // Unlimited attempts; the right password gets in.
    dialogs.clear();
    // The name typed in lower case still matches, and it is kept in upper case.
    login(window, "jose", "segredo");  // typed in lower case, kept upper
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_TRUE(window.loggedIn());
    EXPECT_TRUE(window.connected());
    EXPECT_EQ(window.userName(), "JOSE");
    EXPECT_EQ(connects, 1);
}

TEST_F(LoginTest, FailedConnectionKeepsTheWindowOpenAndFailedFillClosesIt)
{
    // With no value the connection was not settled, so the window stays open; false still closes
    // it with a login but no connection.
    std::optional<bool> outcome = std::nullopt;
    core::TfrmLogin window(*access, [&](const QString&) { return outcome; }, "");
    window.show();
    login(window, "JOSE", "segredo");
    EXPECT_FALSE(window.loggedIn());
    EXPECT_TRUE(window.isVisible());
    outcome = false;
    login(window, "JOSE", "segredo");
    EXPECT_TRUE(window.loggedIn());
    EXPECT_FALSE(window.connected());
    EXPECT_FALSE(window.isVisible());
}

// setToday fixes the date used for the support code, so only the code for that day is accepted.
TEST_F(LoginTest, SupportUserTakesTheCodeOfTheDay)
{
    core::TfrmLogin window(*access, [](const QString&) -> std::optional<bool> { return true; }, "");
    window.setToday([] { return QDate(2024, 3, 5); });
    login(window, "TALVIK", core::SupportCodeOfDay("abcdefgh", QDate(2024, 3, 4)));  // yesterday's code
    EXPECT_EQ(dialogs.last(), kWrong);
    login(window, "TALVIK", core::SupportCodeOfDay("abcdefgh", QDate(2024, 3, 5)));
    EXPECT_TRUE(window.loggedIn());
    EXPECT_EQ(window.userName(), "");  // no USUARIOS row: no user name for the run
}

// Escape rejects the dialog even with an empty connection callback.
TEST_F(LoginTest, EscapeLeaves)
{
    core::TfrmLogin window(*access, {}, "");
    window.show();
    QTest::keyClick(window.usuario(), Qt::Key_Escape);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_FALSE(window.loggedIn());
}

// Clears the support text before the base SetUp reads it, so the secrets file has no [SUPORTE]
// section.
class SupportlessLogin : public LoginTest {
protected:
    void SetUp() override
    {
        supportText.clear();
        LoginTest::SetUp();
    }
};

TEST_F(SupportlessLogin, WithoutASupportTextTheSupportUserIsRefused)
{
    core::TfrmLogin window(*access, [](const QString&) -> std::optional<bool> { return true; }, "");
    // Even the code made from an empty text is refused when no support text is configured.
    login(window, "TALVIK", core::SupportCodeOfDay("", QDate::currentDate()));
    EXPECT_EQ(dialogs.last(), kWrong);
    EXPECT_FALSE(window.loggedIn());
}

// The stored value carries a pbkdf2-sha256-full$ scheme tag and does not contain the FormataSenha
// form of the password.
TEST_F(LoginTest, StoredPasswordIsASaltedHash)
{
    const core::RecordSet row = access->findUser("JOSE");
    const QString stored = row.value("SENHA_US").toString();
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256-full$"));
    EXPECT_FALSE(stored.contains(core::FormataSenha("JOSE", "segredo")));
}

TEST_F(LoginTest, UserRegisterDialogs)
{
    // In new-user mode the checks run in order: name, password, repetition, equality, then a name
    // that already exists; each failure shows an information box.
    core::TfrmCadUsuarioSenha dialog(*access, core::TfrmCadUsuarioSenha::Mode::NewUser);
    EXPECT_EQ(dialog.windowTitle(), "Novo Usuario");
    struct Case {
        QString user, password, repetition, message;
    };
    for (const Case& c : {Case{"", "a", "a", "Digite o nome de usuário!"},
                          Case{"ANA", "", "a", "Digite a senha do usuário!"},
                          Case{"ANA", "a", "", "Digite a senha do campo repetir senha!"},
                          Case{"ANA", "a", "b", "Os campos Senha e Repetir Senha devem ser iguais!"},
                          Case{"JOSE", "a", "a", "Já existe um usuário com esse nome de usuário!"}}) {
        dialog.first()->setText(c.user);
        dialog.second()->setText(c.password);
        dialog.repetition()->setText(c.repetition);
        dialogs.clear();
        dialog.confirm();
        EXPECT_EQ(dialogs.last(), c.message);
        EXPECT_EQ(dialogs.entries.back().kind, "information");
    }
    dialog.first()->setText("ANA");
    dialog.second()->setText("nova");
    dialog.repetition()->setText("nova");
    dialogs.clear();
    // After a valid entry no box is shown and the new user can log in.
    dialog.confirm();
    EXPECT_TRUE(dialogs.entries.empty());
    EXPECT_TRUE(access->checkLogin("ANA", "nova", QDate::currentDate()));

    // In change mode the first field holds the old password, checked after the other fields.
    core::TfrmCadUsuarioSenha change(*access, core::TfrmCadUsuarioSenha::Mode::ChangePassword, "ANA");
    EXPECT_EQ(change.windowTitle(), "Alterar Senha");
    for (const Case& c : {Case{"", "x", "x", "Digite sua senha antiga!"},
                          Case{"nova", "", "x", "Digite a nova senha!"},
                          Case{"nova", "x", "", "Digite a senha do campo repetir senha!"},
                          Case{"nova", "x", "y", "Os campos Senha e Repetir Senha devem ser iguais!"},
                          Case{"velha", "x", "x", "Senha Inválida! Verifique se digitou a senha do usuário corretamente."}}) {
        change.first()->setText(c.user);
        change.second()->setText(c.password);
        change.repetition()->setText(c.repetition);
        dialogs.clear();
        change.confirm();
        EXPECT_EQ(dialogs.last(), c.message);
    }
    change.first()->setText("nova");
    change.second()->setText("outra");
    change.repetition()->setText("outra");
    change.confirm();
    EXPECT_TRUE(access->checkLogin("ANA", "outra", QDate::currentDate()));
    EXPECT_FALSE(access->checkLogin("ANA", "nova", QDate::currentDate()));
}

// The only user is refused with a warning before any question, and TDmAcesso::deleteUser itself
// also refuses it.
TEST_F(LoginTest, UserRegisterDeletesAfterTheQuestionButNeverTheLastUser)
{
    {
        // The only user: refused before any question.
        core::TfrmCadUsuario screen(config);
        screen.grid()->selectRow(0);
        screen.deleteUser();
        ASSERT_EQ(dialogs.entries.size(), 1u);
        EXPECT_EQ(dialogs.entries[0].kind, "warning");
        EXPECT_FALSE(access->findUser("JOSE").isEmpty());
        EXPECT_FALSE(screen.access().deleteUser("JOSE"));
        EXPECT_FALSE(access->findUser("JOSE").isEmpty());
    }
    access->addUser("ANA", "outra");
    core::TfrmCadUsuario screen(config);
    ASSERT_EQ(screen.access().users().rowCount(), 2);
    screen.grid()->selectRow(0);
    const QString user = screen.selectedUser();
    dialogs.clear();
    // The recorder answers the questions in order: No first, which keeps the user, then Yes, which
    // deletes it.
    dialogs.answers = {false, true};
    screen.deleteUser();
    EXPECT_EQ(dialogs.last(), "Tem certeza que deseja excluir o usuario \"" + user + " ?");
    // The question defaults to No.
    EXPECT_TRUE(dialogs.entries.back().defaultNo);
    EXPECT_FALSE(access->findUser(user).isEmpty());
    screen.deleteUser();
    EXPECT_TRUE(access->findUser(user).isEmpty());
}

// setConfigSource makes the access module re-read the INI at each login press, so a file corrected
// while the window is open takes effect.
TEST_F(LoginTest, TheIniIsReadAgainAtEachPress)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("Talvik_Folha.INI");
    auto writeIni = [&](const QString& access) {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(("[BDADOS]\r\nDBACESSO=" + access + "\r\n").toUtf8());
    };
    writeIni(dir.filePath("NAO_EXISTE.FDB"));
    // The first INI points at a database file that does not exist.
    core::TDmAcesso fromFile(core::AppConfig::fromFiles(ini, QString()));
    fromFile.setConfigSource([&] { return core::AppConfig::fromFiles(ini, QString()); });
    core::TfrmLogin window(fromFile, [](const QString&) -> std::optional<bool> { return true; }, "");
    login(window, "JOSE", "segredo");
    EXPECT_FALSE(window.loggedIn());
    EXPECT_EQ(dialogs.entries.size(), 1u);  // the server's message about the missing file

    writeIni(db.path());  // corrected while the login window stays open
    dialogs.clear();
    login(window, "JOSE", "segredo");
    EXPECT_TRUE(dialogs.entries.empty()) << dialogs.last().toStdString();
    EXPECT_TRUE(window.loggedIn());
}

// The login's own label draws white text, but message boxes parented to the window must not
// inherit that white.
TEST_F(LoginTest, MessageBoxesOfTheLoginKeepTheirColours)
{
    core::TfrmLogin window(*access, {}, "");
    window.show();
    QLabel* own = window.findChild<QLabel*>("lblVersao");
    ASSERT_NE(own, nullptr);
    own->ensurePolished();
    EXPECT_EQ(own->palette().color(QPalette::WindowText), QColor(Qt::white));

    QMessageBox box(QMessageBox::Critical, "Erro", "Usuário ou Senha inválidos", QMessageBox::Ok, &window);
    box.show();
    for (QLabel* label : box.findChildren<QLabel*>()) {
        label->ensurePolished();
        if (!label->text().isEmpty())
            EXPECT_NE(label->palette().color(QPalette::WindowText), QColor(Qt::white)) << label->text().toStdString();
    }
}
