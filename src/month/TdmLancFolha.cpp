/*
 * Edits the entry lines of one employee's payroll sheet for one competence and order, holding them
 * in an in-memory list and writing them back through the sheet record sets. SetEmployee must come
 * before Open. Open loads or creates the header, copies fixed entries and automatic proposals for
 * a new sheet, and loads the stored lines. The Set* methods edit one row at a time. Moving to
 * another row posts and checks the previous one, and the quantity rule turns quantities into
 * amounts. Save writes the period and only the changed lines, matched by their ORDEM_LF, then
 * clears everything.
 */
#include "month/TdmLancFolha.h"

#include "calculation/HourText.h"
#include "calculation/TFuncoes.h"
#include "core/EmployeeData.h"
#include "core/Rounding.h"
#include "core/TdmPrinc.h"
#include "month/CalculationCommands.h"
#include "month/FixedEntryLines.h"
#include "month/SheetPeriod.h"
#include "payroll/LineAmounts.h"
#include "payroll/RuleError.h"

#include <algorithm>
#include <cmath>

namespace month {

namespace {

// Lists the employee's fixed entries together with the debit/credit side of their type. The left
// join keeps an entry whose type is missing, and that entry then has a null side.
const QString kFixedEntries = QStringLiteral(
    "SELECT FL.*, T.DEBCRED_TL\n"
    "FROM FUNCIONARIO_LANCFOLHA FL\n"
    "LEFT JOIN TIPOLANC T ON T.CODIGO_TL = FL.TIPOLANC_FL\n"
    "WHERE FL.CODFUNC_FL = :CODFUNC AND FL.COMPETENCIA_FL = :COMP AND FL.EMPRESA_FL = :EMPRESA");

// Products of the quantity rule are kept, and stored, with two decimals,
// rounded half away from zero.
core::Currency money(double value) { return core::Currency::fromDouble(core::RoundTo2(value)); }

// Shared by Open and Save for an empty order.
const QString kNoOrder = QStringLiteral("Informe a Competencia.");

// Header and line dates are written as timestamps at the start of the day.
QDateTime midnight(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

// Stores the quantity as a scaled integer with five decimals, so 1.5 becomes 150000 at scale 5.
// llround rounds any sixth decimal half away from zero.
fb::Value quantityValue(double quantity) { return fb::Value::decimal(std::llround(quantity * 100000.0), 5); }

}  // namespace

// Reads the two family allowance rates once, when the object is built, and keeps them under entry
// types 8 and 9.
TdmLancFolha::TdmLancFolha(core::TdmPrinc& dm, calculation::TFuncoes& funcoes)
    : dm_(dm), funcoes_(funcoes), sheets_(dm)
{
    // Accepts either a comma or a point as the decimal sign, so " 45,30 " gives 45.3. A missing or
    // unreadable parameter gives 0, and the quantity rule then produces a zero amount for that
    // type.
    auto parameterRate = [&](const QString& name) {
        bool ok = false;
        const double v = dm_.ReadParam(QStringLiteral("FOLHA"), name).trimmed().replace(u',', u'.').toDouble(&ok);
        return ok ? v : 0.0;
    };
    rates_.unit[8] = parameterRate(QStringLiteral("SALARIO_FAMILIA_TIPO1"));
    rates_.unit[9] = parameterRate(QStringLiteral("SALARIO_FAMILIA_TIPO2"));
}

// A code of zero or below resets to empty data, and Open then refuses with "Informe o
// funcionário".
void TdmLancFolha::SetEmployee(int code)
{
    employee_ = code > 0 ? core::ReadActiveEmployeeData(dm_, code) : core::TRegDadosFunc{};
}

// Caches the description and the trimmed, upper-case side of every entry type, plus the basket
// type used by checkLine. The basket type is -1 when its parameter is not a whole number.
void TdmLancFolha::loadTypes()
{
    types_.clear();
    const fb::ResultSet rows =
        dm_.connection().query(QStringLiteral("select CODIGO_TL, DESC_TL, DEBCRED_TL from TIPOLANC"));
    for (const auto& row : rows.rows)
        types_.insert(int(row[0].toInt()), TypeInfo{row[1].toString(), row[2].toString().trimmed().toUpper()});
    bool ok = false;
    const int basket =
        dm_.ReadParam(QStringLiteral("RELATORIO_RESUMO"), QStringLiteral("CODIGO_CESTA_BASICA")).trimmed().toInt(&ok);
    basketType_ = ok ? basket : -1;
}

// Checks the company, employee, competence and order in that order. Any failure after the checks
// clears everything and rethrows, so no half-loaded sheet remains open.
void TdmLancFolha::Open(const QString& competence, const QString& order)
{
    if (dm_.CurrentCompany <= 0)
        throw payroll::RuleError(QStringLiteral("Selecione a Empresa antes de abrir os lançamentos."),
                                 QStringLiteral("FUNCIONARIO"));
    if (employee_.code <= 0 || employee_.name.isEmpty())
        throw payroll::RuleError(QStringLiteral("Informe o funcionário."), QStringLiteral("FUNCIONARIO"));
    const QDate first = SheetPeriod::competenceStart(competence);
    if (!first.isValid())
        throw payroll::RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));
    if (order.trimmed().isEmpty())
        throw payroll::RuleError(kNoOrder, QStringLiteral("ORDEM"));

    // Discards the previous sheet's lines and any pending record set changes before loading.
    clear();
    // The first day of the competence becomes the default date of lines added with AddLine.
    lastDate_ = first;
    competence_ = competence.trimmed();
    order_ = order.trimmed();
    try {
        loadTypes();
        const int code = sheets_.OpenSheet(employee_.code, competence_, order_);
        core::RecordSet& header = sheets_.header();
        // The sheet counts as new when OpenSheet gives no positive code or the header has no row.
        newSheet_ = code <= 0 || header.isEmpty();
        if (newSheet_) {
            // A new sheet's period comes from the competence, the order and the admission date.
            const SheetPeriod period = SheetPeriod::forNewSheet(competence_, order_, employee_.admissionDate.date());
            periodStart_ = period.start;
            periodEnd_ = period.end;
            header.append();
            header.setValue(QStringLiteral("CODIGO_FL"), payroll::TdmFolha::kNewSheetCode);
            header.setValue(QStringLiteral("EMPRESA_FL"), dm_.CurrentCompany);
            header.setValue(QStringLiteral("COMPETENCIA_FL"), competence_);
            header.setValue(QStringLiteral("ORDEM_FL"), order_);
            header.setValue(QStringLiteral("PERIODO_INI_FL"), midnight(periodStart_));
            header.setValue(QStringLiteral("PERIODO_FIM_FL"), midnight(periodEnd_));
            sheets_.SetSheetEmployee(employee_.code);
            header.post();
        } else {
            header.first();
            periodStart_ = header.value(QStringLiteral("PERIODO_INI_FL")).toDate();
            periodEnd_ = header.value(QStringLiteral("PERIODO_FIM_FL")).toDate();
            // A stored sheet with a null period date gets only that missing end from the
            // competence and order default; a stored end that is present is kept.
            if (!periodStart_.isValid() || !periodEnd_.isValid()) {
                const SheetPeriod period = SheetPeriod::forCompetence(competence_, order_);
                periodStart_ = periodStart_.isValid() ? periodStart_ : period.start;
                periodEnd_ = periodEnd_.isValid() ? periodEnd_ : period.end;
            }
        }
        // Fixed entries are copied only into a new sheet, so reopening a saved sheet does not
        // duplicate them.
        if (newSheet_)
            copyFixedEntries();
        copyStoredLines();
        open_ = true;
        // Prepares the calculation context with the final period before any automatic line is
        // calculated.
        PrepareContext();
        if (newSheet_)
            addAutomaticLines();
        // Runs last, after the context is ready.
        prime();
    } catch (...) {
        clear();
        throw;
    }
}

// quantityRule_ is false while the fixed lines are built, and it is restored both on success and
// on failure. The context is prepared here because periodStart_ and periodEnd_ are already set.
void TdmLancFolha::copyFixedEntries()
{
    const fb::ResultSet rows = dm_.connection().query(kFixedEntries, {{QStringLiteral("CODFUNC"), employee_.code},
                                                                       {QStringLiteral("COMP"), order_},
                                                                       {QStringLiteral("EMPRESA"), dm_.CurrentCompany}});
    PrepareContext();
    FixedEntryLines fixed(funcoes_, employee_.code, competence_, periodStart_);
    const int type = rows.columnIndex(QStringLiteral("TIPOLANC_FL"));
    const int value = rows.columnIndex(QStringLiteral("VALOR_FL"));
    const int quantity = rows.columnIndex(QStringLiteral("QTDE_FL"));
    const int side = rows.columnIndex(QStringLiteral("DEBCRED_TL"));
    quantityRule_ = false;
    try {
        for (const auto& row : rows.rows) {
            // The quantity is read as a whole number.
            const FixedEntry entry{int(row[size_t(type)].toInt()), core::Currency::fromValue(row[size_t(value)]),
                                   int(row[size_t(quantity)].toInt()), row[size_t(side)].toString()};
            // An entry for which lineFor gives nothing is skipped.
            if (const auto line = fixed.lineFor(entry))
                addFixedEntryLine(*line);
        }
    } catch (...) {
        quantityRule_ = true;
        throw;
    }
    quantityRule_ = true;
}

// Every change flag is set so the whole line is written on Save. A failing checkLine aborts Open.
void TdmLancFolha::addFixedEntryLine(const FixedEntryLine& fixed)
{
    EntryLine line;
    line.key = nextKey_++;
    line.type = fixed.type;
    line.typeDescription = typeDescription(fixed.type);
    line.quantity = fixed.quantity.toDouble();
    line.date = fixed.date;
    (fixed.credit ? line.credit : line.debit) = fixed.amount();
    // Marking the type as changed also keeps the line out of isBlankNewLine.
    line.typeChanged = line.dateChanged = line.quantityChanged = line.amountChanged = true;
    checkLine(line);
    line.valid = true;
    lines_.push_back(line);
    sortIfWanted();
}

// loading_ turns PostLine into a no-op while the list is filled. Each line keeps its ORDEM_LF,
// which moveChangesToRecordSet uses to find its record. Change flags stay false, so an untouched
// stored line is skipped on Save.
void TdmLancFolha::copyStoredLines()
{
    loading_ = true;
    core::RecordSet& stored = sheets_.lines();
    const int type = stored.fieldIndex(QStringLiteral("TIPOLANC_LF"));
    const int date = stored.fieldIndex(QStringLiteral("DATA_LF"));
    const int text = stored.fieldIndex(QStringLiteral("DESCLANC_LF"));
    const int order = stored.fieldIndex(QStringLiteral("ORDEM_LF"));
    const int quantity = stored.fieldIndex(QStringLiteral("QTDE_LF"));
    const int value = stored.fieldIndex(QStringLiteral("VALOR_LF"));
    for (int row = 0; row < stored.rowCount(); ++row) {
        EntryLine line;
        line.key = nextKey_++;
        line.type = int(stored.valueAt(row, type).toInt());
        line.typeDescription = typeDescription(line.type);
        line.date = stored.valueAt(row, date).toDate();
        line.text = stored.valueAt(row, text).toString();
        line.order = int(stored.valueAt(row, order).toInt());
        line.quantity = stored.valueAt(row, quantity).toDouble();
        // The single stored value is split into credit or debit according to the side of the
        // line's type.
        const payroll::LineAmount amount =
            payroll::LineAmounts::read(stored.valueAt(row, value), types_.value(line.type).debCred);
        line.credit = amount.credit;
        line.debit = amount.debit;
        line.valid = true;
        // Overtime credits loaded here feed the rest calculation of type 919.
        rememberOvertime(line);
        lines_.push_back(line);
    }
    sortIfWanted();
    loading_ = false;
}

// The year is the last four characters of the competence. In order D, the thirteenth, vacation and
// vacation-third results are always offered, and PutResult drops the zero ones. The triennium is
// added only with a positive credit and the repayments only with a positive debit.
void TdmLancFolha::addAutomaticLines()
{
    const int year = competence_.right(4).toInt();
    const int employee = employee_.code;
    calculation::TFuncoes& f = funcoes_;
    if (order_ == QLatin1String("D")) {
        PutResult(f.CalcThirteenth());
        PutResult(f.CalcVacation());
        PutResult(f.CalcVacationThird());
        if (const auto r = f.CalcTriennium(employee); r.credit > core::Currency())
            PutResult(r);
        if (const auto r = f.CalcThirteenthAdvanceRepay(employee, year); r.debit > core::Currency())
            PutResult(r);
        if (const auto r = f.CalcTrienniumAdvanceRepay(employee, year); r.debit > core::Currency())
            PutResult(r);
    } else if (order_ == QLatin1String("G")) {
        PutResult(f.CalcThirteenthAdvance());
        if (const auto r = f.CalcTrienniumAdvance(employee); r.credit > core::Currency())
            PutResult(r);
    }
    // In order S, the loose advance discount is added only when the FOLHA parameter
    // CALC_LANCTOS_ADIANTAMENTO is "S".
    if (order_ == QLatin1String("S")
        && dm_.ReadParam(QStringLiteral("FOLHA"), QStringLiteral("CALC_LANCTOS_ADIANTAMENTO")) == QLatin1String("S"))
        PutResult(f.CalcLooseAdvanceDiscount(employee, competence_));
}

// Runs the calculation commands of each listed type while priming_ makes PutResult drop every
// result, so these runs add or change no line. The flag is reset on failure as well.
void TdmLancFolha::prime()
{
    priming_ = true;
    try {
        for (int type : {8, 9, 10, 11, 12, 13, 900, 901, 902, 903, 907, 910, 911})
            CalculationCommands::RunForType(*this, type);
    } catch (...) {
        priming_ = false;
        throw;
    }
    priming_ = false;
}

void TdmLancFolha::PrepareContext() { funcoes_.PrepareContext(employee_.code, periodStart_, periodEnd_); }

// Only stores the dates: the context is not prepared again, and Save later writes them to the
// header.
void TdmLancFolha::SetPeriod(const QDate& start, const QDate& end)
{
    periodStart_ = start;
    periodEnd_ = end;
}

// Gives an empty string when the header is closed or has no row.
QString TdmLancFolha::remittance() const
{
    // header() is called through const_cast because only a non-const accessor is used.
    const core::RecordSet& header = const_cast<payroll::TdmFolha&>(sheets_).header();
    if (!header.isActive() || header.isEmpty())
        return {};
    return header.value(QStringLiteral("REMESSA_FL")).toString();
}

int TdmLancFolha::sheetCode() const
{
    const core::RecordSet& header = const_cast<payroll::TdmFolha&>(sheets_).header();
    if (!header.isActive() || header.isEmpty())
        return 0;
    return int(header.value(QStringLiteral("CODIGO_FL")).toInt());
}

// Keys stay fixed across sorting and deletion, while row indexes do not.
int TdmLancFolha::rowOfKey(int key) const
{
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].key == key)
            return int(i);
    return -1;
}

// Throws out_of_range for a row outside the list. Moving to another row posts the one being
// edited, which may sort the list, so the target row is found again by its key. If that post fails
// its check, the edit is not applied and the old row stays in editing.
int TdmLancFolha::touch(int row)
{
    if (row < 0 || row >= int(lines_.size()))
        throw std::out_of_range("entry line");
    if (editing_ >= 0 && editing_ != row) {
        const int key = lines_[size_t(row)].key;
        PostLine();
        row = rowOfKey(key);
    }
    editing_ = row;
    return row;
}

// Posts the current line first, so a line that fails its check blocks adding. The new line is not
// yet valid, takes lastDate_ as its date, and is sorted only once posted.
int TdmLancFolha::AddLine()
{
    PostLine();
    EntryLine line;
    line.key = nextKey_++;
    line.date = lastDate_;
    line.dateChanged = true;
    lines_.push_back(line);
    editing_ = int(lines_.size()) - 1;
    return editing_;
}

void TdmLancFolha::SetType(int row, int type)
{
    EntryLine& line = lines_[size_t(touch(row))];
    line.type = type;
    line.typeDescription = typeDescription(type);
    line.typeChanged = true;
}

// When the rule is on, the amount of a type that has a rule is recalculated from the new quantity.
void TdmLancFolha::SetQuantity(int row, double quantity)
{
    EntryLine& line = lines_[size_t(touch(row))];
    line.quantity = quantity;
    line.quantityChanged = true;
    if (quantityRule_)
        applyQuantityRule(line);
}

// The date also becomes the default for the next AddLine.
void TdmLancFolha::SetDate(int row, const QDate& date)
{
    EntryLine& line = lines_[size_t(touch(row))];
    line.date = date;
    line.dateChanged = true;
    lastDate_ = date;
}

void TdmLancFolha::SetCredit(int row, core::Currency credit)
{
    EntryLine& line = lines_[size_t(touch(row))];
    line.credit = credit;
    line.amountChanged = true;
}

void TdmLancFolha::SetDebit(int row, core::Currency debit)
{
    EntryLine& line = lines_[size_t(touch(row))];
    line.debit = debit;
    line.amountChanged = true;
}

// The text is cut to 50 characters.
void TdmLancFolha::SetText(int row, const QString& text)
{
    EntryLine& line = lines_[size_t(touch(row))];
    line.text = text.left(50);
    line.textChanged = true;
}

// Checks run in this order: type present, no negative amount, then the side rule. The basket type
// skips only the side rule. A debit type with credit 10 and debit 0 fails first with "Informe o
// valor do débito".
void TdmLancFolha::checkLine(const EntryLine& line) const
{
    if (line.typeDescription.isEmpty())
        throw payroll::RuleError(QStringLiteral("Informe o tipo de lançamento."), QStringLiteral("TIPO"));
    if (line.credit < core::Currency() || line.debit < core::Currency())
        throw payroll::RuleError(QStringLiteral("O valor do lançamento não pode ser negativo."),
                                 line.credit < core::Currency() ? QStringLiteral("CREDITO") : QStringLiteral("DEBITO"));
    if (line.type == basketType_)
        return;
    if (!isDebitType(line.type)) {
        if (line.credit.isZero())
            throw payroll::RuleError(QStringLiteral("Informe o valor do crédito."), QStringLiteral("CREDITO"));
        if (!line.debit.isZero())
            throw payroll::RuleError(
                QStringLiteral("Este tipo de lançamento só permite preencher o valor de crédito."),
                QStringLiteral("DEBITO"));
    } else {
        if (line.debit.isZero())
            throw payroll::RuleError(QStringLiteral("Informe o valor do débito."), QStringLiteral("DEBITO"));
        if (!line.credit.isZero())
            throw payroll::RuleError(
                QStringLiteral("Este tipo de lançamento só permite preencher o valor de débito."),
                QStringLiteral("CREDITO"));
    }
}

// Does nothing while loading or when no row is being edited. If the check fails, the row stays in
// editing and is not marked valid.
void TdmLancFolha::PostLine()
{
    if (editing_ < 0 || loading_)
        return;
    EntryLine& line = lines_[size_t(editing_)];
    checkLine(line);
    line.valid = true;
    editing_ = -1;
    sortIfWanted();
}

// Ignores a row outside the list. A stored line leaves its ORDEM_LF behind so that Save removes
// its record. The editing index follows the removal: editing row 5 and deleting row 2 leaves row 4
// in editing.
void TdmLancFolha::DeleteLine(int row)
{
    if (row < 0 || row >= int(lines_.size()))
        return;
    if (lines_[size_t(row)].isStored())
        deletedOrders_.push_back(lines_[size_t(row)].order);
    lines_.erase(lines_.begin() + row);
    if (editing_ == row)
        editing_ = -1;
    else if (editing_ > row)
        --editing_;
}

// The date is not considered, because AddLine always sets it.
bool TdmLancFolha::isBlankNewLine(int row) const
{
    if (row < 0 || row >= int(lines_.size()))
        return false;
    const EntryLine& line = lines_[size_t(row)];
    return !line.isStored() && line.type == 0 && !line.typeChanged && line.quantity == 0 && line.credit.isZero()
           && line.debit.isZero() && line.text.trimmed().isEmpty();
}

bool TdmLancFolha::DropBlankLine(int row)
{
    if (!isBlankNewLine(row))
        return false;
    DeleteLine(row);
    return true;
}

// The sums include the line still being edited, even before it is posted.
EntryTotals TdmLancFolha::totals() const
{
    EntryTotals sum;
    for (const EntryLine& line : lines_) {
        sum.credits += line.credit;
        sum.debits += line.debit;
    }
    return sum;
}

void TdmLancFolha::rememberOvertime(const EntryLine& line)
{
    switch (line.type) {
    case 11: rates_.overtime50Credit = line.credit.toDouble(); break;
    case 12: rates_.overtime70Credit = line.credit.toDouble(); break;
    case 13: rates_.overtime100Credit = line.credit.toDouble(); break;
    default: break;
    }
}

// For example, type 8 with quantity 2 and a rate of 45.3 gives a credit of 90.60. Types 11 to 13,
// 907 and 910 first convert the quantity with HoursToDecimalRounded, and 901 to 903 with
// HoursToDecimal. Any other type returns without marking the amount as changed.
void TdmLancFolha::applyQuantityRule(EntryLine& line)
{
    const double q = line.quantity;
    const int type = line.type;
    switch (type) {
    case 8:
    case 9:
    case 10:
    case 900:
        line.credit = money(q * rates_.rate(type));
        break;
    case 4: {
        // The absence parameter is read again on every call.
        const bool withTriennium =
            dm_.ReadParam(QStringLiteral("FOLHA"), QStringLiteral("FALTA_COM_TRIENIO")) == QLatin1String("S");
        line.debit = money(q * (withTriennium ? rates_.absenceWithTriennium : rates_.absence));
        break;
    }
    case 11:
    case 12:
    case 13:
        line.credit = money(calculation::HoursToDecimalRounded(q) * rates_.rate(type));
        rememberOvertime(line);
        break;
    case 901:
    case 902:
    case 903:
        line.credit = money(calculation::HoursToDecimal(q) * rates_.rate(type));
        break;
    case 907:
    case 910:
        line.debit = money(calculation::HoursToDecimalRounded(q) * rates_.rate(type));
        break;
    case 911:
        line.debit = money(q * rates_.rate(type));
        break;
    // Prepares the context again, then uses the overtime credits remembered so far.
    case 919:
        PrepareContext();
        line.credit = funcoes_.CalcOvertimeRest(q, rates_.overtimeCredits()).credit;
        break;
    default:
        return;
    }
    line.amountChanged = true;
}

// A result is ignored while priming, when its type is 0, when both amounts are zero, or when any
// value is negative. Otherwise it replaces the amounts of the first line of the same type, or
// appends a new line, and then posts it. A result with both credit and debit therefore fails
// checkLine.
void TdmLancFolha::PutResult(const core::CalcResult& result)
{
    if (priming_ || result.entryType == 0 || (result.credit.isZero() && result.debit.isZero()))
        return;
    // A negative amount or quantity is never a proposal.
    if (result.credit < core::Currency() || result.debit < core::Currency() || result.quantity < core::Currency())
        return;
    // Posts any pending edit before editing_ is pointed at the result's row.
    PostLine();
    int row = -1;
    for (size_t i = 0; i < lines_.size(); ++i)
        if (lines_[i].type == result.entryType) {
            row = int(i);
            break;
        }
    if (row < 0) {
        EntryLine line;
        line.key = nextKey_++;
        line.type = result.entryType;
        line.typeDescription = typeDescription(result.entryType);
        line.typeChanged = true;
        lines_.push_back(line);
        row = int(lines_.size()) - 1;
    }
    editing_ = row;
    EntryLine& line = lines_[size_t(row)];
    line.debit = result.debit;
    line.credit = result.credit;
    line.amountChanged = true;
    line.quantity = result.quantity.toDouble();
    line.quantityChanged = true;
    // The quantity rule may overwrite the proposed amount.
    if (quantityRule_)
        applyQuantityRule(line);
    line.date = result.date;
    line.dateChanged = true;
    PostLine();
}

// The sort is stable, so lines of the same type keep their relative order. The row being edited is
// found again by its key.
void TdmLancFolha::sortIfWanted()
{
    if (!dm_.sortLinesByType())
        return;
    const int key = editing_ >= 0 ? lines_[size_t(editing_)].key : -1;
    std::stable_sort(lines_.begin(), lines_.end(), [](const EntryLine& a, const EntryLine& b) { return a.type < b.type; });
    if (key >= 0)
        editing_ = rowOfKey(key);
}

// cancelUpdates drops pending changes from an earlier attempt, so a repeated Save starts over.
// Deleted records are removed first. New lines are numbered above the highest ORDEM_LF that
// remains, so with orders 1, 2 and 3 and order 3 deleted, the next new line gets 3.
void TdmLancFolha::moveChangesToRecordSet()
{
    core::RecordSet& stored = sheets_.lines();
    stored.cancelUpdates();
    const fb::Value code = sheets_.header().value(QStringLiteral("CODIGO_FL"));
    const QString order = QStringLiteral("ORDEM_LF");
    for (int deleted : deletedOrders_)
        if (stored.locate(order, deleted))
            stored.remove();
    int highest = 0;
    const int orderField = stored.fieldIndex(order);
    for (int row = 0; row < stored.rowCount(); ++row)
        highest = std::max(highest, int(stored.valueAt(row, orderField).toInt()));

    for (const EntryLine& line : lines_) {
        // A stored line whose record cannot be found is appended as a new record.
        const bool update = line.isStored() && stored.locate(order, line.order);
        if (line.isStored() && !line.hasChanges())
            continue;
        if (update) {
            stored.edit();
        } else {
            stored.append();
            stored.setValue(QStringLiteral("CODFOLHA_LF"), code);
            stored.setValue(order, ++highest);
        }
        // An update writes only the changed fields, while an insert writes them all.
        if (!update || line.typeChanged)
            stored.setValue(QStringLiteral("TIPOLANC_LF"), line.type);
        if (!update || line.dateChanged)
            stored.setValue(QStringLiteral("DATA_LF"), line.date.isValid() ? fb::Value(midnight(line.date)) : fb::Value());
        if (!update || line.textChanged)
            stored.setValue(QStringLiteral("DESCLANC_LF"), line.text.isEmpty() ? fb::Value() : fb::Value(line.text));
        if (!update || line.quantityChanged)
            stored.setValue(QStringLiteral("QTDE_LF"), quantityValue(line.quantity));
        if (!update || line.amountChanged)
            stored.setValue(QStringLiteral("VALOR_LF"), payroll::LineAmounts::write(line.credit, line.debit));
        stored.post();
    }
}

// DropBlankLine with no row in editing (-1) does nothing. A period field is set only when it
// differs from the stored one, so an unchanged header is not put into edit. The editor is cleared
// after SaveSheet returns the sheet code.
int TdmLancFolha::Save()
{
    if (order_.isEmpty())
        throw payroll::RuleError(kNoOrder, QStringLiteral("ORDEM"));
    // The empty line Enter started after the last one is not a line.
    DropBlankLine(editing_);
    PostLine();
    core::RecordSet& header = sheets_.header();
    header.first();
    const fb::Value start = periodStart_.isValid() ? fb::Value(midnight(periodStart_)) : fb::Value();
    const fb::Value end = periodEnd_.isValid() ? fb::Value(midnight(periodEnd_)) : fb::Value();
    if (header.value(QStringLiteral("PERIODO_INI_FL")) != start)
        header.setValue(QStringLiteral("PERIODO_INI_FL"), start);
    if (header.value(QStringLiteral("PERIODO_FIM_FL")) != end)
        header.setValue(QStringLiteral("PERIODO_FIM_FL"), end);
    if (header.state() == core::RecordSet::State::Edit)
        header.post();
    moveChangesToRecordSet();
    const int code = sheets_.SaveSheet();
    clear();
    return code;
}

void TdmLancFolha::Cancel() { clear(); }

// Only a sheet with a positive code is deleted in the database; in every case the editor is
// cleared.
void TdmLancFolha::DeleteSheet()
{
    const int code = sheetCode();
    if (code > 0)
        sheets_.DeleteSheet(code);
    clear();
}

// Resets all state to a closed editor, with the quantity rule back on, and cancels pending edits
// and updates on any active record set.
void TdmLancFolha::clear()
{
    lines_.clear();
    deletedOrders_.clear();
    editing_ = -1;
    open_ = false;
    newSheet_ = false;
    loading_ = false;
    priming_ = false;
    quantityRule_ = true;
    for (core::RecordSet* set : {&sheets_.header(), &sheets_.lines()})
        if (set->isActive()) {
            if (set->state() == core::RecordSet::State::Edit || set->state() == core::RecordSet::State::Insert)
                set->cancel();
            set->cancelUpdates();
        }
}

}  // namespace month
