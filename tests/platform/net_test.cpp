/*
 * Tests net::HttpClient against TestHttpServer, over HTTPS with a test CA and over plain HTTP.
 * Each test builds settings, usually through trusted, which points the client at the test server's
 * CA bundle, then calls get, postForm or download and checks the HttpResult fields ok, status,
 * body and error, along with the requests the server recorded. Cases cover certificates refused
 * before anything is sent, form encoding, error statuses, whole-file replacement on download,
 * truncation, cancelling, timeouts and use from a worker thread.
 */
#include "platform/net/HttpClient.h"

#include "fixtures/TestHttpServer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using testing_support::HttpResponse;
using testing_support::TestCertificates;
using testing_support::TestHttpServer;

namespace {

// The 10 s default bounds a hung test without failing slow runs; SilentServerTimesOut passes 300.
net::NetSettings trusted(int timeoutMs = 10000)
{
    net::NetSettings s;
    s.caBundlePath = TestHttpServer::caBundlePath();
    s.timeoutMs = timeoutMs;
    return s;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A missing file reads as a marker text, so a failed comparison shows a visible value rather
    // than an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // An ASSERT in a void helper returns only from the helper; the calling test keeps running.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(HttpClient, TrustedHttpsAnswersAndPlainHttpToo)
{
    // The same checks run once with TLS and once without.
    for (const auto tls : {TestHttpServer::Tls::Localhost, TestHttpServer::Tls::None}) {
        TestHttpServer server(tls);
        server.route("GET", "/versao", HttpResponse{200, "{\"versao\":\"1.2.3\"}"});
        net::HttpClient client(trusted());
        const net::HttpResult r = client.get(server.url("/versao"));
        EXPECT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_EQ(r.status, 200);
        EXPECT_EQ(r.body, "{\"versao\":\"1.2.3\"}");
        ASSERT_EQ(server.requests().size(), 1);
        EXPECT_EQ(server.requests()[0].method, "GET");
        EXPECT_EQ(server.requests()[0].path, "/versao");
    }
}

TEST(HttpClient, UntrustedOrWrongHostCertificateIsRefusedBeforeAnythingIsSent)
{
    struct Case {
        const char* name;
        TestHttpServer::Tls tls;
        QString bundle;
        const char* reason;
    };
    const TestCertificates& certs = TestCertificates::instance();
    // An empty bundle leaves only the system store, which lacks the test CA; a bundle with another
    // CA fails the same way; the right CA with a certificate for another host fails on the host
    // name.
    const Case cases[] = {
        {"system store only", TestHttpServer::Tls::Localhost, QString(), "autoridade confiável"},
        {"another CA", TestHttpServer::Tls::Localhost, certs.otherCaPath, "autoridade confiável"},
        {"wrong host name", TestHttpServer::Tls::WrongHost, certs.caPath, "não pertence a localhost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestHttpServer server(c.tls);
        server.route("POST", "/login", HttpResponse{200, "{\"success\":true}"});
        net::NetSettings settings;
        settings.caBundlePath = c.bundle;
        settings.timeoutMs = 10000;
        net::HttpClient client(settings);
        // The password field must never reach the server: requests() stays empty, proving the
        // handshake failed before the request was sent.
        const net::HttpResult r = client.postForm(server.url("/login"), {{"senha", "segredo"}});
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.body.isEmpty());
        EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.reason))) << r.error.toStdString();
        // Every such message begins with the host and port.
        EXPECT_TRUE(r.error.startsWith(QStringLiteral("Conexão segura com localhost:"))) << r.error.toStdString();
        EXPECT_TRUE(server.requests().isEmpty());
    }
}

TEST(HttpClient, UnreadableCaBundleIsAnErrorNotTheSystemStore)
{
    net::NetSettings settings;
    settings.caBundlePath = QStringLiteral("/nao/existe/ca.pem");
    net::HttpClient client(settings);
    // The error must be exactly the unreadable-bundle message, with no fall back to the system
    // store.
    const net::HttpResult r = client.get(QUrl("https://localhost:1/"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, QStringLiteral("O arquivo de certificados \"/nao/existe/ca.pem\" não pôde ser lido."));
}

TEST(HttpClient, FormFieldsArriveAsTypedWithAccentsAndReservedCharacters)
{
    TestHttpServer server(TestHttpServer::Tls::Localhost);
    server.route("POST", "/index.php/relatorios/atualizacoes", HttpResponse{200, "[]"});
    // Reserved characters, a literal %20, an empty value and a non-ASCII key check the encoding of
    // both names and values.
    const QList<QPair<QString, QString>> fields = {
        {"usuario", QStringLiteral("João Conceição")},
        {"senha", QStringLiteral("a+b&c=d %20 ç/?#")},
        {"vazio", QString()},
        {QStringLiteral("chave ã"), QStringLiteral("€")},
    };
    net::HttpClient client(trusted());
    const net::HttpResult r = client.postForm(server.url("/index.php/relatorios/atualizacoes?pid=A7"), fields);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, "[]");
    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = server.requests()[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.query, "pid=A7");
    EXPECT_TRUE(request.header("content-type").startsWith("application/x-www-form-urlencoded"));
    EXPECT_EQ(request.form, fields);
    // Spaces become %20, not +, while + itself becomes %2B; non-ASCII text is percent-encoded as
    // UTF-8, so € is E2 82 AC.
    EXPECT_EQ(request.body,
              "usuario=Jo%C3%A3o%20Concei%C3%A7%C3%A3o&senha=a%2Bb%26c%3Dd%20%2520%20%C3%A7%2F%3F%23&vazio="
              "&chave%20%C3%A3=%E2%82%AC");
}

TEST(HttpClient, ErrorStatusIsNotOkButKeepsStatusAndBody)
{
    TestHttpServer server;
    server.route("GET", "/falha", HttpResponse{500, "erro interno", "text/plain"});
    net::HttpClient client(trusted());
    const net::HttpResult failed = client.get(server.url("/falha"));
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.status, 500);
    EXPECT_EQ(failed.body, "erro interno");
    EXPECT_TRUE(failed.error.contains("HTTP 500")) << failed.error.toStdString();

    // A path with no route gets 404 from the test server.
    const net::HttpResult missing = client.get(server.url("/nada"));
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);

    // Only http and https URLs are accepted.
    const net::HttpResult badScheme = client.get(QUrl("ftp://localhost/arquivo"));
    EXPECT_FALSE(badScheme.ok);
    EXPECT_TRUE(badScheme.error.startsWith(QStringLiteral("Endereço de serviço inválido")));
}

TEST(HttpClient, DownloadReplacesTheFileWholeAndReportsProgress)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("TalvikSQL");
    writeFile(target, "versao antiga");
    // A varying byte pattern, so a misordered or partial write would not match.
    QByteArray content(300000, '\0');
    for (int i = 0; i < content.size(); ++i)
        content[i] = char(i * 7);
    TestHttpServer server(TestHttpServer::Tls::Localhost);
    server.route("GET", "/arquivos/TalvikSQL", HttpResponse{200, content, "application/octet-stream"});
    net::HttpClient client(trusted());
    qint64 lastReceived = -1, lastTotal = -1;
    int calls = 0;
    // Progress must never go backwards and must end with received and total both equal to the
    // content size.
    const net::HttpResult r = client.download(server.url("/arquivos/TalvikSQL"), target, [&](qint64 received, qint64 total) {
        EXPECT_GE(received, lastReceived);
        lastReceived = received;
        lastTotal = total;
        ++calls;
    });
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(readFile(target), content);
    EXPECT_GE(calls, 1);
    EXPECT_EQ(lastReceived, content.size());
    EXPECT_EQ(lastTotal, content.size());
    // Only the target remains, so no temporary file is left behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"TalvikSQL"});
}

TEST(HttpClient, FailedDownloadKeepsTheOldFileAndLeavesNothingElse)
{
    QTemporaryDir dir;
    const QByteArray body(100000, 'x');
    TestHttpServer server(TestHttpServer::Tls::Localhost);
    server.route("GET", "/truncado", HttpResponse{200, body, "application/octet-stream", 40000});
    server.route("GET", "/ausente", HttpResponse{404, "nao ha", "text/plain"});
    server.route("GET", "/lento", HttpResponse{200, body, "application/octet-stream", -1, 5000});
    // cancelNow starts true, so the download is asked to cancel at once.
    std::atomic_bool cancelNow{true};
    struct Case {
        const char* name;
        const char* path;
        const std::atomic_bool* cancel;
        const char* message;
    };
    const Case cases[] = {
        {"truncated", "/truncado", nullptr, "antes do fim da resposta"},
        {"not found", "/ausente", nullptr, "HTTP 404"},
        {"cancelled", "/lento", &cancelNow, "Transferência cancelada."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each failure runs with and without an old file: an old file must stay untouched and
        // alone, and without one the folder must end empty.
        for (const bool existing : {true, false}) {
            const QString target = dir.filePath("Talvik_Folha");
            // Clears whatever the previous iteration left.
            QFile::remove(target);
            if (existing)
                writeFile(target, "programa antigo");
            net::HttpClient client(trusted());
            // No progress callback is given, and cancel is null for the first two cases.
            const net::HttpResult r = client.download(server.url(c.path), target, {}, c.cancel);
            EXPECT_FALSE(r.ok);
            EXPECT_TRUE(r.error.contains(QString::fromUtf8(c.message))) << r.error.toStdString();
            if (existing) {
                EXPECT_EQ(readFile(target), "programa antigo");
                EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Talvik_Folha"});
            } else {
                EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
            }
        }
    }
}

TEST(HttpClient, TruncatedAnswerIsAnError)
{
    TestHttpServer server;
    server.route("GET", "/json", HttpResponse{200, "{\"success\":true,\"registros\":12}", "application/json", 10});
    net::HttpClient client(trusted());
    const net::HttpResult r = client.get(server.url("/json"));
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.isEmpty());
}

TEST(HttpClient, SilentServerTimesOut)
{
    TestHttpServer server(TestHttpServer::Tls::Localhost);
    server.route("POST", "/lento", HttpResponse{200, "{}", "application/json", -1, 8000});
    // A 300 ms timeout, shown in the message as 0,3 segundos with a decimal comma.
    net::HttpClient client(trusted(300));
    const net::HttpResult r = client.postForm(server.url("/lento"), {{"a", "b"}});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.error, QStringLiteral("O servidor localhost:%1 não respondeu em 0,3 segundos.").arg(server.port()));
}

TEST(HttpClient, WorksFromAWorkerThread)
{
    TestHttpServer server(TestHttpServer::Tls::Localhost);
    server.route("GET", "/versao", HttpResponse{200, "2.0.0", "text/plain"});
    net::HttpResult r;
    // The client is built and used inside the worker thread; r is written there and read only
    // after wait returns.
    QThread* worker = QThread::create([&] { r = net::HttpClient(trusted()).get(server.url("/versao")); });
    worker->start();
    // The 20 s cap turns a hang into a failure instead of blocking the run.
    ASSERT_TRUE(worker->wait(20000));
    delete worker;
    EXPECT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(r.body, "2.0.0");
}
