#pragma once

#include <QList>
#include <QPair>
#include <QStyledItemDelegate>

namespace payroll {

// Grid cell editor that offers a fixed list of codes by their texts and
// writes the chosen code into the cell.
class CodeComboDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // Each item: code, text shown in the list.
    explicit CodeComboDelegate(QList<QPair<QString, QString>> items, QObject* parent = nullptr);

    void setItems(QList<QPair<QString, QString>> items) { items_ = std::move(items); }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QList<QPair<QString, QString>> items_;
};

}  // namespace payroll
