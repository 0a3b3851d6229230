/*
 * Finds each active employee's net pay for a competence and order of the current company, then
 * writes one cheque file per selected positive row into a folder per competence under the program
 * folder. Search validates the filters, builds the query through BuildQuery and turns credits
 * minus debits into centavos. Export validates again, splits the ticked rows by sign, names the
 * files through FileNames and writes them with ChequeFile. numbers_ supplies the decimal separator
 * written into each file, and NotPositiveMessage words the rows left out.
 */
#include "imports/TdmExportaCheque.h"

#include "core/CodeList.h"
#include "core/BrFormat.h"
#include "core/TdmPrinc.h"
#include "imports/ChequeFile.h"
#include "month/SheetPeriod.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Connection.h"

#include <QDir>
#include <QHash>
#include <QRegularExpression>

namespace imports {

namespace {

// A null sum, which is what a sheet with no line on that side gives, counts as zero.
qint64 centsOf(const fb::Value& sum) { return sum.isNull() ? 0 : sum.scaledTo(2); }

}  // namespace

TdmExportaCheque::TdmExportaCheque(core::TdmPrinc& dm, QString programFolder, QLocale numbers)
    : dm_(dm), programFolder_(std::move(programFolder)), numbers_(std::move(numbers))
{
}

QLocale TdmExportaCheque::WorkstationNumbers()
{
    const QLocale system = QLocale::system();
    // A C system locale falls back to Brazilian Portuguese numbers, so the separator comes out as
    // a comma rather than the C locale's point.
    return system.language() == QLocale::C ? QLocale(QLocale::Portuguese, QLocale::Brazil) : system;
}

void TdmExportaCheque::Validate(const TFiltrosExportaCheque& filters)
{
    using payroll::RuleError;
    // The slash is stripped first, so a competence holding only its slash counts as missing and
    // gets this message, not the invalid-date one.
    if (QString(filters.competence).remove(u'/').trimmed().isEmpty())
        throw RuleError(QStringLiteral("O campo Competencia deve ser preenchido!"), QStringLiteral("COMPETENCIA"));
    if (!month::SheetPeriod::competenceStart(filters.competence).isValid())
        throw RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));
    if (filters.order.trimmed().isEmpty())
        throw RuleError(QStringLiteral("O campo Ordem deve ser preenchido!"), QStringLiteral("ORDEM"));
}

ChequeQuery TdmExportaCheque::BuildQuery(const TFiltrosExportaCheque& filters, int company)
{
    // Only sheets of the competence and order, of the company's own
    // employee of that code (codes repeat across companies). Lines whose
    // entry type is missing count on neither side.
    QStringList sql{
        QStringLiteral("select f.codigo_fu, f.nome_fu, fl.competencia_fl, fl.ordem_fl, f.cpf_fu,"),
        QStringLiteral("  (select sum(lan.valor_lf) from lancfolha lan"
                       "   join tipolanc tl on tl.codigo_tl = lan.tipolanc_lf"
                       "   where lan.codfolha_lf = fl.codigo_fl and tl.debcred_tl = 'C') as VALOR_CREDITO,"),
        QStringLiteral("  (select sum(lan.valor_lf) from lancfolha lan"
                       "   join tipolanc tl on tl.codigo_tl = lan.tipolanc_lf"
                       "   where lan.codfolha_lf = fl.codigo_fl and tl.debcred_tl = 'D') as VALOR_DEBITO"),
        QStringLiteral("from folha fl"),
        QStringLiteral("join funcionario f on f.codigo_fu = fl.funcionario_fl and f.empresa_fu = fl.empresa_fl"),
        QStringLiteral("where fl.competencia_fl = :competencia and fl.ordem_fl = :ordem"),
        QStringLiteral("  and f.status_fu = 'A' and f.empresa_fu = :empresa"),
    };
    // The filter values go in as bound parameters rather than into the SQL text.
    ChequeQuery q;
    q.params.set(QStringLiteral("competencia"), filters.competence.trimmed());
    q.params.set(QStringLiteral("ordem"), filters.order.trimmed());
    q.params.set(QStringLiteral("empresa"), company);

    if (const QStringList codes = core::CodeListItems(filters.employees); !codes.isEmpty()) {
        // One to nine digits are allowed, so the largest accepted code, 999999999, still fits the
        // int that toInt returns.
        static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
        QList<fb::Value> values;
        for (const QString& code : codes) {
            // Any code that isn't a plain whole number, such as "3a", stops the whole search with
            // an error naming the FUNCIONARIOS field.
            if (!wholeNumber.match(code).hasMatch())
                throw payroll::RuleError(
                    QStringLiteral("\"%1\" não é um código de funcionário: informe números inteiros separados por "
                                   "vírgula.")
                        .arg(code),
                    QStringLiteral("FUNCIONARIOS"));
            values << fb::Value(code.toInt());
        }
        // exceptEmployees and the "FUNC" name are passed on along with q.params, so the list's
        // values are bound next to the other parameters.
        sql << core::BoundInList(QStringLiteral("f.codigo_fu"), filters.exceptEmployees, QStringLiteral("FUNC"), values,
                                 q.params);
    }
    // Namesakes keep one order from one search to the next.
    sql << (filters.orderByCode ? QStringLiteral("order by f.codigo_fu, f.nome_fu, fl.competencia_fl")
                                : QStringLiteral("order by f.nome_fu, fl.competencia_fl, f.codigo_fu"));
    q.sql = sql.join(u'\n');
    return q;
}

QList<ChequeRow> TdmExportaCheque::Search(const TFiltrosExportaCheque& filters)
{
    Validate(filters);
    const ChequeQuery query = BuildQuery(filters, dm_.CurrentCompany);
    const fb::ResultSet found = dm_.connection().query(query.sql, query.params);
    QList<ChequeRow> rows;
    rows.reserve(qsizetype(found.rows.size()));
    for (const auto& r : found.rows) {
        ChequeRow row;
        row.employee = int(r[0].toInt());
        // Names are cut to 50 characters before they reach file names and messages.
        row.name = r[1].toString().left(50);
        row.competence = r[2].toString();
        row.order = r[3].toString();
        row.cpf = r[4].isNull() ? QString() : r[4].toString();
        // Net pay is credit minus debit. For example, 1500,00 credited and 250,50 debited give
        // 150000 - 25050 = 124950 centavos.
        row.cents = centsOf(r[5]) - centsOf(r[6]);
        rows << row;
    }
    return rows;
}

QString TdmExportaCheque::ChequeFolder(const QString& competence) const
{
    // A competence in "mm/yyyy" form becomes the folder Cheques/mm_yyyy, since "/" would otherwise
    // split the path.
    return QDir(programFolder_).filePath(QStringLiteral("Cheques/") + competence.trimmed().replace(u'/', u'_'));
}

QStringList TdmExportaCheque::FileNames(const QList<ChequeRow>& rows, bool orderByCode)
{
    QStringList names;
    QHash<QString, int> uses;
    for (const ChequeRow& row : rows) {
        names << ChequeFile::FileName(row.name, row.employee, orderByCode);
        // Uses are counted without regard to case, so two names that differ only in case count as
        // one clash.
        ++uses[names.last().toLower()];
    }
    // With orderByCode the names are already in the code form. Otherwise only clashing names are
    // rebuilt with it, and every member of a clash is renamed, not just the later ones.
    if (!orderByCode)
        for (qsizetype i = 0; i < rows.size(); ++i)
            if (uses.value(names[i].toLower()) > 1)
                names[i] = ChequeFile::FileName(rows[i].name, rows[i].employee, true);
    return names;
}

ChequeExportResult TdmExportaCheque::Export(const TFiltrosExportaCheque& filters, const QList<ChequeRow>& rows)
{
    // Validation is repeated because Export does not depend on Search having run. A bad filter
    // raises before the folder is made.
    Validate(filters);
    ChequeExportResult result;
    result.folder = ChequeFolder(filters.competence);
    if (!QDir().mkpath(result.folder))
        throw ChequeWriteError(
            QStringLiteral("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(result.folder)));

    QList<ChequeRow> cheques;
    for (const ChequeRow& row : rows) {
        // Unticked rows are dropped silently. Ticked rows with a zero or negative net go to
        // notPositive and never into a file.
        if (!row.selected)
            continue;
        if (row.cents > 0)
            cheques << row;
        else
            result.notPositive << row;
    }
    // Names are built over the cheques only, so names[i] belongs to cheques[i] and the rows left
    // out can't cause a clash.
    const QStringList names = FileNames(cheques, filters.orderByCode);
    const QDir folder(result.folder);
    const QString separator = numbers_.decimalPoint();
    // An empty separator from the locale falls back to '.'.
    const QChar decimalPoint = separator.isEmpty() ? QChar(u'.') : separator.at(0);
    for (qsizetype i = 0; i < cheques.size(); ++i) {
        const ChequeRow& row = cheques[i];
        const ChequeData data{filters.competence.trimmed(), filters.order.trimmed(), row.name, row.cents, row.cpf};
        ChequeFile::Write(folder.filePath(names[i]), ChequeFile::Content(data, decimalPoint));
        // files lists the names in the order they were written.
        result.files << names[i];
    }
    return result;
}

QString TdmExportaCheque::NotPositiveMessage(const QList<ChequeRow>& rows)
{
    QStringList lines{
        QStringLiteral("Os cheques abaixo não foram gerados porque o valor líquido não é maior que zero:")};
    for (const ChequeRow& row : rows)
        lines << QStringLiteral("%1 - %2: %3")
                     .arg(row.employee)
                     .arg(row.name.trimmed(), core::BrFormat::money(fb::Value::decimal(row.cents, 2)));
    return lines.join(u'\n');
}

}  // namespace imports
