// Overtime records, hour arithmetic and payment, on a fresh database.

#include "OvertimeFixture.h"

#include "calculation/HourText.h"
#include "core/DatabaseInstaller.h"
#include "overtime/OvertimeMath.h"
#include "overtime/TdmHoraExtra.h"
#include "overtime/TdmPagtoHoraExtra.h"
#include "overtime/TdmRelHoraExtra.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QDir>
#include <QUuid>

#include <cstdlib>

using namespace overtime;
using overtime_test::OvertimeTest;

namespace {

// Returns the text of the RuleError the callable throws, or an empty string when it finishes
// normally; any other exception is not caught, so a test sees which check fires first.
QString ruleText(const std::function<void()>& run)
{
    try {
        run();
    } catch (const payroll::RuleError& e) {
        return e.text();
    }
    return QString();
}

}  // namespace

TEST(HourArithmetic, WorkedPeriodsEntryTextsRatesAndQuantities)
{
    struct Period {
        const char* start;
        const char* end;
        const char* text;
    };
    // Periods that cross midnight wrap: 22:00 to 02:00 is 4 hours, an end before the start such as
    // 10:00 to 08:00 is 22 hours, and equal times give zero rather than 24 hours.
    for (const Period& p : {Period{"08:00", "10:30", "002:30"}, Period{"22:00", "02:00", "004:00"},
                            Period{"10:00", "08:00", "022:00"}, Period{"23:59", "00:01", "000:02"},
                            Period{"07:15", "07:15", "000:00"}}) {
        const QString text = WorkedPeriodText(*TimeOfDayMinutes(p.start), *TimeOfDayMinutes(p.end));
        EXPECT_EQ(text, p.text) << p.start << " -> " << p.end;
    }
    // The period text reads back as seconds: 2h30 is 9000.
    EXPECT_EQ(EntryTextToSeconds(WorkedPeriodText(8 * 60, 10 * 60 + 30)), 9000);
    EXPECT_EQ(EntryTextToSeconds(WorkedPeriodText(22 * 60, 2 * 60)), 14400);

    struct Entry {
        const char* text;
        qint64 seconds;  // -1: refused
    };
    // Blank masks, a lone colon, empty text and "abc" all count as zero, while "1a:00", three
    // fields and minutes of 60 or more are refused; one-digit hours are accepted, so "1:05" is
    // 3900.
    for (const Entry& e : {Entry{"001:30", 5400}, Entry{"   :  ", 0}, Entry{":", 0}, Entry{"", 0},
                           Entry{"999:59", 999 * 3600 + 59 * 60}, Entry{"1:05", 3900}, Entry{"001:60", -1},
                           Entry{"000:75", -1}, Entry{"abc", 0}, Entry{"1a:00", -1}, Entry{"1:2:3", -1}}) {
        if (e.seconds < 0)
            EXPECT_THROW(EntryTextToSeconds(e.text), payroll::RuleError) << e.text;
        else
            EXPECT_EQ(EntryTextToSeconds(e.text), e.seconds) << e.text;
    }
    // A time of day must be below 24:00 with minutes below 60; a blank mask gives an empty
    // optional instead of an error.
    for (const char* bad : {"24:00", "10:60", "7:99"})
        EXPECT_THROW(TimeOfDayMinutes(bad), payroll::RuleError) << bad;
    EXPECT_FALSE(TimeOfDayMinutes("  :  ").has_value());
    EXPECT_EQ(SecondsToEntryText(5400), "001:30");
    EXPECT_EQ(SecondsToEntryText(0), "000:00");

    // The expected figures match a base hour of salary / 220 raised by the percentage: 2200 / 220
    // = 10, plus 50 % is 15.00; 1000 / 220 ≈ 4.545, plus 60 % ≈ 7.27.
    EXPECT_DOUBLE_EQ(OvertimeHourRate(2200, 50), 15.00);
    EXPECT_DOUBLE_EQ(OvertimeHourRate(1000, 60), 7.27);
    // Credit gives a positive value and debit a negative one: 2 hours x 15.00 = 30.00 either way.
    EXPECT_DOUBLE_EQ(OvertimeRecordValue(2200, 50, 7200, 0), 30.00);
    EXPECT_DOUBLE_EQ(OvertimeRecordValue(2200, 50, 0, 7200), -30.00);
    EXPECT_DOUBLE_EQ(OvertimeRecordValue(1000, 60, 5400, 0), 10.91);  // 1.5 x 7.27 = 10.905

    // The quantity packs hours and minutes as h.mm x 100 rather than decimal hours: 1h30 is 130,
    // not 150, and 10h59 is 1059; leftover seconds are dropped, so 5459 also gives 130.
    for (auto [seconds, hundredths] : {std::pair<qint64, qint64>{5400, 130}, {0, 0}, {14400, 400},
                                       {10 * 3600 + 59 * 60, 1059}, {5459, 130}})
        EXPECT_EQ(BalanceQuantityHundredths(seconds), hundredths) << seconds;

    // These cases show a payroll rate for 50, 70, 80 and 100 only.
    for (int p : {50, 70, 80, 100})
        EXPECT_TRUE(PercentageHasPayrollRate(p));
    for (int p : {0, 60, 75, 150})
        EXPECT_FALSE(PercentageHasPayrollRate(p));
    EXPECT_TRUE(IsValidCompetence("03/2024"));
    // A competence needs a two-digit month from 01 to 12, a slash and four year digits.
    for (const char* bad : {"13/2024", "00/2024", "3/2024", "  /    ", "03/20x4"})
        EXPECT_FALSE(IsValidCompetence(bad)) << bad;
}

TEST_F(OvertimeTest, HostileEmployeeListsAreRefusedEverywhereAndNothingIsTouched)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00");
    addOvertime(1, QDate(2024, 3, 4), 50, 60, 0);
    addOvertime(2, QDate(2024, 3, 4), 50, 120, 0);
    TdmHoraExtra records(dm);
    TdmPagtoHoraExtra payments(dm, funcoes);
    TdmRelHoraExtra listings(dm, db.folder());

    // Covers SQL fragments, a quoted number, a negative and a decimal value, junk after an empty
    // piece, and a number beyond the int range.
    const QStringList hostile = {"1) or (1=1", "1; delete from HORA_EXTRA", "'1'", "-1", "1.5", "1,,x",
                                 "2 union select 1 from rdb$database", "9999999999"};
    for (const QString& text : hostile) {
        SCOPED_TRACE(text.toStdString());
        TFiltrosPesqHoras hours;
        hours.employees = text;
        EXPECT_THROW(records.SearchHours(hours), payroll::RuleError);
        TFiltrosPagtoLote balances;
        balances.employees = text;
        EXPECT_THROW(payments.SearchBalances(balances), payroll::RuleError);
        TFiltrosRelHoraExtra listing;
        listing.employees = text;
        // Static, so the list is checked while the query text is built, here for company 1.
        EXPECT_THROW(TdmRelHoraExtra::BuildListingQuery(listing, 1), payroll::RuleError);
        TFiltrosReciboHoraExtra receipt;
        receipt.employees = text;
        // The dates are valid, so the employee list is the only field left to refuse.
        receipt.start = QDate(2024, 3, 1);
        receipt.end = QDate(2024, 3, 31);
        EXPECT_THROW(listings.ReadReceipts(receipt), payroll::RuleError);
    }
    // No refused call deleted or changed a row.
    EXPECT_EQ(count("select count(*) from HORA_EXTRA"), 2);

    // Well-formed lists filter, with spaces and an empty piece.
    TFiltrosPagtoLote only;
    // Spaces and a trailing empty piece are tolerated, so this is the list {2}.
    only.employees = " 2 , ";
    ASSERT_EQ(payments.SearchBalances(only).size(), 1);
    EXPECT_EQ(payments.SearchBalances(only)[0].employee, 2);
    // Inverts the list: every employee except 2.
    only.exceptEmployees = true;
    ASSERT_EQ(payments.SearchBalances(only).size(), 1);
    EXPECT_EQ(payments.SearchBalances(only)[0].employee, 1);
    // Function and department codes are bound as texts: a quote is a code like any other.
    TFiltrosPesqFunc picker;
    // The text is bound as a parameter, so it matches no function code and the search finds
    // nothing.
    picker.functions = "x') or ('1'='1";
    EXPECT_TRUE(records.SearchEmployees(picker).isEmpty());
}

TEST_F(OvertimeTest, PesquisaHorasListsTheCurrentCompanyOnly)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(1, "OUTRA ANA", "2200.00", "A", 2);
    // Employee 1 exists in both companies with a record in each; only company 1's 04/03 record
    // must show. Column 0 is the date and column 5 the name.
    addOvertime(1, QDate(2024, 3, 4), 50, 90, 0);
    addOvertime(1, QDate(2024, 3, 5), 50, 0, 30, "0", QDate(), 2);
    TdmHoraExtra records(dm);
    const fb::ResultSet rows = records.SearchHours({});
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].toDate(), QDate(2024, 3, 4));
    EXPECT_EQ(rows.rows[0][5].toString(), "ANA");

    TFiltrosPesqHoras f;
    // A start date of 05/03 excludes the only company 1 record, and so does a percentage of 100
    // against its 50.
    f.start = QDate(2024, 3, 5);
    EXPECT_TRUE(records.SearchHours(f).rows.empty());
    f = {};
    f.percentage = 100;
    EXPECT_TRUE(records.SearchHours(f).rows.empty());
}

TEST_F(OvertimeTest, TheSameDebitHasTheSameValueInBothRegisters)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00");
    TdmHoraExtra records(dm);

    // Single register: 2 hours of debit at 50 %.
    records.NewOvertime();
    records.setEmployee(1);
    records.setDate(QDate(2024, 3, 4));
    records.setPercentage(50);
    // 7200 seconds at 50 % on 2200.00 is 2 x 15.00, so -30.00, which scaledTo(2) reads as -3000.
    records.setDebit(7200);
    records.SaveOvertime();

    // Batch register: the same debit for the other employee.
    TFiltrosLoteHoraExtra batch;
    batch.date = QDate(2024, 3, 4);
    batch.percentage = 50;
    // Same "hhh:mm" text as EntryTextToSeconds: 002:00 is 7200 seconds.
    batch.debitText = "002:00";
    batch.employees = {{2, "BRUNO"}};
    // GenerateBatch returns the names of the employees it skipped, so an empty list means every
    // employee was written.
    EXPECT_TRUE(records.GenerateBatch(batch).isEmpty());
    // And a credit of two hours through the batch.
    batch.date = QDate(2024, 3, 5);
    // The debit is cleared so that the second batch is a credit only.
    batch.debitText.clear();
    batch.creditText = "002:00";
    EXPECT_TRUE(records.GenerateBatch(batch).isEmpty());

    const fb::ResultSet rows = query("select FUNCIONARIO_HE, DATA_HE, CREDITO_HE, DEBITO_HE, VALOR_HE from HORA_EXTRA "
                                     "order by DATA_HE, FUNCIONARIO_HE");
    // Ordered by date and then employee: row 0 is ANA's debit, row 1 BRUNO's debit and row 2
    // BRUNO's credit of 05/03.
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0][4].scaledTo(2), -3000);
    EXPECT_EQ(rows.rows[1][4].scaledTo(2), -3000);
    EXPECT_EQ(rows.rows[1][3].toInt(), 7200);
    EXPECT_EQ(rows.rows[2][4].scaledTo(2), 3000);
    // The employee's value adds up with his hours: +2h -2h is worth nothing.
    EXPECT_EQ(count("select sum(VALOR_HE) * 100 from HORA_EXTRA where FUNCIONARIO_HE = 2"), 0);
}

TEST_F(OvertimeTest, SingleRegisterChecksSavesLoadsAndDeletesWithItsAuditRows)
{
    addEmployee(1, "ANA", "1000.00");
    TdmHoraExtra records(dm);
    records.NewOvertime();
    const QStringList expected = {"O campo Funcionário deve ser preenchido!", "O campo Percentual deve ser preenchido!",
                                  "O campo Data deve ser preenchido!",
                                  "O campo Debito ou o campo Crédito deve ser preenchido!"};
    // Checks run in the order employee, percentage, date, hours; each message shows only once
    // every earlier field is filled.
    EXPECT_EQ(ruleText([&] { records.SaveOvertime(); }), expected[0]);
    records.setEmployee(1);
    EXPECT_EQ(ruleText([&] { records.SaveOvertime(); }), expected[1]);
    records.setPercentage(60);
    EXPECT_EQ(ruleText([&] { records.SaveOvertime(); }), expected[2]);
    records.setDate(QDate(2024, 3, 4));
    EXPECT_EQ(ruleText([&] { records.SaveOvertime(); }), expected[3]);
    records.setCredit(5400);
    records.setNote("FECHAMENTO");
    records.SaveOvertime();
    EXPECT_EQ(query("select VALOR_HE from HORA_EXTRA").scalar(0).scaledTo(2), 1091);  // 1.5 x 7.27
    // Kept so the deletion below can be shown to add further log rows.
    const qint64 logged = count("select count(*) from LOG where ARQUIVO_LG = 'HORA_EXTRA'");
    EXPECT_GT(logged, 0);

    // The same key again is refused by the database and nothing changes.
    records.NewOvertime();
    records.setEmployee(1);
    records.setPercentage(60);
    records.setDate(QDate(2024, 3, 4));
    records.setDebit(60);
    // Employee, percentage and date repeat the saved row, so the refusal is a database error
    // rather than a RuleError; the pending record is cancelled afterwards.
    EXPECT_THROW(records.SaveOvertime(), fb::Error);
    EXPECT_EQ(count("select count(*) from HORA_EXTRA"), 1);
    records.CancelOvertime();

    // Loaded, changed and deleted.
    TdmHoraExtra other(dm);
    // Looked up by employee, percentage and date; there is no 50 % row, so false comes back.
    EXPECT_FALSE(other.OpenOvertime(1, 50, QDate(2024, 3, 4)));
    ASSERT_TRUE(other.OpenOvertime(1, 60, QDate(2024, 3, 4)));
    ASSERT_TRUE(other.EditOvertime());
    other.setCredit(0);
    other.setDebit(3600);
    other.SaveOvertime();
    // 1 hour of debit at 60 % is -7.27, stored as -727 hundredths.
    EXPECT_EQ(query("select VALOR_HE from HORA_EXTRA").scalar(0).scaledTo(2), -727);
    other.DeleteOvertime();
    EXPECT_EQ(count("select count(*) from HORA_EXTRA"), 0);
    EXPECT_GT(count("select count(*) from LOG where ARQUIVO_LG = 'HORA_EXTRA'"), logged);
}

TEST_F(OvertimeTest, BatchChecksInOrderThenWritesAllButTheEmployeesThatHaveARecord)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00");
    addEmployee(3, "CARLA", "1100.00");
    TdmHoraExtra records(dm);
    TFiltrosLoteHoraExtra batch;
    // Batch checks run in the order percentage, date, presence of hours, validity of the hour
    // text, and then employees.
    EXPECT_EQ(ruleText([&] { records.GenerateBatch(batch); }), "O campo Percentual deve ser preenchido ou maior que zero!");
    batch.percentage = 100;
    EXPECT_EQ(ruleText([&] { records.GenerateBatch(batch); }), "O campo Data deve ser preenchido!");
    batch.date = QDate(2024, 3, 9);
    // A blank mask counts as no hours, just as EntryTextToSeconds reads it as zero.
    batch.creditText = "   :  ";
    EXPECT_EQ(ruleText([&] { records.GenerateBatch(batch); }),
              "O campo Qtde de horas de Crédito ou Débito devem ser preenchidos!");
    batch.creditText = "001:70";
    // 70 minutes is refused; the message begins with this text and may carry more.
    EXPECT_TRUE(ruleText([&] { records.GenerateBatch(batch); }).startsWith("Quantidade de horas inválida"));
    batch.creditText = "001:30";
    EXPECT_EQ(ruleText([&] { records.GenerateBatch(batch); }), "Selecione um funcionário antes de gerar a hora extra!");

    // BRUNO already has a 100 % record on 09/03, so his name comes back and his existing row is
    // kept as it was.
    addOvertime(2, QDate(2024, 3, 9), 100, 60, 0);
    batch.note = "INVENTARIO";
    batch.employees = {{1, "ANA"}, {2, "BRUNO"}, {3, "CARLA"}};
    EXPECT_EQ(records.GenerateBatch(batch), QStringList{"BRUNO"});
    const fb::ResultSet rows = query("select FUNCIONARIO_HE, CREDITO_HE, VALOR_HE, OBS_HE, EMPRESA_HE from HORA_EXTRA "
                                     "where DATA_HE = '2024-03-09' order by FUNCIONARIO_HE");
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0][1].toInt(), 5400);
    EXPECT_EQ(rows.rows[0][2].scaledTo(2), 3000);  // 1.5 x 20.00
    EXPECT_EQ(rows.rows[0][3].toString(), "INVENTARIO");
    EXPECT_EQ(rows.rows[1][1].toInt(), 3600);  // untouched
    // CARLA's 1100.00 gives 5.00 an hour, doubled at 100 % to 10.00, and 1.5 hours makes 15.00.
    EXPECT_EQ(rows.rows[2][2].scaledTo(2), 1500);  // 1.5 x 10.00
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'HORA_EXTRA' and CAMPO_LG = 'INSERIDO'") > 0 ||
                  count("select count(*) from LOG where ARQUIVO_LG = 'HORA_EXTRA'") > 0,
              true);
}

TEST_F(OvertimeTest, OpenRecordsAreNettedPerEmployeeAndPercentage)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00", "D");
    addEmployee(3, "CARLA", "2200.00");
    // Open records are summed per percentage and employee as credit minus debit: ANA at 50 % has
    // 180 + 120 - 60 = 240 minutes, which is 4 hours from 3 records.
    addOvertime(1, QDate(2024, 3, 1), 50, 180, 0);
    addOvertime(1, QDate(2024, 3, 2), 50, 120, 0);
    addOvertime(1, QDate(2024, 3, 3), 50, 0, 60);
    addOvertime(1, QDate(2024, 3, 4), 100, 30, 0);
    addOvertime(1, QDate(2024, 3, 5), 100, 600, 0, "0", QDate(2024, 3, 20));  // paid: left out
    // A zero balance is still listed, while CARLA's negative one is not; employee 9 has no
    // FUNCIONARIO row and is listed with an empty name.
    addOvertime(2, QDate(2024, 3, 1), 50, 60, 60);                           // zero balance
    addOvertime(3, QDate(2024, 3, 1), 50, 0, 60);                            // negative: left out
    addOvertime(9, QDate(2024, 3, 1), 70, 45, 0);                            // no employee row
    TdmPagtoHoraExtra payments(dm, funcoes);

    auto listed = [&](TFiltrosPagtoLote::Status status) {
        TFiltrosPagtoLote f;
        f.status = status;
        QStringList out;
        for (const BalanceRow& b : payments.SearchBalances(f))
            out << QString("%1 %2 %3 %4 (%5)")
                       .arg(b.percentage)
                       .arg(b.employee)
                       .arg(b.name)
                       .arg(calculation::SecondsToText(b.balance))
                       .arg(b.records.size());
        return out;
    };
    // Ordered by percentage and then employee.
    EXPECT_EQ(listed(TFiltrosPagtoLote::Status::All),
              (QStringList{"50 1 ANA 004:00:00 (3)", "50 2 BRUNO 000:00:00 (1)", "70 9  000:45:00 (1)",
                           "100 1 ANA 000:30:00 (1)"}));
    // Active keeps status "A" employees and Inactive shows BRUNO's "D"; employee 9, who has no
    // status, appears only under All.
    EXPECT_EQ(listed(TFiltrosPagtoLote::Status::Active),
              (QStringList{"50 1 ANA 004:00:00 (3)", "100 1 ANA 000:30:00 (1)"}));
    EXPECT_EQ(listed(TFiltrosPagtoLote::Status::Inactive), (QStringList{"50 2 BRUNO 000:00:00 (1)"}));

    // Paying without the payroll line stamps every record of the ticked balance.
    QList<BalanceRow> rows = payments.SearchBalances({});
    // The first row is ANA's 50 % balance.
    rows[0].selected = true;
    TRegPagtoLote pay;
    pay.payDate = QDate(2024, 4, 5);
    // Returns the number of balances paid. All three of ANA's 50 % records get the pay date, her
    // 100 % record stays open and the record paid earlier keeps its 20/03 date.
    EXPECT_EQ(payments.PayBalances(rows, pay), 1);
    EXPECT_EQ(paymentState(1), (QStringList{"01/03=05/04/2024", "02/03=05/04/2024", "03/03=05/04/2024",
                                            "04/03=open", "05/03=20/03/2024"}));
    // The log key joins company, employee, percentage and a record date; exactly one row is keyed
    // on the 01/03 record.
    EXPECT_EQ(count("select count(*) from LOG where CAMPO_LG = 'PAGTO_HORA_EXTRA' and VALORATUAL_LG = '05/04/2024' "
                    "and CHAVE_LG = '1|1|50|01/03/2024'"),
              1);
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
}

TEST_F(OvertimeTest, PaidBalanceIsWrittenIntoTheSheetInHoursAndMinutesAtTheRate)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00");
    addEmployee(3, "CARLA", "2200.00");
    addSheet(10, 1, "03/2024");
    addSheet(20, 2, "03/2024");
    // Sheet 10 already has a line in order 1, so the overtime line must take order 2.
    exec("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, VALOR_LF) values (10, 1, 1, "
         "'2024-03-01', 2200)");
    addOvertime(1, QDate(2024, 3, 4), 50, 60, 0);
    // 90 minutes at 50 %: the quantity is 1.30 in h.mm, and the value is 1.5 hours x 15.00.
    addOvertime(1, QDate(2024, 3, 5), 50, 30, 0);   // 1h30 at 50 %
    addOvertime(2, QDate(2024, 3, 4), 100, 0, 0);   // zero balance: quantity 0
    addOvertime(3, QDate(2024, 3, 4), 50, 120, 0);  // no sheet: skipped
    TdmPagtoHoraExtra payments(dm, funcoes);
    QList<BalanceRow> rows = payments.SearchBalances({});
    ASSERT_EQ(rows.size(), 3);
    for (BalanceRow& b : rows)
        b.selected = true;
    TRegPagtoLote pay;
    pay.payDate = QDate(2024, 4, 5);
    pay.registerLine = true;
    pay.competence = "03/2024";
    pay.order = "S";
    pay.entryType = 11;
    // BRUNO's zero balance still writes a line of quantity 0 and value 0; CARLA has no sheet for
    // 03/2024, so she is skipped and her record stays open, giving 2.
    EXPECT_EQ(payments.PayBalances(rows, pay), 2);
    // 1.5 hours x RoundTo2(10 + 5) = 22.50.
    EXPECT_EQ(sheetLines(10), (QStringList{"1:1 qtde= valor=2200.00 data=01/03/2024",
                                           "2:11 qtde=1.30000 valor=22.50 data=01/03/2024"}));
    // Payroll lines are dated 01/03/2024, the sheet's period start, not the pay date.
    EXPECT_EQ(sheetLines(20), (QStringList{"1:11 qtde=0.00000 valor=0.00 data=01/03/2024"}));
    EXPECT_EQ(paymentState(3), QStringList{"04/03=open"});
    // The line's log is keyed on sheet and order ("10|2") and shows the quantity going from 0,00
    // to 1,30 with a comma decimal.
    EXPECT_EQ(count("select count(*) from LOG where ARQUIVO_LG = 'TIPOLANC' and CAMPO_LG = 'PAGTO HORAS EXTRA EM LOTE' "
                    "and CHAVE_LG = '10|2' and VALORANTIGO_LG = '0,00' and VALORATUAL_LG = '1,30'"),
              1);
}

TEST_F(OvertimeTest, AFailingPayrollLineLeavesTheBalancesBeforeItPaidAndItsOwnUntouched)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00");
    addSheet(10, 1, "03/2024");
    addSheet(20, 2, "03/2024");
    addOvertime(1, QDate(2024, 3, 4), 50, 90, 0);
    addOvertime(2, QDate(2024, 3, 4), 50, 60, 0);
    addOvertime(2, QDate(2024, 3, 6), 50, 60, 0);
    ddl("create exception E_TESTE 'linha recusada'");
    // The trigger raises E_TESTE for every line inserted into sheet 20, so only BRUNO's payroll
    // line fails.
    ddl("create trigger T_TESTE for LANCFOLHA before insert as begin if (new.CODFOLHA_LF = 20) then exception "
        "E_TESTE; end");
    TdmPagtoHoraExtra payments(dm, funcoes);
    QList<BalanceRow> rows = payments.SearchBalances({});
    ASSERT_EQ(rows.size(), 2);
    // ANA's balance comes first, so it is fully paid before BRUNO's line is refused.
    ASSERT_EQ(rows[0].employee, 1);
    for (BalanceRow& b : rows)
        b.selected = true;
    TRegPagtoLote pay{QDate(2024, 4, 5), true, "03/2024", "S", 11};
    const qint64 logBefore = count("select count(*) from LOG");
    // The database exception reaches the caller as fb::Error. The test expects ANA's stamp and
    // line to stay and both of BRUNO's records to stay open, so each balance stands or falls on
    // its own.
    EXPECT_THROW(payments.PayBalances(rows, pay), fb::Error);
    EXPECT_EQ(paymentState(1), QStringList{"04/03=05/04/2024"});
    EXPECT_EQ(paymentState(2), (QStringList{"04/03=open", "06/03=open"}));
    EXPECT_EQ(sheetLines(10).size(), 1);
    EXPECT_TRUE(sheetLines(20).isEmpty());
    // The first balance's stamp and line were logged, nothing of the second.
    EXPECT_EQ(count("select count(*) from LOG") - logBefore, 2);
}

TEST_F(OvertimeTest, PercentagesWithoutARateAndBadCompetencesAreRefusedBeforeAnythingIsStamped)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(2, "BRUNO", "2200.00");
    addSheet(10, 1, "03/2024");
    addSheet(20, 2, "03/2024");
    addOvertime(1, QDate(2024, 3, 4), 50, 90, 0);
    addOvertime(2, QDate(2024, 3, 4), 60, 60, 0);
    TdmPagtoHoraExtra payments(dm, funcoes);
    QList<BalanceRow> rows = payments.SearchBalances({});
    for (BalanceRow& b : rows)
        b.selected = true;
    struct Case {
        TRegPagtoLote pay;
        QString message;
    };
    // The fields are pay date, payroll-line flag, competence, sheet order and entry type, and the
    // messages come in the order the checks run. The last case can fail only on BRUNO's 60 %,
    // whose message names the employee and the allowed percentages.
    const QList<Case> cases = {
        {{QDate(), false, "", "", 0}, "É necessário informar a data de pagamento."},
        {{QDate(2024, 4, 5), true, "  /    ", "S", 11}, "É necessário informar a competência da folha."},
        {{QDate(2024, 4, 5), true, "13/2024", "S", 11}, "Mes/Ano competencia inválido."},
        {{QDate(2024, 4, 5), true, "03/2024", "", 11}, "É necessário informar o tipo de competência da folha."},
        {{QDate(2024, 4, 5), true, "03/2024", "S", 0}, "É necessário informar o tipo de lançamento da folha."},
        {{QDate(2024, 4, 5), true, "03/2024", "S", 11},
         "Não há valor de hora extra para o percentual de 60% (funcionário 2 - BRUNO). Só podem ser lançados na "
         "folha os percentuais 50, 70, 80 e 100."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ruleText([&] { payments.PayBalances(rows, c.pay); }), c.message);
    // An empty list paired with a pay that has no date still gives the empty-list message, so that
    // check runs before the date check.
    EXPECT_EQ(ruleText([&] { payments.PayBalances({}, cases[0].pay); }), "Nenhum registro para pagamento encontrado.");
    EXPECT_EQ(count("select count(*) from HORA_EXTRA where DTPAGTO_HE is not null"), 0);
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    // Without the payroll line any percentage can be paid.
    EXPECT_EQ(payments.PayBalances(rows, {QDate(2024, 4, 5), false, "", "", 0}), 2);
}

TEST_F(OvertimeTest, SingleScreenPaysOpenRowsCancelsPaidOnesAndRefusesRowsPaidMeanwhile)
{
    addEmployee(1, "ANA", "2200.00");
    addEmployee(1, "OUTRA", "2200.00", "A", 2);
    addOvertime(1, QDate(2024, 3, 4), 50, 90, 0);
    addOvertime(1, QDate(2024, 3, 5), 50, 30, 0, "0", QDate(2024, 3, 10));
    addOvertime(1, QDate(2024, 3, 6), 50, 60, 0);
    addOvertime(1, QDate(2024, 3, 4), 50, 60, 0, "0", QDate(), 2);  // the other company's employee 1
    TdmPagtoHoraExtra payments(dm, funcoes);
    TFiltrosPagtoHoraExtra f;
    // Search requires an employee, a start date and an end date, in that order.
    EXPECT_EQ(ruleText([&] { payments.Search(f); }), "É necessário escolher um funciónário!");
    f.employee = 1;
    EXPECT_EQ(ruleText([&] { payments.Search(f); }), "O campo Periodo Hora Extra Inicial deve ser preenchido!");
    f.start = QDate(2024, 3, 1);
    EXPECT_EQ(ruleText([&] { payments.Search(f); }), "O campo Periodo Hora Extra Final deve ser preenchido");
    f.end = QDate(2024, 3, 31);
    // With both flags off every record in the period is listed, including the one already paid,
    // but only for the current company.
    f.open = f.paid = false;
    QList<PaymentRecord> rows = payments.Search(f);
    ASSERT_EQ(rows.size(), 3);  // both unticked: all of the period, this company only
    for (PaymentRecord& r : rows)
        r.selected = true;
    // The record already paid on 10/03 is skipped and keeps its date.
    EXPECT_EQ(payments.Pay(rows, QDate(2024, 4, 1)), 2);  // the paid row is skipped
    EXPECT_EQ(paymentState(1), (QStringList{"04/03=01/04/2024", "05/03=10/03/2024", "06/03=01/04/2024"}));
    EXPECT_EQ(count("select count(*) from HORA_EXTRA where EMPRESA_HE = 2 and DTPAGTO_HE is null"), 1);

    f.open = true;
    f.paid = false;
    // Every record in the period is now paid, so the open-only search is empty.
    EXPECT_TRUE(payments.Search(f).isEmpty());
    f.open = false;
    f.paid = true;
    // The paid range 01/04 to 01/04 picks the two records just paid and leaves out the one paid on
    // 10/03.
    f.payStart = QDate(2024, 4, 1);
    f.payEnd = QDate(2024, 4, 1);
    rows = payments.Search(f);
    ASSERT_EQ(rows.size(), 2);
    rows[0].selected = true;
    // The cancellation clears the payment date of the ticked 04/03 record, and the log records the
    // cancel date as the current value.
    EXPECT_EQ(payments.CancelPayments(rows, QDate(2024, 4, 2)), 1);
    EXPECT_EQ(paymentState(1), (QStringList{"04/03=open", "05/03=10/03/2024", "06/03=01/04/2024"}));
    EXPECT_EQ(count("select count(*) from LOG where CAMPO_LG = 'CANC_PAGTO_HORA_EXTRA' and VALORATUAL_LG = "
                    "'02/04/2024'"),
              1);

    // Listed open, then paid by another station before this one pays.
    f = {};
    f.employee = 1;
    f.start = QDate(2024, 3, 1);
    f.end = QDate(2024, 3, 31);
    // With the filter reset, only open records are listed; this first search is replaced by the
    // one after the insert, which sees 04/03 and the new 07/03.
    rows = payments.Search(f);
    exec("insert into HORA_EXTRA (FUNCIONARIO_HE, DATA_HE, PERCENTUAL_HE, EMPRESA_HE, CREDITO_HE) values (1, "
         "'2024-03-07', 50, 1, 60)");
    rows = payments.Search(f);
    ASSERT_EQ(rows.size(), 2);
    // Stamps 07/03 behind the screen's back, as another station would.
    exec("update HORA_EXTRA set DTPAGTO_HE = '2024-04-03' where DATA_HE = '2024-03-07'");
    for (PaymentRecord& r : rows)
        r.selected = true;
    // The conflict refuses the whole payment: 04/03 also stays open.
    EXPECT_THROW(payments.Pay(rows, QDate(2024, 4, 9)), PaymentConflict);
    EXPECT_EQ(paymentState(1),
              (QStringList{"04/03=open", "05/03=10/03/2024", "06/03=01/04/2024", "07/03=03/04/2024"}));
}

// Two stations on one database through the Firebird server.
class TwoStations : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Runs only against a Firebird server named by environment variables; otherwise the test
        // is skipped.
        const char* server = std::getenv("TALVIK_TEST_SERVER");
        const char* folder = std::getenv("TALVIK_TEST_SERVER_DIR");
        if (!server || !folder)
            GTEST_SKIP() << "no Firebird server configured (TALVIK_TEST_SERVER)";
        const char* password = std::getenv("TALVIK_TEST_SERVER_PASSWORD");
        // The address is "server:folder/<uuid>.fdb", so each run creates a database file of its
        // own.
        settings.address = QString::fromUtf8(server) + u':'
                           + QDir(QString::fromUtf8(folder)).filePath(QUuid::createUuid().toString(QUuid::WithoutBraces)
                                                                      + ".fdb");
        settings.password = password ? QString::fromUtf8(password) : QString();
        settings.forcedWrites = false;
        // Creates the main schema, then seeds one company, employee 1, sheet 10 for 03/2024 and
        // three 1-hour records at 50 %, which together form one balance.
        core::DatabaseInstaller::create(core::DatabaseInstaller::Kind::Main, settings);
        fb::Connection setup(settings);
        setup.execute("insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) values (1, 'A', '1', 10)");
        setup.execute("insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, SALARIO_FU, STATUS_FU) values (1, 1, "
                      "'ANA', 2200, 'A')");
        setup.execute("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL) values "
                      "(10, 1, 1, '03/2024', 'S')");
        for (int day : {4, 5, 6})
            setup.execute("insert into HORA_EXTRA (FUNCIONARIO_HE, DATA_HE, PERCENTUAL_HE, EMPRESA_HE, CREDITO_HE) "
                          "values (1, :D, 50, 1, 3600)",
                          {{"D", QDate(2024, 3, day)}});
        // Both data modules get the same settings, company and user, acting as two workstations on
        // one database.
        for (core::TdmPrinc* dm : {&stationA, &stationB}) {
            dm->connection().setSettings(settings);
            dm->CurrentCompany = 1;
            dm->CurrentUser = "ANA";
        }
    }
    fb::ConnectionSettings settings;
    core::TdmPrinc stationA;
    core::TdmPrinc stationB;
    core::DialogRecorder dialogs;
};

TEST_F(TwoStations, TheSameBalanceIsPaidOnceAndTheLaterStationIsTold)
{
    calculation::TFuncoes funcoesA(stationA), funcoesB(stationB);
    TdmPagtoHoraExtra payA(stationA, funcoesA), payB(stationB, funcoesB);
    QList<BalanceRow> rowsA = payA.SearchBalances({});
    // Both stations list the same open balance before either one pays.
    QList<BalanceRow> rowsB = payB.SearchBalances({});
    ASSERT_EQ(rowsA.size(), 1);
    ASSERT_EQ(rowsB.size(), 1);
    rowsA[0].selected = rowsB[0].selected = true;
    const TRegPagtoLote pay{QDate(2024, 4, 5), true, "03/2024", "S", 11};
    EXPECT_EQ(payA.PayBalances(rowsA, pay), 1);
    EXPECT_TRUE(payA.conflicts().isEmpty());
    // The later station pays nothing and gets no exception; the balance is reported in conflicts()
    // as "employee - name (percentage%)".
    EXPECT_EQ(payB.PayBalances(rowsB, {QDate(2024, 4, 8), true, "03/2024", "S", 11}), 0);
    EXPECT_EQ(payB.conflicts(), QStringList{"1 - ANA (50%)"});

    fb::Connection check(settings);
    EXPECT_EQ(check.query("select count(*) from LANCFOLHA").scalar(0).toInt(), 1);
    // One sheet line, and all three records carry station A's date.
    EXPECT_EQ(check.query("select count(*) from HORA_EXTRA where DTPAGTO_HE = '2024-04-05'").scalar(0).toInt(), 3);

    // Single payment: a row paid by the other station in the meantime rolls the whole payment back.
    check.execute("update HORA_EXTRA set DTPAGTO_HE = null");
    TFiltrosPagtoHoraExtra f;
    f.employee = 1;
    f.start = QDate(2024, 3, 1);
    f.end = QDate(2024, 3, 31);
    QList<PaymentRecord> a = payA.Search(f);
    QList<PaymentRecord> b = payB.Search(f);
    for (PaymentRecord& r : a)
        r.selected = true;
    b[1].selected = true;
    EXPECT_EQ(payB.Pay(b, QDate(2024, 4, 8)), 1);
    // B paid 05/03 first, so A's whole payment is refused and only B's stamp remains.
    EXPECT_THROW(payA.Pay(a, QDate(2024, 4, 9)), PaymentConflict);
    EXPECT_EQ(check.query("select count(*) from HORA_EXTRA where DTPAGTO_HE is not null").scalar(0).toInt(), 1);
    EXPECT_EQ(check.query("select DTPAGTO_HE from HORA_EXTRA where DATA_HE = '2024-03-05'").scalar(0).toDate(),
              QDate(2024, 4, 8));
}
