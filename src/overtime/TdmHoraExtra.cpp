/*
 * Reads and writes HORA_EXTRA rows of the company currently selected in core::TdmPrinc, for the
 * single-record register, the batch register and two searches. The single register works on one
 * record set: OpenOvertime or NewOvertime loads or appends a row, the setters change fields and
 * recompute VALOR_HE from the employee's salary, and SaveOvertime or DeleteOvertime sends the
 * change log to the database with its audit rows in one transaction. GenerateBatch uses its own
 * record set and transaction. Every query filters by dm_.CurrentCompany, read at call time.
 */
#include "overtime/TdmHoraExtra.h"

#include "core/TdmPrinc.h"
#include "overtime/OvertimeMath.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace overtime {

namespace {

// Finds one record by its four key columns; kKeys names the same columns as the key fields for
// writes.
const QString kSelect = QStringLiteral(
    "select * from HORA_EXTRA he where he.funcionario_he = :func\nand he.data_he = :data and he.empresa_he = "
    ":empresa\nand he.percentual_he = :perc");
const QString kKeys = QStringLiteral("FUNCIONARIO_HE, DATA_HE, PERCENTUAL_HE, EMPRESA_HE");


}  // namespace

TdmHoraExtra::TdmHoraExtra(core::TdmPrinc& dm) : dm_(dm) {}

fb::Connection& TdmHoraExtra::connection() { return dm_.connection(); }

int TdmHoraExtra::company() const { return dm_.CurrentCompany; }

bool TdmHoraExtra::editing() const
{
    return records_.state() == core::RecordSet::State::Edit || records_.state() == core::RecordSet::State::Insert;
}

bool TdmHoraExtra::OpenOvertime(int employee, int percentage, const QDate& date)
{
    // A row under edit blocks the lookup; a row being inserted does not, but is dropped only once
    // a match is found.
    if (employee < 1 || !date.isValid() || date <= QDate(1899, 12, 30)
        || records_.state() == core::RecordSet::State::Edit)
        return false;
    // The query runs before any cancel, so a miss returns false with a pending new row still
    // intact.
    const fb::ResultSet found = dm_.connection().query(kSelect, {{QStringLiteral("func"), employee},
                                                                 {QStringLiteral("data"), date},
                                                                 {QStringLiteral("empresa"), dm_.CurrentCompany},
                                                                 {QStringLiteral("perc"), percentage}});
    if (found.rows.empty())
        return false;
    if (records_.isActive() && records_.state() == core::RecordSet::State::Insert)
        records_.cancel();
    records_.load(found);
    records_.setTableName(kTable);
    records_.setKeyFields(kKeys);
    records_.first();
    return true;
}

void TdmHoraExtra::NewOvertime()
{
    // Unsaved edits of the current row are dropped without a prompt.
    if (editing())
        records_.cancel();
    // The same select with employee and percentage -1 gives the record set HORA_EXTRA's columns
    // before the new row is appended.
    records_.load(dm_.connection().query(kSelect, {{QStringLiteral("func"), -1},
                                                   {QStringLiteral("data"), QDate(1899, 12, 30)},
                                                   {QStringLiteral("empresa"), dm_.CurrentCompany},
                                                   {QStringLiteral("perc"), -1}}));
    records_.setTableName(kTable);
    records_.setKeyFields(kKeys);
    records_.append();
    records_.setValue(QStringLiteral("EMPRESA_HE"), dm_.CurrentCompany);
}

bool TdmHoraExtra::EditOvertime()
{
    // A row still being inserted cannot be put into edit; it must be saved first.
    if (!records_.isActive() || records_.isEmpty() || records_.state() == core::RecordSet::State::Insert)
        return false;
    records_.edit();
    return true;
}

void TdmHoraExtra::CancelOvertime()
{
    if (!records_.isActive())
        return;
    // Cancel ends the edit of the current row, then cancelUpdates drops changes already posted but
    // not yet written.
    if (editing())
        records_.cancel();
    records_.cancelUpdates();
}

void TdmHoraExtra::DeleteOvertime()
{
    if (!records_.isActive() || records_.isEmpty())
        return;
    if (editing())
        records_.cancel();
    // Dropping pending changes can remove an unsaved new row, so emptiness is checked again before
    // deleting.
    records_.cancelUpdates();
    if (records_.isEmpty())
        return;
    records_.remove();
    try {
        fb::Transaction tx(dm_.connection());
        dm_.LogChanges(kTable, records_, &tx);
        records_.applyIn(tx);
        tx.commit();
    } catch (...) {
        // On failure the pending delete is dropped, so the row stays loaded, and the error goes to
        // the caller; the change log is merged only after a commit.
        records_.cancelUpdates();
        throw;
    }
    records_.mergeChangeLog();
}

void TdmHoraExtra::SaveOvertime()
{
    using payroll::RuleError;
    if (!records_.isActive() || (records_.isEmpty() && !editing()))
        return;
    // Checks run in this order and the first failure names its column, so the screen can focus
    // that field.
    if (records_.value(QStringLiteral("FUNCIONARIO_HE")).toInt() == 0)
        throw RuleError(QStringLiteral("O campo Funcionário deve ser preenchido!"), QStringLiteral("FUNCIONARIO_HE"));
    if (records_.value(QStringLiteral("PERCENTUAL_HE")).isNull())
        throw RuleError(QStringLiteral("O campo Percentual deve ser preenchido!"), QStringLiteral("PERCENTUAL_HE"));
    if (records_.value(QStringLiteral("DATA_HE")).isNull())
        throw RuleError(QStringLiteral("O campo Data deve ser preenchido!"), QStringLiteral("DATA_HE"));
    // At least one of debit or credit must be non-zero; both may be set.
    if (records_.value(QStringLiteral("DEBITO_HE")).toInt() == 0
        && records_.value(QStringLiteral("CREDITO_HE")).toInt() == 0)
        throw RuleError(QStringLiteral("O campo Debito ou o campo Crédito deve ser preenchido!"),
                        QStringLiteral("CREDITO_HE"));
    // Posting comes after the checks, so a refused save leaves the row in edit for correction.
    if (editing())
        records_.post();
    // Unlike DeleteOvertime, a failure here is not followed by cancelUpdates.
    fb::Transaction tx(dm_.connection());
    dm_.LogChanges(kTable, records_, &tx);
    records_.applyIn(tx);
    tx.commit();
    records_.mergeChangeLog();
}

void TdmHoraExtra::setEmployee(int code)
{
    records_.setValue(QStringLiteral("FUNCIONARIO_HE"), code);
    // The value depends on the employee's salary, so changing the employee recomputes it; the date
    // has no effect on it.
    recomputeValue();
}

void TdmHoraExtra::setDate(const QDate& date)
{
    // An invalid date is stored as null, which SaveOvertime then refuses.
    records_.setValue(QStringLiteral("DATA_HE"), date.isValid() ? fb::Value(date) : fb::Value());
}

void TdmHoraExtra::setPercentage(int percentage)
{
    records_.setValue(QStringLiteral("PERCENTUAL_HE"), percentage);
    recomputeValue();
}

void TdmHoraExtra::setCredit(qint64 seconds)
{
    records_.setValue(QStringLiteral("CREDITO_HE"), seconds);
    recomputeValue();
}

void TdmHoraExtra::setDebit(qint64 seconds)
{
    records_.setValue(QStringLiteral("DEBITO_HE"), seconds);
    recomputeValue();
}

void TdmHoraExtra::setNote(const QString& note)
{
    // Empty notes are stored as null, others cut to 100 characters.
    records_.setValue(QStringLiteral("OBS_HE"), note.isEmpty() ? fb::Value() : fb::Value(note.left(100)));
}

void TdmHoraExtra::recomputeValue()
{
    const int code = int(records_.value(QStringLiteral("FUNCIONARIO_HE")).toInt());
    // No employee yet (code 0) means salary 0, so VALOR_HE becomes 0.00 until one is chosen.
    const double salary = code > 0 ? employee(code).salary : 0;
    const double value = OvertimeRecordValue(salary, int(records_.value(QStringLiteral("PERCENTUAL_HE")).toInt()),
                                             records_.value(QStringLiteral("CREDITO_HE")).toInt(),
                                             records_.value(QStringLiteral("DEBITO_HE")).toInt());
    // Stored as a scaled integer: 22.50 becomes 2250 with two decimals.
    records_.setValue(QStringLiteral("VALOR_HE"), fb::Value::decimal(qRound64(value * 100), 2));
}

TdmHoraExtra::Employee TdmHoraExtra::employee(int code)
{
    const fb::ResultSet r = dm_.connection().query(
        QStringLiteral("select NOME_FU, STATUS_FU, SALARIO_FU from FUNCIONARIO where EMPRESA_FU = :E and CODIGO_FU = "
                       ":C"),
        {{QStringLiteral("E"), dm_.CurrentCompany}, {QStringLiteral("C"), code}});
    Employee e;
    // An unknown code gives the default Employee: empty name and status, salary 0.
    if (r.rows.empty())
        return e;
    e.name = r.rows[0][0].toString();
    e.status = r.rows[0][1].toString();
    e.salary = r.rows[0][2].toDouble();
    return e;
}

QStringList TdmHoraExtra::GenerateBatch(const TFiltrosLoteHoraExtra& batch)
{
    using payroll::RuleError;
    // Checks run in order; the hour texts are parsed before the employee list is checked, so a bad
    // hour text is reported even with no employee chosen.
    if (batch.percentage <= 0)
        throw RuleError(QStringLiteral("O campo Percentual deve ser preenchido ou maior que zero!"),
                        QStringLiteral("PERCENTUAL"));
    if (!batch.date.isValid())
        throw RuleError(QStringLiteral("O campo Data deve ser preenchido!"), QStringLiteral("DATA"));
    if (IsEmptyHourText(batch.creditText) && IsEmptyHourText(batch.debitText))
        throw RuleError(QStringLiteral("O campo Qtde de horas de Crédito ou Débito devem ser preenchidos!"),
                        QStringLiteral("CREDITO"));
    const qint64 credit = EntryTextToSeconds(batch.creditText, QStringLiteral("CREDITO"));
    const qint64 debit = EntryTextToSeconds(batch.debitText, QStringLiteral("DEBITO"));
    if (batch.employees.isEmpty())
        throw RuleError(QStringLiteral("Selecione um funcionário antes de gerar a hora extra!"),
                        QStringLiteral("FUNCIONARIOS"));

    fb::Connection& c = dm_.connection();
    // "1 = 0" returns no rows, only the table's columns, for appending new rows.
    core::RecordSet added(c.query(QStringLiteral("select * from HORA_EXTRA where 1 = 0")));
    added.setTableName(kTable);
    added.setKeyFields(kKeys);
    QStringList refused;
    // The existence checks and the inserts share one transaction; the count statement is prepared
    // once and rerun for each employee.
    fb::Transaction tx(c);
    fb::Statement exists(c, tx,
                         QStringLiteral("select count(*) as numHoras from hora_extra h where h.funcionario_he = :func "
                                        "and h.data_he = :data\nand h.percentual_he = :perc and h.empresa_he = "
                                        ":empresa"));
    for (const EmployeeItem& e : batch.employees) {
        const fb::ResultSet n = exists.run(tx, {{QStringLiteral("func"), e.code},
                                                {QStringLiteral("data"), batch.date},
                                                {QStringLiteral("perc"), batch.percentage},
                                                {QStringLiteral("empresa"), dm_.CurrentCompany}});
        // An employee that already has a record for this date and percentage is skipped and his
        // name returned, not treated as an error.
        if (n.scalar(0).toInt() > 0) {
            refused << e.name;
            continue;
        }
        // Each employee's value uses his own salary; an unknown code prices at salary 0.
        const double value = OvertimeRecordValue(employee(e.code).salary, batch.percentage, credit, debit);
        added.append();
        added.setValue(QStringLiteral("FUNCIONARIO_HE"), e.code);
        added.setValue(QStringLiteral("DATA_HE"), batch.date);
        added.setValue(QStringLiteral("PERCENTUAL_HE"), batch.percentage);
        added.setValue(QStringLiteral("EMPRESA_HE"), dm_.CurrentCompany);
        added.setValue(QStringLiteral("OBS_HE"), batch.note.isEmpty() ? fb::Value() : fb::Value(batch.note.left(100)));
        added.setValue(QStringLiteral("CREDITO_HE"), credit);
        added.setValue(QStringLiteral("DEBITO_HE"), debit);
        added.setValue(QStringLiteral("VALOR_HE"), fb::Value::decimal(qRound64(value * 100), 2));
        added.post();
    }
    // Audit rows and writes only happen when at least one record was added; the transaction is
    // committed either way.
    if (added.changeCount() > 0) {
        dm_.LogChanges(kTable, added, &tx);
        added.applyIn(tx);
    }
    tx.commit();
    return refused;
}

QList<EmployeeItem> TdmHoraExtra::SearchEmployees(const TFiltrosPesqFunc& filters)
{
    fb::Params params{{QStringLiteral("empresa"), dm_.CurrentCompany}};
    QString sql = QStringLiteral(
        "select f.codigo_fu, f.nome_fu from funcionario f where f.empresa_fu = :empresa and f.status_fu = 'A' ");
    auto filter = [&](const QString& text, bool except, const QString& column, const QString& name) {
        const QStringList codes = ParseTextCodes(text);
        if (codes.isEmpty())
            return;
        // The list is always built as a positive "in"; exclusion wraps it so that employees with a
        // null column still match.
        const QString list = BoundTextList(column, false, name, codes, params);
        // Excluding functions "01, 02" gives " and ((not f.funcao_fu in (cast(:FUNCAO0 ...),
        // cast(:FUNCAO1 ...))) or (f.funcao_fu is null))".
        sql += except ? QStringLiteral(" and ((not %1) or (%2 is null))").arg(list, column)
                      : QStringLiteral(" and ") + list;
    };
    filter(filters.functions, filters.exceptFunctions, QStringLiteral("f.funcao_fu"), QStringLiteral("FUNCAO"));
    filter(filters.departments, filters.exceptDepartments, QStringLiteral("f.depto_fu"), QStringLiteral("DEPTO"));
    sql += QStringLiteral(" order by f.nome_fu");
    QList<EmployeeItem> out;
    for (const auto& r : dm_.connection().query(sql, params).rows)
        out << EmployeeItem{int(r[0].toInt()), r[1].toString()};
    return out;
}

fb::ResultSet TdmHoraExtra::SearchHours(const TFiltrosPesqHoras& filters)
{
    fb::Params params{{QStringLiteral("empresa"), dm_.CurrentCompany}};
    // Each filter adds a condition only when set; a percentage of 0 or invalid dates leave that
    // condition out.
    QStringList where{QStringLiteral(" h.empresa_he = :empresa")};
    if (filters.start.isValid()) {
        where << QStringLiteral(" h.data_he >= :data_inicial");
        params.set(QStringLiteral("data_inicial"), filters.start);
    }
    if (filters.end.isValid()) {
        where << QStringLiteral(" h.data_he <= :data_final");
        params.set(QStringLiteral("data_final"), filters.end);
    }
    if (filters.percentage > 0) {
        where << QStringLiteral(" h.percentual_he = :percentual ");
        params.set(QStringLiteral("percentual"), filters.percentage);
    }
    // A malformed code list raises payroll::RuleError for FUNCIONARIOS before any query runs.
    if (const QList<int> codes = ParseEmployeeCodes(filters.employees, QStringLiteral("FUNCIONARIOS")); !codes.isEmpty())
        where << QLatin1Char(' ')
                     + BoundIntList(QStringLiteral("h.funcionario_he"), filters.exceptEmployees, QStringLiteral("FUNC"),
                                    codes, params);
    // The left join keeps records whose employee row is missing, with nome_fu null.
    const QString sql =
        QStringLiteral("select h.data_he, h.funcionario_he, h.percentual_he, h.debito_he, h.credito_he, f.nome_fu\n"
                       "from hora_extra h\n"
                       "left join funcionario f on f.codigo_fu = h.funcionario_he and f.empresa_fu = h.empresa_he\n"
                       "where")
        + where.join(QStringLiteral(" and ")) + QStringLiteral("\norder by h.funcionario_he,  h.data_he");
    return dm_.connection().query(sql, params);
}

}  // namespace overtime
