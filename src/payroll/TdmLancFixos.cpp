/*
 * Manages an employee's fixed entries in the shared FixedEntries set and caches the two lists
 * their type and order are chosen from. typeList and orderList each query once and keep their rows
 * until invalidateLists clears the flags. OpenFixedEntries fills both caches before loading the
 * entries. typeDescription searches the cached type list.
 */
#include "payroll/TdmLancFixos.h"

#include "core/TdmPrinc.h"

namespace payroll {

core::RecordSet& TdmLancFixos::OpenFixedEntries(int employee, int company)
{
    typeList();
    orderList();
    return dm_.openShared(core::SharedSet::FixedEntries,
                          {{QStringLiteral("codFunc"), employee}, {QStringLiteral("EMPRESA"), company}});
}

core::RecordSet& TdmLancFixos::records() { return dm_.shared(core::SharedSet::FixedEntries); }

void TdmLancFixos::NewFixedEntry(int employee, int company)
{
    core::RecordSet& entries = records();
    entries.append();
    entries.setValue(QStringLiteral("CODFUNC_FL"), employee);
    entries.setValue(QStringLiteral("EMPRESA_FL"), company);
    entries.setValue(QStringLiteral("COMPETENCIA_FL"), QStringLiteral("S"));
    entries.setValue(QStringLiteral("QTDE_FL"), 1);
}

const QList<EntryTypeChoice>& TdmLancFixos::typeList()
{
    if (!typesLoaded_) {
        // Cleared so a reload after invalidateLists does not keep the old rows.
        types_.clear();
        const fb::ResultSet rs = dm_.connection().query(QStringLiteral("select * from tipolanc t order by t.desc_tl"));
        // Columns are looked up by name because the query selects every column.
        const int code = rs.columnIndex(QStringLiteral("CODIGO_TL"));
        const int description = rs.columnIndex(QStringLiteral("DESC_TL"));
        const int side = rs.columnIndex(QStringLiteral("DEBCRED_TL"));
        for (const auto& row : rs.rows)
            types_.append({int(row[size_t(code)].toInt()), row[size_t(description)].toString(),
                           row[size_t(side)].toString()});
        // The pseudo-types follow the sorted TIPOLANC rows, so the combined list is not in
        // description order.
        types_.append(CalculatedTypes::all());
        typesLoaded_ = true;
    }
    return types_;
}

const QList<QPair<QString, QString>>& TdmLancFixos::orderList()
{
    if (!ordersLoaded_) {
        orders_.clear();
        const fb::ResultSet rs =
            dm_.connection().query(QStringLiteral("SELECT T.COD_TA, T.DESC_TA FROM TABELA T WHERE T.NUM_TA = 'CO'"));
        for (const auto& row : rs.rows)
            orders_.append({row[0].toString(), row[1].toString()});
        ordersLoaded_ = true;
    }
    return orders_;
}

QString TdmLancFixos::typeDescription(int code)
{
    for (const EntryTypeChoice& type : typeList())
        if (type.code == code)
            return type.description;
    return QString();
}

void TdmLancFixos::invalidateLists()
{
    typesLoaded_ = false;
    ordersLoaded_ = false;
}

}  // namespace payroll
