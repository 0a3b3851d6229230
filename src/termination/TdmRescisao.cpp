/*
 * Holds one termination, its header row from RESCISAO and its items from RESCISAO_ITENS, in two
 * in-memory record sets, and moves it through new or open, edit, calculate, save, delete and
 * cancel. Each open path starts with CancelTermination, so only one termination is loaded at a
 * time. Header and item changes post at once to the record sets, but nothing reaches the database
 * until SaveTermination applies both sets and marks the employee dismissed in one transaction.
 * CalculateTermination replaces all items with those TerminationCalculation proposes, mapped to
 * the company's item types through their system ids, and RecalculateTotal keeps the
 * credit-minus-debit total.
 */
#include "termination/TdmRescisao.h"

#include "Rotinas/CpfCnpj.h"
#include "core/BrFormat.h"
#include "core/Dialogs.h"
#include "core/EmployeeData.h"
#include "core/Rounding.h"
#include "core/TdmPrinc.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "termination/DotMatrixTerm.h"
#include "termination/TerminationCalculation.h"

#include <algorithm>
#include <cmath>

namespace termination {

namespace {

const QString kId = QStringLiteral("ID_RE");
const QString kItemId = QStringLiteral("ID_RI");
const QString kItemType = QStringLiteral("IDTIPOLANC_RI");
const QString kItemSide = QStringLiteral("DEBCRED_RI");
const QString kItemValue = QStringLiteral("VALOR_RI");
const QString kItemQuantity = QStringLiteral("QTDE_RI");

const QString kHeaderSelect = QStringLiteral("SELECT *  FROM RESCISAO WHERE ID_RE = :ID");
// Ordered by id_ri so the grid, the total and the printed term list the items in the same order.
const QString kItemsSelect =
    QStringLiteral("select * from RESCISAO_ITENS where idrescisao_ri = :rescisao order by id_ri");

// A built-in item type; id is the system id stored in IDSISTEMA_TR, not the row's own ID_TR.
struct SystemType {
    int id;
    const char* description;
    const char* debCred;
};

const SystemType kSystemTypes[] = {
    {kThirteenth, "13º SALARIO", "C"},         {kSalary, "SALARIO", "C"},
    {kVacation, "FERIAS", "C"},                {kVacationThird, "1/3 DE FERIAS", "C"},
    {kFgtsBalance, "SALDO DE FGTS", "C"},      {kFgtsFine, "40% FGTS", "C"},
    {kNoticeDiscount, "DESCONTO AVISO PREVIO", "D"}, {kNotice, "AVISO PREVIO", "C"},
    {kSalaryBalance, "SALDO DE SALARIO", "C"}, {kDaysWorked, "DIAS TRABALHADOS", "C"},
};

// Dates are stored as timestamps at 00:00, and an invalid date is stored as null.
fb::Value midnight(const QDate& date) { return date.isValid() ? fb::Value(QDateTime(date, QTime(0, 0))) : fb::Value(); }

// Stored amounts and quantities: two decimals, rounded half away from zero.
fb::Value money(double value) { return core::Currency::fromDouble(core::RoundTo2(value)).toValue(2); }

// Posting a pending edit first keeps it from being lost when the cursor moves or rows are removed.
void postIfEditing(core::RecordSet& records)
{
    if (records.state() == core::RecordSet::State::Edit || records.state() == core::RecordSet::State::Insert)
        records.post();
}

// Reads the code and text pairs of one general table (num_ta), sorted by text; codes are trimmed
// so they compare equal to header codes read through text().
QList<CodeText> generalTable(core::TdmPrinc& dm, const QString& table)
{
    QList<CodeText> list;
    const fb::ResultSet rows = dm.connection().query(
        QStringLiteral("select t.cod_ta, t.desc_ta from tabela t where t.num_ta = :TABELA order by t.desc_ta"),
        {{QStringLiteral("TABELA"), table}});
    for (const auto& row : rows.rows)
        list << CodeText{row[0].toString().trimmed(), row[1].toString()};
    return list;
}

// Gives an empty string for an empty set or a missing field, so callers can read optional columns
// without checks.
QString text(const core::RecordSet& records, const QString& field)
{
    return records.isEmpty() || !records.hasField(field) ? QString() : records.value(field).toString().trimmed();
}

}  // namespace

// clock_ may be empty, in which case today() falls back to the system date.
TdmRescisao::TdmRescisao(core::TdmPrinc& dm, Clock clock) : dm_(dm), clock_(std::move(clock))
{
    // Must run before LoadTypes so that types inserted here are already in types_.
    EnsureSystemTypes(dm_.connection(), dm_.CurrentCompany);
    LoadTypes();
    // General table "08" holds the motives and "06" the notice types; ReportRecord joins the same
    // table numbers.
    motives_ = generalTable(dm_, QStringLiteral("08"));
    noticeTypes_ = generalTable(dm_, QStringLiteral("06"));
}

QDate TdmRescisao::today() const { return clock_ ? clock_() : QDate::currentDate(); }

void TdmRescisao::EnsureSystemTypes(fb::Connection& connection, int company)
{
    // Nothing is checked or inserted for a company code of zero or less.
    if (company <= 0)
        return;
    fb::Transaction tx(connection);
    const fb::Params byCompany{{QStringLiteral("EMPRESA"), company}};
    const fb::ResultSet present = fb::Statement(connection, tx,
                                                QStringLiteral("select distinct IDSISTEMA_TR from TIPOLANC_RESCISAO "
                                                               "where EMPRESA_TR = :EMPRESA and IDSISTEMA_TR is not null"))
                                      .run(tx, byCompany);
    QList<int> existing;
    for (const auto& row : present.rows)
        existing << int(row[0].toInt());
    bool added = false;
    fb::Statement code(connection, tx, QStringLiteral("select CODIGO from PROC_COD_TIPOLANC_RESCISAO"));
    fb::Statement insert(connection, tx,
                         QStringLiteral("insert into TIPOLANC_RESCISAO (ID_TR, DESCRICAO_TR, DEBCRED_TR, EMPRESA_TR, "
                                        "IDSISTEMA_TR) values (:ID, :DESCRICAO, :DC, :EMPRESA, :SISTEMA)"));
    for (const SystemType& type : kSystemTypes) {
        if (existing.contains(type.id))
            continue;
        // Each missing type draws a fresh ID_TR from the code procedure inside the same
        // transaction.
        const int id = int(code.run(tx).scalar(0).toInt());
        insert.run(tx, {{QStringLiteral("ID"), id},
                        {QStringLiteral("DESCRICAO"), QString::fromUtf8(type.description)},
                        {QStringLiteral("DC"), QString::fromUtf8(type.debCred)},
                        {QStringLiteral("EMPRESA"), company},
                        {QStringLiteral("SISTEMA"), type.id}});
        added = true;
    }
    // The transaction is committed only when at least one type was inserted.
    if (added)
        tx.commit();
}

void TdmRescisao::LoadTypes()
{
    types_.clear();
    const fb::ResultSet rows = dm_.connection().query(
        QStringLiteral("select t.id_tr, t.descricao_tr, t.debcred_tr, t.idsistema_tr from tipolanc_rescisao t "
                       "where t.empresa_tr = :EMPRESA order by t.descricao_tr, t.id_tr"),
        {{QStringLiteral("EMPRESA"), dm_.CurrentCompany}});
    for (const auto& row : rows.rows)
        types_ << ItemType{int(row[0].toInt()), row[1].toString(), row[2].toString().trimmed().toUpper(),
                           int(row[3].toInt())};
}

const ItemType* TdmRescisao::typeById(int id) const
{
    for (const ItemType& type : types_)
        if (type.id == id)
            return &type;
    return nullptr;
}

// When several types share a system id the lowest ID_TR wins: ids 12 and 7 with the same system id
// give 7. Returns null when none match.
const ItemType* TdmRescisao::typeBySystemId(int systemId) const
{
    const ItemType* found = nullptr;
    for (const ItemType& type : types_)
        if (type.systemId == systemId && (!found || type.id < found->id))
            found = &type;
    return found;
}

// Gives 0 both when nothing is loaded and for a new termination not yet saved, since
// NewTermination stores ID_RE as 0.
int TdmRescisao::terminationId() const { return isLoaded() ? int(header_.value(kId).toInt()) : 0; }

void TdmRescisao::NewTermination()
{
    CancelTermination();
    header_.open(dm_.connection(), kHeaderSelect, {{QStringLiteral("ID"), -1}});
    header_.setTableName(QStringLiteral("RESCISAO"));
    header_.setKeyFields(kId);
    items_.open(dm_.connection(), kItemsSelect, {{QStringLiteral("rescisao"), -1}});
    items_.setTableName(QStringLiteral("RESCISAO_ITENS"));
    items_.setKeyFields(kItemId);
    header_.append();
    // ID 0 marks an unsaved header; SaveTermination replaces it with a code from
    // PROC_COD_RESCISAO.
    header_.setValue(kId, 0);
    header_.setValue(QStringLiteral("IDEMPRESA_RE"), dm_.CurrentCompany);
    header_.post();
    employee_ = {};
    editing_ = true;
    total_ = {};
}

void TdmRescisao::OpenTermination(int id)
{
    CancelTermination();
    header_.open(dm_.connection(), kHeaderSelect, {{QStringLiteral("ID"), id}});
    header_.setTableName(QStringLiteral("RESCISAO"));
    header_.setKeyFields(kId);
    items_.open(dm_.connection(), kItemsSelect, {{QStringLiteral("rescisao"), id}});
    items_.setTableName(QStringLiteral("RESCISAO_ITENS"));
    items_.setKeyFields(kItemId);
    editing_ = false;
    // An id with no header row leaves nothing loaded rather than an empty header.
    if (header_.isEmpty()) {
        CancelTermination();
        return;
    }
    header_.first();
    employee_ = core::ReadEmployeeData(dm_, int(header_.value(QStringLiteral("IDFUNCIONARIO_RE")).toInt()));
    // An opened termination stays read-only until EditTermination; only its total is computed from
    // the stored items.
    RecalculateTotal();
}

bool TdmRescisao::HasTermination(int employee)
{
    const fb::ResultSet rows =
        dm_.connection().query(QStringLiteral("SELECT *  FROM RESCISAO WHERE IDEMPRESA_RE = :EMPRESA AND\n"
                                              "IDFUNCIONARIO_RE = :FUNCIONARIO"),
                               {{QStringLiteral("EMPRESA"), dm_.CurrentCompany},
                                {QStringLiteral("FUNCIONARIO"), employee}});
    // True when at least one termination exists for this employee in the current company.
    return !rows.rows.empty();
}

bool TdmRescisao::FindTermination(int employee)
{
    if (!HasTermination(employee))
        return false;
    // Returns true only when a termination exists and the user agrees to open it.
    return core::Dialogs::Confirm(QStringLiteral("Já existe uma rescisão para esse funcionário, deseja abri-la?"));
}

core::RecordSet TdmRescisao::ReadTerminationEmployee(int employee)
{
    return dm_.OpenQuery(QStringLiteral("select f.*, t.desc_ta as DescBanco, t2.desc_ta as DescFunc from funcionario f\n"
                                        "left join tabela t on t.num_ta = '09' and t.cod_ta = f.banco_fu\n"
                                        "left join tabela t2 on t2.num_ta = '03' and t2.cod_ta = f.funcao_fu\n"
                                        "where f.empresa_fu = :empresa\n"
                                        "and f.codigo_fu = :funcionario"),
                         {{QStringLiteral("empresa"), dm_.CurrentCompany}, {QStringLiteral("funcionario"), employee}});
}

void TdmRescisao::setHeader(const QString& field, const fb::Value& value)
{
    if (!isLoaded())
        return;
    // The write is skipped only when both the value and its nullness match, so setting a field to
    // or from null always writes.
    if (header_.value(field) == value && header_.value(field).isNull() == value.isNull())
        return;
    header_.setValue(field, value);
    // Posting at once keeps the header out of edit state between calls.
    header_.post();
}

QDate TdmRescisao::dateOf(const QString& field) const
{
    return isLoaded() ? header_.value(field).toDate() : QDate();
}

QString TdmRescisao::textOf(const QString& field) const { return isLoaded() ? text(header_, field) : QString(); }

// With worked true the employee's notice start date is copied, otherwise the notice date; an
// employee not found gives a null date.
void TdmRescisao::SetNoticeDate(bool worked)
{
    const core::RecordSet employee =
        ReadTerminationEmployee(int(header_.value(QStringLiteral("IDFUNCIONARIO_RE")).toInt()));
    const QString source = worked ? QStringLiteral("DTINICIO_AVISOPREVIO_FU") : QStringLiteral("DTAVISOPREVIO_FU");
    const QDate date = employee.isEmpty() ? QDate() : employee.value(source).toDate();
    setHeader(QStringLiteral("DTAVISO_RE"), midnight(date));
}

void TdmRescisao::SetEmployee(int code)
{
    if (!isLoaded())
        return;
    setHeader(QStringLiteral("IDFUNCIONARIO_RE"), code);
    employee_ = code > 0 ? core::ReadEmployeeData(dm_, code) : core::TRegDadosFunc{};
    // While only viewing, loading the employee does not overwrite the header fields stored with
    // the termination.
    if (editing_)
        employeeChanged();
}

// Fills the header from the employee: separation starts equal to the notice date, and
// CalculateTermination later replaces it.
void TdmRescisao::employeeChanged()
{
    const QDate admission = employee_.admissionDate.date();
    setHeader(QStringLiteral("DTADMISSAO_RE"), midnight(admission));
    const QDate notice = employee_.noticeDate.date();
    setHeader(QStringLiteral("DTAVISO_RE"), midnight(notice));
    setHeader(QStringLiteral("DTAFASTAMENTO_RE"), midnight(notice));
    setHeader(QStringLiteral("VRMAIORSALARIO_RE"), employee_.salary.toValue(2));
    // Maps the employee's notice type to a table code: 1 gives "02", 2 gives "03", 3 gives "01";
    // any other value leaves the type unchanged.
    switch (employee_.noticeType) {
    case 1: SetNoticeType(QStringLiteral("02")); break;
    case 2: SetNoticeType(QStringLiteral("03")); break;
    case 3: SetNoticeType(QStringLiteral("01")); break;
    default: break;
    }
    // Only an empty open-vacation date is filled, with January 1 of the current year or the
    // admission date if later: an admission on 10 March of this year gives 10 March, one in an
    // earlier year gives January 1.
    if (header_.value(QStringLiteral("DTFERIASABERTO_RE")).isNull()) {
        const QDate january(today().year(), 1, 1);
        const QDate open = admission.isValid() ? std::max(january, admission) : january;
        setHeader(QStringLiteral("DTFERIASABERTO_RE"), midnight(open));
    }
}

void TdmRescisao::SetMotive(const QString& code)
{
    setHeader(QStringLiteral("IDMOTIVO_RE"), code.isEmpty() ? fb::Value() : fb::Value(code));
}

void TdmRescisao::SetNoticeType(const QString& code)
{
    setHeader(QStringLiteral("IDTIPOAVISO_RE"), code.isEmpty() ? fb::Value() : fb::Value(code));
    if (!editing_)
        return;
    // Codes "01" and "02" take the employee's notice date and any other code the notice start
    // date; while viewing, the stored date is kept.
    SetNoticeDate(!(code == QLatin1String("01") || code == QLatin1String("02")));
}

void TdmRescisao::SetNoticeDateValue(const QDate& date) { setHeader(QStringLiteral("DTAVISO_RE"), midnight(date)); }

void TdmRescisao::SetNoticeAbsences(int days) { setHeader(QStringLiteral("NUMFALTASAVISO_RE"), days); }

void TdmRescisao::SetVacationAbsences(int days) { setHeader(QStringLiteral("NUMFALTASFERIASPROP_RE"), days); }

// Each RuleError names the header field at fault; SaveTermination calls this before any database
// work.
void TdmRescisao::CheckNotice() const
{
    if (dateOf(QStringLiteral("DTAVISO_RE")).isNull())
        throw payroll::RuleError(QStringLiteral("É necessário digitar a data do aviso prévio!"),
                                 QStringLiteral("DTAVISO_RE"));
    if (textOf(QStringLiteral("IDTIPOAVISO_RE")).isEmpty())
        throw payroll::RuleError(QStringLiteral("É necessário digitar um tipo de aviso!"),
                                 QStringLiteral("IDTIPOAVISO_RE"));
}

void TdmRescisao::CalculateTermination()
{
    // While not editing, the items are left as they are and only the total is refreshed.
    if (!isEditing()) {
        RecalculateTotal();
        return;
    }
    TerminationInput in;
    in.salary = header_.value(QStringLiteral("VRMAIORSALARIO_RE")).toDouble();
    in.admission = dateOf(QStringLiteral("DTADMISSAO_RE"));
    in.notice = dateOf(QStringLiteral("DTAVISO_RE"));
    in.noticeType = textOf(QStringLiteral("IDTIPOAVISO_RE"));
    in.noticeAbsences = int(header_.value(QStringLiteral("NUMFALTASAVISO_RE")).toInt());
    in.vacationAbsences = int(header_.value(QStringLiteral("NUMFALTASFERIASPROP_RE")).toInt());
    in.maturedVacationMonths = int(header_.value(QStringLiteral("NUMFERIASVENC_RE")).toInt());
    // A zero salary or missing admission is an error, but a missing notice date just returns and
    // leaves the items unchanged.
    if (in.salary == 0)
        throw payroll::RuleError(QStringLiteral("O salário não pode ser zero!"), QStringLiteral("VRMAIORSALARIO_RE"));
    if (!in.admission.isValid())
        throw payroll::RuleError(QStringLiteral("A data de admissão deve ser preenchida!"),
                                 QStringLiteral("DTADMISSAO_RE"));
    if (!in.notice.isValid())
        return;
    // Only notice type "03" passes the employee's admission, notice start and notice kind to the
    // calculation.
    if (in.noticeType == QLatin1String("03")) {
        const core::RecordSet employee =
            ReadTerminationEmployee(int(header_.value(QStringLiteral("IDFUNCIONARIO_RE")).toInt()));
        if (!employee.isEmpty()) {
            in.employeeAdmission = employee.value(QStringLiteral("DTADMISSAO_FU")).toDate();
            in.employeeNoticeStart = employee.value(QStringLiteral("DTINICIO_AVISOPREVIO_FU")).toDate();
            in.employeeNoticeKind = employee.value(QStringLiteral("TPAVISOPREVIO_FU")).toString().trimmed();
        }
    }
    const TerminationResult r = TerminationCalculation::Calculate(in);
    setHeader(QStringLiteral("DTAFASTAMENTO_RE"), midnight(r.separation));
    setHeader(QStringLiteral("NUMDECIMOTERCEIRO_RE"), r.thirteenthMonths);
    setHeader(QStringLiteral("NUMFERIASPROP_RE"), r.vacationMonths);

    // While generating_ is set RecalculateTotal returns the old total; the flag is cleared even
    // when a step throws.
    generating_ = true;
    try {
        postIfEditing(items_);
        // Every current item is removed, including hand-entered ones, before the proposed items
        // are added.
        while (!items_.isEmpty()) {
            items_.first();
            items_.remove();
        }
        for (const ProposedItem& item : r.items) {
            const ItemType* type = typeBySystemId(item.systemId);
            items_.append();
            items_.setValue(kItemId, 0);
            items_.setValue(QStringLiteral("IDRESCISAO_RI"), header_.value(kId));
            // Without a matching company type the item gets type 0 and an empty side, so it adds
            // nothing to the total and is not printed.
            items_.setValue(kItemType, type ? type->id : 0);
            items_.setValue(kItemQuantity, money(item.quantity));
            items_.setValue(kItemValue, money(item.amount));
            items_.setValue(kItemSide, type ? fb::Value(type->debCred) : fb::Value(QString()));
            items_.post();
        }
    } catch (...) {
        generating_ = false;
        throw;
    }
    generating_ = false;
    RecalculateTotal();
}

core::Currency TdmRescisao::RecalculateTotal()
{
    // Returns the cached total while items are being regenerated.
    if (generating_)
        return total_;
    core::Currency sum;
    if (items_.isActive()) {
        const int value = items_.fieldIndex(kItemValue);
        const int side = items_.fieldIndex(kItemSide);
        for (int row = 0; row < items_.rowCount(); ++row) {
            const QString dc = items_.valueAt(row, side).toString().trimmed().toUpper();
            const core::Currency amount = core::Currency::fromValue(items_.valueAt(row, value));
            // Credits add, debits subtract and any other side is ignored: C 1000.00, C 333.33 and
            // D 200.00 give 1133.33.
            if (dc == QLatin1String("C"))
                sum += amount;
            else if (dc == QLatin1String("D"))
                sum -= amount;
        }
    }
    total_ = sum;
    return total_;
}

void TdmRescisao::EditTermination()
{
    // Only a loaded termination can enter editing.
    if (isLoaded())
        editing_ = true;
}

void TdmRescisao::SaveTermination()
{
    if (!isEditing())
        return;
    // Missing notice data throws here, before a transaction is opened.
    CheckNotice();
    postIfEditing(header_);
    postIfEditing(items_);
    header_.first();
    fb::Connection& connection = dm_.connection();
    fb::Transaction tx(connection);

    // Codes are drawn inside the transaction but written to the sets only
    // once it commits, so a failure leaves the termination as it was.
    int id = int(header_.value(kId).toInt());
    const bool newHeader = id == 0;
    if (newHeader)
        id = int(fb::Statement(connection, tx, QStringLiteral("select CODIGO from PROC_COD_RESCISAO"))
                     .run(tx)
                     .scalar(0)
                     .toInt());
    core::RecordSet header = header_;
    core::RecordSet items = items_;
    if (newHeader) {
        header.setValue(kId, id);
        header.post();
    }
    fb::Statement itemCode(connection, tx, QStringLiteral("select CODIGO from PROC_COD_RESCISAO_ITENS"));
    const int idField = items.fieldIndex(kItemId);
    const int headerField = items.fieldIndex(QStringLiteral("IDRESCISAO_RI"));
    // Items already saved under this header are skipped; the rest get a new code if their id is 0
    // and this header's id, so after a new header every item is rewritten with the new id.
    for (int row = 0; row < items.rowCount(); ++row) {
        if (items.valueAt(row, idField).toInt() != 0 && items.valueAt(row, headerField).toInt() == id)
            continue;
        items.moveTo(row);
        if (items.valueAt(row, idField).toInt() == 0)
            items.setValue(idField, int(itemCode.run(tx).scalar(0).toInt()));
        items.setValue(headerField, id);
        items.post();
    }
    // The header is applied before the items, so the items' IDRESCISAO_RI refers to a header row
    // already written in this transaction.
    header.applyIn(tx);

    // The employee is dismissed on the separation date.
    const int company = int(header.value(QStringLiteral("IDEMPRESA_RE")).toInt());
    const int employee = int(header.value(QStringLiteral("IDFUNCIONARIO_RE")).toInt());
    const fb::Value separation = header.value(QStringLiteral("DTAFASTAMENTO_RE"));
    const fb::Params who{{QStringLiteral("EMPRESA"), company}, {QStringLiteral("CODIGO"), employee}};
    // The old status and dismissal date are read before the update so that only fields that
    // actually change are written to the audit log.
    const fb::ResultSet before =
        fb::Statement(connection, tx,
                      QStringLiteral("select STATUS_FU, DTDEMISSAO_FU from FUNCIONARIO "
                                     "where CODIGO_FU = :CODIGO and EMPRESA_FU = :EMPRESA"))
            .run(tx, who);
    fb::Params update = who;
    update.set(QStringLiteral("DEMISSAO"), separation);
    fb::Statement(connection, tx,
                  QStringLiteral("update FUNCIONARIO set STATUS_FU = 'D', DTDEMISSAO_FU = :DEMISSAO "
                                 "where CODIGO_FU = :CODIGO and EMPRESA_FU = :EMPRESA"))
        .run(tx, update);
    if (!before.rows.empty()) {
        // The audit key joins company and employee with "|": company 3 and employee 41 give
        // "3|41".
        const QString key = QString::number(company) + u'|' + QString::number(employee);
        const QString oldStatus = before.rows[0][0].toString();
        const QString oldDate = core::BrFormat::valueText(before.rows[0][1]);
        const QString newDate = core::BrFormat::valueText(separation);
        if (oldStatus != QLatin1String("D"))
            dm_.WriteAuditLog(key, QStringLiteral("FUNCIONARIO"), QStringLiteral("STATUS_FU"), oldStatus,
                              QStringLiteral("D"), &tx);
        // Dates are compared as formatted text, so a change from null to a date is logged.
        if (oldDate != newDate)
            dm_.WriteAuditLog(key, QStringLiteral("FUNCIONARIO"), QStringLiteral("DTDEMISSAO_FU"), oldDate, newDate,
                              &tx);
    }

    items.applyIn(tx);
    tx.commit();

    // Merging after commit makes the sets hold the saved rows as unchanged; the employee data is
    // reread so it reflects the dismissal.
    header.mergeChangeLog();
    items.mergeChangeLog();
    header_ = std::move(header);
    items_ = std::move(items);
    editing_ = false;
    employee_ = core::ReadEmployeeData(dm_, employee);
    RecalculateTotal();
}

void TdmRescisao::DeleteTermination()
{
    // An unsaved termination (id 0) is only cancelled, without touching the database.
    const int id = terminationId();
    if (id > 0) {
        fb::Connection& connection = dm_.connection();
        fb::Transaction tx(connection);
        const fb::Params params{{QStringLiteral("ID"), id}};
        fb::Statement(connection, tx, QStringLiteral("delete from RESCISAO_ITENS where IDRESCISAO_RI = :ID"))
            .run(tx, params);
        fb::Statement(connection, tx, QStringLiteral("delete from RESCISAO where ID_RE = :ID")).run(tx, params);
        tx.commit();
    }
    CancelTermination();
}

void TdmRescisao::CancelTermination()
{
    for (core::RecordSet* set : {&header_, &items_})
        if (set->isActive()) {
            // Pending changes in either set are discarded, not saved.
            set->cancelUpdates();
            set->close();
        }
    editing_ = false;
    generating_ = false;
    employee_ = {};
    total_ = {};
}

int TdmRescisao::AppendItem()
{
    // Returns -1 when not editing, otherwise the new row's record number.
    if (!isEditing())
        return -1;
    postIfEditing(items_);
    items_.append();
    // A new item has id 0 and no type or side, so it counts toward no total until a side is set.
    items_.setValue(kItemId, 0);
    items_.setValue(QStringLiteral("IDRESCISAO_RI"), header_.value(kId));
    items_.setValue(kItemQuantity, money(0));
    items_.setValue(kItemValue, money(0));
    items_.post();
    return items_.recNo();
}

void TdmRescisao::DeleteItem(int row)
{
    // Rows out of range are ignored without error.
    if (row < 0 || row >= items_.rowCount())
        return;
    postIfEditing(items_);
    items_.moveTo(row);
    items_.remove();
    RecalculateTotal();
}

void TdmRescisao::setItem(int row, const QString& field, const fb::Value& value)
{
    if (row < 0 || row >= items_.rowCount())
        return;
    postIfEditing(items_);
    items_.moveTo(row);
    items_.setValue(field, value);
    items_.post();
}

void TdmRescisao::SetItemType(int row, int type)
{
    setItem(row, kItemType, type);
    // An item takes the side of its own type (a type of the company's own
    // keeps the side it was given).
    const ItemType* chosen = typeById(type);
    setItem(row, kItemSide, chosen ? fb::Value(chosen->debCred) : fb::Value(QString()));
    RecalculateTotal();
}

// Quantity does not enter the total, so no recalculation is needed here.
void TdmRescisao::SetItemQuantity(int row, double quantity) { setItem(row, kItemQuantity, money(quantity)); }

void TdmRescisao::SetItemValue(int row, double value)
{
    setItem(row, kItemValue, money(value));
    RecalculateTotal();
}

void TdmRescisao::SetItemSide(int row, const QString& side)
{
    setItem(row, kItemSide, side);
    RecalculateTotal();
}

TermData TdmRescisao::ReadTermData(int id)
{
    // An id with no header row gives a TermData with all fields empty.
    TermData d;
    const core::RecordSet header = dm_.OpenQuery(kHeaderSelect, {{QStringLiteral("ID"), id}});
    if (header.isEmpty())
        return d;
    const core::RecordSet company = dm_.OpenQuery(QStringLiteral("select * from EMPRESA where CODIGO_EM = :EMPRESA"),
                                                  {{QStringLiteral("EMPRESA"), header.value(QStringLiteral("IDEMPRESA_RE"))}});
    d.companyName = text(company, QStringLiteral("NOME_EM"));
    d.companyCnpj = text(company, QStringLiteral("CNPJ_EM"));
    d.companyAddress = text(company, QStringLiteral("ENDERECO_EM"));
    d.companyCity = text(company, QStringLiteral("CIDADE_EM"));
    d.companyState = text(company, QStringLiteral("UF_EM"));
    d.companyDistrict = text(company, QStringLiteral("BAIRRO_EM"));
    d.companyPostalCode = text(company, QStringLiteral("CEP_EM"));

    const core::RecordSet employee =
        ReadTerminationEmployee(int(header.value(QStringLiteral("IDFUNCIONARIO_RE")).toInt()));
    d.employeeName = text(employee, QStringLiteral("NOME_FU"));
    d.bankCode = text(employee, QStringLiteral("BANCO_FU"));
    d.bankDescription = text(employee, QStringLiteral("DESCBANCO"));
    d.agency = text(employee, QStringLiteral("AGENCIA_FU"));
    d.ctps = text(employee, QStringLiteral("CTPS_FU"));
    d.ctpsSeries = text(employee, QStringLiteral("CTPSS_FU"));
    d.functionDescription = text(employee, QStringLiteral("DESCFUNC"));
    d.pis = text(employee, QStringLiteral("INSCPIS_FU"));
    d.birthDate = employee.isEmpty() ? QDate() : employee.value(QStringLiteral("DTNASCTO_FU")).toDate();

    d.admission = header.value(QStringLiteral("DTADMISSAO_RE")).toDate();
    d.separation = header.value(QStringLiteral("DTAFASTAMENTO_RE")).toDate();
    d.notice = header.value(QStringLiteral("DTAVISO_RE")).toDate();
    d.salary = header.value(QStringLiteral("VRMAIORSALARIO_RE")).toDouble();
    d.noticeType = text(header, QStringLiteral("IDTIPOAVISO_RE"));
    // The last matching notice type supplies the description; no match leaves it empty.
    for (const CodeText& notice : noticeTypes_)
        if (notice.code == d.noticeType)
            d.noticeTypeDescription = notice.text;

    const core::RecordSet items = ReportItems(id);
    // Columns are read by position, following ReportItems' select order: description, quantity,
    // value, side.
    for (int row = 0; row < items.rowCount(); ++row)
        d.items << TermItem{items.valueAt(row, 0).toString(), items.valueAt(row, 1).toDouble(),
                            items.valueAt(row, 2).toDouble(), items.valueAt(row, 3).toString().trimmed()};
    return d;
}

core::RecordSet TdmRescisao::ReportRecord(int id)
{
    // One row joining the header with company, employee and three general-table descriptions
    // (function "03", motive "08", notice type "06"); the left joins keep the row when any lookup
    // has no match.
    core::RecordSet record = dm_.OpenQuery(
        QStringLiteral("select e.NOME_EM, e.CNPJ_EM, e.ENDERECO_EM, e.BAIRRO_EM, e.CIDADE_EM, e.UF_EM, e.CEP_EM,\n"
                       "f.NOME_FU, f.CTPS_FU, f.CTPSS_FU, f.INSCPIS_FU, f.DTNASCTO_FU, f.BANCO_FU, f.AGENCIA_FU,\n"
                       "t2.DESC_TA as DESC_FUNCAO, t8.DESC_TA as DESC_MOTIVO, t6.DESC_TA as DESC_TIPOAVISO, r.*\n"
                       "from RESCISAO r\n"
                       "left join EMPRESA e on e.CODIGO_EM = r.IDEMPRESA_RE\n"
                       "left join FUNCIONARIO f on f.EMPRESA_FU = r.IDEMPRESA_RE and f.CODIGO_FU = r.IDFUNCIONARIO_RE\n"
                       "left join TABELA t2 on t2.NUM_TA = '03' and t2.COD_TA = f.FUNCAO_FU\n"
                       "left join TABELA t8 on t8.NUM_TA = '08' and t8.COD_TA = r.IDMOTIVO_RE\n"
                       "left join TABELA t6 on t6.NUM_TA = '06' and t6.COD_TA = r.IDTIPOAVISO_RE\n"
                       "where r.ID_RE = :ID"),
        {{QStringLiteral("ID"), id}});
    if (!record.isEmpty()) {
        // The CNPJ with its mask, as the dot-matrix term prints it.
        record.first();
        record.setValue(QStringLiteral("CNPJ_EM"),
                        rotinas::FormatCpfCnpjTrimmed(record.value(QStringLiteral("CNPJ_EM")).toString()));
        record.post();
        // Merging makes the masked CNPJ part of the set's data with no pending change left to
        // apply.
        record.mergeChangeLog();
    }
    return record;
}

core::RecordSet TdmRescisao::ReportItems(int id)
{
    // Only items with side C or D are returned, ordered by id; an item whose type is not found
    // still appears with a null description.
    return dm_.OpenQuery(QStringLiteral("select t.DESCRICAO_TR as DESCRICAO, i.QTDE_RI as QTDE, i.VALOR_RI as VALOR,\n"
                                        "i.DEBCRED_RI as DC\n"
                                        "from RESCISAO_ITENS i\n"
                                        "left join TIPOLANC_RESCISAO t on t.ID_TR = i.IDTIPOLANC_RI\n"
                                        "where i.IDRESCISAO_RI = :ID and i.DEBCRED_RI in ('C', 'D')\n"
                                        "order by i.ID_RI"),
                         {{QStringLiteral("ID"), id}});
}

}  // namespace termination
