// folha-admin generate and payslips, run as the built program on a scratch
// database (the test holds no connection while the program runs: the
// embedded engine opens a file for one process at a time).

#include "fixtures/TestDatabase.h"
#include "platform/firebird/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// -1 is only the default status; run fills all three fields.
struct Outcome {
    int status = -1;
    QString out;
    QString err;
};

// Each test gets a scratch database. Company 1 has three active employees (5, 6, 7) and one with
// status D (8). Company 2 has an employee 5 of its own, which shows that runs stay within their
// company.
class FolhaAdminMonthTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'PADARIA', '11222333000181', 10)");
        exec("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (2, 'OUTRA', '33000167000101', 0)");
        addEmployee(1, 5, "EVA", "2000.00", "A");
        addEmployee(1, 6, "FABIO", "2500.00", "A");
        addEmployee(1, 7, "GIL", "1800.00", "A");
        addEmployee(1, 8, "IVO", "1500.00", "D");
        addEmployee(2, 5, "OUTRA EVA", "1000.00", "A");
        // Each active employee of company 1 gets a type 9001 entry with no value and quantity 1,
        // and a type 5 entry worth 10.00 with quantity 3; the generated sheets show type 5 as
        // 30.00, that is 10.00 × 3.
        for (int e : {5, 6, 7}) {
            addFixed(e, 9001, nullptr, 1);
            addFixed(e, 5, "10.00", 3);
        }
        // The setup connection is dropped so the program under test can open the file; exec, ddl
        // and query reconnect lazily when next needed.
        direct.reset();
    }

    void exec(const QString& sql, const fb::Params& params = {})
    {
        if (!direct)
            direct = db.connect();
        direct->execute(sql, params);
    }
    void ddl(const QString& sql)
    {
        if (!direct)
            direct = db.connect();
        // DDL runs in its own transaction, committed before returning, so the program sees it.
        fb::Transaction tx(*direct);
        direct->executeImmediate(tx, sql);
        tx.commit();
    }
    fb::ResultSet query(const QString& sql, const fb::Params& params = {})
    {
        if (!direct)
            direct = db.connect();
        return direct->query(sql, params);
    }
    qint64 count(const QString& sql) { return query(sql).scalar(0).toInt(); }
    void addEmployee(int company, int code, const char* name, const char* salary, const char* status)
    {
        exec("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, STATUS_FU) "
             "values (:E, :C, :N, :D, :S, :ST)",
             {{"E", company},
              {"C", code},
              {"N", name},
              {"D", QDate(2020, 1, 6)},
              {"S", fb::Value::decimalFromText(salary)},
              {"ST", status}});
    }
    // Fixed entries always belong to company 1 with competence code 'S'.
    void addFixed(int employee, int type, const char* value, int quantity)
    {
        exec("insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, VALOR_FL, COMPETENCIA_FL, QTDE_FL, "
             "EMPRESA_FL) values (:F, :T, :V, 'S', :Q, 1)",
             {{"F", employee},
              {"T", type},
              {"V", value ? fb::Value::decimalFromText(value) : fb::Value()},
              {"Q", quantity}});
    }
    // "EMPLOYEE:TYPE=VALUE ..." of the company's sheets of a competence.
    QStringList sheets(const char* competence)
    {
        QStringList out;
        // The left join keeps a sheet with no entries as a row with empty type and value, so such
        // a sheet would still show up.
        for (const auto& r : query("select f.FUNCIONARIO_FL, l.TIPOLANC_LF, l.VALOR_LF from FOLHA f left join "
                                   "LANCFOLHA l on l.CODFOLHA_LF = f.CODIGO_FL where f.EMPRESA_FL = 1 and "
                                   "f.COMPETENCIA_FL = :C order by f.FUNCIONARIO_FL, l.ORDEM_LF",
                                   {{"C", competence}})
                                 .rows)
            out << QString("%1:%2=%3").arg(r[0].toString(), r[1].toString(), r[2].toString());
        return out;
    }

    Outcome run(QStringList args)
    {
        direct.reset();  // the program opens the file itself
        for (QString& a : args)
            a.replace("{DB}", db.path());
        QProcess process;
        process.start(QStringLiteral(FOLHA_ADMIN), args);
        // Waits up to two minutes; a timeout fails the test, but the outcome is still read and
        // returned.
        EXPECT_TRUE(process.waitForFinished(120000));
        return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }

    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> direct;
};

const QStringList kGenerate = {"generate", "--database", "{DB}", "--company", "1", "--competence", "03/2024",
                               "--order", "S"};

TEST_F(FolhaAdminMonthTest, GenerateWritesTheSheetsWithTheirAuditRows)
{
    const Outcome o = run(kGenerate);
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("Folhas geradas: 3")) << o.out.toStdString();
    // The count goes to standard output, and progress such as 3/3 goes to standard error.
    EXPECT_TRUE(o.err.contains("3/3")) << o.err.toStdString();
    EXPECT_EQ(sheets("03/2024"),
              QStringList({"5:1=2000.00", "5:5=30.00", "6:1=2500.00", "6:5=30.00", "7:1=1800.00", "7:5=30.00"}));
    EXPECT_EQ(count("select count(*) from FOLHA where EMPRESA_FL = 2"), 0);
    // The period spans the competence month from its first to its last day.
    const auto period = query("select min(PERIODO_INI_FL), max(PERIODO_FIM_FL) from FOLHA");
    EXPECT_EQ(period.rows[0][0].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(period.rows[0][1].toDate(), QDate(2024, 3, 31));
    // One audit row is written per generated sheet.
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FOLHA AUTOMATICA' and CAMPO_LG = 'INSERIDO' and "
                    "USUARIO_LG = 'FOLHA-ADMIN'"),
              3);

    // Run again: the sheets that exist are left out unless regenerated,
    // and a sheet sent to the bank is never replaced.
    Outcome again = run(kGenerate);
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("Folhas geradas: 0"));
    EXPECT_TRUE(again.err.contains("3 funcionário(s) já possuem folha")) << again.err.toStdString();
    const qint64 eva = query("select CODIGO_FL from FOLHA where FUNCIONARIO_FL = 5").scalar(0).toInt();
    // Filling REMESSA_FL marks EVA's sheet as sent to the bank.
    exec("update FOLHA set REMESSA_FL = 'CB030101.REM' where FUNCIONARIO_FL = 5");
    // Regenerates only employees 5 and 6 as user "lote". 5 is refused because its sheet was sent,
    // and 6 is deleted and recreated; the log rows are stored as "LOTE".
    again = run(kGenerate + QStringList{"--regenerate", "--employees", "5, 6", "--user", "lote"});
    EXPECT_EQ(again.status, 0) << again.err.toStdString();
    EXPECT_TRUE(again.out.contains("Folhas geradas: 1")) << again.out.toStdString();
    EXPECT_TRUE(again.err.contains("já foram enviadas ao banco e não foram geradas novamente:\n5 - EVA"))
        << again.err.toStdString();
    // The unchanged code proves EVA's sent sheet was not replaced.
    EXPECT_EQ(query("select CODIGO_FL from FOLHA where FUNCIONARIO_FL = 5").scalar(0).toInt(), eva);
    EXPECT_EQ(count("select count(*) from FOLHA"), 3);
    EXPECT_EQ(count("select count(*) from LOG where USUARIO_LG = 'LOTE' and CAMPO_LG = 'EXCLUIDO'"), 1);
    EXPECT_EQ(count("select count(*) from LOG where USUARIO_LG = 'LOTE' and CAMPO_LG = 'INSERIDO'"), 1);
}

TEST_F(FolhaAdminMonthTest, GenerateFailuresExitWithAStatus)
{
    struct Case {
        QStringList args;
        int status;
        const char* message;
    };
    // Keeps the first seven arguments, which drops --order and its value.
    const QStringList noOrder = kGenerate.mid(0, 7);
    // Usage errors (missing option, bad competence, unknown option) exit with 2. Data errors exit
    // with 1, including an employee list that is not plain integers.
    const Case cases[] = {
        {noOrder, 2, "Informe --order."},
        {QStringList{"generate", "--database", "{DB}", "--company", "1", "--competence", "13/2024", "--order", "S"}, 2,
         "Mes/Ano competencia inválido."},
        {kGenerate + QStringList{"--employees", "5) or (1=1"}, 1,
         "Informe os códigos dos funcionários como números inteiros separados por vírgula."},
        {kGenerate + QStringList{"--bogus"}, 2, "Opção desconhecida: --bogus"},
        {QStringList{"generate", "--database", "{DB}", "--company", "9", "--competence", "03/2024", "--order", "S"}, 1,
         "Empresa 9 não encontrada."},
        {QStringList{"generate", "--database", "{DB}", "--company", "1", "--competence", "03/2024", "--order", "Z"}, 1,
         "Ordem \"Z\" não existe"},
    };
    for (const Case& c : cases) {
        const Outcome o = run(c.args);
        EXPECT_EQ(o.status, c.status) << c.args.join(' ').toStdString() << "\n" << o.err.toStdString();
        EXPECT_TRUE(o.err.contains(c.message)) << o.err.toStdString();
    }
    // None of the failing runs left a sheet behind.
    EXPECT_EQ(count("select count(*) from FOLHA"), 0);

    // A database error stops the run: the employees before it are kept,
    // the failing one is left as he was.
    ddl("create exception E_TESTE 'falha no funcionario 6'");
    // The exception and trigger make any entry insert for employee 6's sheet fail.
    ddl("create trigger T_TESTE for LANCFOLHA before insert as begin if (exists(select 1 from FOLHA where "
        "CODIGO_FL = new.CODFOLHA_LF and FUNCIONARIO_FL = 6)) then exception E_TESTE; end");
    const Outcome o = run(kGenerate);
    EXPECT_EQ(o.status, 1);
    EXPECT_TRUE(o.err.contains("falha no funcionario 6")) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("Folhas geradas: 1"));
    // Only EVA's sheet exists: employee 6 has no sheet row at all, and GIL is never reached.
    EXPECT_EQ(sheets("03/2024"), QStringList({"5:1=2000.00", "5:5=30.00"}));
}

TEST_F(FolhaAdminMonthTest, PayslipsGoToAPdfThroughTheStandardTemplate)
{
    // Generates first, so there are sheets to print.
    ASSERT_EQ(run(kGenerate).status, 0);
    QTemporaryDir out;
    const QString pdf = out.filePath("recibos.pdf");
    const Outcome o = run({"payslips", "--database", "{DB}", "--company", "1", "--competence", "03/2024", "--order",
                           "S", "--pdf", pdf});
    ASSERT_EQ(o.status, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("3 recibo(s)")) << o.out.toStdString();
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first five bytes must be the PDF header.
    EXPECT_TRUE(file.read(5) == "%PDF-");
    const QString pdftotext = QStandardPaths::findExecutable("pdftotext");
    // The text checks run only where pdftotext is installed; otherwise only the header is checked.
    if (!pdftotext.isEmpty()) {
        QProcess text;
        text.start(pdftotext, {"-layout", pdf, "-"});
        ASSERT_TRUE(text.waitForFinished(60000));
        const QString content = QString::fromUtf8(text.readAllStandardOutput());
        // 2.500,00 is FABIO's salary in Brazilian format, and 30,00 is the type 5 entry.
        for (const char* expected : {"PADARIA", "RECIBO DE PAGAMENTO", "5 - EVA", "6 - FABIO", "7 - GIL", "2.500,00",
                                     "30,00"})
            EXPECT_TRUE(content.contains(expected)) << expected << "\n" << content.toStdString();
        // The other company's employee must not be printed.
        EXPECT_FALSE(content.contains("OUTRA EVA"));
    }

    // Nothing to print: a failure, and no file.
    const QString none = out.filePath("nada.pdf");
    // 04/2024 has no sheets, so there is nothing to print.
    const Outcome empty = run({"payslips", "--database", "{DB}", "--company", "1", "--competence", "04/2024",
                               "--order", "S", "--pdf", none});
    EXPECT_EQ(empty.status, 1);
    EXPECT_TRUE(empty.err.contains("Nenhum recibo encontrado para os filtros informados."));
    EXPECT_FALSE(QFile::exists(none));
    // The PDF is required.
    EXPECT_EQ(run({"payslips", "--database", "{DB}", "--company", "1", "--competence", "03/2024", "--order", "S"})
                  .status,
              2);
}

}  // namespace
