/*
 * Lists the employees a payroll generation covers and writes their sheets. Validate checks the
 * filters, and BuildQuery turns them into two statements: active employees and existing sheets of
 * the competence and order. Search runs both in one read-only transaction and merges them into
 * GenerationRow items. Generate deletes each ticked employee's old sheet unless it was remitted,
 * then inserts a header, fixed-entry lines and order-specific calculations. Work is committed in
 * batches of batchSize_ with a savepoint per employee, and the counters grow only on commit.
 */
#include "month/TdmGerarFolha.h"

#include "calculation/TFuncoes.h"
#include "core/CodeList.h"
#include "core/EmployeeData.h"
#include "core/TdmPrinc.h"
#include "month/FixedEntryLines.h"
#include "month/SheetPeriod.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <optional>

namespace month {

namespace {

// The label passed with every audit entry this generation writes.
const QString kAutomatic = QStringLiteral("FOLHA AUTOMATICA");
// Text codes are cut to this length and bound as varchar of this length.
constexpr int kMaxCode = 60;

// " in (:NAME0, :NAME1)" with the items bound to those names.
// Text items are bound as wide texts, so a typed code longer than the column
// simply matches nothing.
QString boundList(const QString& column, bool except, const QString& name, const QList<fb::Value>& items,
                  fb::Params& params)
{
    // For example, column f.depto_fu, name DEPTO and items "10" and "20" give "and f.depto_fu in
    // (cast(:DEPTO0 as varchar(60)), cast(:DEPTO1 as varchar(60)))" with DEPTO0 and DEPTO1 set.
    // With except the text becomes "not in". Integer items bind as a plain ":FUNC0". Callers pass
    // only non-empty lists.
    QStringList names;
    for (int i = 0; i < items.size(); ++i) {
        const QString param = name + QString::number(i);
        names << (items[i].type() == fb::Value::Type::Text ? QStringLiteral("cast(:%1 as varchar(%2))").arg(param).arg(kMaxCode)
                                                            : QLatin1Char(':') + param);
        params.set(param, items[i]);
    }
    return QStringLiteral("and %1 %2in (%3)")
        .arg(column, except ? QStringLiteral("not ") : QString(), names.join(QStringLiteral(", ")));
}

QDateTime midnight(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

}  // namespace

void TdmGerarFolha::Validate(const TFiltrosGerarFolha& filters)
{
    using payroll::RuleError;
    // A competence with only the mask's slash is reported as missing, before its format is
    // checked.
    if (QString(filters.competence).remove(u'/').trimmed().isEmpty())
        throw RuleError(QStringLiteral("O campo Competencia deve ser preenchido!"), QStringLiteral("COMPETENCIA"));
    if (!SheetPeriod::competenceStart(filters.competence).isValid())
        throw RuleError(QStringLiteral("Mes/Ano competencia inválido."), QStringLiteral("COMPETENCIA"));
    if (filters.order.trimmed().isEmpty())
        throw RuleError(QStringLiteral("O campo Crdem deve ser preenchido!"), QStringLiteral("ORDEM"));
    // Checks stop at the first failure, and each RuleError names the field it concerns.
    if (!filters.periodStart.isValid())
        throw RuleError(QStringLiteral("O campo Periodo Inicial deve ser preenchido!"), QStringLiteral("PERIODO_INI"));
    if (!filters.periodEnd.isValid())
        throw RuleError(QStringLiteral("O campo Periodo Final deve ser preenchido!"), QStringLiteral("PERIODO_FIM"));
}

GenerationQuery TdmGerarFolha::BuildQuery(const TFiltrosGerarFolha& filters, int company)
{
    GenerationQuery q;
    // Only active employees ('A') of the given company are listed, sorted by name.
    QStringList sql{
        QStringLiteral("select f.codigo_fu, f.nome_fu"),
        QStringLiteral("from funcionario f"),
        QStringLiteral("where f.status_fu = 'A' and f.empresa_fu = :empresa"),
    };
    q.params.set(QStringLiteral("empresa"), company);

    if (const QStringList codes = core::CodeListItems(filters.employees); !codes.isEmpty()) {
        // Employee codes must have one to nine digits so they fit an int. Any other item refuses
        // the whole search.
        static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
        QList<fb::Value> values;
        for (const QString& code : codes) {
            if (!wholeNumber.match(code).hasMatch())
                throw payroll::RuleError(
                    QStringLiteral("Informe os códigos dos funcionários como números inteiros separados por vírgula."),
                    QStringLiteral("FUNCIONARIOS"));
            values << fb::Value(code.toInt());
        }
        sql << boundList(QStringLiteral("f.codigo_fu"), filters.exceptEmployees, QStringLiteral("FUNC"), values,
                         q.params);
    }
    auto textList = [&](const QString& text, bool except, const QString& column, const QString& name) {
        const QStringList items = core::CodeListItems(text);
        if (items.isEmpty())
            return;
        QList<fb::Value> values;
        for (const QString& item : items)
            values << fb::Value(item.left(kMaxCode));
        sql << boundList(column, except, name, values, q.params);
    };
    textList(filters.departments, filters.exceptDepartments, QStringLiteral("f.depto_fu"), QStringLiteral("DEPTO"));
    textList(filters.functions, filters.exceptFunctions, QStringLiteral("f.funcao_fu"), QStringLiteral("FUNCAO"));
    sql << QStringLiteral("order by f.nome_fu");
    q.sql = sql.join(u'\n');

    // Competence and order are the ones asked for; the periods come as dates
    // (a timestamp costs far more to read, thousands of times over).
    q.sheetsSql = QStringLiteral(
        "select fl.funcionario_fl, fl.codigo_fl, cast(fl.periodo_ini_fl as date), cast(fl.periodo_fim_fl as date)\n"
        "from folha fl\n"
        "where fl.empresa_fl = :empresa and fl.competencia_fl = :competencia and fl.ordem_fl = :ordem");
    // Sheets are limited only by company, competence and order. The employee filters apply when
    // Search matches sheets to the listed employees.
    q.sheetsParams.set(QStringLiteral("empresa"), company);
    q.sheetsParams.set(QStringLiteral("competencia"), filters.competence.trimmed());
    q.sheetsParams.set(QStringLiteral("ordem"), filters.order.trimmed());
    return q;
}

QList<GenerationRow> TdmGerarFolha::Search(const TFiltrosGerarFolha& filters)
{
    Validate(filters);
    const GenerationQuery query = BuildQuery(filters, dm_.CurrentCompany);
    fb::Connection& c = dm_.connection();
    // Both reads see the same committed state.
    fb::Transaction tx(c, fb::TransactionMode::ReadOnly);
    const fb::ResultSet employees = fb::Statement(c, tx, query.sql).run(tx, query.params);
    const fb::ResultSet sheets = fb::Statement(c, tx, query.sheetsSql).run(tx, query.sheetsParams);
    tx.commit();

    const QString competence = filters.competence.trimmed();
    const QString order = filters.order.trimmed();
    // Groups sheet rows by employee code. The pointers point into sheets.rows, which lives until
    // the method returns.
    QHash<int, QList<const std::vector<fb::Value>*>> sheetsOf;
    for (const auto& s : sheets.rows)
        sheetsOf[int(s[0].toInt())] << &s;
    QList<GenerationRow> rows;
    for (const auto& e : employees.rows) {
        GenerationRow row;
        row.employee = int(e[0].toInt());
        row.name = e[1].toString().left(50);
        const auto found = sheetsOf.constFind(row.employee);
        // An employee with no sheet gives one row with an empty competence, so hasSheet() is
        // false.
        if (found == sheetsOf.cend()) {
            rows << row;
            continue;
        }
        // Employees who already have a sheet are dropped entirely unless withSheets is set.
        if (!filters.withSheets)
            continue;
        // No "order by" in the statement: ordering by the code would walk
        // the whole primary key. The rare second sheet comes after the first.
        QList<const std::vector<fb::Value>*> ofEmployee = *found;
        std::sort(ofEmployee.begin(), ofEmployee.end(),
                  [](const auto* a, const auto* b) { return (*a)[1].toInt() < (*b)[1].toInt(); });
        // Each sheet gives its own row, carrying the sheet code and its stored period.
        for (const std::vector<fb::Value>* s : ofEmployee) {
            GenerationRow withSheet = row;
            withSheet.competence = competence;
            withSheet.order = order;
            withSheet.sheetCode = int((*s)[1].toInt());
            withSheet.periodStart = (*s)[2].toDate();
            withSheet.periodEnd = (*s)[3].toDate();
            rows << withSheet;
        }
    }
    return rows;
}

QString TdmGerarFolha::remittedMessage(const QList<GenerationRow>& rows)
{
    // The heading is followed by one "code - name" line per remitted row.
    QStringList lines{QStringLiteral("As Folhas de Pagamento dos funcionários abaixo já foram enviadas ao banco e não "
                                     "foram geradas novamente:")};
    for (const GenerationRow& row : rows)
        lines << QString::number(row.employee) + QStringLiteral(" - ") + row.name;
    return lines.join(u'\n');
}

int TdmGerarFolha::Generate(const TFiltrosGerarFolha& filters, const QList<GenerationRow>& rows,
                            const Progress& progress, const StopCheck& stop)
{
    // The counters start from zero on each call. After the run, remitted_ holds the rows that were
    // left untouched.
    generated_ = 0;
    handled_ = 0;
    remitted_.clear();
    fb::Connection& c = dm_.connection();
    const int company = dm_.CurrentCompany;
    const QString competence = filters.competence.trimmed();
    const QString order = filters.order.trimmed();
    const int year = competence.right(4).toInt();

    calculation::TFuncoes::BatchScope batch(funcoes_);
    core::EmployeeDataReader employees(c, core::EmployeeDataReader::Kind::ActiveOnly);
    // All statements are prepared once under a short transaction that commits at once. They then
    // run under each batch's own transaction.
    fb::Transaction prepare(c);
    fb::Statement oldHeader(c, prepare, QStringLiteral("select * from FOLHA f where f.codigo_fl = :codigo"));
    fb::Statement deleteHeader(c, prepare, QStringLiteral("delete from FOLHA f where f.codigo_fl = :codigo"));
    fb::Statement oldLines(c, prepare, QStringLiteral("select *  from lancfolha l where l.codfolha_lf = :codigo"));
    fb::Statement deleteLines(c, prepare, QStringLiteral("delete from lancfolha l where l.codfolha_lf = :codigo"));
    fb::Statement newCode(c, prepare, QStringLiteral("select CODIGO from GEN_COD_FOLHA"));
    fb::Statement insertHeader(
        c, prepare,
        QStringLiteral("insert into FOLHA (CODIGO_FL, EMPRESA_FL, FUNCIONARIO_FL, COMPETENCIA_FL, ORDEM_FL, "
                       "PERIODO_INI_FL, PERIODO_FIM_FL, SALARIO_BASE_FL, FUNCAO_FL) values (:codigo, :empresa, "
                       ":funcionario, :competencia, :ordem, :inicio, :fim, :salario, :funcao)"));
    fb::Statement fixedEntries(
        c, prepare,
        QStringLiteral("SELECT FL.* FROM\nFUNCIONARIO_LANCFOLHA FL\n"
                       "WHERE FL.CODFUNC_FL = :CODFUNC AND FL.COMPETENCIA_FL = :COMP AND FL.EMPRESA_FL = :EMPRESA"));
    fb::Statement insertLine(c, prepare,
                             QStringLiteral("insert into lancfolha (codfolha_lf, ordem_lf, tipolanc_lf, data_lf,\n"
                                            "valor_lf, qtde_lf) values (:codfolha, :ordem, :tipolanc, :data,\n"
                                            ":valor, :qtde)"));
    fb::Statement savepoint(c, prepare, QStringLiteral("SAVEPOINT GERAR_FUNCIONARIO"));
    fb::Statement release(c, prepare, QStringLiteral("RELEASE SAVEPOINT GERAR_FUNCIONARIO ONLY"));
    fb::Statement undo(c, prepare, QStringLiteral("ROLLBACK TO SAVEPOINT GERAR_FUNCIONARIO"));
    prepare.commit();

    // Rewrites one employee's sheet; false when his sheet was remitted and
    // is left as it is.
    auto generateOne = [&](fb::Transaction& tx, const GenerationRow& row) {
        // Only rows that carry an existing sheet code delete anything first.
        if (row.sheetCode > 0) {
            const fb::Params old{{QStringLiteral("codigo"), row.sheetCode}};
            const fb::ResultSet header = oldHeader.run(tx, old);
            if (!header.rows.empty()) {
                const int remittance = header.columnIndex(QStringLiteral("REMESSA_FL"));
                // A non-blank REMESSA_FL marks the sheet as remitted, so it is kept and the row is
                // counted as remitted. If the column is absent, no sheet counts as remitted.
                if (remittance >= 0 && !header.rows[0][size_t(remittance)].toString().trimmed().isEmpty())
                    return false;
            }
            // Lines first: deleting the header takes its lines with it.
            if (!oldLines.run(tx, old).rows.empty()) {
                // The deletion is audited only when the old sheet had lines.
                dm_.WriteAuditLog(QString::number(row.sheetCode), kAutomatic, QStringLiteral("EXCLUIDO"),
                                  QStringLiteral("EXCLUIDO"), QStringLiteral("EXCLUIDO"), &tx);
                deleteLines.run(tx, old);
            }
            if (!header.rows.empty())
                deleteHeader.run(tx, old);
        }

        // Each sheet, regenerated or new, takes a fresh code from the generator.
        const int code = int(newCode.run(tx).scalar(0).toInt());
        const core::TRegDadosFunc data = employees.read(company, row.employee);
        // An empty name means the reader returned no data for the employee, so salary and function
        // are written as null.
        const bool found = !data.name.isEmpty();
        insertHeader.run(tx, {{QStringLiteral("codigo"), code},
                              {QStringLiteral("empresa"), company},
                              {QStringLiteral("funcionario"), row.employee},
                              {QStringLiteral("competencia"), competence},
                              {QStringLiteral("ordem"), order},
                              {QStringLiteral("inicio"), midnight(filters.periodStart)},
                              {QStringLiteral("fim"), midnight(filters.periodEnd)},
                              {QStringLiteral("salario"), found ? data.salary.toValue(2) : fb::Value()},
                              {QStringLiteral("funcao"), found && !data.functionCode.isEmpty()
                                                             ? fb::Value(data.functionCode)
                                                             : fb::Value()}});
        dm_.WriteAuditLog(QString::number(code), kAutomatic, QStringLiteral("INSERIDO"), QStringLiteral("INSERIDO"),
                          QStringLiteral("INSERIDO"), &tx);

        int counter = 0;
        auto insert = [&](int type, const QDate& date, const fb::Value& value, const fb::Value& quantity) {
            insertLine.run(tx, {{QStringLiteral("codfolha"), code},
                                {QStringLiteral("ordem"), ++counter},
                                {QStringLiteral("tipolanc"), type},
                                {QStringLiteral("data"), midnight(date)},
                                {QStringLiteral("valor"), value},
                                {QStringLiteral("qtde"), quantity}});
        };
        auto insertResult = [&](const core::CalcResult& r) {
            // A negative amount or quantity is never a line, and a period
            // that ends before the admission gets no line at all.
            if (r.credit < core::Currency() || r.debit < core::Currency() || r.quantity < core::Currency()
                || funcoes_.context().BeforeAdmission)
                return;
            // The debit is used when positive, otherwise the credit. Values are written with two
            // decimals and quantities with five.
            const core::Currency value = r.debit > core::Currency() ? r.debit : r.credit;
            insert(r.entryType, r.date, value.toValue(2), r.quantity.toValue(5));
        };

        const fb::ResultSet fixed = fixedEntries.run(tx, {{QStringLiteral("CODFUNC"), row.employee},
                                                          {QStringLiteral("COMP"), order},
                                                          {QStringLiteral("EMPRESA"), company}});
        // The context is prepared before FixedEntryLines, because the pseudo-types calculate from
        // it.
        funcoes_.PrepareContext(row.employee, filters.periodStart, filters.periodEnd);
        FixedEntryLines lines(funcoes_, row.employee, competence, filters.periodStart);
        const int typeField = fixed.columnIndex(QStringLiteral("TIPOLANC_FL"));
        const int valueField = fixed.columnIndex(QStringLiteral("VALOR_FL"));
        const int quantityField = fixed.columnIndex(QStringLiteral("QTDE_FL"));
        for (const auto& entry : fixed.rows) {
            // The side is left empty because only type, date, amount and quantity are inserted
            // here.
            const FixedEntry e{int(entry[size_t(typeField)].toInt()),
                               core::Currency::fromValue(entry[size_t(valueField)]),
                               int(entry[size_t(quantityField)].toInt()), QString()};
            if (const auto line = lines.lineFor(e))
                insert(line->type, line->date, line->amount().toValue(2), line->quantity.toValue(5));
        }

        calculation::TFuncoes& f = funcoes_;
        // Order "D" adds the 13th, vacation, its third, the triennium and two repayments. Order
        // "G" adds two advances. Any other order gets only the fixed entries.
        if (order == QLatin1String("D")) {
            f.PrepareContext(row.employee, filters.periodStart, filters.periodEnd);
            insertResult(f.CalcThirteenth());
            insertResult(f.CalcVacation());
            insertResult(f.CalcVacationThird());
            // The triennium is added only with a positive credit, and the repayments only with a
            // positive debit.
            if (const auto r = f.CalcTriennium(row.employee); r.credit > core::Currency())
                insertResult(r);
            if (const auto r = f.CalcTrienniumAdvanceRepay(row.employee, year); r.debit > core::Currency())
                insertResult(r);
            if (const auto r = f.CalcThirteenthAdvanceRepay(row.employee, year); r.debit > core::Currency())
                insertResult(r);
        } else if (order == QLatin1String("G")) {
            f.PrepareContext(row.employee, filters.periodStart, filters.periodEnd);
            if (const auto r = f.CalcThirteenthAdvance(); r.credit > core::Currency())
                insertResult(r);
            if (const auto r = f.CalcTrienniumAdvance(row.employee); r.credit > core::Currency())
                insertResult(r);
        }
        return true;
    };

    // One transaction per batch; what it holds counts only once committed.
    std::optional<fb::Transaction> tx;
    int pendingGenerated = 0;
    int pendingHandled = 0;
    QList<GenerationRow> pendingRemitted;
    // Pending counts move into the totals only after the commit succeeds, so a failed commit
    // counts nothing from its batch.
    auto commit = [&] {
        if (!tx)
            return;
        tx->commit();
        tx.reset();
        generated_ += pendingGenerated;
        handled_ += pendingHandled;
        remitted_ += pendingRemitted;
        pendingGenerated = pendingHandled = 0;
        pendingRemitted.clear();
    };

    int done = 0;
    for (const GenerationRow& row : rows) {
        if (!row.selected)
            continue;
        // Stopping keeps the batches already committed, and the open batch still commits at the
        // end.
        if (stop && stop())
            break;
        if (!tx)
            tx.emplace(c);
        // A savepoint per employee lets a failure undo that employee alone.
        savepoint.run(*tx);
        bool written = false;
        try {
            written = generateOne(*tx, row);
            release.run(*tx);
        } catch (...) {
            // The employee at hand goes back to how he was; the ones before
            // him in this batch are kept. When even that fails the whole
            // batch is undone as the transaction is dropped.
            try {
                undo.run(*tx);
                commit();
            } catch (...) {
            }
            // The exception is rethrown. Whatever was committed stays in generated_, handled_ and
            // remitted_.
            throw;
        }
        ++pendingHandled;
        if (written)
            ++pendingGenerated;
        else
            pendingRemitted << row;
        ++done;
        if (progress)
            progress(done);
        // With a batchSize_ of 50, every 50 handled rows commit and a new transaction begins at
        // the next row.
        if (pendingHandled >= batchSize_)
            commit();
    }
    commit();
    // Only generations that were committed are counted.
    return generated_;
}

}  // namespace month
