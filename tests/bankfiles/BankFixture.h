/*
 * Bank-file tests run on company 1 as user ANA, with a temporary output folder and a temporary
 * program folder. Rows are inserted through a separate direct connection opened on first use,
 * while query and count read through the data module's connection. A test writes its employees,
 * sheets, accounts and layout, builds a generator with a fixed clock, loads ticked sheet rows for
 * an account, and then checks the folder's files, FOLHA marks and account state.
 */
#pragma once

// A fresh database with two companies, a main data module on the first, and
// helpers that write employees, sheets, accounts and layouts.

#include "bankfiles/TdmGeracaoArquivos.h"
#include "core/AppConfig.h"
#include "core/Dialogs.h"
#include "core/IniFile.h"
#include "core/TdmPrinc.h"
#include "fixtures/TestDatabase.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace bank_test {

// One field of a layout section. start and end are inclusive positions; the small layout's 1–1,
// 2–9, 10–13 and 14–20 fill 20 positions. type and content are stored as given.
struct LayoutRow {
    int start;
    int end;
    const char* type;
    const char* content;
};

class BankTest : public ::testing::Test {
protected:
    // Default company for every helper and the company each station works on.
    static constexpr int kCompany = 1;

    void SetUp() override
    {
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM, ENDERECO_EM, NUMERO_EM, CIDADE_EM, CEP_EM, "
             "UF_EM) values (1, 'PADARIA SÃO JOÃO', '11222333000181', 10, 'RUA A', '100', 'SAO PAULO', '01310100', "
             "'SP')");
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (2, 'OUTRA', '33000167000101', 0)");
        connectStation(dm, db.settings().address);
        folder = files.path();
    }

    // Static, so a test can connect a second data module to the same database as another station.
    // Only DBPRINC is configured.
    static void connectStation(core::TdmPrinc& station, const QString& address)
    {
        station.ConnectDatabase(
            core::AppConfig::fromIni(core::IniFile::parse("[BDADOS]\nDBPRINC=" + address + "\n")));
        station.CurrentUser = "ANA";
        station.CurrentCompany = kCompany;
    }

    void exec(const QString& sql, const fb::Params& params = {})
    {
        // Opened lazily and kept. It is declared after db, so it closes before the database goes
        // away.
        if (!direct)
            direct = db.connect();
        direct->execute(sql, params);
    }
    fb::ResultSet query(const QString& sql, const fb::Params& params = {}) { return dm.connection().query(sql, params); }
    qint64 count(const QString& sql, const fb::Params& params = {}) { return query(sql, params).scalar(0).toInt(); }

    // A null branch, account or digit is written as SQL NULL. Every other column gets a fixed
    // value.
    void addEmployee(int code, const QString& name, const char* branch = "1234", const char* account = "56789",
                     const char* digit = "0", const char* bank = "001", const char* status = "A",
                     int company = kCompany, const char* cpf = "123.456.789-09")
    {
        exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, STATUS_FU, BANCO_FU, "
             "AGENCIA_FU, CONTA_FU, DIGITOCONTA_FU, CPF_FU, ENDERECO_FU, NUMERO_FU, CIDADE_FU, CEP_FU, UF_FU) values "
             "(:E, :C, :N, '2020-01-06', 1500, :ST, :B, :AG, :CT, :DG, :CPF, 'RUA B', '25', 'CAMPINAS', '13010000', "
             "'SP')",
             {{"E", company},
              {"C", code},
              {"N", name},
              {"ST", status},
              {"B", bank},
              {"AG", branch ? fb::Value(branch) : fb::Value()},
              {"CT", account ? fb::Value(account) : fb::Value()},
              {"DG", digit ? fb::Value(digit) : fb::Value()},
              {"CPF", cpf}});
    }
    // A sheet with one credit line and, optionally, one debit line.
    void addSheet(int code, int employee, const char* credit, const char* debit = nullptr,
                  const char* competence = "11/2026", const char* order = "S", int company = kCompany)
    {
        // The period is always November 2026, whatever competence is passed.
        exec("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, PERIODO_INI_FL, "
             "PERIODO_FIM_FL) values (:C, :E, :F, :COMP, :O, '2026-11-01', '2026-11-30')",
             {{"C", code}, {"E", company}, {"F", employee}, {"COMP", competence}, {"O", order}});
        addLine(code, 1, 1, credit);
        if (debit)
            addLine(code, 2, 7, debit);
    }
    void addLine(int sheet, int order, int type, const char* value)
    {
        exec("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) values (:S, :O, :T, "
             "'2026-11-30', :V)",
             {{"S", sheet}, {"O", order}, {"T", type}, {"V", fb::Value::decimalFromText(value)}});
    }
    // A null lot leaves LOTE_CB as NULL; otherwise the text is converted with toInt. where is
    // stored as the remittance location.
    void addAccount(int id, const char* bank, const QString& where, int company = kCompany, const char* lot = nullptr)
    {
        exec("insert into CONTA_BANCO (ID_CB, DESCRICAO_CB, BANCO_CB, AGENCIA_CB, DIGITO_AGENCIA_CB, CONTA_CB, "
             "DIGITO_CB, RAZAO_CB, CODEMPRESABANCO_CB, CONVENIO_CB, LOTE_CB, LOCAL_REMESSA_CB, EMPRESA_CB) values "
             "(:ID, 'CONTA', :B, '0321', '5', '12345', '6', 7, 'EMP01', 'CONV123', :L, :P, :E)",
             {{"ID", id},
              {"B", bank},
              {"L", lot ? fb::Value(QString::fromUtf8(lot).toInt()) : fb::Value()},
              {"P", where},
              {"E", company}});
    }
    void addLayout(const char* bank, const char* section, const QList<LayoutRow>& rows)
    {
        // Every row gets ID_LB 0, file type RE, no decimals and the name "CAMPO <start>".
        for (const LayoutRow& r : rows)
            exec("insert into LAYOUT_BANCO (ID_LB, BANCO_LB, TIPOARQUIVO_LB, SECAO_LB, CAMPO_LB, POSINI_LB, POSFIM_LB, "
                 "DECIMAIS_LB, CONTEUDO_LB, TIPO_LB) values (0, :B, 'RE', :S, :N, :I, :F, 0, :C, :T)",
                 {{"B", bank},
                  {"S", section},
                  {"N", QString("CAMPO %1").arg(r.start)},
                  {"I", r.start},
                  {"F", r.end},
                  {"C", r.content},
                  {"T", r.type}});
    }
    // A small three-section layout of 20 positions for bank 104.
    void addSmallLayout()
    {
        addLayout("104", "HA", {{1, 1, "C", "0"}, {2, 9, "N", "DATA_FITA"}, {10, 13, "N", "NUM_LOTE"},
                                {14, 20, "A", "NOME_EM"}});
        addLayout("104", "TR", {{1, 1, "C", "1"}, {2, 4, "N", "NUM_SEQUENCIAL"}, {5, 11, "A", "NOME_FUNC"},
                                {12, 20, "N", "VALOR"}});
        addLayout("104", "TL", {{1, 1, "C", "9"}, {2, 4, "N", "TOTAL_REG_LOTE"}, {5, 11, "N", "TOTAL_VALOR"},
                                {12, 20, "B", ""}});
    }
    QByteArray readFile(const QString& name)
    {
        QFile f(QDir(folder).filePath(name));
        // A missing file reads as "<missing>", so a comparison fails visibly instead of matching
        // empty content.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Hidden files are listed too, so stray files in the folder are seen.
    QStringList filesInFolder() { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

    bankfiles::TdmGeracaoArquivos generator(core::TdmPrinc& station, const QDateTime& now)
    {
        bankfiles::TdmGeracaoArquivos g(station, program.path());
        // The fixed clock keeps generated dates and times the same on every run.
        g.setClock([now] { return now; });
        return g;
    }
    QList<bankfiles::SheetRow> load(bankfiles::TdmGeracaoArquivos& g, int account, bool tickAll = true,
                                    const char* competence = "11/2026", const char* order = "S")
    {
        bankfiles::TFiltrosGeracaoArquivos f;
        f.competence = competence;
        f.order = order;
        f.account = account;
        // The debit date is the same day as today.
        f.debitDate = QDate(2026, 12, 11);
        QList<bankfiles::SheetRow> rows = g.Load(f);
        // tickAll marks every loaded row as selected, or clears every mark when false.
        for (auto& r : rows)
            r.selected = tickAll;
        return rows;
    }
    QString markOf(int sheet)
    {
        return query("select REMESSA_FL from FOLHA where CODIGO_FL = :C", {{"C", sheet}}).scalar(0).toString();
    }
    QString accountState(int id)
    {
        const auto rs = query("select NUMSEQARQUIVO_CB, DATAGERACAOULTIMOARQUIVO_CB, LOTE_CB from CONTA_BANCO where "
                              "ID_CB = :I",
                              {{"I", id}});
        // The form is "sequence|last generation date|lot", or empty when the account does not
        // exist.
        return rs.rows.empty() ? QString()
                               : QString("%1|%2|%3").arg(rs.rows[0][0].toString(), rs.rows[0][1].toString(),
                                                         rs.rows[0][2].toString());
    }

    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> direct;
    core::TdmPrinc dm;
    core::DialogRecorder dialogs;
    QTemporaryDir files;
    QTemporaryDir program;
    QString folder;
    // 11/12/2026 08:30:15, for use as the generator's clock.
    const QDateTime today{QDate(2026, 12, 11), QTime(8, 30, 15)};
};

}  // namespace bank_test
