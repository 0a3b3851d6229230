// "Atualizar Relatórios": the standard templates downloaded from the maker's
// service (an in-process HTTPS server here) into REPORTS, on a fresh database.

#include "app/Screens.h"
#include "calculation/TFuncoes.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPrincipal.h"
#include "fixtures/TestDatabase.h"
#include "fixtures/TestHttpServer.h"
#include "reports/TdmRelatoriosDownload.h"
#include "reports/TfrmRelatoriosDownload.h"

#include <QAction>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMutex>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

using reports::TdmRelatoriosDownload;
using testing_support::HttpRequestRecord;
using testing_support::HttpResponse;
using testing_support::TestHttpServer;

namespace {

// The fake login route compares the submitted password with this exact value, and the settings
// send it.
const char* const kPassword = "0123456789abcdef0123456789ABCDEF";

// The template text includes non-ASCII characters, so the bytes stored after the download must
// match this UTF-8 output exactly.
QByteArray templateXml(const QString& name)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report name=\"%1\">\n"
                          "  <page width=\"210\" height=\"297\"/>\n"
                          "  <band type=\"MasterData\" name=\"Dados\" height=\"6\" dataset=\"frxDBDataset1\">\n"
                          "    <text name=\"mNome\" x=\"0\" y=\"0\" width=\"100\" height=\"5\">[NOME_FU] – ç</text>\n"
                          "  </band>\n</report>\n")
        .arg(name)
        .toUtf8();
}

// relatorio carries the generated template as uppercase hex unless hex is given. The default is a
// null string, so even an explicitly passed empty string is sent as it is.
QJsonObject item(const QString& file, const QString& form, const QString& changed, const QString& hex = {})
{
    return QJsonObject{{"nomearquivo", file},
                       {"formulario", form},
                       {"relatorio", hex.isNull() ? QString::fromLatin1(templateXml(file).toHex().toUpper()) : hex},
                       {"descricao", "Modelo " + file},
                       {"ordem", "NOME_FU"},
                       {"sistema", "8"},
                       {"alteracao", changed}};
}

// The maker's service: login, count and pages over a list of templates.
struct FakeService {
    // These items are served in order, in pages.
    QList<QJsonObject> items;
    int pageSize = 2;
    // The count request reports this number when it is zero or more, which lets it differ from the
    // items actually served.
    int announced = -1;  // -1: the number of items
    // When false, every login is refused.
    bool loginOk = true;
    // When false, the count answer reports failure.
    bool countOk = true;

    void install(TestHttpServer& server)
    {
        server.route("POST", "/servicos/index.php/login/validatec", [this](const HttpRequestRecord& r) {
            // The pid holds a space and a slash, so the client must percent-encode it to reach the
            // next route, which is keyed by the encoded query.
            const bool ok = loginOk && r.formValue("usuario") == "TALVIK" && r.formValue("senha") == kPassword;
            return HttpResponse{200, QJsonDocument(QJsonObject{{"success", ok}, {"pid", ok ? "S 7/9" : ""}}).toJson()};
        });
        server.route("POST", "/servicos/index.php/relatorios/atualizacoes?pid=S%207%2F9", [this](const HttpRequestRecord& r) {
            // A count request carries contar=true, and anything else posted to this route is a
            // page request.
            if (r.formValue("contar") == "true")
                return HttpResponse{200, QJsonDocument(QJsonObject{{"success", countOk},
                                                                   {"registros", announced < 0 ? int(items.size()) : announced}})
                                             .toJson()};
            // lidos is the number of items already read. With 3 items and pageSize 2, lidos 0
            // returns items 0 and 1, lidos 2 returns item 2, and lidos 3 returns an empty array.
            const int read = r.formValue("lidos").toInt();
            QJsonArray page;
            for (int i = read; i < items.size() && i < read + pageSize; ++i)
                page.append(items[i]);
            return HttpResponse{200, QJsonDocument(page).toJson()};
        });
    }
};

class ReportDownloadTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        dm.CurrentUser = "ANA";
        service.install(server);
        // The base URL ends with a slash, so the service paths are appended to it.
        settings.baseUrl = server.url("/servicos/index.php/").toString();
        settings.password = kPassword;
        // This bundle trusts the test server's certificate. The untrusted-service test clears it.
        settings.net.caBundlePath = TestHttpServer::caBundlePath();
        settings.net.timeoutMs = 10000;
    }

    // The download stores the latest change time here as day/month/year text.
    QString param() { return dm.ReadParam("REPORTS", "DATA_ULTIMA_ATUALIZACAO"); }

    struct Row {
        int code = 0;
        QString file, form, description, order;
        int standard = -1, system = 0;
        QDateTime changed;
        QByteArray content;
    };
    // The where text is concatenated into the query, values go through params, and rows come back
    // ordered by code.
    QList<Row> rows(const QString& where, const fb::Params& params = {})
    {
        QList<Row> out;
        const fb::ResultSet rs = dm.connection().query(
            "select CODIGO_RP, NOMEARQUIVO_RP, FORMULARIO_RP, DESCRICAO_RP, ORDEM_RP, PADRAO_RP, SISTEMA_RP, DTALTER_RP, "
            "ARQUIVO_RP from REPORTS where " + where + " order by CODIGO_RP", params);
        for (const auto& r : rs.rows)
            out.append({int(r[0].toInt()), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString(),
                        int(r[5].toInt()), int(r[6].toInt()), r[7].toDateTime(), r[8].toBytes()});
        return out;
    }
    // Adds a non-standard template (PADRAO_RP 0) with content "meu modelo" and a code taken from
    // the COD_REPORTS generator. An empty file argument stores a null file name.
    int addUserTemplate(const QString& form, const QString& description, const QString& file = {})
    {
        const int code = int(dm.connection().query("select gen_id(COD_REPORTS, 1) from RDB$DATABASE").scalar(0).toInt());
        dm.connection().execute("insert into REPORTS (CODIGO_RP, DESCRICAO_RP, NOMEARQUIVO_RP, ARQUIVO_RP, FORMULARIO_RP, "
                                "PADRAO_RP, ORDEM_RP, SISTEMA_RP, USUARIO_RP) values (:C, :D, :N, :A, :F, 0, 'X', 8, 'ANA')",
                                {{"C", code}, {"D", description}, {"N", file.isEmpty() ? fb::Value() : fb::Value(file)},
                                 {"A", fb::Value::blob("meu modelo")}, {"F", form}});
        return code;
    }
    // Keeps only the page requests, identified by their lidos field, which leaves out the login
    // and count requests.
    QList<HttpRequestRecord> pageRequests() const
    {
        QList<HttpRequestRecord> out;
        for (const auto& r : server.requests())
            if (r.hasFormField("lidos"))
                out << r;
        return out;
    }

    testing_support::TestDatabase db;
    core::TdmPrinc dm;
    core::DialogRecorder dialogs;
    TestHttpServer server{TestHttpServer::Tls::Localhost};
    FakeService service;
    reports::ReportServiceSettings settings;
};

}  // namespace

TEST(ReportDownloadHex, OnlyStrictHexadecimalIsDecoded)
{
    // Mixed-case digits are accepted, and a zero byte inside the result is kept.
    EXPECT_EQ(TdmRelatoriosDownload::decodeHex("3C3f00FFa0"), QByteArray("\x3C\x3F\x00\xFF\xA0", 5));
    // Each of these is rejected: empty input, odd length, spaces, non-hex letters, a prefix, a
    // trailing newline, separators and non-ASCII characters.
    for (const char* bad : {"", "3", "3C3", "3C 3F", "3G", "0x3C", "3C\n", "--", "3C-3F", "ÇÇ"})
        EXPECT_FALSE(TdmRelatoriosDownload::decodeHex(QString::fromUtf8(bad)).has_value()) << bad;
}

TEST(ReportDownloadHex, ChangeTimesInTheFormsTheServiceSends)
{
    const QDateTime expected(QDate(2025, 3, 4), QTime(5, 6, 7));
    // Day/month/year with or without leading zeros, the ISO-like form and surrounding spaces all
    // give the same time.
    for (const char* text : {"04/03/2025 05:06:07", "4/3/2025 5:06:07", "2025-03-04 05:06:07", " 04/03/2025 05:06:07 "})
        EXPECT_EQ(TdmRelatoriosDownload::parseChangeTime(text), expected) << text;
    EXPECT_EQ(TdmRelatoriosDownload::parseChangeTime("04/03/2025"), QDateTime(QDate(2025, 3, 4), QTime(0, 0)));
    // Empty text, an impossible day, words and a thirteenth month all give an invalid time.
    for (const char* bad : {"", "31/02/2025 10:00:00", "ontem", "2025-13-01 00:00:00"})
        EXPECT_FALSE(TdmRelatoriosDownload::parseChangeTime(bad).isValid()) << bad;
}

TEST_F(ReportDownloadTest, StoresEveryPageMatchesFileNamesWhateverTheirCaseAndLeavesUserTemplates)
{
    // The seeded database already holds a standard template with this file name.
    const QList<Row> seed = rows("NOMEARQUIVO_RP = 'RelatorioBase2.fr3'");
    ASSERT_EQ(seed.size(), 1);
    // This user template has no file name and the same description the service sends for
    // RELATORIOBASE2.FR3, so it must not be matched by description.
    const int userCode = addUserTemplate("frmRelFuncionarios", "Modelo " + QString("RELATORIOBASE2.FR3"));
    const QList<Row> userBefore = rows("CODIGO_RP = :C", {{"C", userCode}});
    service.items = {item("NovaListagem.fr3", "frmRelFuncionarios", "10/01/2025 08:00:00"),
                     item("RELATORIOBASE2.FR3", "frmBase", "11/01/2025 09:30:00"),
                     item("Recibo.fr3", "frmImpRecibo", "12/01/2025 10:45:15")};

    TdmRelatoriosDownload download(dm, settings);
    // true makes the run interactive, so the result is shown in a dialog.
    EXPECT_TRUE(download.download(true));
    EXPECT_EQ(dialogs.texts(), QStringList{"Concluído: 3 relatórios atualizados."});
    EXPECT_EQ(download.outcome().stored, 3);

    // The standard template was replaced whole, under its own code and name.
    const QList<Row> base = rows("UPPER(NOMEARQUIVO_RP) = 'RELATORIOBASE2.FR3'");
    ASSERT_EQ(base.size(), 1);
    // The file name is matched without regard to case. The row keeps its code and spelling, and
    // the other fields come from the service.
    EXPECT_EQ(base[0].code, seed[0].code);
    EXPECT_EQ(base[0].file, "RelatorioBase2.fr3");
    EXPECT_EQ(base[0].form, "frmBase");
    EXPECT_EQ(base[0].description, "Modelo RELATORIOBASE2.FR3");
    EXPECT_EQ(base[0].order, "NOME_FU");
    EXPECT_EQ(base[0].standard, 1);
    EXPECT_EQ(base[0].changed, QDateTime(QDate(2025, 1, 11), QTime(9, 30)));
    EXPECT_EQ(base[0].content, templateXml("RELATORIOBASE2.FR3"));
    // New ones are standard templates.
    const QList<Row> added = rows("NOMEARQUIVO_RP in ('NovaListagem.fr3', 'Recibo.fr3')");
    ASSERT_EQ(added.size(), 2);
    for (const Row& r : added) {
        EXPECT_EQ(r.standard, 1);
        EXPECT_EQ(r.system, 8);
        EXPECT_EQ(r.content, templateXml(r.file));
    }
    // The user's template, without a file name, is as it was.
    const QList<Row> userAfter = rows("CODIGO_RP = :C", {{"C", userCode}});
    ASSERT_EQ(userAfter.size(), 1);
    EXPECT_EQ(userAfter[0].content, userBefore[0].content);
    EXPECT_EQ(userAfter[0].description, userBefore[0].description);
    EXPECT_EQ(userAfter[0].standard, 0);
    // The parameter becomes the latest change time among the stored items, written as
    // day/month/year.
    EXPECT_EQ(param(), "12/01/2025 10:45:15");

    // What the service was asked.
    const QList<HttpRequestRecord> requests = server.requests();
    // With 3 items and pageSize 2 there are four requests: login, count, the page at 0 and the
    // page at 2.
    ASSERT_EQ(requests.size(), 4);
    EXPECT_EQ(requests[0].path, "/servicos/index.php/login/validatec");
    EXPECT_EQ(requests[0].form, (QList<QPair<QString, QString>>{{"usuario", "TALVIK"}, {"senha", kPassword}}));
    EXPECT_EQ(requests[1].query, "pid=S%207%2F9");
    // With no stored parameter, the first run sends a default start date in ISO form, both in the
    // count and in every page request.
    EXPECT_EQ(requests[1].form,
              (QList<QPair<QString, QString>>{{"data", "1901-01-01 00:00:00"}, {"sistema", "8"}, {"contar", "true"}}));
    EXPECT_EQ(requests[2].form,
              (QList<QPair<QString, QString>>{{"data", "1901-01-01 00:00:00"}, {"sistema", "8"}, {"lidos", "0"}}));
    EXPECT_EQ(requests[3].formValue("lidos"), "2");
    EXPECT_EQ(requests[3].formValue("data"), "1901-01-01 00:00:00");

    // A second run asks from the last change stored and finds nothing new.
    service.items.clear();
    server.clearRequests();
    dialogs.clear();
    // The stored day/month/year parameter is sent back in ISO form. No items means false and the
    // kNoUpdates message.
    EXPECT_FALSE(download.download(true));
    EXPECT_EQ(dialogs.texts(), QStringList{TdmRelatoriosDownload::kNoUpdates});
    // Request 1 is the count request.
    EXPECT_EQ(server.requests().value(1).formValue("data"), "2025-01-12 10:45:15");
}

TEST_F(ReportDownloadTest, EmptyPageBeforeTheCountEndsTheDownloadKeepingWhatWasStored)
{
    service.items = {item("A.fr3", "frmA", "01/02/2025 10:00:00"), item("B.fr3", "frmB", "02/02/2025 10:00:00")};
    // The count announces 5 but only 2 items exist. The first page returns both and the second
    // comes back empty, which ends the loop.
    service.announced = 5;
    TdmRelatoriosDownload download(dm, settings);
    EXPECT_TRUE(download.download(true));
    EXPECT_EQ(pageRequests().size(), 2);  // the second page came back empty: no endless asking
    EXPECT_EQ(download.outcome().stored, 2);
    EXPECT_EQ(download.outcome().received, 2);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    EXPECT_EQ(dialogs.entries[0].title, "Relatórios");
    EXPECT_EQ(dialogs.last(), "O serviço de relatórios parou de enviar modelos: 2 de 5 recebidos.\n"
                              "2 de 5 relatórios atualizados.");
    EXPECT_EQ(rows("NOMEARQUIVO_RP in ('A.fr3', 'B.fr3')").size(), 2);
    // The parameter still advances to the last stored item.
    EXPECT_EQ(param(), "02/02/2025 10:00:00");
}

TEST_F(ReportDownloadTest, BadTemplatesAreNotStoredAndTheDateStopsBeforeTheFirstOne)
{
    // toHex without toUpper gives lowercase digits, so lowercase input is exercised too.
    const QString good = QString::fromLatin1(templateXml("x").toHex());
    service.pageSize = 10;
    service.items = {
        item("Bom1.fr3", "frmA", "01/03/2025 10:00:00"),
        item("HexRuim.fr3", "frmA", "02/03/2025 10:00:00", good.left(20) + "Z" + good.mid(21)),
        item("Impar.fr3", "frmA", "02/03/2025 11:00:00", good + "A"),
        item("NaoXml.fr3", "frmA", "03/03/2025 10:00:00", QString::fromLatin1(QByteArray("isto nao e um modelo").toHex())),
        item("DataRuim.fr3", "frmA", "32/03/2025 10:00:00"),
        item("Bom2.fr3", "frmA", "04/03/2025 10:00:00"),
    };
    TdmRelatoriosDownload download(dm, settings);
    EXPECT_TRUE(download.download(true));
    EXPECT_EQ(rows("NOMEARQUIVO_RP in ('Bom1.fr3', 'Bom2.fr3')").size(), 2);
    EXPECT_TRUE(rows("NOMEARQUIVO_RP in ('HexRuim.fr3', 'Impar.fr3', 'NaoXml.fr3', 'DataRuim.fr3')").isEmpty());
    // Four failures, yet Bom2, which comes after them, is still stored.
    EXPECT_EQ(download.outcome().failures.size(), 4);
    // Not "Concluído": the operator is told which ones failed.
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    const QString text = dialogs.last();
    EXPECT_TRUE(text.startsWith("2 de 6 relatórios atualizados.\nNão atualizados:\n- HexRuim.fr3: conteúdo hexadecimal inválido\n"
                                "- Impar.fr3: conteúdo hexadecimal inválido\n- NaoXml.fr3: o modelo não pôde ser lido"))
        << text.toStdString();
    EXPECT_TRUE(text.endsWith("- DataRuim.fr3: data de alteração inválida")) << text.toStdString();
    // The next download asks again from the last change before the first failure.
    EXPECT_EQ(param(), "01/03/2025 10:00:00");
}

TEST_F(ReportDownloadTest, TheDateNeverMovesBackwards)
{
    // This preset parameter is later than Velho.fr3's change time.
    dm.WriteParam("REPORTS", "DATA_ULTIMA_ATUALIZACAO", "15/01/2025 00:00:00");
    service.pageSize = 1;
    // With pageSize 1 each item is its own page. The change times arrive out of order, and the
    // last one is the oldest.
    service.items = {item("C.fr3", "frmA", "20/01/2025 12:00:00"), item("A.fr3", "frmA", "16/01/2025 12:00:00"),
                     item("B.fr3", "frmA", "18/01/2025 12:00:00"), item("Velho.fr3", "frmA", "01/01/2020 00:00:00")};
    TdmRelatoriosDownload download(dm, settings);
    // false makes the run non-interactive, so no dialog is shown.
    EXPECT_TRUE(download.download(false));
    EXPECT_TRUE(dialogs.entries.empty());  // not interactive
    EXPECT_EQ(download.outcome().stored, 4);
    EXPECT_EQ(rows("NOMEARQUIVO_RP in ('A.fr3', 'B.fr3', 'C.fr3', 'Velho.fr3')").size(), 4);
    // The parameter becomes the greatest change time seen, not the last one received, and it does
    // not drop below the preset value.
    EXPECT_EQ(param(), "20/01/2025 12:00:00");
    // The preset parameter is sent in ISO form.
    EXPECT_EQ(server.requests().value(1).formValue("data"), "2025-01-15 00:00:00");
}

TEST_F(ReportDownloadTest, AUserTemplateHoldingTheFileNameIsNeverOverwritten)
{
    // The user template holds the same file name in different case.
    const int userCode = addUserTemplate("frmA", "Meu", "Meu.fr3");
    service.items = {item("MEU.FR3", "frmA", "01/02/2025 10:00:00")};
    TdmRelatoriosDownload download(dm, settings);
    EXPECT_TRUE(download.download(false));
    EXPECT_EQ(download.outcome().failures, QStringList{"MEU.FR3: o nome já é usado por um relatório do usuário"});
    const QList<Row> user = rows("CODIGO_RP = :C", {{"C", userCode}});
    ASSERT_EQ(user.size(), 1);
    EXPECT_EQ(user[0].content, "meu modelo");
    EXPECT_EQ(user[0].standard, 0);
    // No second row is created for the name.
    EXPECT_EQ(rows("UPPER(NOMEARQUIVO_RP) = 'MEU.FR3'").size(), 1);
}

TEST_F(ReportDownloadTest, ServiceAnswersThatEndTheDownload)
{
    struct Case {
        const char* name;
        std::function<void(FakeService&, reports::ReportServiceSettings&)> setUp;
        bool result;
        int requests;
        const char* kind;
        QString message;
    };
    const Case cases[] = {
        {"no password", [](FakeService&, reports::ReportServiceSettings& s) { s.password.clear(); }, false, 0, "error",
         "A senha do serviço de relatórios não está configurada (seção [SERVICOS], chave SENHA_RELATORIOS, do arquivo "
         "de senhas ou variável de ambiente TALVIK_RELATORIOS_SENHA). Nada foi enviado."},
        {"no address", [](FakeService&, reports::ReportServiceSettings& s) { s.baseUrl.clear(); }, false, 0, "error",
         "O endereço do serviço de relatórios não está configurado (seção [SERVICOS], chave RELATORIOS, do arquivo de "
         "configuração). Nada foi enviado."},
        {"plain HTTP to another machine",
         [](FakeService&, reports::ReportServiceSettings& s) { s.baseUrl = "http://servicos.exemplo/index.php/"; }, false,
         0, "error",
         "O endereço do serviço de relatórios (http://servicos.exemplo/index.php/) precisa usar HTTPS: a senha não é "
         "enviada sem proteção. Nada foi enviado."},
        {"login refused", [](FakeService& f, reports::ReportServiceSettings&) { f.loginOk = false; }, false, 1, "warning",
         "O serviço de relatórios recusou o acesso do usuário TALVIK."},
        {"count failed", [](FakeService& f, reports::ReportServiceSettings&) { f.countOk = false; }, true, 2, "error",
         TdmRelatoriosDownload::kFailure},
        {"nothing new", [](FakeService& f, reports::ReportServiceSettings&) { f.items.clear(); }, false, 2, "information",
         TdmRelatoriosDownload::kNoUpdates},
    };
    // Each case gets a fresh fake service and a copy of the settings, so its changes do not reach
    // the later cases. Installing the fake replaces the routes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeService fake;
        fake.items = {item("A.fr3", "frmA", "01/02/2025 10:00:00")};
        reports::ReportServiceSettings s = settings;
        c.setUp(fake, s);
        fake.install(server);
        server.clearRequests();
        dialogs.clear();
        TdmRelatoriosDownload download(dm, s);
        EXPECT_EQ(download.download(true), c.result);
        // Configuration errors send nothing, a refused login stops after 1 request, and the other
        // cases stop after the count request, for 2.
        EXPECT_EQ(server.requests().size(), c.requests);
        ASSERT_EQ(dialogs.entries.size(), 1u);
        EXPECT_EQ(dialogs.entries[0].kind, c.kind);
        EXPECT_EQ(dialogs.entries[0].title, "Relatórios");
        EXPECT_EQ(dialogs.last(), c.message);
        // None of the cases stores A.fr3.
        EXPECT_TRUE(rows("NOMEARQUIVO_RP = 'A.fr3'").isEmpty());
    }
    // The routes installed in the loop captured fakes that no longer exist, so the fixture's
    // service is installed again.
    service.install(server);  // the fixture's service outlives the cases
}

TEST_F(ReportDownloadTest, AnUntrustedServiceIsRefusedWithoutSendingThePassword)
{
    // Without the bundle the test server's certificate is not trusted.
    settings.net.caBundlePath.clear();
    service.items = {item("A.fr3", "frmA", "01/02/2025 10:00:00")};
    TdmRelatoriosDownload download(dm, settings);
    EXPECT_FALSE(download.download(true));
    // No request reached the server, so neither the user nor the password was sent.
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(dialogs.last().startsWith("Conexão segura com localhost:")) << dialogs.last().toStdString();
}

TEST_F(ReportDownloadTest, MenuCommandShowsTheProgressWindowOnTop)
{
    // The INI supplies the database, the service address and the CA bundle. The password comes
    // from a second INI, parsed as the password source.
    const QString ini = "[BDADOS]\nDBPRINC=" + db.path() + "\n[SERVICOS]\nRELATORIOS=" + settings.baseUrl + "\nCA="
                        + settings.net.caBundlePath + "\n";
    const core::AppConfig config = core::AppConfig::fromIni(
        core::IniFile::parse(ini), core::IniFile::parse(QString("[SERVICOS]\nSENHA_RELATORIOS=") + kPassword + "\n"));
    calculation::TFuncoes funcoes(dm);
    core::TfrmPrincipal window(dm, config, QCoreApplication::applicationFilePath());
    // Registers the screens, which includes the "Atualizar Relatórios" command looked up below.
    app::registerScreens(window, dm, config, funcoes);
    window.show();
    // pageSize 1 gives one page per item, so the progress bar moves in steps.
    service.pageSize = 1;
    service.items = {item("A.fr3", "frmA", "01/02/2025 10:00:00"), item("B.fr3", "frmB", "02/02/2025 10:00:00"),
                     item("C.fr3", "frmC", "03/02/2025 10:00:00")};

    // What the operator sees while it runs.
    struct Seen {
        bool visible = false, onTop = false;
        QString notice;
        int maximum = 0, lastValue = 0;
    } seen;
    // This 1 ms timer polls the top-level widgets while the triggered command runs, so it fires
    // only when the run lets events be processed.
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* frm = qobject_cast<reports::TfrmRelatoriosDownload*>(w);
            if (!frm || !frm->isVisible())
                continue;
            seen.visible = true;
            seen.onTop = frm->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            seen.notice = frm->notice()->text();
            seen.maximum = frm->bar()->maximum();
            // The highest value seen is kept, because the bar may be read at different moments.
            seen.lastValue = qMax(seen.lastValue, frm->bar()->value());
            frm->close();  // refused while it runs
            EXPECT_TRUE(frm->isVisible());
        }
    });
    watch.start(1);
    // The command is found by its caption.
    QAction* action = window.command("Atualizar Relatórios");
    ASSERT_TRUE(action && action->isEnabled());
    action->trigger();
    watch.stop();

    EXPECT_TRUE(seen.visible);
    EXPECT_TRUE(seen.onTop);
    EXPECT_EQ(seen.notice, TdmRelatoriosDownload::kFound);
    EXPECT_EQ(seen.maximum, 3);
    // The value is at least 2 rather than exactly 3, because the timer may not fire after the last
    // step.
    EXPECT_GE(seen.lastValue, 2);
    EXPECT_EQ(dialogs.texts(), QStringList{"Concluído: 3 relatórios atualizados."});
    EXPECT_EQ(rows("NOMEARQUIVO_RP in ('A.fr3', 'B.fr3', 'C.fr3')").size(), 3);
    // Once the command returns, no download window remains among the top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<reports::TfrmRelatoriosDownload*>(w)) << "the window is released";
}
