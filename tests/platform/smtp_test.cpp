// The SMTP exchange against a server inside the test: a message with its
// attachment, a refused recipient, and what is refused before connecting.

#include "fixtures/SmtpTestServer.h"
#include "platform/mail/SmtpMailer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace mail;

namespace {

// Builds settings for an unencrypted connection to the loopback test server on the port it chose;
// tests that need a login or TLS change the returned copy.
SmtpSettings local(int port)
{
    SmtpSettings s;
    s.server = "127.0.0.1";
    s.port = port;
    s.security = SmtpSecurity::None;
    s.timeoutSeconds = 20;
    return s;
}

// Builds a message with display names on both ends, a two-line body with non-ASCII characters and
// one PDF attachment; only the recipient address changes between tests.
MailMessage message(const QString& to)
{
    MailMessage m;
    m.from = "folha@padaria.com.br";
    m.fromName = "Padaria Pão Quente";
    m.to = to;
    m.toName = "Ana Souza";
    m.subject = "Recibo de pagamento - 03/2024";
    m.body = "Olá, Ana.\nSegue o recibo.";
    m.attachments.append({"Recibo_03-2024_00001.pdf", "application/pdf", QByteArray("%PDF-1.4 conteúdo\n", 20)});
    return m;
}

}  // namespace

TEST(SmtpExchange, DeliversTheMessageWithItsAttachment)
{
    testing_support::SmtpTestServer server;
    // send runs the whole exchange before it returns, which is why the server's record can be read
    // on the very next line.
    SmtpMailer(local(server.port())).send(message("ana@exemplo.com.br"));
    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    // The envelope sender is recorded with its angle brackets, as given in MAIL FROM, while
    // recipients are recorded as bare addresses.
    EXPECT_EQ(messages[0].from, "<folha@padaria.com.br>");
    EXPECT_EQ(messages[0].recipients, QStringList{"ana@exemplo.com.br"});
    const QByteArray data = messages[0].data;
    EXPECT_TRUE(data.contains("To: \"Ana Souza\" <ana@exemplo.com.br>\r\n"));
    EXPECT_TRUE(data.contains("Subject: Recibo de pagamento - 03/2024\r\n"));
    EXPECT_TRUE(data.contains("From: =?UTF-8?B?" + QString("Padaria Pão Quente").toUtf8().toBase64() + "?= <folha@padaria.com.br>"));
    EXPECT_TRUE(data.contains("filename=\"Recibo_03-2024_00001.pdf\""));
    EXPECT_TRUE(data.contains(QByteArray("%PDF-1.4 conteúdo\n", 20).toBase64()));
    // The body is expected base64-encoded from UTF-8, so it is searched for in that form and not
    // as plain text.
    EXPECT_TRUE(data.contains(QString("Olá, Ana.\nSegue o recibo.").toUtf8().toBase64()));
    const QStringList commands = server.commands();
    EXPECT_TRUE(commands.first().startsWith("EHLO"));
    EXPECT_TRUE(commands.contains("QUIT"));
}

TEST(SmtpExchange, ARefusedRecipientIsReportedWithTheServersAnswer)
{
    // The server is told to refuse this one address; its 550 reply code and the address must both
    // reach the error message.
    testing_support::SmtpTestServer server({"bruno@exemplo.com.br"});
    SmtpMailer mailer(local(server.port()));
    try {
        mailer.send(message("bruno@exemplo.com.br"));
        FAIL() << "the refused recipient was taken";
    } catch (const MailError& e) {
        EXPECT_TRUE(e.message().contains("bruno@exemplo.com.br")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("550")) << e.message().toStdString();
    }
    // The next message goes through the same server.
    mailer.send(message("ana@exemplo.com.br"));
    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0].recipients, QStringList{"ana@exemplo.com.br"});
}

TEST(SmtpExchange, BadSettingsAndAddressesAreRefusedBeforeConnecting)
{
    testing_support::SmtpTestServer server;
    struct Case {
        QString name;
        SmtpSettings settings;
        QString to;
        QString message;
    };
    SmtpSettings withLogin = local(server.port());
    withLogin.user = "folha";
    withLogin.password = "segredo";
    SmtpSettings noServer = local(server.port());
    noServer.server.clear();
    const QList<Case> cases = {
        {"login without TLS", withLogin, "ana@exemplo.com.br", "sem TLS"},
        {"no server", noServer, "ana@exemplo.com.br", "não configurado"},
        {"header injection", local(server.port()), "ana@exemplo.com.br\r\nBcc: x@y.com", "inválido"},
        {"no domain", local(server.port()), "ana", "inválido"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        try {
            // A new mailer per case keeps one refusal from affecting the next case.
            SmtpMailer(c.settings).send(message(c.to));
            ADD_FAILURE() << "sent";
        } catch (const MailError& e) {
            EXPECT_TRUE(e.message().contains(c.message)) << e.message().toStdString();
        }
    }
    EXPECT_TRUE(server.commands().isEmpty());
    // Empty text falls back to StartTls.
    EXPECT_EQ(SmtpSettings::securityFromText("tls"), SmtpSecurity::Tls);
    EXPECT_EQ(SmtpSettings::securityFromText(""), SmtpSecurity::StartTls);
    EXPECT_EQ(SmtpSettings::securityFromText("NENHUMA"), SmtpSecurity::None);
}

TEST(SmtpExchange, StartTlsIsRequiredWhenChosen)
{
    // The test server offers no STARTTLS: a mailer that asks for it stops
    // before sending anything.
    testing_support::SmtpTestServer server;
    SmtpSettings s = local(server.port());
    s.security = SmtpSecurity::StartTls;
    // The default test server never offers STARTTLS, so with StartTls chosen send has to throw
    // instead of carrying on unencrypted.
    EXPECT_THROW(SmtpMailer(s).send(message("ana@exemplo.com.br")), MailError);
    EXPECT_TRUE(server.messages().isEmpty());
    EXPECT_FALSE(server.commands().join(' ').contains("MAIL FROM"));
}
