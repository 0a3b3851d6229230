// Remittance file of 10,000 payroll sheets in the CNAB 240 shape (the
// standard template copied to the account's bank, one transaction
// identifier drawn per sheet): records built, file written, sheets marked
// and the account advanced, against the floor of updating the same 10,000
// sheet rows with one prepared statement in one transaction. Forced writes
// on, as on an operator's database.
// Prints "RESULT <name> <value> <unit>" lines.

#include "bankfiles/RemittanceError.h"
#include "bankfiles/TdmGeracaoArquivos.h"
#include "bankfiles/TdmLayout.h"
#include "core/AppConfig.h"
#include "core/DatabaseInstaller.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int kSheets = 10000;

// Fills company, employees, sheets, lines and the bank account in one transaction; `folder` is
// stored as the account's LOCAL_REMESSA_CB.
void fill(fb::Connection& connection, const QString& folder)
{
    fb::Transaction tx(connection);
    connection.executeImmediate(tx, "insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM, ENDERECO_EM, "
                                    "NUMERO_EM, CIDADE_EM, CEP_EM, UF_EM) values (1, 'EMPRESA', '11222333000181', "
                                    "10, 'RUA A', '100', 'SAO PAULO', '01310100', 'SP')");
    fb::Statement employee(connection, tx,
                           "insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, CPF_FU, STATUS_FU, BANCO_FU, "
                           "AGENCIA_FU, CONTA_FU, DIGITOCONTA_FU, ENDERECO_FU, NUMERO_FU, CIDADE_FU, CEP_FU, UF_FU) "
                           "values (1, :C, :N, '123.456.789-09', 'A', '001', '1234', :A, '5', 'RUA B', '25', "
                           "'CAMPINAS', '13010000', 'SP')");
    fb::Statement sheet(connection, tx,
                        "insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
                        "values (:C, 1, :C, '11/2026', 'S')");
    fb::Statement line(connection, tx,
                       "insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) values "
                       "(:C, :O, :T, '2026-11-30', :V)");
    for (int i = 1; i <= kSheets; ++i) {
        // Each employee gets a distinct account number, 100000 + i, and a zero-padded name with an
        // accented letter.
        employee.run(tx, {{"C", i}, {"N", QString("FUNCIONÁRIO %1").arg(i, 6, 10, QChar('0'))}, {"A", QString::number(100000 + i)}});
        // The sheet code equals the employee code, both bound from the same :C.
        sheet.run(tx, {{"C", i}});
        // Two lines per sheet: type 1 at 150000 + i and type 7 at a fixed 12050, both at two
        // decimals.
        line.run(tx, {{"C", i}, {"O", 1}, {"T", 1}, {"V", fb::Value::decimal(150000 + i, 2)}});
        line.run(tx, {{"C", i}, {"O", 2}, {"T", 7}, {"V", fb::Value::decimal(12050, 2)}});
    }
    fb::Statement account(connection, tx,
                          "insert into CONTA_BANCO (ID_CB, DESCRICAO_CB, BANCO_CB, AGENCIA_CB, CONTA_CB, DIGITO_CB, "
                          "RAZAO_CB, CODEMPRESABANCO_CB, CONVENIO_CB, LOCAL_REMESSA_CB, EMPRESA_CB) values (1, "
                          "'CONTA', '001', '0321', '12345', '6', 1, 'EMP', 'CONV', :P, 1)");
    account.run(tx, {{"P", folder}});
    tx.commit();
}

// Times marking every sheet with one prepared update in one transaction, opening its own
// connection on the given file.
double floorSeconds(const QString& address)
{
    fb::ConnectionSettings settings;
    settings.address = address;
    fb::Connection connection(settings);
    QElapsedTimer timer;
    timer.start();
    fb::Transaction tx(connection);
    fb::Statement mark(connection, tx, "update folha f set f.remessa_fl = :R where f.codigo_fl = :C");
    for (int i = 1; i <= kSheets; ++i)
        mark.run(tx, {{"R", "FLOOR.REM"}, {"C", i}});
    tx.commit();
    return double(timer.nsecsElapsed()) / 1e9;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    try {
        QTemporaryDir dir;
        // The database and the remittance output go to separate temporary folders.
        QTemporaryDir files;
        fb::ConnectionSettings settings;
        settings.address = dir.filePath("bench.fdb");
        core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, settings);
        {
            fb::Connection connection(settings);
            // The connection closes at the end of this block, before the database file is copied.
            fill(connection, files.path());
        }
        // The floor runs on a copy taken now, so both update the same fresh rows.
        const QString copy = dir.filePath("floor.fdb");
        // Any copy failure stops the run, because the floor needs the unmarked rows.
        if (!QFile::copy(settings.address, copy))
            throw std::runtime_error("could not copy the database");
        core::TdmPrinc dm;
        dm.ConnectDatabase(core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + settings.address)));
        dm.CurrentUser = "BENCH";
        dm.CurrentCompany = 1;
        // The layout is copied to bank "001" before the generator is built.
        bankfiles::TdmLayout(dm).copyLayout(bankfiles::TdmLayout::kTemplateBank, "001");
        bankfiles::TdmGeracaoArquivos generator(dm, dir.path());
        bankfiles::TFiltrosGeracaoArquivos f;
        f.competence = "11/2026";
        f.order = "S";
        f.account = 1;
        f.debitDate = QDate(2026, 12, 11);
        // All 10,000 listed sheets must be present and are selected, so Generate handles every one
        // of them.
        QList<bankfiles::SheetRow> rows = generator.Load(f);
        if (rows.size() != kSheets)
            throw std::runtime_error("not every sheet was listed");
        for (auto& r : rows)
            r.selected = true;

        QElapsedTimer timer;
        timer.start();
        // Only Generate is timed; loading and selecting the rows stay outside the measurement.
        const bankfiles::RemittanceResult result = generator.Generate(1, "S", f.debitDate, rows);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        // Counts the sheets marked with the returned file name; each one must carry it.
        const qint64 marked = dm.connection()
                                  .query("select count(*) from FOLHA where REMESSA_FL = :R", {{"R", result.fileName}})
                                  .scalar(0)
                                  .toInt();
        if (marked != kSheets)
            throw std::runtime_error("not every sheet was marked");
        // The floor runs after the main measurement, on the copy taken before any sheet was
        // marked.
        const double floor = floorSeconds(copy);
        std::printf("RESULT remittance_10k_seconds %.3f s\n", seconds);
        std::printf("RESULT remittance_floor_10k_seconds %.3f s\n", floor);
        // The written file's size in bytes, read from the path Generate returned.
        std::printf("RESULT remittance_10k_file_bytes %lld bytes\n", QFileInfo(result.path).size());
        std::printf("RESULT remittance_vs_floor %.2f x\n", seconds / floor);
    } catch (const bankfiles::RemittanceError& e) {
        std::fprintf(stderr, "%s\n", e.text().toLocal8Bit().constData());
        return 1;
    } catch (const fb::Error& e) {
        std::fprintf(stderr, "%s\n", e.message().toLocal8Bit().constData());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
