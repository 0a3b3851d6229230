/*
 * Presents a core::RecordSet to the report engine through an index vector. order_ maps each report
 * row to a record row, is sorted once at construction, and every lookup goes through it. Nested
 * lists are registered by name with providers and built lazily per row into cached child sources.
 */
#include "reports/RecordSetSource.h"

#include "core/RecordSet.h"
#include "platform/report/Expression.h"
#include "platform/report/ReportError.h"

#include <algorithm>
#include <numeric>

namespace reports {

RecordSetSource::RecordSetSource(const core::RecordSet& records, const QStringList& sortFields, bool descending)
    : records_(records)
{
    order_.resize(size_t(records.rowCount()));
    std::iota(order_.begin(), order_.end(), 0);
    std::vector<int> columns;
    for (const QString& f : sortFields) {
        const int index = records.fieldIndex(f.trimmed());
        // An unknown sort field raises ReportError before any sorting takes place.
        if (index < 0)
            throw report::ReportError(QStringLiteral("Campo \"%1\" não existe").arg(f.trimmed()));
        columns.push_back(index);
    }
    if (columns.empty())
        return;
    // A stable sort on the fields in order. Descending reverses each comparison, but equal keys
    // keep record order either way: values 5, 3, 5 in rows 0, 1, 2 give 1, 0, 2 ascending and 0,
    // 2, 1 descending.
    std::stable_sort(order_.begin(), order_.end(), [&](int a, int b) {
        for (int c : columns) {
            const int cmp = report::ValueOps::compare(records.valueAt(a, c), records.valueAt(b, c));
            if (cmp != 0)
                return descending ? cmp > 0 : cmp < 0;
        }
        return false;
    });
}

void RecordSetSource::setNested(const QString& name, NestedProvider provider)
{
    // Names match case-insensitively. The first spelling is listed once, and registering the name
    // again only replaces the provider.
    if (!providers_.contains(name.toUpper()))
        nestedNames_ << name;
    providers_.insert(name.toUpper(), std::move(provider));
    // Cached children may come from an old provider, so all of them are dropped.
    nestedCache_.clear();
}

QStringList RecordSetSource::fieldNames() const
{
    QStringList names;
    for (const auto& f : records_.fields())
        names << f.name;
    return names;
}

fb::Value RecordSetSource::value(int row, const QString& field) const
{
    const int column = records_.fieldIndex(field);
    // An unknown field raises an error even for an out-of-range row; a known field with an
    // out-of-range row gives an empty value.
    if (column < 0)
        throw report::ReportError(QStringLiteral("Campo \"%1\" não existe").arg(field));
    if (row < 0 || row >= rowCount())
        return fb::Value();
    return records_.valueAt(order_[size_t(row)], column);
}

const report::DataSource* RecordSetSource::nested(int row, const QString& name) const
{
    const auto provider = providers_.constFind(name.toUpper());
    if (provider == providers_.constEnd() || row < 0 || row >= rowCount())
        return nullptr;
    const auto key = std::make_pair(row, name.toUpper());
    auto it = nestedCache_.find(key);
    if (it == nestedCache_.end()) {
        // The provider receives the record row, not the sorted position.
        const core::RecordSet* list = (*provider)(order_[size_t(row)]);
        // A null answer is not cached, so the provider is asked again next time.
        if (!list)
            return nullptr;
        // The child keeps a reference to the returned record set, which must outlive the cache;
        // the child is not sorted.
        it = nestedCache_.emplace(key, std::make_unique<RecordSetSource>(*list)).first;
    }
    return it->second.get();
}

}  // namespace reports
