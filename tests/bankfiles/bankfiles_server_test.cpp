// Two stations on one database through a Firebird server on 127.0.0.1 tick
// the same sheets and generate at the same moment: one file is written and
// marks them, the other is refused naming the sheets, and nothing of it is
// left behind. The test script starts the server and names it in the
// environment.

#include "bankfiles/RemittanceError.h"
#include "bankfiles/TdmGeracaoArquivos.h"
#include "core/AppConfig.h"
#include "core/DatabaseInstaller.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"

#include <QDir>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <cstdlib>
#include <thread>

using namespace bankfiles;

namespace {

class RemittanceRaceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* server = std::getenv("TALVIK_TEST_SERVER");
        const char* serverFolder = std::getenv("TALVIK_TEST_SERVER_DIR");
        if (!server || !serverFolder)
            GTEST_SKIP() << "no Firebird server configured (TALVIK_TEST_SERVER)";
        const char* password = std::getenv("TALVIK_TEST_SERVER_PASSWORD");
        // Exported even when the password variable is absent, so the key is always defined for
        // this process, as an empty value in that case.
        qputenv("TALVIK_CHAVE_1", password ? QByteArray(password) : QByteArray());
        // The database is a new file named by a fresh UUID in the server's folder, addressed as
        // "server:path", so each run seeds and checks its own data.
        settings.address = QString::fromUtf8(server) + u':'
                           + QDir(QString::fromUtf8(serverFolder))
                                 .filePath(QUuid::createUuid().toString(QUuid::WithoutBraces) + ".fdb");
        settings.password = password ? QString::fromUtf8(password) : QString();
        settings.forcedWrites = false;  // scratch database
        // The schema is created before the seeding connection below opens the same address.
        core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, settings);
        fb::Connection c(settings);
        c.execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'PADARIA', "
                  "'11222333000181', 10)");
        // Employees 1 to 3 get sheets 11 to 13 with one line of 100 each; these numbers and names
        // are the ones the refusal message must list.
        for (int e = 1; e <= 3; ++e) {
            c.execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, STATUS_FU, BANCO_FU, AGENCIA_FU, "
                      "CONTA_FU, DIGITOCONTA_FU) values (1, :C, :N, 'A', '104', '1234', '5678', '9')",
                      {{"C", e}, {"N", QString("FUNC %1").arg(e)}});
            c.execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) values "
                      "(:C, 1, :F, '11/2026', 'S')",
                      {{"C", 10 + e}, {"F", e}});
            c.execute("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) values (:C, 1, 1, "
                      "'2026-11-30', 100)",
                      {{"C", 10 + e}});
        }
        // Both accounts write remittances into the same temporary folder, so one directory listing
        // shows what either station left there.
        for (int account : {7, 8})
            c.execute("insert into CONTA_BANCO (ID_CB, DESCRICAO_CB, BANCO_CB, AGENCIA_CB, CONTA_CB, DIGITO_CB, "
                      "RAZAO_CB, CODEMPRESABANCO_CB, LOCAL_REMESSA_CB, EMPRESA_CB) values (:ID, 'CONTA', '104', '1', "
                      "'2', '3', 1, 'X', :P, 1)",
                      {{"ID", account}, {"P", files.path()}});
        // One layout field per section, numeric, positions 1 to 12, each filled from the named
        // content.
        const char* sections[][2] = {{"HA", "NUM_LOTE"}, {"TR", "VALOR"}, {"TL", "TOTAL_VALOR"}};
        for (const auto& s : sections)
            c.execute("insert into LAYOUT_BANCO (ID_LB, BANCO_LB, TIPOARQUIVO_LB, SECAO_LB, CAMPO_LB, POSINI_LB, "
                      "POSFIM_LB, CONTEUDO_LB, TIPO_LB) values (0, '104', 'RE', :S, 'CAMPO', 1, 12, :C, 'N')",
                      {{"S", s[0]}, {"C", s[1]}});
    }

    // Each station builds its own configuration naming the same database, so the two stations hold
    // separate connections that can race.
    void connect(core::TdmPrinc& station)
    {
        station.ConnectDatabase(core::AppConfig::fromIni(
            core::IniFile::parse("[BDADOS]\nDBPRINC=" + settings.address + "\nCHAVE=1\n")));
        station.CurrentUser = "ANA";
        station.CurrentCompany = 1;
    }

    // Shared by SetUp, both stations and the checking connection opened in the test.
    fb::ConnectionSettings settings;
    // The remittance folder of both accounts, listed after each case.
    QTemporaryDir files;
    QTemporaryDir program;
};

}  // namespace

TEST_F(RemittanceRaceTest, SecondStationIsRefusedNamingTheSheetsAlreadySent)
{
    // First both stations use account 7, then accounts 7 and 8; the sheets are the same in both
    // cases, so the second case checks that the refusal follows the sheets and not the account.
    for (const auto& [accountA, accountB] : {std::pair{7, 7}, std::pair{7, 8}}) {
        core::TdmPrinc stationA, stationB;
        connect(stationA);
        connect(stationB);
        // Both clocks return this one fixed moment, so only the race can tell the two generations
        // apart.
        const QDateTime now(QDate(2026, 12, 11), QTime(10, 0));
        TdmGeracaoArquivos a(stationA, program.path()), b(stationB, program.path());
        a.setClock([now] { return now; });
        b.setClock([now] { return now; });
        TFiltrosGeracaoArquivos f;
        f.competence = "11/2026";
        f.order = "S";
        f.account = accountA;
        f.debitDate = QDate(2026, 12, 11);
        // Both stations load before either generates, so each holds all three sheets as still
        // unsent.
        QList<SheetRow> rowsA = a.Load(f), rowsB = b.Load(f);
        ASSERT_EQ(rowsA.size(), 3);
        for (auto* rows : {&rowsA, &rowsB})
            for (SheetRow& r : *rows)
                r.selected = true;

        struct Outcome {
            QString file;
            QString error;
        } outA, outB;
        // A RemittanceError becomes the outcome's text; any other exception is not caught and
        // would end the process from inside the thread.
        auto run = [](TdmGeracaoArquivos& g, int account, const QList<SheetRow>& rows, Outcome& out) {
            try {
                out.file = g.Generate(account, "S", QDate(2026, 12, 11), rows).fileName;
            } catch (const RemittanceError& e) {
                out.error = e.text();
            }
        };
        // The threads start back to back so the two Generate calls overlap.
        std::thread ta([&] { run(a, accountA, rowsA, outA); });
        std::thread tb([&] { run(b, accountB, rowsB, outB); });
        ta.join();
        tb.join();

        // Exactly one outcome must carry a file name; on failure both error texts are printed.
        ASSERT_NE(outA.file.isEmpty(), outB.file.isEmpty()) << outA.error.toStdString() << outB.error.toStdString();
        const Outcome& winner = outA.file.isEmpty() ? outB : outA;
        const Outcome& loser = outA.file.isEmpty() ? outA : outB;
        for (const char* sheet : {"Folha 11 - FUNC 1", "Folha 12 - FUNC 2", "Folha 13 - FUNC 3"})
            EXPECT_TRUE(loser.error.contains(sheet)) << loser.error.toStdString();
        // Hidden files are listed too, so a temporary file left by the loser would also fail this
        // check.
        EXPECT_EQ(QDir(files.path()).entryList(QDir::Files | QDir::Hidden), QStringList{winner.file});
        fb::Connection check(settings);
        // All three sheets now name the winner's file.
        EXPECT_EQ(check.query("select count(*) from FOLHA where REMESSA_FL = :R", {{"R", winner.file}}).scalar(0).toInt(), 3);
        // Only the winner's account advanced.
        EXPECT_EQ(check.query("select sum(coalesce(LOTE_CB, 0)) from CONTA_BANCO").scalar(0).toInt(), 1);

        // Ready for the next case: release the sheets, remove the file, reset the accounts.
        check.execute("update FOLHA set REMESSA_FL = null, IDTRANSACAO_FL = null");
        // LOTE_CB is nulled here, so in the next case the sum of the lot numbers is again 1 only
        // if one account advanced.
        check.execute("update CONTA_BANCO set LOTE_CB = null, NUMSEQARQUIVO_CB = null, DATAGERACAOULTIMOARQUIVO_CB = null");
        // Removing the file keeps the next case's listing down to that case's winner.
        QFile::remove(QDir(files.path()).filePath(winner.file));
    }
}
