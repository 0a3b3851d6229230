/*
 * Builds payroll sheets from a spreadsheet in three calls made in order. ValidateOpen checks the
 * screen fields and refuses a competence and order that already have lines. Read turns each data
 * row into an XlsRow, matches it by CPF to an active employee of the current company and lists its
 * problems. Generate refuses the whole list while any row carries a problem, so Read's problems
 * must be cleared first. kLinesSql and linesParams serve both the check in ValidateOpen and its
 * repeat inside Generate's transaction.
 */
#include "imports/TdmFolhaXls.h"

#include "calculation/TextRoutines.h"
#include "core/EmployeeData.h"
#include "core/TdmPrinc.h"
#include "imports/ImportAmount.h"
#include "month/SheetPeriod.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"
#include "platform/spreadsheet/SheetReader.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cmath>

namespace imports {

using payroll::RuleError;

// Read stores the first four texts in XlsRow::problems; the checks raise the last three.
const QString TdmFolhaXls::kInvalidCpf = QStringLiteral("CPF Inválido.");
const QString TdmFolhaXls::kInvalidValue = QStringLiteral("Valor de Lançamento Inválido.");
const QString TdmFolhaXls::kNotFound = QStringLiteral("Funcionário não localizado na Empresa.");
const QString TdmFolhaXls::kDuplicate = QStringLiteral("Funcionário com Lançamento Duplicado.");
const QString TdmFolhaXls::kInconsistent = QStringLiteral("Existe Registros com Inconsistências.");
const QString TdmFolhaXls::kAlreadyGenerated = QStringLiteral("Já existe Folha gerada para essa competencia.");
const QString TdmFolhaXls::kChooseType = QStringLiteral("Informe o Tipo de Lançamento.");

namespace {

// Counts lines, not sheets: a FOLHA header of the competence and order that has no LANCFOLHA lines
// gives 0. That is what lets Generate reuse such a header instead of refusing the competence.
const QString kLinesSql = QStringLiteral(
    "select COUNT(*) QTDE_REG\nfrom LANCFOLHA LF\ninner join FOLHA FL on FL.CODIGO_FL = LF.CODFOLHA_LF\n"
    "where EMPRESA_FL=:EMPRESA\nand COMPETENCIA_FL = :COMPET\nand ORDEM_FL = :ORDEM");

// Both texts are trimmed, as Generate trims the values it writes, so padded input counts the same
// as what is stored.
fb::Params linesParams(int company, const QString& competence, const QString& order)
{
    return {{QStringLiteral("EMPRESA"), company},
            {QStringLiteral("COMPET"), competence.trimmed()},
            {QStringLiteral("ORDEM"), order.trimmed()}};
}

// A number cell is written with up to 15 significant digits, so 1500 gives "1500". An empty cell
// gives an empty string, which Read takes as the end of the data when it is in column A.
QString cellText(const spreadsheet::Cell& cell)
{
    switch (cell.kind) {
    case spreadsheet::Cell::Kind::Text:
        return cell.text;
    case spreadsheet::Cell::Kind::Number:
        return QString::number(cell.number, 'g', 15);
    case spreadsheet::Cell::Kind::Empty:
        break;
    }
    return {};
}

// Column C in centavos: a number cell rounded, a text read with the decimal
// comma. Empty, malformed and negative amounts give nothing.
std::optional<qint64> valueCents(const spreadsheet::Cell& cell)
{
    // A negative amount is refused whether it came as a number or as text, so -10 gives nothing.
    // An empty cell also gives nothing; either way the row gets kInvalidValue.
    std::optional<qint64> cents;
    if (cell.kind == spreadsheet::Cell::Kind::Number)
        cents = RoundToCents(cell.number);
    else if (cell.kind == spreadsheet::Cell::Kind::Text)
        cents = ParseCommaAmount(cell.text, true);
    if (cents && *cents < 0)
        return std::nullopt;
    return cents;
}

QDateTime midnight(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

}  // namespace

QString XlsRow::inconsistencias() const { return problems.join(QStringLiteral(" | ")).left(1000); }

// Runs through the connection's own query, outside any transaction opened here; Generate repeats
// the count inside its own transaction instead.
qint64 TdmFolhaXls::countLines(const QString& competence, const QString& order)
{
    return dm_.connection().query(kLinesSql, linesParams(dm_.CurrentCompany, competence, order)).scalar(0).toInt();
}

// The field checks come first and the database count last, so an empty or malformed field is
// reported without a query.
void TdmFolhaXls::ValidateOpen(const QString& competence, const QString& order, const QString& file)
{
    if (!month::SheetPeriod::competenceStart(competence).isValid())
        throw RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));
    if (order.trimmed().isEmpty())
        throw RuleError(QStringLiteral("Informe a Competencia."), QStringLiteral("ORDEM"));
    if (file.trimmed().isEmpty())
        throw RuleError(QStringLiteral("Informe o Arquivo."), QStringLiteral("ARQUIVO"));
    if (!QFileInfo(file.trimmed()).isFile())
        throw RuleError(QStringLiteral("Arquivo não encontrado."), QStringLiteral("ARQUIVO"));
    if (countLines(competence, order) > 0)
        throw RuleError(kAlreadyGenerated, QStringLiteral("COMPETENCIA"));
}

QString TdmFolhaXls::CpfDigits(const spreadsheet::Cell& cell)
{
    // The number 12345678901 stays as it is and 1234567890 becomes "01234567890". A value that
    // cannot be a whole CPF keeps only the digits of its text: 1.5e20 prints as "1.5e+20" and
    // gives "1520", which then fails the 11-digit check in Read.
    if (cell.kind == spreadsheet::Cell::Kind::Number) {
        // A CPF kept as a number has lost its leading zeros and may show in
        // scientific notation; a fraction or a negative is no CPF.
        if (!std::isfinite(cell.number) || cell.number < 0 || cell.number >= 1e15
            || cell.number != std::floor(cell.number))
            return QString::number(cell.number, 'g', 15).remove(QRegularExpression(QStringLiteral("[^0-9]")));
        return QString::number(qint64(cell.number)).rightJustified(11, u'0');
    }
    return calculation::DigitsOnly(cellText(cell));
}

// One read-only transaction and one prepared statement serve every row. The query strips ".", "-"
// and spaces from the stored CPF, so a CPF stored with punctuation still matches the bare digits.
// The bound value is cast to varchar(60), which is why a longer CPF skips the query.
QList<XlsRow> TdmFolhaXls::Read(const spreadsheet::SheetReader& sheet)
{
    fb::Connection& c = dm_.connection();
    fb::Transaction tx(c, fb::TransactionMode::ReadOnly);
    fb::Statement find(c, tx,
                       QStringLiteral("SELECT CODIGO_FU\nFROM FUNCIONARIO\n"
                                      "WHERE REPLACE(REPLACE(REPLACE(CPF_FU, '.', ''), '-', ''), ' ', '') = cast(:CPF as varchar(60))\n"
                                      "AND EMPRESA_FU = :EMPRESA\nAND STATUS_FU = 'A'"));
    QList<XlsRow> rows;
    QSet<int> used;
    // Row 0 is the heading. Reading stops at the first blank column A, so rows below a gap are
    // never read.
    for (int r = 1; r < sheet.rowCount(); ++r) {
        const QString name = cellText(sheet.cell(r, 0)).trimmed();
        if (name.isEmpty())
            break;
        XlsRow row;
        row.id = int(rows.size()) + 1;
        row.nome = name;
        row.cpf = CpfDigits(sheet.cell(r, 1));
        if (row.cpf.size() != 11)
            row.problems << kInvalidCpf;
        if (const auto cents = valueCents(sheet.cell(r, 2))) {
            row.cents = *cents;
            row.valueOk = true;
        } else {
            row.problems << kInvalidValue;
        }
        // A CPF longer than any stored one matches nobody.
        if (row.cpf.size() <= 60)
            row.employee = int(find.run(tx, {{QStringLiteral("CPF"), row.cpf},
                                             {QStringLiteral("EMPRESA"), dm_.CurrentCompany}})
                                   .scalar(0)
                                   .toInt());
        // The first row of an employee stays clean and each later row of that employee gets
        // kDuplicate. Inserting 0 into used has no effect on the outcome, because an unfound row
        // is flagged before the set is consulted.
        if (row.employee == 0)
            row.problems << kNotFound;
        else if (used.contains(row.employee))
            row.problems << kDuplicate;
        used.insert(row.employee);
        rows << row;
    }
    tx.commit();
    return rows;
}

int TdmFolhaXls::Generate(const QString& competence, const QString& order, int entryType, const QList<XlsRow>& rows)
{
    // Every row is checked before the database is touched, so one flawed row refuses the whole
    // list.
    for (const XlsRow& row : rows)
        if (row.hasProblem() || !row.valueOk || row.employee <= 0)
            throw RuleError(kInconsistent);
    fb::Connection& c = dm_.connection();
    const int company = dm_.CurrentCompany;
    const QString comp = competence.trimmed();
    const QString ord = order.trimmed();
    // Only an existing type with DEBCRED_TL 'C' passes; a code of zero or less is refused without
    // a query.
    if (entryType <= 0
        || c.query(QStringLiteral("select count(*) from TIPOLANC where CODIGO_TL = :TIPO and DEBCRED_TL = 'C'"),
                   {{QStringLiteral("TIPO"), entryType}})
                   .scalar(0)
                   .toInt()
               == 0)
        throw RuleError(kChooseType, QStringLiteral("TIPO"));
    const month::SheetPeriod period = month::SheetPeriod::forCompetence(comp, ord);
    if (!period.start.isValid())
        throw RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));

    // The count is repeated inside the writing transaction, so lines that another station added
    // after ValidateOpen refuse the generation. It also guarantees that a reused header has no
    // lines, which is why each new line can take ORDEM_LF 1.
    fb::Transaction tx(c);
    if (fb::Statement(c, tx, kLinesSql).run(tx, linesParams(company, comp, ord)).scalar(0).toInt() > 0)
        throw RuleError(kAlreadyGenerated, QStringLiteral("COMPETENCIA"));
    fb::Statement existing(c, tx,
                           QStringLiteral("select CODIGO_FL from FOLHA where EMPRESA_FL = :EMPRESA and "
                                          "FUNCIONARIO_FL = :FUNC and COMPETENCIA_FL = :COMPET and ORDEM_FL = "
                                          ":ORDEM with lock"));
    fb::Statement newCode(c, tx, QStringLiteral("select CODIGO from GEN_COD_FOLHA"));
    fb::Statement insertHeader(
        c, tx,
        QStringLiteral("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, "
                       "PERIODO_INI_FL, PERIODO_FIM_FL, SALARIO_BASE_FL, FUNCAO_FL) values (:CODIGO, :EMPRESA, "
                       ":FUNC, :COMPET, :ORDEM, :INICIO, :FIM, :SALARIO, :FUNCAO)"));
    fb::Statement insertLine(c, tx,
                             QStringLiteral("insert into LANCFOLHA (CODFOLHA_LF, ORDEM_LF, TIPOLANC_LF, DATA_LF, "
                                            "VALOR_LF, QTDE_LF) values (:CODFOLHA, 1, :TIPO, :DATA, :VALOR, 0)"));
    core::EmployeeDataReader employees(c, core::EmployeeDataReader::Kind::ActiveOnly);
    int written = 0;
    for (const XlsRow& row : rows) {
        const fb::Params key{{QStringLiteral("EMPRESA"), company},
                             {QStringLiteral("FUNC"), row.employee},
                             {QStringLiteral("COMPET"), comp},
                             {QStringLiteral("ORDEM"), ord}};
        int code = int(existing.run(tx, key).scalar(0).toInt());
        if (code == 0) {
            code = int(newCode.run(tx).scalar(0).toInt());
            const core::TRegDadosFunc data = employees.read(company, row.employee);
            // An empty name is taken to mean no active employee was read; salary and function are
            // then written as null.
            const bool found = !data.name.isEmpty();
            fb::Params header = key;
            header.set(QStringLiteral("CODIGO"), code);
            header.set(QStringLiteral("INICIO"), midnight(period.start));
            header.set(QStringLiteral("FIM"), midnight(period.end));
            header.set(QStringLiteral("SALARIO"), found ? data.salary.toValue(2) : fb::Value());
            header.set(QStringLiteral("FUNCAO"),
                       found && !data.functionCode.isEmpty() ? fb::Value(data.functionCode) : fb::Value());
            insertHeader.run(tx, header);
        }
        // The audit row is written in the same transaction for new and reused headers alike, keyed
        // by the sheet code.
        dm_.WriteAuditLog(QString::number(code), QStringLiteral("FOLHA GERADA PELO ARQ XLS"),
                          QStringLiteral("INSERIDO"), QStringLiteral("INSERIDO"), QStringLiteral("INSERIDO"), &tx);
        // The amount goes in as a two-decimal value, e.g. 150075 cents becomes 1500.75, dated on
        // the period's first day.
        insertLine.run(tx, {{QStringLiteral("CODFOLHA"), code},
                            {QStringLiteral("TIPO"), entryType},
                            {QStringLiteral("DATA"), midnight(period.start)},
                            {QStringLiteral("VALOR"), fb::Value::decimal(row.cents, 2)}});
        ++written;
    }
    // The commit is the last step, so an exception on any row leaves none of the sheets committed.
    tx.commit();
    return written;
}

}  // namespace imports
