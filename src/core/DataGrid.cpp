#include "core/DataGrid.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace core {

namespace {

const QRegularExpression& numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9.]*(,[0-9]*)?$"));
    return pattern;
}

// The numeric keypad's decimal key gives "," as on a Brazilian keyboard.
class NumberEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier)) {
            QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, event->modifiers(), QStringLiteral(","));
            QLineEdit::keyPressEvent(&comma);
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

}  // namespace

bool IsNumberText(const QString& text) { return numberPattern().match(text.trimmed()).hasMatch(); }

QWidget* NumberDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new NumberEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor->setValidator(new QRegularExpressionValidator(numberPattern(), editor));
    return editor;
}

DataGrid::DataGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
}

void DataGrid::setNumericColumns(const QList<int>& columns)
{
    auto* numbers = new NumberDelegate(this);
    for (int column : columns)
        setItemDelegateForColumn(column, numbers);
}

bool DataGrid::commitEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return false;
    const QModelIndex current = currentIndex();
    QWidget* editor = current.isValid() ? indexWidget(current) : nullptr;
    if (!editor)
        return false;
    QAbstractItemDelegate* delegate = itemDelegateForIndex(current);
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DataGrid::moveToNextColumn()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int columns = model()->columnCount(current.parent());
    int row = current.row();
    int column = current.column() + 1;
    while (column < columns && isColumnHidden(column))
        ++column;
    if (column >= columns) {
        if (row + 1 >= model()->rowCount(current.parent()))
            return;
        ++row;
        column = 0;
        while (column < columns && isColumnHidden(column))
            ++column;
    }
    setCurrentIndex(model()->index(row, column, current.parent()));
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !(event->modifiers() & ~Qt::KeypadModifier)) {
        commitEditor();
        moveToNextColumn();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    const QModelIndex next = QTableView::moveCursor(action, modifiers);
    if (!current.isValid() || !next.isValid())
        return next;
    const bool before = next.row() < current.row() || (next.row() == current.row() && next.column() < current.column());
    const bool after = next.row() > current.row() || (next.row() == current.row() && next.column() > current.column());
    if ((action == MoveNext && before) || (action == MovePrevious && after))
        return {};  // at the end: no wrap
    return next;
}

}  // namespace core
