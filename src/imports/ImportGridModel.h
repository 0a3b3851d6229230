#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QStringList>

namespace imports {

// The read-only grid of an import: cell texts by row and the rows with a
// problem painted in their own colours.
class ImportGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Colours {
        QColor problemBackground;
        QColor problemText;  // invalid: the grid's own
        QColor rightBackground;  // invalid: the grid's own
    };

    ImportGridModel(const QStringList& headers, const Colours& colours, QObject* parent = nullptr);

    // Columns whose texts are right-aligned (amounts, codes).
    void setRightAligned(const QSet<int>& columns) { rightAligned_ = columns; }
    void setRows(const QList<QStringList>& cells, const QList<bool>& problems);
    void clear() { setRows({}, {}); }
    bool hasProblem(int row) const { return problems_.value(row); }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headers_;
    Colours colours_;
    QSet<int> rightAligned_;
    QList<QStringList> cells_;
    QList<bool> problems_;
};

}  // namespace imports
