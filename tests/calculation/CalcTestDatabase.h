/*
 * SetUp inserts company 1 (SELEC_EM 10) and company 2 through a direct connection, then connects
 * dm through an INI that names only DBPRINC with the database path. The add helpers all go through
 * exec, which opens that direct connection on first use. Company codes default to kCompany, and
 * money arrives as text that fb::Value::decimalFromText turns into a decimal. Tests then read what
 * was written through dm.
 */
#pragma once

// A fresh database with one company selected and a main data module
// connected to it, plus helpers that write the rows the calculations read.

#include "core/AppConfig.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

namespace calc_test {

class CalcDatabaseTest : public ::testing::Test {
protected:
    // The default company of every add helper.
    static constexpr int kCompany = 1;

    void SetUp() override
    {
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'EMPRESA UM', "
             "'11222333000181', 10)");
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (2, 'EMPRESA DOIS', "
             "'33000167000101', 0)");
        // The rows are written before dm connects, so dm finds both companies once it is up.
        dm.ConnectDatabase(config());
        dm.CurrentUser = "ANA";
    }

    // Tests that open their own windows reuse this to point a second connection at the same
    // database.
    core::AppConfig config() const
    {
        return core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + db.path() + "\n"));
    }

    // The connection is opened lazily and then kept, so SetUp and every helper write through one
    // connection.
    void exec(const QString& sql, const fb::Params& params = {})
    {
        if (!direct)
            direct = db.connect();
        direct->execute(sql, params);
    }

    // Employee names follow the code, e.g. code 4 gives "FUNCIONARIO 4"; the status defaults to
    // "A".
    void addEmployee(int code, const QDate& admission, const char* salary, int quotas = 0, const char* status = "A",
                     int company = kCompany)
    {
        exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, NUMSALFAM_FU, "
             "STATUS_FU) values (:E, :C, :N, :D, :S, :Q, :ST)",
             {{"E", company},
              {"C", code},
              {"N", QString("FUNCIONARIO %1").arg(code)},
              {"D", admission},
              {"S", fb::Value::decimalFromText(salary)},
              {"Q", quotas},
              {"ST", status}});
    }

    void addFixedEntry(int employee, int type, int company = kCompany)
    {
        exec("insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, COMPETENCIA_FL, EMPRESA_FL) "
             "values (:F, :T, 'S', :E)",
             {{"F", employee}, {"T", type}, {"E", company}});
    }

    void addSheet(int code, int employee, const char* competence, const char* order, int company = kCompany)
    {
        exec("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) "
             "values (:C, :E, :F, :COMP, :O)",
             {{"C", code}, {"E", company}, {"F", employee}, {"COMP", competence}, {"O", order}});
    }

    void addLine(int sheet, int order, int type, const QDate& date, const char* value)
    {
        exec("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) "
             "values (:S, :O, :T, :D, :V)",
             {{"S", sheet}, {"O", order}, {"T", type}, {"D", date}, {"V", fb::Value::decimalFromText(value)}});
    }

    // Parameters go through dm under section "FOLHA", not through the direct connection.
    void setParam(const QString& name, const QString& value) { dm.WriteParam("FOLHA", name, value); }

    // Declared in this order, so dm and the direct connection are destroyed before the database
    // they use.
    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> direct;
    core::TdmPrinc dm;
};

}  // namespace calc_test
