/*
 * The combo-box cell editor fills the combo with the texts and keeps each code as item data. It
 * selects the item whose code matches the cell's edit text and writes the selected code back into
 * the cell.
 */
#include "payroll/CodeComboDelegate.h"

#include <QAbstractItemView>
#include <QComboBox>

namespace payroll {

CodeComboDelegate::CodeComboDelegate(QList<QPair<QString, QString>> items, QObject* parent)
    : QStyledItemDelegate(parent), items_(std::move(items))
{
}

QWidget* CodeComboDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* combo = new QComboBox(parent);
    for (const auto& [code, text] : items_)
        combo->addItem(text, code);
    // The cell may be narrower than the texts: the list opens as wide as they are.
    combo->view()->setMinimumWidth(combo->view()->sizeHintForColumn(0) + 24);
    return combo;
}

void CodeComboDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // findData gives -1 for a code not in the list, which leaves the combo with nothing selected.
    combo->setCurrentIndex(combo->findData(index.data(Qt::EditRole).toString()));
}

void CodeComboDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* combo = static_cast<QComboBox*>(editor);
    // With nothing selected, the cell keeps its old value instead of being cleared.
    if (combo->currentIndex() >= 0)
        model->setData(index, combo->currentData(), Qt::EditRole);
}

}  // namespace payroll
