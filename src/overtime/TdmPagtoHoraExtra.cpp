/*
 * Reads and pays overtime records of the current company, either one record at a time or as
 * balances per employee and percentage. Search feeds Pay and CancelPayments, which stamp or clear
 * DTPAGTO_HE through the guarded update statements below and throw before committing if any ticked
 * row does not change exactly once. SearchBalances groups open records into BalanceRow lists.
 * PayBalances first calls CheckPayment, then stamps those balances one at a time under a savepoint
 * and can add a LANCFOLHA line to the employee's sheet found by SheetOf. Each change goes with a
 * WriteAuditLog call in the same transaction.
 */
#include "overtime/TdmPagtoHoraExtra.h"

#include "calculation/HourText.h"
#include "calculation/TFuncoes.h"
#include "core/BrFormat.h"
#include "core/Rounding.h"
#include "core/TdmPrinc.h"
#include "overtime/OvertimeMath.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <algorithm>
#include <memory>

namespace overtime {

namespace {

// PayBalances commits and opens a new transaction after this many paid balances, so a long batch
// is written in steps rather than in one transaction.
constexpr int kCommitEvery = 50;
// Stamps one record with the payment date only while it is still open. The key is company,
// employee, date and percentage, so affectedRows() reports 0 when the record was paid meanwhile.
const QString kStamp = QStringLiteral(
    "update hora_extra h set h.dtpagto_he = :datapagto\nwhere h.funcionario_he = :func and h.data_he = :data\n"
    "and h.empresa_he = :empresa and h.percentual_he = :perc\nand h.dtpagto_he is null");
// Mirror of kStamp: clears the date only while the record is still paid, so a record whose payment
// was already cancelled matches no row.
const QString kUnstamp = QStringLiteral(
    "update hora_extra h set h.dtpagto_he = null\nwhere h.funcionario_he = :func and h.data_he = :data\n"
    "and h.empresa_he = :empresa and h.percentual_he = :perc\nand h.dtpagto_he is not null");

// DTPAGTO_HE is a timestamp; payment dates are written and filtered at 00:00 of the chosen day.
QDateTime midnight(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

// Binds the four key columns shared by kStamp and kUnstamp; callers add :datapagto where the
// statement needs it.
fb::Params keyParams(const PaymentRecord& r)
{
    return {{QStringLiteral("func"), r.employee},
            {QStringLiteral("data"), r.date},
            {QStringLiteral("empresa"), r.company},
            {QStringLiteral("perc"), r.percentage}};
}

// Audit key company|employee|percentage|formatted date, so the payment and the cancellation of one
// record log the same key.
QString auditKey(const PaymentRecord& r)
{
    return QStringLiteral("%1|%2|%3|%4").arg(r.company).arg(r.employee).arg(r.percentage).arg(core::BrFormat::date(r.date));
}

// Fills a PaymentRecord from a select * row by looking each column up by name, so the column order
// of HORA_EXTRA does not matter; selected stays false.
PaymentRecord recordOf(const fb::ResultSet& rs, const std::vector<fb::Value>& row)
{
    auto v = [&](const char* name) { return row[size_t(rs.columnIndex(QString::fromLatin1(name)))]; };
    PaymentRecord r;
    r.company = int(v("EMPRESA_HE").toInt());
    r.employee = int(v("FUNCIONARIO_HE").toInt());
    r.date = v("DATA_HE").toDate();
    r.percentage = int(v("PERCENTUAL_HE").toInt());
    r.credit = v("CREDITO_HE").toInt();
    r.debit = v("DEBITO_HE").toInt();
    // A null DTPAGTO_HE leaves paid invalid, which isPaid() reports as open.
    if (!v("DTPAGTO_HE").isNull())
        r.paid = v("DTPAGTO_HE").toDateTime();
    r.note = v("OBS_HE").toString();
    return r;
}

// Savepoint of one unit of a run inside a longer transaction.
void savepoint(fb::Connection& c, fb::Transaction& tx, const char* statement)
{
    // Savepoint commands run through executeImmediate inside tx, so they act on the same
    // transaction as the statements prepared on it.
    c.executeImmediate(tx, QString::fromLatin1(statement));
}

}  // namespace

QList<PaymentRecord> TdmPagtoHoraExtra::Search(const TFiltrosPagtoHoraExtra& f)
{
    using payroll::RuleError;
    // Checks run in screen order and each throws with the name of the field at fault; no query
    // runs until all three pass.
    if (f.employee <= 0)
        throw RuleError(QStringLiteral("É necessário escolher um funciónário!"), QStringLiteral("FUNCIONARIO"));
    if (!f.start.isValid())
        throw RuleError(QStringLiteral("O campo Periodo Hora Extra Inicial deve ser preenchido!"),
                        QStringLiteral("DATAINI"));
    if (!f.end.isValid())
        throw RuleError(QStringLiteral("O campo Periodo Hora Extra Final deve ser preenchido"),
                        QStringLiteral("DATAFIM"));
    fb::Params p{{QStringLiteral("codfunc"), f.employee},
                 {QStringLiteral("dataini"), f.start},
                 {QStringLiteral("datafim"), f.end},
                 {QStringLiteral("empresa"), dm_.CurrentCompany}};
    QStringList sql{QStringLiteral("select * from hora_extra h"), QStringLiteral("where h.funcionario_he = :codfunc"),
                    QStringLiteral("and h.empresa_he = :empresa"), QStringLiteral("and h.data_he >= :dataini"),
                    QStringLiteral("and h.data_he <= :datafim")};
    // Payment-date bounds are optional; with only one side set, the range is open on the other.
    if (f.payStart.isValid()) {
        sql << QStringLiteral("and h.dtpagto_he >= :dtpagtoini");
        p.set(QStringLiteral("dtpagtoini"), midnight(f.payStart));
    }
    if (f.payEnd.isValid()) {
        // The whole last day counts, whatever the time stamped.
        sql << QStringLiteral("and h.dtpagto_he < :dtpagtofim");
        // Example: a final payment day D becomes "< D+1 at 00:00", so a stamp at 23:59 of D is
        // still included.
        p.set(QStringLiteral("dtpagtofim"), midnight(f.payEnd.addDays(1)));
    }
    // With both or neither of open and paid ticked, no payment condition is added and every record
    // in the period is listed.
    if (f.open && !f.paid)
        sql << QStringLiteral("and h.dtpagto_he is null");
    else if (f.paid && !f.open)
        sql << QStringLiteral("and h.dtpagto_he is not null");
    sql << QStringLiteral("order by h.data_he, h.percentual_he");
    const fb::ResultSet rs = dm_.connection().query(sql.join(u'\n'), p);
    QList<PaymentRecord> out;
    for (const auto& row : rs.rows)
        out << recordOf(rs, row);
    return out;
}

int TdmPagtoHoraExtra::Pay(const QList<PaymentRecord>& rows, const QDate& payDate)
{
    fb::Connection& c = dm_.connection();
    fb::Transaction tx(c);
    fb::Statement stamp(c, tx, kStamp);
    int done = 0;
    // Rows that are unticked or already paid are skipped and not counted.
    for (const PaymentRecord& r : rows) {
        if (!r.selected || r.isPaid())
            continue;
        fb::Params p = keyParams(r);
        p.set(QStringLiteral("datapagto"), midnight(payDate));
        stamp.run(tx, p);
        // Exactly one stamped row is expected per record; 0 means it was paid or removed
        // meanwhile. The throw leaves the loop before tx.commit(), so no stamp or audit row of
        // this call is committed.
        if (stamp.affectedRows() != 1)
            throw PaymentConflict(kConflict.arg(core::BrFormat::date(r.date)));
        // The audit entry is written through tx, so it is committed only together with the stamp.
        dm_.WriteAuditLog(auditKey(r), QStringLiteral("HORA_EXTRA"), QStringLiteral("PAGTO_HORA_EXTRA"), QString(),
                          core::BrFormat::date(payDate), &tx);
        ++done;
    }
    tx.commit();
    return done;
}

int TdmPagtoHoraExtra::CancelPayments(const QList<PaymentRecord>& rows, const QDate& today)
{
    fb::Connection& c = dm_.connection();
    fb::Transaction tx(c);
    fb::Statement unstamp(c, tx, kUnstamp);
    int done = 0;
    for (const PaymentRecord& r : rows) {
        // Only ticked rows that are paid are cleared; the returned count excludes the rest.
        if (!r.selected || !r.isPaid())
            continue;
        unstamp.run(tx, keyParams(r));
        // Same conflict rule as Pay: the record must still have been paid when it was cleared.
        if (unstamp.affectedRows() != 1)
            throw PaymentConflict(kConflict.arg(core::BrFormat::date(r.date)));
        dm_.WriteAuditLog(auditKey(r), QStringLiteral("HORA_EXTRA"), QStringLiteral("CANC_PAGTO_HORA_EXTRA"), QString(),
                          core::BrFormat::date(today), &tx);
        ++done;
    }
    tx.commit();
    return done;
}

QList<BalanceRow> TdmPagtoHoraExtra::SearchBalances(const TFiltrosPagtoLote& f)
{
    fb::Params p{{QStringLiteral("empresa"), dm_.CurrentCompany}};
    QStringList sql{QStringLiteral("select he.*, f.nome_fu as NomeFunc"), QStringLiteral("from hora_extra he"),
                    QStringLiteral("left join funcionario f on f.codigo_fu = he.funcionario_he and f.empresa_fu = "
                                   ":empresa"),
                    QStringLiteral("where he.empresa_he = :empresa")};
    // An empty employee list adds no condition. Otherwise BoundIntList binds the codes as FUNC
    // parameters into p and receives exceptEmployees.
    if (const QList<int> codes = ParseEmployeeCodes(f.employees, QStringLiteral("FUNCIONARIOS")); !codes.isEmpty())
        sql << QStringLiteral("and ")
                   + BoundIntList(QStringLiteral("he.funcionario_he"), f.exceptEmployees, QStringLiteral("FUNC"), codes, p);
    if (f.start.isValid()) {
        sql << QStringLiteral("and he.data_he >= :dataini");
        p.set(QStringLiteral("dataini"), f.start);
    }
    if (f.end.isValid()) {
        sql << QStringLiteral("and he.data_he <= :datafim");
        p.set(QStringLiteral("datafim"), f.end);
    }
    // Only open records make up a balance, whatever dates are chosen.
    sql << QStringLiteral("and he.dtpagto_he is null");
    if (f.status == TFiltrosPagtoLote::Status::Active)
        sql << QStringLiteral("and f.status_fu = 'A'");
    else if (f.status == TFiltrosPagtoLote::Status::Inactive)
        sql << QStringLiteral("and f.status_fu = 'D'");
    // This order only decides the order in which balances are first created; the final sort below
    // reorders them.
    sql << QStringLiteral("order by f.nome_fu, percentual_he, data_he");

    const fb::ResultSet rs = dm_.connection().query(sql.join(u'\n'), p);
    const int nameColumn = rs.columnIndex(QStringLiteral("NOMEFUNC"));
    const int valueColumn = rs.columnIndex(QStringLiteral("VALOR_HE"));
    QList<BalanceRow> rows;
    for (const auto& row : rs.rows) {
        const PaymentRecord r = recordOf(rs, row);
        // A linear search on the employee and percentage pair, so the records of a pair need not
        // be adjacent. Each new pair is appended with the name taken from the joined column.
        auto it = std::find_if(rows.begin(), rows.end(), [&](const BalanceRow& b) {
            return b.employee == r.employee && b.percentage == r.percentage;
        });
        if (it == rows.end()) {
            BalanceRow b;
            b.employee = r.employee;
            b.name = row[size_t(nameColumn)].toString();
            b.percentage = r.percentage;
            rows << b;
            it = rows.end() - 1;
        }
        // Balance is in seconds: for example, credits of 3600 and 1800 with a debit of 900 give
        // 4500. value sums VALOR_HE, and records keeps every open record, which PayBalances later
        // stamps.
        it->balance += r.credit - r.debit;
        it->value += row[size_t(valueColumn)].toDouble();
        it->records << r;
    }
    // Balances below zero are dropped; a zero balance is kept.
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const BalanceRow& b) { return b.balance < 0; }), rows.end());
    // Stable sort by percentage, then by employee code.
    std::stable_sort(rows.begin(), rows.end(), [](const BalanceRow& a, const BalanceRow& b) {
        return a.percentage != b.percentage ? a.percentage < b.percentage : a.employee < b.employee;
    });
    return rows;
}

std::optional<int> TdmPagtoHoraExtra::SheetOf(int employee, const QString& competence, const QString& order)
{
    // The competence is trimmed before binding; ORDEM_FL is matched as given.
    const fb::ResultSet r = dm_.connection().query(
        QStringLiteral("select F.CODIGO_FL\nfrom FOLHA F\nwhere F.FUNCIONARIO_FL = :FUNC and\nF.EMPRESA_FL = :EMPRESA "
                       "and\nF.COMPETENCIA_FL = :COMP and\nF.ORDEM_FL = :ORD"),
        {{QStringLiteral("FUNC"), employee},
         {QStringLiteral("EMPRESA"), dm_.CurrentCompany},
         {QStringLiteral("COMP"), competence.trimmed()},
         {QStringLiteral("ORD"), order}});
    // No sheet gives nullopt; with several matches, the first row returned is used.
    if (r.rows.empty())
        return std::nullopt;
    return int(r.rows[0][0].toInt());
}

void TdmPagtoHoraExtra::CheckPayment(const QList<BalanceRow>& rows, const TRegPagtoLote& payment)
{
    using payroll::RuleError;
    // The empty list and the missing pay date are always checked; the payroll fields are checked
    // only when registerLine is set.
    if (rows.isEmpty())
        throw RuleError(QStringLiteral("Nenhum registro para pagamento encontrado."));
    if (!payment.payDate.isValid())
        throw RuleError(QStringLiteral("É necessário informar a data de pagamento."), QStringLiteral("DATAPAGTO"));
    if (!payment.registerLine)
        return;
    // Removing '/' first makes a competence that holds only its separator and blanks count as
    // empty.
    if (QString(payment.competence).remove(u'/').trimmed().isEmpty())
        throw RuleError(QStringLiteral("É necessário informar a competência da folha."), QStringLiteral("COMPETENCIA"));
    if (!IsValidCompetence(payment.competence))
        throw RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));
    if (payment.order.trimmed().isEmpty())
        throw RuleError(QStringLiteral("É necessário informar o tipo de competência da folha."),
                        QStringLiteral("ORDEM"));
    if (payment.entryType <= 0)
        throw RuleError(QStringLiteral("É necessário informar o tipo de lançamento da folha."),
                        QStringLiteral("TIPOLANC"));
    // Only ticked balances are checked, so an unticked balance at an unsupported percentage does
    // not block the batch.
    for (const BalanceRow& b : rows)
        if (b.selected && !PercentageHasPayrollRate(b.percentage))
            throw RuleError(QStringLiteral("Não há valor de hora extra para o percentual de %1% (funcionário %2 - %3). "
                                           "Só podem ser lançados na folha os percentuais 50, 70, 80 e 100.")
                                .arg(b.percentage)
                                .arg(b.employee)
                                .arg(b.name),
                            QStringLiteral("GRID"));
}

int TdmPagtoHoraExtra::PayBalances(const QList<BalanceRow>& rows, const TRegPagtoLote& payment)
{
    // conflicts_ is cleared first, so conflicts() reflects only the last call, even when
    // CheckPayment throws.
    conflicts_.clear();
    CheckPayment(rows, payment);
    fb::Connection& c = dm_.connection();
    QDate start, end;
    if (payment.registerLine) {
        // The competence is read as month/year behind a fixed day 01. Order "A" ends the period on
        // the 15th; any other order ends it on the last day of the month. start and end set the
        // context for the rate, and start is the date of the payroll line.
        start = QDate::fromString(QStringLiteral("01/") + payment.competence.trimmed(), QStringLiteral("dd/MM/yyyy"));
        end = payment.order == QLatin1String("A") ? QDate(start.year(), start.month(), 15)
                                                  : QDate(start.year(), start.month(), start.daysInMonth());
    }

    auto tx = std::make_unique<fb::Transaction>(c);
    fb::Statement stamp(c, *tx, kStamp);
    fb::Statement lastLine(c, *tx,
                           QStringLiteral("select max(L.ORDEM_LF) from LANCFOLHA L where L.CODFOLHA_LF = :CODFOLHA"));
    fb::Statement insertLine(c, *tx,
                             QStringLiteral("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, "
                                            "QTDE_LF, VALOR_LF) values (:CODFOLHA, :ORDEM, :TIPO, :DATA, :QTDE, "
                                            ":VALOR)"));
    int paid = 0;
    int sinceCommit = 0;
    for (const BalanceRow& b : rows) {
        if (!b.selected)
            continue;
        // Without registerLine no sheet is looked up. With it, an employee without a sheet for
        // that competence and order is skipped entirely: not stamped and not counted.
        std::optional<int> sheet;
        if (payment.registerLine) {
            sheet = SheetOf(b.employee, payment.competence, payment.order);
            if (!sheet)
                continue;
        }
        // The savepoint lets one balance be undone without losing the balances already done in tx.
        savepoint(c, *tx, "SAVEPOINT PAGTO_SALDO");
        try {
            qint64 stamped = 0;
            for (const PaymentRecord& r : b.records) {
                fb::Params p = keyParams(r);
                p.set(QStringLiteral("datapagto"), midnight(payment.payDate));
                stamp.run(*tx, p);
                stamped += stamp.affectedRows();
                dm_.WriteAuditLog(auditKey(r), QStringLiteral("HORA_EXTRA"), QStringLiteral("PAGTO_HORA_EXTRA"),
                                  QString(), core::BrFormat::date(payment.payDate), tx.get());
            }
            // kStamp matches only open records. For example, three records with one paid meanwhile
            // give stamped 2, so the whole balance is rolled back to the savepoint, listed in
            // conflicts_ and not counted.
            if (stamped != b.records.size()) {
                savepoint(c, *tx, "ROLLBACK TO SAVEPOINT PAGTO_SALDO");
                conflicts_ << QStringLiteral("%1 - %2 (%3%)").arg(b.employee).arg(b.name).arg(b.percentage);
                continue;
            }
            if (sheet) {
                funcoes_.PrepareContext(b.employee, start, end);
                core::CalcResult rate;
                // Any percentage other than 50, 70 or 80 takes the 100 rate.
                switch (b.percentage) {
                case 50: rate = funcoes_.CalcOvertime50(); break;
                case 70: rate = funcoes_.CalcOvertime70(); break;
                case 80: rate = funcoes_.CalcOvertime80(); break;
                default: rate = funcoes_.CalcOvertime100(); break;
                }
                // The quantity is in hundredths: 250 is passed as 2.5 to HoursToDecimalRounded.
                // The value is that result times the rate's credit, rounded to two places.
                const qint64 hundredths = BalanceQuantityHundredths(b.balance);
                const double units = calculation::HoursToDecimalRounded(double(hundredths) / 100);
                const double value = core::RoundTo2(units * rate.credit.toDouble());
                // The next line number is the sheet's highest ORDEM_LF plus one, read inside the
                // same transaction; a highest order of 4 gives 5.
                const int line = int(lastLine.run(*tx, {{QStringLiteral("CODFOLHA"), *sheet}}).scalar(0).toInt()) + 1;
                // QTDE has scale 5, so 250 hundredths are sent as 250000 (2.50000). VALOR is the
                // rounded value in cents at scale 2, so 37.5 is sent as 3750.
                insertLine.run(*tx, {{QStringLiteral("CODFOLHA"), *sheet},
                                     {QStringLiteral("ORDEM"), line},
                                     {QStringLiteral("TIPO"), payment.entryType},
                                     {QStringLiteral("DATA"), midnight(start)},
                                     {QStringLiteral("QTDE"), fb::Value::decimal(hundredths * 1000, 5)},
                                     {QStringLiteral("VALOR"), fb::Value::decimal(qRound64(value * 100), 2)}});
                dm_.WriteAuditLog(QStringLiteral("%1|%2").arg(*sheet).arg(line), QStringLiteral("TIPOLANC"),
                                  QStringLiteral("PAGTO HORAS EXTRA EM LOTE"), QStringLiteral("0,00"),
                                  core::BrFormat::number(double(hundredths) / 100, 2), tx.get());
            }
            savepoint(c, *tx, "RELEASE SAVEPOINT PAGTO_SALDO ONLY");
        } catch (...) {
            savepoint(c, *tx, "ROLLBACK TO SAVEPOINT PAGTO_SALDO");
            tx->commit();
            throw;
        }
        ++paid;
        // After every kCommitEvery paid balances the work is committed and a fresh transaction is
        // started.
        if (++sinceCommit == kCommitEvery) {
            tx->commit();
            tx = std::make_unique<fb::Transaction>(c);
            sinceCommit = 0;
        }
    }
    tx->commit();
    return paid;
}

}  // namespace overtime
