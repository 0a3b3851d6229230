/*
 * Sets up each termination test on a fresh database that holds two companies, with the main data
 * module connected to it as user ANA on company 1. Tests write rows through a direct connection
 * the fixture keeps, and read them back through the data module's connection. addEmployee turns an
 * Employee, whose fields have defaults, into a FUNCIONARIO row, so each test sets only the fields
 * that matter to it. Derived fixtures call this SetUp before adding their own rows.
 */
#pragma once

// A fresh database with one company and a main data module connected to it,
// with helpers that write the employees a termination reads.

#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"
#include "platform/firebird/Transaction.h"

#include <QDate>

#include <gtest/gtest.h>

namespace termination_test {

class TerminationTest : public ::testing::Test {
protected:
    static constexpr int kCompany = 1;

    // Company 2 exists only so tests can show that per-company work stays on company 1. The data
    // module connects through INI text built from the test database path, then gets the user and
    // company that later calls read.
    void SetUp() override
    {
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, ENDERECO_EM, BAIRRO_EM, CIDADE_EM, CEP_EM, UF_EM, "
             "SELEC_EM) values (1, 'PADARIA BOM PAO', '11222333000181', 'RUA DAS FLORES 100', 'CENTRO', "
             "'CAMPINAS', '13010000', 'SP', 10)");
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (2, 'OUTRA', '33000167000101', 0)");
        dm.ConnectDatabase(
            core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n")));
        dm.CurrentUser = "ANA";
        dm.CurrentCompany = kCompany;
    }

    // Opens the direct connection on first use, so a test that never writes directly never opens
    // it. The statement runs outside the data module's connection.
    void exec(const QString& sql, const fb::Params& params = {})
    {
        if (!direct)
            direct = db.connect();
        direct->execute(sql, params);
    }
    // Runs the DDL in its own transaction and commits before returning, so a trigger or exception
    // created here is in force for the data module's next statement.
    void ddl(const QString& sql)
    {
        if (!direct)
            direct = db.connect();
        fb::Transaction tx(*direct);
        direct->executeImmediate(tx, sql);
        tx.commit();
    }
    fb::ResultSet query(const QString& sql, const fb::Params& params = {}) { return dm.connection().query(sql, params); }
    qint64 count(const QString& sql, const fb::Params& params = {}) { return query(sql, params).scalar(0).toInt(); }

    // The defaults describe one active employee of company 1. The notice fields start empty and
    // are stored as NULL unless a test sets them.
    struct Employee {
        int code = 1;
        QString name = "ANA SOUZA";
        const char* salary = "3000.00";
        QDate admission = QDate(2020, 3, 10);
        QDate noticeDate;   // DTAVISOPREVIO_FU
        QDate noticeStart;  // DTINICIO_AVISOPREVIO_FU
        const char* noticeKind = nullptr;  // TPAVISOPREVIO_FU
        int company = kCompany;
    };

    void addEmployee(const Employee& e)
    {
        // An invalid (default-constructed) QDate becomes a null parameter, so unset notice dates
        // reach the table as NULL and not as a date.
        auto date = [](const QDate& d) { return d.isValid() ? fb::Value(QDateTime(d, QTime(0, 0))) : fb::Value(); };
        exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, STATUS_FU, "
             "DTAVISOPREVIO_FU, DTINICIO_AVISOPREVIO_FU, TPAVISOPREVIO_FU, CTPS_FU, CTPSS_FU, INSCPIS_FU, "
             "DTNASCTO_FU, FUNCAO_FU, BANCO_FU, AGENCIA_FU) values (:E, :C, :N, :D, :S, 'A', :AV, :IA, :TP, "
             "'1234567', '00012', '12345678901', :NASC, NULL, '001', '1234')",
             {{"E", e.company},
              {"C", e.code},
              {"N", e.name},
              {"D", date(e.admission)},
              {"S", fb::Value::decimalFromText(e.salary)},
              {"AV", date(e.noticeDate)},
              {"IA", date(e.noticeStart)},
              {"TP", e.noticeKind ? fb::Value(e.noticeKind) : fb::Value()},
              {"NASC", date(QDate(1990, 5, 17))}});
    }

    // Members are destroyed in reverse order, so the data module and the direct connection go
    // before the test database they point at.
    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> direct;
    core::TdmPrinc dm;
    core::DialogRecorder dialogs;
};

}  // namespace termination_test
