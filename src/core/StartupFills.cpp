/*
 * Runs two one-time fills that give existing employee entries and dependants the company of their
 * employee. Each fill skips itself when its flag in the EXEC_PROC_TEMP group already reads "S" or
 * when its table lacks the company column. It writes that flag only after the copy finished.
 * Driver errors inside the copy become a FillError with the fixed kCopyFailed text, while errors
 * in the checks around it keep the driver's message. Either way the box names the table and the
 * fill returns false.
 */
#include "core/StartupFills.h"

#include "core/Dialogs.h"
#include "core/RecordSet.h"
#include "core/TdmPrinc.h"
#include "platform/firebird/Error.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <stdexcept>

namespace core {

namespace {

const QString kGroup = QStringLiteral("EXEC_PROC_TEMP");
const QString kCopyFailed = QStringLiteral("Não foi possível atualizar os registros da Tabela.");

class FillError : public std::runtime_error {
public:
    // Keeps the message as a QString for the error box. The base class gets the same text
    // converted with toStdString.
    explicit FillError(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    QString text_;
};

void showFillError(const QString& table, const QString& text)
{
    Dialogs::ShowError(QStringLiteral("Erro ao Processar a tabela ") + table
                       + QStringLiteral(".\nEntre em Contato com o Suporte.\n\n") + text);
}

}  // namespace

bool StartupFills::tableHasColumn(const QString& table, const QString& column)
{
    // Reads at most one row, only to get the column list. A negative columnIndex means the column
    // is absent.
    const fb::ResultSet rs = dm_.connection().query(QStringLiteral("select first 1 * from ") + table);
    return rs.columnIndex(column) >= 0;
}

bool StartupFills::fillFixedEntriesCompany()
{
    const QString table = QStringLiteral("FUNCIONARIO_LANCFOLHA");
    try {
        if (dm_.ReadParam(kGroup, QStringLiteral("TAB_FUNC_LANCFOLHA")) == QLatin1String("S"))
            return true;
        // Without EMPRESA_FL there is nothing to fill. It returns true without setting the flag,
        // so the check repeats at the next login.
        if (!tableHasColumn(table, QStringLiteral("EMPRESA_FL")))
            return true;
        // Counts the primary-key segments of FUNCIONARIO_LANCFOLHA named EMPRESA_FL in the system
        // tables. A count of 0 stops the fill with its own message before any row is written.
        const fb::ResultSet key = dm_.connection().query(QStringLiteral(
            "select count(*) from RDB$RELATION_CONSTRAINTS rc "
            "join RDB$INDEX_SEGMENTS s on s.RDB$INDEX_NAME = rc.RDB$INDEX_NAME "
            "where rc.RDB$RELATION_NAME = 'FUNCIONARIO_LANCFOLHA' and rc.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
            "and trim(s.RDB$FIELD_NAME) = 'EMPRESA_FL'"));
        if (key.scalar(0).toInt() == 0)
            throw FillError(QStringLiteral("Campo Empresa não definido como chave primária."));
        try {
            // The rows are written in this transaction, which is committed only after the whole
            // loop. An fb::Error anywhere in the copy becomes kCopyFailed.
            fb::Transaction tx(dm_.connection());
            // Null value and quantity are read as 0, and the company comes from the employee row.
            // Entries with a code of 0 or below are left out.
            const fb::ResultSet rows = dm_.connection().query(QStringLiteral(
                "SELECT L.CODFUNC_FL, L.TIPOLANC_FL, coalesce(L.VALOR_FL, 0) VALOR_FL, L.COMPETENCIA_FL, "
                "coalesce(L.QTDE_FL, 0) QTDE_FL, F.EMPRESA_FU EMPRESA_FL\n"
                "FROM FUNCIONARIO_LANCFOLHA L LEFT JOIN FUNCIONARIO F ON F.CODIGO_FU = L.CODFUNC_FL WHERE "
                "L.CODFUNC_FL > 0 ORDER BY L.CODFUNC_FL"));
            // Rows already carrying their company are left as they are, so a
            // fill interrupted half-way can run again.
            fb::Statement insert(dm_.connection(), tx, QStringLiteral(
                "update or insert into FUNCIONARIO_LANCFOLHA (CODFUNC_FL, TIPOLANC_FL, VALOR_FL, COMPETENCIA_FL, "
                "QTDE_FL, EMPRESA_FL) values (:CODFUNC_FL, :TIPOLANC_FL, :VALOR_FL, :COMPETENCIA_FL, :QTDE_FL, "
                ":EMPRESA_FL) matching (CODFUNC_FL, TIPOLANC_FL, COMPETENCIA_FL, EMPRESA_FL)"));
            const int companyColumn = rows.columnIndex(QStringLiteral("EMPRESA_FL"));
            for (const auto& row : rows.rows) {
                // An entry whose employee no longer exists has no company to take.
                if (row[size_t(companyColumn)].isNull())
                    continue;
                fb::Params params;
                // Parameters take the result's column names. These aliases match the placeholders
                // of the update-or-insert, so every selected column is bound.
                for (size_t i = 0; i < rows.columns.size(); ++i)
                    params.set(rows.columns[i].name, row[i]);
                insert.run(tx, params);
            }
            tx.commit();
        } catch (const fb::Error&) {
            throw FillError(kCopyFailed);
        }
        // Set only after the commit: a failed copy leaves the flag unset, so the fill runs again
        // at the next login.
        dm_.WriteParam(kGroup, QStringLiteral("TAB_FUNC_LANCFOLHA"), QStringLiteral("S"));
        return true;
    } catch (const FillError& e) {
        showFillError(table, e.text_);
    } catch (const fb::Error& e) {
        showFillError(table, e.message());
    }
    return false;
}

bool StartupFills::fillDependantsCompany()
{
    const QString table = QStringLiteral("FUNCIONARIO_DEPEND");
    try {
        if (dm_.ReadParam(kGroup, QStringLiteral("TAB_FUNC_DEPEND")) == QLatin1String("S"))
            return true;
        if (!tableHasColumn(table, QStringLiteral("EMPRESA_FD")))
            return true;
        try {
            // Only dependants of employees with NUMDEPEND_FU above 0 are read. Because that
            // comparison is in the where clause, dependants with no employee row are dropped as
            // well.
            const fb::ResultSet rows = dm_.connection().query(QStringLiteral(
                "SELECT 0 CODFUNC_FL, D.CODFUNCIONARIO_FD, D.NOME_FD, D.DTNASC_FD, F.EMPRESA_FU EMPRESA_FD, "
                "F.NUMDEPEND_FU\n"
                "FROM FUNCIONARIO_DEPEND D LEFT JOIN FUNCIONARIO F ON F.CODIGO_FU = D.CODFUNCIONARIO_FD\n"
                "WHERE F.NUMDEPEND_FU > 0 ORDER BY D.CODIGO_FD"));
            RecordSet dependants;
            // The always-false condition opens the table's columns without rows. The set then
            // holds only the rows appended below, and applyUpdates writes just those.
            dependants.open(dm_.connection(), QStringLiteral("select * from FUNCIONARIO_DEPEND where 1 = 0"));
            dependants.setTableName(table);
            for (const auto& row : rows.rows) {
                dependants.append();
                // Each new row gets CODIGO_FD -1 and copies four columns by name from the read
                // row. The other selected columns are not copied.
                dependants.setValue(QStringLiteral("CODIGO_FD"), -1);
                for (const QString& column : {QStringLiteral("CODFUNCIONARIO_FD"), QStringLiteral("NOME_FD"),
                                              QStringLiteral("DTNASC_FD"), QStringLiteral("EMPRESA_FD")})
                    dependants.setValue(column, row[size_t(rows.columnIndex(column))]);
                dependants.post();
            }
            // All appended rows are applied in one call after the loop.
            dependants.applyUpdates(dm_.connection());
        } catch (const fb::Error&) {
            throw FillError(kCopyFailed);
        }
        dm_.WriteParam(kGroup, QStringLiteral("TAB_FUNC_DEPEND"), QStringLiteral("S"));
        return true;
    } catch (const FillError& e) {
        showFillError(table, e.text_);
    } catch (const fb::Error& e) {
        showFillError(table, e.message());
    }
    return false;
}

}  // namespace core
