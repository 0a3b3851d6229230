// The remittance run against a real database and real files: the list, the
// two file shapes byte by byte, the spreadsheet, the all-or-nothing write,
// the sequence digit, the listing and the cancellation.

#include "BankFixture.h"

#include "bankfiles/RemittanceError.h"
#include "bankfiles/TdmCancelarRemessa.h"
#include "bankfiles/TdmLayout.h"
#include "platform/textprinter/TextOutput.h"
#include "platform/textprinter/TextPrinter.h"

#include <QProcess>
#include <QRegularExpression>

using namespace bankfiles;
using bank_test::BankTest;

namespace {

// Runs the remittance generator, the listing printer and the cancellation against the fixture's
// database and output folder, and checks the results through the fixture helpers (readFile,
// markOf, accountState, count) rather than through the generator's own state. SetUp seeds seven
// employees and eight sheets so that only sheets 10, 11 and 12 are eligible; each of the other
// five differs from them in employee or sheet data that the list must reject. Most tests build a
// fresh generator with generator(dm, today), load the eligible rows, untick some and call
// Generate. CapturedOutput and unzip let the printed pages and the workbook members be inspected
// directly.
class CapturedOutput : public textprinter::TextOutput {
public:
    // Keeps every delivered document instead of printing it, so a test can count documents and
    // read their page grids.
    void deliver(const textprinter::TextDocument& document) override { documents << document; }
    QList<textprinter::TextDocument> documents;
};

// Renders each row as "sheet=cents" in the order Load returned it; sheet 10 with a net of 137950
// centavos becomes "10=137950", so a whole expected list compares in one EXPECT_EQ.
QStringList sheetsOf(const QList<SheetRow>& rows)
{
    QStringList out;
    for (const SheetRow& r : rows)
        out << QString("%1=%2").arg(r.sheet).arg(r.cents);
    return out;
}

// Streams one archive member to stdout through the external unzip tool and waits with no timeout.
// The tool must be on PATH; if it cannot start, the result is empty and the workbook checks fail
// instead of crashing.
QByteArray unzip(const QString& archive, const QString& member)
{
    QProcess p;
    p.start("unzip", {"-p", archive, member});
    p.waitForFinished(-1);
    return p.readAllStandardOutput();
}

}  // namespace

class GenerationTest : public BankTest {
protected:
    void SetUp() override
    {
        BankTest::SetUp();
        addEmployee(1, "ANA");
        // JOÃO is the only employee on bank 237, which the bank filter cases rely on; his
        // non-ASCII name also exercises the single-byte encoding in the file tests.
        addEmployee(2, "JOÃO", "4321", "11111", "X", "237");
        addEmployee(3, "BIA");
        addEmployee(4, "SEM CONTA", "1234", nullptr);
        addEmployee(5, "DEMITIDO", "1234", "1", "1", "001", "D");
        addEmployee(6, "OUTRA EMPRESA", "1234", "1", "1", "001", "A", 2);
        addEmployee(7, "JA PAGO");
        // Sheet 10 nets 1500.00 - 120.50 = 1379.50, which is 137950 centavos. Sheet 12 has 100.00
        // against 300.00 and lists with a net of 0 rather than a negative amount.
        addSheet(10, 1, "1500.00", "120.50");
        addSheet(11, 2, "800.00");
        addSheet(12, 3, "100.00", "300.00");
        addSheet(13, 4, "10.00");
        addSheet(14, 5, "10.00");
        addSheet(15, 6, "10.00", nullptr, "11/2026", "S", 2);
        // Same employee and competence as sheet 10 but with order "A", so a list run with order
        // "S" must skip it.
        addSheet(16, 1, "10.00", nullptr, "11/2026", "A");
        addSheet(17, 7, "10.00");
        // Sheet 17 already carries a remittance name, which makes it paid: it never lists, and it
        // is the single marked sheet that the refused-run checks expect to find.
        exec("update FOLHA set REMESSA_FL = 'ANTIGA.REM' where CODIGO_FL = 17");
    }
};

TEST_F(GenerationTest, ListHoldsTheUnpaidSheetsOfTheCompanyWithTheirNetPay)
{
    // Every case builds a fresh filter but reuses the same generator, so Load must not carry state
    // from one call to the next.
    auto g = generator(dm, today);
    // Employee and bank lists are comma-separated codes, and the except flags invert them. Bank
    // "1" matches employees 1 and 3, so excluding "1, 237" leaves nothing and excluding "237"
    // leaves sheets 10 and 12.
    const struct {
        const char* employees;
        bool exceptEmployees;
        const char* banks;
        bool exceptBanks;
        QStringList expected;
    } cases[] = {
        {"", false, "", false, {"10=137950", "11=80000", "12=0"}},
        {"1, 3", false, "", false, {"10=137950", "12=0"}},
        {"1", true, "", false, {"11=80000", "12=0"}},
        {"", false, "237", false, {"11=80000"}},
        {"", false, "1, 237", true, {}},
        {"", false, "237", true, {"10=137950", "12=0"}},
    };
    for (const auto& tc : cases) {
        TFiltrosGeracaoArquivos f;
        f.competence = "11/2026";
        f.order = "S";
        f.account = 1;
        f.debitDate = QDate(2026, 12, 11);
        f.employees = tc.employees;
        f.exceptEmployees = tc.exceptEmployees;
        f.banks = tc.banks;
        f.exceptBanks = tc.exceptBanks;
        EXPECT_EQ(sheetsOf(g.Load(f)), tc.expected) << tc.employees << " / " << tc.banks;
    }
    // Load also writes the query it ran to sqlPesquisa.sql beside the program.
    EXPECT_TRUE(QFile::exists(QDir(program.path()).filePath("sqlPesquisa.sql")));
}

TEST_F(GenerationTest, HostileOrBadCodeListsAreRefusedNamingTheItem)
{
    auto g = generator(dm, today);
    // Load must refuse each bad list and name both the field and the offending item in double
    // quotes. For "2, abc" only "abc" is named, so valid items are not reported. "1234" is refused
    // as a bank code even though it is all digits.
    const struct {
        const char* employees;
        const char* banks;
        const char* field;
        const char* item;
    } cases[] = {
        {"1; delete from FOLHA", "", "FUNCIONARIOS", "1; delete from FOLHA"},
        {"1) or (1=1", "", "FUNCIONARIOS", "1) or (1=1"},
        {"2, abc", "", "FUNCIONARIOS", "abc"},
        {"", "001'--", "BANCOS", "001'--"},
        {"", "1234", "BANCOS", "1234"},
        {"", "1, x", "BANCOS", "x"},
    };
    for (const auto& tc : cases) {
        TFiltrosGeracaoArquivos f;
        f.competence = "11/2026";
        f.order = "S";
        f.account = 1;
        f.debitDate = QDate(2026, 12, 11);
        f.employees = tc.employees;
        f.banks = tc.banks;
        try {
            g.Load(f);
            ADD_FAILURE() << tc.item;
        } catch (const RemittanceError& e) {
            EXPECT_EQ(e.field(), tc.field);
            EXPECT_TRUE(e.text().contains(QString("\"%1\"").arg(tc.item))) << e.text().toStdString();
        }
    }
    // All eight seeded sheets remain, so none of the refused texts ran as SQL.
    EXPECT_EQ(count("select count(*) from FOLHA"), 8);

    // Required filters are checked one at a time with an exact message; each case leaves exactly
    // one of competence, account or debit date empty or zero.
    const struct {
        const char* competence;
        int account;
        QDate debit;
        const char* message;
    } checks[] = {
        {"", 1, QDate(2026, 12, 11), "O campo Competencia deve ser preenchido!"},
        {"11/2026", 0, QDate(2026, 12, 11), "O campo Conta deve ser preenchido!"},
        {"11/2026", 1, QDate(), "O campo Data Débito deve ser preenchido!"},
    };
    for (const auto& c : checks) {
        TFiltrosGeracaoArquivos f;
        f.competence = c.competence;
        f.account = c.account;
        f.debitDate = c.debit;
        try {
            g.Load(f);
            ADD_FAILURE() << c.message;
        } catch (const RemittanceError& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message));
        }
    }
}

TEST_F(GenerationTest, ThreeSectionFileByteByByte)
{
    addAccount(7, "104", folder);
    addSmallLayout();
    auto g = generator(dm, today);
    QList<SheetRow> rows = load(g, 7);
    // Row order follows the list: 0 is ANA (sheet 10), 1 is JOÃO (sheet 11) and 2 is BIA (sheet
    // 12, net 0).
    rows[2].selected = false;  // BIA
    const RemittanceResult result = g.Generate(7, "S", QDate(2026, 12, 11), rows);

    // The name is FP, then today's day and month (11, 12), then the sequence digit 0; the sequence
    // test confirms this when the next day gives FP12120.
    EXPECT_EQ(result.fileName, "FP11120.REM");
    // The trailer: TOTAL_REG_LOTE 5, TOTAL_VALOR 217950 in 7, 9 blanks.
    EXPECT_EQ(readFile("FP11120.REM"), QByteArray("0111220260000PADARIA\r\n1002ANA    000137950\r\n1003JO\xC3O   "
                                                  "000080000\r\n90050217950         \r\n"));
    // Only the final file is left in the folder, with no partial or temporary file beside it.
    EXPECT_EQ(filesInFolder(), QStringList{"FP11120.REM"});
    EXPECT_EQ(markOf(10), "FP11120.REM");
    EXPECT_EQ(markOf(11), "FP11120.REM");
    // BIA was unticked, so her sheet keeps no mark and stays eligible for a later run.
    EXPECT_EQ(markOf(12), "");
    // The state reads sequence digit | date of the last generation | file counter. This file used
    // counter 0, printed as 0000 before PADARIA in the header, and the stored counter has advanced
    // to 1.
    EXPECT_EQ(accountState(7), "0|2026-12-11 00:00:00.000|1");
    // 217950 = 137950 + 80000; BIA's zero adds nothing.
    EXPECT_EQ(result.totalCents, 217950);
}

TEST_F(GenerationTest, CnabTemplateCopiedToTheBankBuildsA240File)
{
    // The "4" given here shows up as 000004 in the file header and is stored as 5 after the run,
    // so it seeds the account's file counter.
    addAccount(8, "001", folder, kCompany, "4");
    // copyLayout returns how many rows it copied, and that number must equal the template bank's
    // full row count.
    TdmLayout layouts(dm);
    EXPECT_EQ(layouts.copyLayout(TdmLayout::kTemplateBank, "001"),
              count("select count(*) from LAYOUT_BANCO where BANCO_LB = 'FEB'"));
    auto g = generator(dm, today);
    QList<SheetRow> rows = load(g, 8);
    rows[2].selected = false;
    const RemittanceResult result = g.Generate(8, "S", QDate(2026, 12, 11), rows);
    EXPECT_EQ(result.fileName, "FP0011234561112260.REM");

    const QByteArray file = readFile(result.fileName);
    const QList<QByteArray> lines = file.split('\n');
    ASSERT_EQ(lines.size(), 9) << file.toStdString();  // 8 records and the empty piece after the last CR LF
    EXPECT_TRUE(lines[8].isEmpty());
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(lines[i].size(), 241) << i;  // 240 and the CR
        EXPECT_TRUE(lines[i].endsWith('\r')) << i;
    }
    // at() takes 1-based, inclusive positions as a layout states them: at(0, 18, 32) is mid(17,
    // 15).
    auto at = [&](int line, int first, int last) { return lines[line].mid(first - 1, last - first + 1); };
    // File header.
    EXPECT_EQ(at(0, 1, 8), "00100000");
    EXPECT_EQ(at(0, 18, 32), "211222333000181");
    EXPECT_EQ(at(0, 53, 57), "00321");
    EXPECT_EQ(at(0, 59, 71), "0000000123456");
    EXPECT_EQ(at(0, 144, 157), "11122026083015");
    EXPECT_EQ(at(0, 158, 163), "000004");
    // Lot header: service 30, credit to an account.
    EXPECT_EQ(at(1, 1, 17), "00100011C3001045 ");
    // Segments A and B of ANA, then of JOÃO.
    EXPECT_EQ(at(2, 1, 14), "0010001300001A");
    EXPECT_EQ(at(2, 21, 42), "00101234 0000000567890");
    EXPECT_EQ(at(2, 44, 73), "ANA                           ");
    // 000011 is the transaction id drawn for ANA, the same value stored in IDTRANSACAO_FL for
    // sheet 10 further down.
    EXPECT_EQ(at(2, 74, 93), "000011              ");
    EXPECT_EQ(at(2, 94, 101), "11122026");
    EXPECT_EQ(at(2, 102, 104), "BRL");
    EXPECT_EQ(at(2, 120, 134), "000000000137950");
    // The record sequence inside the lot runs across segments: ANA's A is 00001 and her B is
    // 00002, and JOÃO's follow as 00003 and 00004.
    EXPECT_EQ(at(3, 1, 14), "0010001300002B");
    EXPECT_EQ(at(3, 18, 32), "100012345678909");
    EXPECT_EQ(at(4, 9, 14), "00003A");
    // The name field holds one byte per character: Ã is written as byte C3, so JOÃO plus one blank
    // fills positions 44 to 48.
    EXPECT_EQ(at(4, 44, 48), "JO\xC3O ");
    EXPECT_EQ(at(4, 120, 134), "000000000080000");
    EXPECT_EQ(at(5, 9, 14), "00004B");
    // Lot trailer: 6 records, total 2179.50; file trailer: 1 lot, 8 records.
    EXPECT_EQ(at(6, 1, 8), "00100015");
    // The 6 lot records are the lot header, four segments and the lot trailer; the file trailer's
    // 000008 adds the file header and the file trailer.
    EXPECT_EQ(at(6, 18, 23), "000006");
    EXPECT_EQ(at(6, 24, 41), "000000000000217950");
    EXPECT_EQ(at(7, 1, 8), "00199999");
    EXPECT_EQ(at(7, 18, 29), "000001000008");

    // Transaction ids are drawn in generation order, 11 for ANA and 12 for JOÃO, and are stored on
    // their sheets.
    EXPECT_EQ(query("select IDTRANSACAO_FL from FOLHA where CODIGO_FL in (10, 11) order by CODIGO_FL").rows.size(), 2u);
    EXPECT_EQ(count("select IDTRANSACAO_FL from FOLHA where CODIGO_FL = 10"), 11);
    EXPECT_EQ(count("select IDTRANSACAO_FL from FOLHA where CODIGO_FL = 11"), 12);
    // The file counter moved from 4 to 5, and the digit stays 0 for the first file of the day.
    EXPECT_EQ(accountState(8), "0|2026-12-11 00:00:00.000|5");
}

TEST_F(GenerationTest, RefusedRunsLeaveNoFileNoMarkAndNoAdvance)
{
    addAccount(7, "104", folder);
    addSmallLayout();
    // Sheet 20 is the only sheet in 10/2026, so a run for that competence lists just this value
    // that cannot fit.
    addSheet(20, 3, "12345678.90", nullptr, "10/2026");  // 1234567890 centavos: 10 digits in 9 positions
    const QString before = accountState(7);

    // Each refusal uses a fresh generator and lets setUp install a hook. It then checks all three
    // all-or-nothing effects: no file in the folder, only sheet 17's old mark, and the account
    // state exactly as before.
    auto refused = [&](const std::function<void(TdmGeracaoArquivos&)>& setUp, const char* competence,
                       const QString& mentions) {
        auto g = generator(dm, today);
        setUp(g);
        const QList<SheetRow> rows = load(g, 7, true, competence);
        try {
            g.Generate(7, "S", QDate(2026, 12, 11), rows);
            ADD_FAILURE() << mentions.toStdString();
        } catch (const RemittanceError& e) {
            EXPECT_TRUE(e.text().contains(mentions)) << e.text().toStdString();
        }
        EXPECT_EQ(filesInFolder(), QStringList()) << mentions.toStdString();
        EXPECT_EQ(count("select count(*) from FOLHA where REMESSA_FL is not null"), 1);
        EXPECT_EQ(accountState(7), before);
    };
    // The same refusal must name the bank, section and field in one check and the sheet with its
    // employee in the next, so a single message carries both.
    refused([](TdmGeracaoArquivos&) {}, "10/2026", "Banco 104, seção TR (TRANSAÇÃO), campo \"CAMPO 12\"");
    refused([](TdmGeracaoArquivos&) {}, "10/2026", "Folha 20 (BIA)");
    // The hook throws at a named stage, either after the file was written or just before the
    // commit. Both runs must still leave no file and no database change, so the written file is
    // removed and the transaction rolled back.
    for (const char* stage : {"file-written", "before-commit"})
        refused(
            [stage](TdmGeracaoArquivos& g) {
                g.setStageHook([stage](const QString& s) {
                    if (s == stage)
                        throw RemittanceError("falha simulada");
                });
            },
            "11/2026", "falha simulada");
}

TEST_F(GenerationTest, LayoutsThatCannotBuildTheFileAreRefused)
{
    addAccount(7, "104", folder);
    addAccount(8, "033", folder);
    auto g = generator(dm, today);
    const QList<SheetRow> rows = load(g, 7);
    // The cases run in order against one database, and each adds to the layout left by the earlier
    // ones; bank 033 never gets a layout.
    const struct {
        int account;
        std::function<void()> layout;
        const char* message;
    } cases[] = {
        {8, [] {}, "Não foi encontrado o Layout de Arquivo de Remessa para o Banco da Conta."},
        {7, [&] { addLayout("104", "HA", {{1, 5, "A", "NOME_EM"}, {7, 9, "N", "NUM_LOTE"}}); }, "A seção TR"},
        {7, [&] { addLayout("104", "TR", {{1, 5, "A", "NOME_FUNC"}, {6, 9, "Z", "VALOR"}}); }, "Seção HA: Faltam as posições 6 a 6"},
        {7, [&] {}, "Seção TR: O campo \"CAMPO 6\" (6 a 9) tem o tipo desconhecido \"Z\"."},
        {7, [&] { addLayout("104", "RT", {}); exec("update LAYOUT_BANCO set POSFIM_LB = 240 where BANCO_LB = '104' and POSINI_LB = 7"); }, "A seção HP"},
    };
    // Cases three and four share the same layout state but expect different problems, so one
    // refusal lists every problem found: the HA gap and the TR unknown type together.
    for (const auto& tc : cases) {
        tc.layout();
        try {
            g.Generate(tc.account, "S", QDate(2026, 12, 11), rows);
            ADD_FAILURE() << tc.message;
        } catch (const RemittanceError& e) {
            EXPECT_TRUE(e.text().contains(QString::fromUtf8(tc.message))) << e.text().toStdString();
        }
    }
    // No case gets as far as writing, so the folder stays empty.
    EXPECT_EQ(filesInFolder(), QStringList());
}

TEST_F(GenerationTest, SequenceDigitRunsWithinADayAndAnEleventhFileIsRefused)
{
    addAccount(7, "104", folder);
    addSmallLayout();
    QStringList names;
    // Ten runs on the same day use digits 0 to 9, each with a fresh generator, so the digit comes
    // from the stored account state. An empty row list still produces a file.
    for (int i = 0; i < 10; ++i) {
        auto g = generator(dm, today);
        names << g.Generate(7, "S", QDate(2026, 12, 11), {}).fileName;
    }
    EXPECT_EQ(names, QStringList({"FP11120.REM", "FP11121.REM", "FP11122.REM", "FP11123.REM", "FP11124.REM",
                                  "FP11125.REM", "FP11126.REM", "FP11127.REM", "FP11128.REM", "FP11129.REM"}));
    {
        // An hour later is still the same day and no digit is left, so the run is refused and the
        // state keeps digit 9, the day and counter 10.
        auto g = generator(dm, today.addSecs(3600));
        EXPECT_THROW(g.Generate(7, "S", QDate(2026, 12, 11), {}), RemittanceError);
        EXPECT_EQ(accountState(7), "9|2026-12-11 00:00:00.000|10");
    }
    // A new day restarts the digit at 0.
    auto next = generator(dm, today.addDays(1));
    EXPECT_EQ(next.Generate(7, "S", QDate(2026, 12, 11), {}).fileName, "FP12120.REM");
    // Moving the stored date to an earlier day restarts the digit at 0 again, so the wanted name
    // is the FP12120.REM already written; the overwrite callback is consulted once and agrees.
    exec("update CONTA_BANCO set NUMSEQARQUIVO_CB = 3, DATAGERACAOULTIMOARQUIVO_CB = '2026-12-01' where ID_CB = 7");
    int asked = 0;
    next.setConfirmOverwrite([&](const QString&) { return ++asked > 0; });
    EXPECT_EQ(next.Generate(7, "S", QDate(2026, 12, 11), {}).sequenceDigit, 0);
    // The replacement's header shows generation date 12122026 even though the debit date is 11/12,
    // and counter 0011: the ten files used 0 to 9, the refused run used none, and the earlier
    // next-day file used 10.
    EXPECT_EQ(asked, 1);
    // Nothing ticked: header and trailer only.
    EXPECT_EQ(readFile("FP12120.REM"), QByteArray("0121220260011PADARIA\r\n90030000000         \r\n"));
}

TEST_F(GenerationTest, AnExistingFileIsReplacedOnlyWhenTheOperatorAgrees)
{
    addAccount(7, "104", folder);
    addSmallLayout();
    // MODO_TESTE "S" switches the extension to .TST, so the pre-written FP11120.TST is exactly the
    // name the run will want.
    dm.WriteParam("FOLHA_ESCRITURAL", "MODO_TESTE", "S");
    QFile old(QDir(folder).filePath("FP11120.TST"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("ANTIGO");
    old.close();
    // Refusing must throw, keep the old bytes and mark nothing; agreeing replaces the file and
    // marks the sheet. The callback is asked once per pass, with the full path.
    for (bool agree : {false, true}) {
        auto g = generator(dm, today);
        QStringList asked;
        g.setConfirmOverwrite([&](const QString& path) {
            asked << QFileInfo(path).fileName();
            return agree;
        });
        const QList<SheetRow> rows = load(g, 7);
        if (!agree) {
            EXPECT_THROW(g.Generate(7, "S", QDate(2026, 12, 11), rows), RemittanceError);
            EXPECT_EQ(readFile("FP11120.TST"), "ANTIGO");
            EXPECT_EQ(markOf(10), "");
        } else {
            EXPECT_EQ(g.Generate(7, "S", QDate(2026, 12, 11), rows).fileName, "FP11120.TST");
            EXPECT_TRUE(readFile("FP11120.TST").startsWith("0111220260000PADARIA\r\n"));
            EXPECT_EQ(markOf(10), "FP11120.TST");
        }
        EXPECT_EQ(asked, QStringList{"FP11120.TST"});
    }
    // Only the replacement remains; no other name was chosen to avoid the clash.
    EXPECT_EQ(filesInFolder(), QStringList{"FP11120.TST"});
}

TEST_F(GenerationTest, Bank341WorkbookHoldsTheTickedSheetsWithTextAndNumberCells)
{
    // Bank 341 produces a workbook instead of a text file, and no layout is added for it.
    addAccount(9, "341", folder);
    // A punctuated CPF with a leading zero and a zero-padded branch check that both stay text:
    // they appear as the shared strings "01234567890" and "0042".
    exec("update FUNCIONARIO set CPF_FU = '012.345.678-90', AGENCIA_FU = '0042' where CODIGO_FU = 1");
    auto g = generator(dm, today);
    QList<SheetRow> rows = load(g, 9);
    rows[1].selected = false;  // JOÃO
    const RemittanceResult result = g.Generate(9, "S", QDate(2026, 12, 11), rows);
    EXPECT_EQ(result.fileName, "FP341123456111226" "0.xlsx");
    const QString path = QDir(folder).filePath(result.fileName);
    const QString sheet = QString::fromUtf8(unzip(path, "xl/worksheets/sheet1.xml"));
    const QString strings = QString::fromUtf8(unzip(path, "xl/sharedStrings.xml"));
    const QString styles = QString::fromUtf8(unzip(path, "xl/styles.xml"));
    // There are two rows, ANA then BIA, and no header row, so A1 and A2 exist and A3 does not.
    EXPECT_EQ(sheet.count("<row "), 2) << sheet.toStdString();
    EXPECT_TRUE(sheet.contains("<c r=\"A1\"") && sheet.contains("<c r=\"A2\""));
    EXPECT_FALSE(sheet.contains("<c r=\"A3\""));
    for (const char* text : {"0042", "56789", "01234567890", "ANA", "BIA"})
        EXPECT_TRUE(strings.contains(QString(">%1<").arg(text))) << text;
    // The unticked JOÃO leaves no shared string.
    EXPECT_FALSE(strings.contains("JO"));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"A1\"[^>]*t=\"s\"")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"E1\"[^>]*t=\"s\"")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"F1\"[^>]*><v>1</v>")));
    // t="s" marks shared-string text. Amounts are numeric cells in reais with format 0.00: 137950
    // centavos becomes 1379.5, and BIA's net becomes 0.
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"G1\" s=\"\\d+\"><v>1379.5</v>")));
    EXPECT_TRUE(sheet.contains(QRegularExpression("<c r=\"G2\" s=\"\\d+\"><v>0</v>")));
    EXPECT_TRUE(styles.contains("formatCode=\"0.00\"")) << styles.toStdString();
    EXPECT_EQ(markOf(10), result.fileName);
    EXPECT_EQ(markOf(11), "");
    EXPECT_EQ(markOf(12), result.fileName);
    // The workbook advances the account exactly as a text file does: digit 0, today, counter 1.
    EXPECT_EQ(accountState(9), "0|2026-12-11 00:00:00.000|1");
}

TEST_F(GenerationTest, ListingPrintsThePaidSheetsAndTheirTotal)
{
    RemittanceResult result;
    result.path = "/dados/FP11120.REM";
    result.today = QDate(2026, 12, 11);
    result.debitDate = QDate(2026, 12, 15);
    // 56 rows are used: 55 fill the first page in grid rows 5 to 59, and the 56th moves to page 2.
    // Amounts are 123456789 + i centavos, so the total is 56 × 123456789 + (0 + … + 55) =
    // 6913580184 + 1540 = 6913581724, printed as 69.135.817,24.
    for (int i = 0; i < 56; ++i) {
        SheetRow r;
        r.competence = "11/2026S";
        r.name = QString("FUNCIONARIO %1").arg(i + 1);
        r.branch = "1234";
        r.account = "56789";
        r.digit = "0";
        r.cents = 123456789 + i;
        result.paid << r;
    }
    auto output = std::make_shared<CapturedOutput>();
    textprinter::TextPrinter printer;
    // With preview off, the document goes straight to the captured output.
    printer.setPreview(false);
    printer.setOutput(output);
    TdmGeracaoArquivos::PrintListing(printer, result);
    ASSERT_EQ(output->documents.size(), 1);
    const textprinter::TextDocument& doc = output->documents[0];
    ASSERT_EQ(doc.pages.size(), 2);
    const QStringList first = doc.pages[0].grid(66, 136);
    // The title is padded to 126 columns, and today's date takes the last 10 of the 136.
    EXPECT_EQ(first[0], QString("Listagem das Folhas de Pagamentos Processadas").leftJustified(126) + "11/12/2026");
    EXPECT_TRUE(first[1].startsWith("Data do Debito: 15/12/2026   Arquivo Gravado em: /dados/FP11120.REM"))
        << first[1].toStdString();
    EXPECT_TRUE(first[1].endsWith("Pagina: 1"));
    EXPECT_EQ(first[3].trimmed(), QString("Competencia Funcionario").leftJustified(59) + QString("Agencia   Conta").leftJustified(46) + "Valor");
    EXPECT_EQ(first[4], QString(136, '-'));
    // Amounts use a dot for thousands and a comma for decimals, so 123456789 centavos prints as
    // 1.234.567,89, right-aligned to end at column 110.
    EXPECT_EQ(first[5].left(110), QString("11/2026S    FUNCIONARIO 1").leftJustified(59) + "1234      56789-0"
                                      + QString("1.234.567,89").rightJustified(34));
    EXPECT_TRUE(first[59].contains("FUNCIONARIO 55"));
    const QStringList second = doc.pages[1].trimmedGrid(66, 136);
    EXPECT_TRUE(second[1].endsWith("Pagina: 2"));
    EXPECT_TRUE(second[5].contains("FUNCIONARIO 56"));
    EXPECT_EQ(second[7], QString("Total --> 69.135.817,24").rightJustified(110));
}

TEST_F(GenerationTest, CancellationReleasesExactlyTheListedSheetsOfTheCompany)
{
    addAccount(7, "104", folder);
    addSmallLayout();
    auto g = generator(dm, today);
    const RemittanceResult result = g.Generate(7, "S", QDate(2026, 12, 11), load(g, 7));
    // Sheet 15 belongs to another company but gets the same file name and a transaction id, so
    // Search and Cancel must filter by company.
    exec("update FOLHA set REMESSA_FL = :R, IDTRANSACAO_FL = 99 where CODIGO_FL = 15", {{"R", result.fileName}});

    TdmCancelarRemessa cancel(dm);
    // Search matches the file name with its case, so the lower-case name finds nothing.
    EXPECT_TRUE(cancel.Search("fp11120.rem").isEmpty());
    const QList<RemittanceSheet> listed = cancel.Search(result.fileName);
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed[1].name, "JOÃO");
    EXPECT_EQ(listed[1].competence, "11/2026");
    EXPECT_EQ(listed[1].order, "S");
    // A sheet marked by another station after the list was shown stays out.
    addSheet(30, 7, "5.00", nullptr, "09/2026");
    exec("update FOLHA set REMESSA_FL = :R where CODIGO_FL = 30", {{"R", result.fileName}});
    // Cancel releases only sheets that are both in the given list and still carry the name. It
    // returns 3 and writes one LOG row per sheet, with the old name as the previous value.
    EXPECT_EQ(cancel.Cancel(result.fileName, listed), 3);
    for (int sheet : {10, 11, 12})
        EXPECT_EQ(markOf(sheet), "") << sheet;
    EXPECT_EQ(markOf(15), result.fileName);
    // Sheet 15 keeps its transaction id 99 as well as its mark.
    EXPECT_EQ(count("select IDTRANSACAO_FL from FOLHA where CODIGO_FL = 15"), 99);
    EXPECT_EQ(markOf(30), result.fileName);
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'FOLHA' and CAMPO_LG = 'REMESSA_FL' and "
                    "VALORANTIGO_LG = :R",
                    {{"R", result.fileName}}),
              3);
    // Once released, a second cancellation of the same list changes nothing.
    EXPECT_THROW(cancel.Cancel(result.fileName, listed), RemittanceError);
    EXPECT_EQ(markOf(30), result.fileName);
}
