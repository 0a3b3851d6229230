#pragma once

#include <QHash>
#include <QIdentityProxyModel>

namespace employees {

// Shows, in one column of a grid, the description of the code held in
// another column (or in the same one).
class LookupColumnProxy : public QIdentityProxyModel {
    Q_OBJECT
public:
    LookupColumnProxy(int codeColumn, int textColumn, QObject* parent = nullptr)
        : QIdentityProxyModel(parent), codeColumn_(codeColumn), textColumn_(textColumn)
    {
    }

    void setLookup(QHash<QString, QString> lookup)
    {
        beginResetModel();
        lookup_ = std::move(lookup);
        endResetModel();
    }

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override
    {
        if (role == Qt::DisplayRole && index.isValid() && index.column() == textColumn_) {
            const QString code = this->index(index.row(), codeColumn_).data(Qt::EditRole).toString();
            return lookup_.value(code);
        }
        return QIdentityProxyModel::data(index, role);
    }

private:
    int codeColumn_;
    int textColumn_;
    QHash<QString, QString> lookup_;
};

}  // namespace employees
