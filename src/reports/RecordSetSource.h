#pragma once

#include "platform/report/DataSource.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace core {
class RecordSet;
}

namespace reports {

// A record set seen by the report engine, optionally in the order of an
// index (fields, ascending or descending). The record set itself is never
// moved or reordered, so the screens that show it do not follow the report.
class RecordSetSource : public report::DataSource {
public:
    explicit RecordSetSource(const core::RecordSet& records, const QStringList& sortFields = {}, bool descending = false);

    // Nested list `name` of a row: the provider gets the record set's own
    // row number and answers a record set (or null for none).
    using NestedProvider = std::function<const core::RecordSet*(int row)>;
    void setNested(const QString& name, NestedProvider provider);

    QStringList fieldNames() const override;
    int rowCount() const override { return int(order_.size()); }
    fb::Value value(int row, const QString& field) const override;
    QStringList nestedNames() const override { return nestedNames_; }
    const report::DataSource* nested(int row, const QString& name) const override;

    // Row of the record set shown at position `row`.
    int recordRow(int row) const { return order_.at(size_t(row)); }

private:
    const core::RecordSet& records_;
    std::vector<int> order_;
    QStringList nestedNames_;
    QHash<QString, NestedProvider> providers_;
    mutable std::map<std::pair<int, QString>, std::unique_ptr<RecordSetSource>> nestedCache_;
};

}  // namespace reports
