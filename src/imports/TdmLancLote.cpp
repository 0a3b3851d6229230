/*
 * Lets one entry type be typed for every active employee of a competence and order. Open validates
 * the request, lists the employees with their line of that type, if any, and keeps the competence,
 * order and type for Save. Save writes each row that has a value in a transaction of its own. That
 * transaction creates the sheet if it is missing, updates the matched line or appends one, and
 * logs the change. ParseValue and ParseQuantity turn typed Brazilian-format text into decimals,
 * and TotalText sums the values. Save does nothing until an Open has set a positive entry type.
 */
#include "imports/TdmLancLote.h"

#include "core/BrFormat.h"
#include "core/EmployeeData.h"
#include "core/RecordSet.h"
#include "core/TdmPrinc.h"
#include "month/SheetPeriod.h"
#include "payroll/RuleError.h"
#include "payroll/TdmFolha.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QRegularExpression>

#include <algorithm>

namespace imports {

using payroll::RuleError;

// Messages Validate raises, each with the field it concerns.
const QString TdmLancLote::kNoType = QStringLiteral("O campo Tipo Lançamento deve ser preenchido!");
const QString TdmLancLote::kBadCompetence = QStringLiteral("Mes/Ano competencia inválido.");
const QString TdmLancLote::kNoOrder = QStringLiteral("O campo Ordem deve ser preenchido!");
const QString TdmLancLote::kUnknownType = QStringLiteral("Tipo de Lançamento não cadastrado.");

namespace {

// The left joins keep employees with no sheet or no line of the type, with null order, value and
// quantity. An employee whose sheet has several lines of the type appears once per line.
const QString kListSql = QStringLiteral(
    "select F.CODIGO_FU, F.NOME_FU, LF.ORDEM_LF, LF.VALOR_LF, LF.QTDE_LF\n"
    "from FUNCIONARIO F\n"
    "left join FOLHA FO on FO.EMPRESA_FL = :EMPRESA and FO.FUNCIONARIO_FL = F.CODIGO_FU\n"
    "  and FO.COMPETENCIA_FL = :COMPETENCIA and FO.ORDEM_FL = :ORDEM\n"
    "left join LANCFOLHA LF on LF.CODFOLHA_LF = FO.CODIGO_FL and LF.TIPOLANC_LF = :TIPO\n"
    "where F.EMPRESA_FU = :EMPRESA and F.STATUS_FU = 'A'\n"
    "order by F.NOME_FU, F.CODIGO_FU, LF.ORDEM_LF");

QDateTime midnight(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

// A number with the decimal comma, "." grouping thousands, within the
// digits of its column. Empty text is a null value.
std::optional<fb::Value> parseDecimal(const QString& typed, int integerDigits, int decimals, bool signAllowed)
{
    static const QRegularExpression pattern(
        QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})+|\\d*)(?:,(\\d*))?$"));
    const QString text = typed.trimmed();
    // Empty text is a null value, which differs from nullopt: nullopt means the text is invalid.
    if (text.isEmpty())
        return fb::Value();
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString whole = m.captured(2).remove(u'.');
    const QString fraction = m.captured(3);
    const bool negative = !m.captured(1).isEmpty();
    // A bare "-" or "," is refused, as is a sign where none is allowed or more decimals than the
    // column holds.
    if ((whole.isEmpty() && fraction.isEmpty()) || (negative && !signAllowed) || fraction.size() > decimals)
        return std::nullopt;
    const QString significant = QString(whole).remove(QRegularExpression(QStringLiteral("^0+")));
    if (significant.size() > integerDigits)
        return std::nullopt;
    qint64 mantissa = whole.isEmpty() ? 0 : whole.toLongLong();
    for (int i = 0; i < decimals; ++i)
        mantissa = mantissa * 10 + (i < fraction.size() ? fraction.at(i).digitValue() : 0);
    return fb::Value::decimal(negative ? -mantissa : mantissa, decimals);
}

}  // namespace

std::optional<fb::Value> TdmLancLote::ParseValue(const QString& text)
{
    // VALOR_LF is NUMERIC(15,2) and never negative.
    return parseDecimal(text, 13, 2, false);
}

std::optional<fb::Value> TdmLancLote::ParseQuantity(const QString& text)
{
    // QTDE_LF is NUMERIC(15,5).
    return parseDecimal(text, 10, 5, true);
}

QString TdmLancLote::InvalidValueMessage(const QString& text)
{
    return QStringLiteral("Valor inválido: \"%1\". Informe um número não negativo com até 2 casas decimais, "
                          "por exemplo 1.234,56.")
        .arg(text.trimmed());
}

QString TdmLancLote::InvalidQuantityMessage(const QString& text)
{
    return QStringLiteral("Quantidade inválida: \"%1\". Informe um número com até 5 casas decimais, "
                          "por exemplo 1,5.")
        .arg(text.trimmed());
}

QString TdmLancLote::TotalText(const QList<BatchRow>& rows)
{
    // Null values are skipped. When every value is null the text is "0" instead of a formatted
    // amount.
    qint64 cents = 0;
    bool any = false;
    for (const BatchRow& row : rows) {
        if (row.value.isNull())
            continue;
        any = true;
        cents += row.value.scaledTo(2);
    }
    return any ? core::BrFormat::money(fb::Value::decimal(cents, 2)) : QStringLiteral("0");
}

// The type field's emptiness is checked first and its existence last, after competence and order,
// so the only query runs when every field is filled.
int TdmLancLote::Validate(const BatchRequest& request)
{
    const QString typed = request.entryType.trimmed();
    if (typed.isEmpty())
        throw RuleError(kNoType, QStringLiteral("TIPO"));
    if (!month::SheetPeriod::competenceStart(request.competence).isValid())
        throw RuleError(kBadCompetence, QStringLiteral("COMPETENCIA"));
    if (request.order.trimmed().isEmpty())
        throw RuleError(kNoOrder, QStringLiteral("ORDEM"));
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
    const int code = wholeNumber.match(typed).hasMatch() ? typed.toInt() : 0;
    if (code <= 0
        || dm_.connection()
                   .query(QStringLiteral("select count(*) from TIPOLANC where CODIGO_TL = :TIPO"),
                          {{QStringLiteral("TIPO"), code}})
                   .scalar(0)
                   .toInt()
               == 0)
        throw RuleError(kUnknownType, QStringLiteral("TIPO"));
    return code;
}

QList<BatchRow> TdmLancLote::Open(const BatchRequest& request)
{
    // Validate runs before anything else, so a refused request throws before the query.
    const int type = Validate(request);
    const QString competence = request.competence.trimmed();
    const QString order = request.order.trimmed();
    const fb::ResultSet found = dm_.connection().query(kListSql, {{QStringLiteral("EMPRESA"), dm_.CurrentCompany},
                                                                  {QStringLiteral("COMPETENCIA"), competence},
                                                                  {QStringLiteral("ORDEM"), order},
                                                                  {QStringLiteral("TIPO"), type}});
    QList<BatchRow> rows;
    rows.reserve(qsizetype(found.rows.size()));
    for (const auto& r : found.rows) {
        BatchRow row;
        row.employee = int(r[0].toInt());
        row.name = r[1].toString();
        // lineOrder 0 marks a row listed without a line of the type.
        row.lineOrder = r[2].isNull() ? 0 : int(r[2].toInt());
        row.value = r[3];
        row.quantity = r[4];
        rows << row;
    }
    // The fields are stored only after the query succeeds, so a failed Open keeps the previous
    // competence, order and type.
    competence_ = competence;
    order_ = order;
    entryType_ = type;
    return rows;
}

// rows is taken by reference because saveRow writes back each row's line order; a second Save then
// updates the same lines. A database error stops the loop, and the rows saved before it stay
// committed.
int TdmLancLote::Save(QList<BatchRow>& rows)
{
    if (entryType_ <= 0)
        return 0;
    int written = 0;
    for (BatchRow& row : rows) {
        if (!row.hasValue())
            continue;
        saveRow(row);
        ++written;
    }
    return written;
}

// Everything for the row, from the sheet lookup to the log, shares one transaction that commits at
// the end.
void TdmLancLote::saveRow(BatchRow& row)
{
    fb::Connection& c = dm_.connection();
    const int company = dm_.CurrentCompany;
    fb::Transaction tx(c);
    // The sheet is held until the row is written: a station deleting or
    // regenerating it meanwhile waits for us.
    int sheet = int(fb::Statement(c, tx,
                                  QStringLiteral("select F.CODIGO_FL from FOLHA F where F.EMPRESA_FL = :EMPRESA\n"
                                                 "and F.COMPETENCIA_FL = :COMPETENCIA and F.ORDEM_FL = :ORDEM\n"
                                                 "and F.FUNCIONARIO_FL = :FUNCIONARIO with lock"))
                        .run(tx, {{QStringLiteral("EMPRESA"), company},
                                  {QStringLiteral("COMPETENCIA"), competence_},
                                  {QStringLiteral("ORDEM"), order_},
                                  {QStringLiteral("FUNCIONARIO"), row.employee}})
                        .scalar(0)
                        .toInt());
    // A missing sheet is created with a new code and a period derived from the competence, order
    // and admission date.
    if (sheet == 0) {
        // The salary and function snapshots stay empty: printing then takes
        // the employee's current ones.
        sheet = payroll::TdmFolha(dm_).NewSheetCode();
        const core::TRegDadosFunc employee = core::ReadActiveEmployeeData(dm_, row.employee);
        const month::SheetPeriod period =
            month::SheetPeriod::forNewSheet(competence_, order_, employee.admissionDate.date());
        fb::Statement(c, tx,
                      QStringLiteral("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, "
                                     "ORDEM_FL, PERIODO_INI_FL, PERIODO_FIM_FL)\n"
                                     "values (:CODIGO, :EMPRESA, :FUNCIONARIO, :COMPETENCIA, :ORDEM, :INICIO, :FIM)"))
            .run(tx, {{QStringLiteral("CODIGO"), sheet},
                      {QStringLiteral("EMPRESA"), company},
                      {QStringLiteral("FUNCIONARIO"), row.employee},
                      {QStringLiteral("COMPETENCIA"), competence_},
                      {QStringLiteral("ORDEM"), order_},
                      {QStringLiteral("INICIO"), midnight(period.start)},
                      {QStringLiteral("FIM"), midnight(period.end)}});
    }

    // The key fields let the record set write its changes back to LANCFOLHA when applyIn runs.
    core::RecordSet lines(
        fb::Statement(c, tx, QStringLiteral("select * from LANCFOLHA where CODFOLHA_LF = :COD order by ORDEM_LF"))
            .run(tx, {{QStringLiteral("COD"), sheet}}));
    lines.setTableName(QStringLiteral("LANCFOLHA"));
    lines.setKeyFields(QStringLiteral("CODFOLHA_LF;ORDEM_LF"));
    const int orderField = lines.fieldIndex(QStringLiteral("ORDEM_LF"));
    const int typeField = lines.fieldIndex(QStringLiteral("TIPOLANC_LF"));
    // The line the row was listed with; when it is gone (or the sheet was
    // made again meanwhile), the first line of the type.
    int target = -1;
    int firstOfType = -1;
    int lastOrder = 0;
    for (int r = 0; r < lines.rowCount(); ++r) {
        const int lineOrder = int(lines.valueAt(r, orderField).toInt());
        lastOrder = std::max(lastOrder, lineOrder);
        if (lines.valueAt(r, typeField).toInt() != entryType_)
            continue;
        if (firstOfType < 0)
            firstOfType = r;
        if (row.lineOrder > 0 && lineOrder == row.lineOrder)
            target = r;
    }
    if (target < 0)
        target = firstOfType;

    const QString valueField = QStringLiteral("VALOR_LF");
    const QString quantityField = QStringLiteral("QTDE_LF");
    int written = 0;
    if (target >= 0) {
        lines.moveTo(target);
        written = int(lines.value(orderField).toInt());
        // A field is set only when it differs, so an unchanged row never enters Edit and nothing
        // is posted.
        if (lines.value(valueField) != row.value)
            lines.setValue(valueField, row.value);
        if (lines.value(quantityField) != row.quantity)
            lines.setValue(quantityField, row.quantity);
        if (lines.state() == core::RecordSet::State::Edit)
            lines.post();
    } else {
        // For example, with lines up to order 4 the new line gets order 5, dated on the
        // competence's first day.
        written = lastOrder + 1;
        const QDate first = month::SheetPeriod::competenceStart(competence_);
        lines.append();
        lines.setValue(QStringLiteral("CODFOLHA_LF"), sheet);
        lines.setValue(orderField, written);
        lines.setValue(typeField, entryType_);
        lines.setValue(QStringLiteral("DATA_LF"), midnight(first));
        lines.setValue(valueField, row.value);
        lines.setValue(quantityField, row.quantity);
        lines.post();
    }
    // The changes are logged in the same transaction before they are applied, so the log and the
    // change commit together.
    dm_.LogChanges(QStringLiteral("LANCFOLHA"), lines, &tx);
    lines.applyIn(tx);
    tx.commit();
    // lineOrder is written back only after the commit succeeds, so a failed save leaves the row as
    // it was listed.
    row.lineOrder = written;
}

}  // namespace imports
