/*
 * TableDataSource keeps rows in memory, finds a field's column through an upper-cased name index,
 * and keeps one nested-list map per row, growing alongside the rows.
 */
#include "platform/report/DataSource.h"

#include "platform/report/ReportError.h"

namespace report {

// Case-insensitive linear scan over fieldNames(), so it works for any subclass.
bool DataSource::hasField(const QString& field) const
{
    for (const QString& f : fieldNames())
        if (f.compare(field, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void TableDataSource::setFields(const QStringList& fields)
{
    fields_ = fields;
    index_.clear();
    for (int i = 0; i < fields.size(); ++i)
        index_.insert(fields[i].toUpper(), i);
}

int TableDataSource::addRow(const QList<fb::Value>& values)
{
    rows_.push_back(values);
    // Each row gets its own nested map, so nested_ and rows_ always have the same size.
    nested_.emplace_back();
    return int(rows_.size()) - 1;
}

void TableDataSource::setNested(int row, const QString& name, std::shared_ptr<TableDataSource> list)
{
    // at() throws std::out_of_range for a row not yet added. Names are recorded once, in the first
    // spelling used.
    nested_.at(size_t(row)).insert(name.toUpper(), std::move(list));
    bool known = false;
    for (const QString& n : nestedNames_)
        known = known || n.compare(name, Qt::CaseInsensitive) == 0;
    if (!known)
        nestedNames_ << name;
}

fb::Value TableDataSource::value(int row, const QString& field) const
{
    const auto it = index_.constFind(field.toUpper());
    if (it == index_.constEnd())
        throw ReportError(QStringLiteral("Campo \"%1\" não existe").arg(field));
    // An unknown field raises even for a bad row. A bad row, or a row shorter than the fields,
    // gives null.
    if (row < 0 || row >= int(rows_.size()))
        return fb::Value();
    return rows_[size_t(row)].value(*it);
}

const DataSource* TableDataSource::nested(int row, const QString& name) const
{
    if (row < 0 || row >= int(nested_.size()))
        return nullptr;
    return nested_[size_t(row)].value(name.toUpper()).get();
}

}  // namespace report
