/*
 * Gives the grid its Enter and Tab behaviour and its numeric cell editors. When Enter is typed in
 * a cell editor, the filter that edit installs catches it and resends it to the grid. The grid's
 * keyPressEvent then commits through commitEditor and calls moveToNextColumn. commitData counts
 * the model writes under way for isCommitting, and moveCursor refuses Tab moves that would wrap.
 * Number columns get editors that validate against the same pattern IsNumberText checks.
 */
#include "core/DataGrid.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace core {

namespace {

const QRegularExpression& numberPattern()
{
    // Takes an optional minus, then digits and dots in any order, then at most one comma followed
    // by digits; the empty text, "-" and "," also match, so partial input can be typed.
    static const QRegularExpression pattern(QStringLiteral("^-?[0-9.]*(,[0-9]*)?$"));
    return pattern;
}

bool isPlainEnter(const QKeyEvent* event)
{
    // Keypad Enter carries the keypad modifier, so that is the only modifier allowed; Enter with
    // Shift, Ctrl or Alt is not plain.
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && !(event->modifiers() & ~Qt::KeypadModifier);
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
    // The validator is owned by the editor and refuses keystrokes that would leave the text
    // outside the pattern.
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
    // One delegate, parented to the grid, serves every listed column.
    auto* numbers = new NumberDelegate(this);
    for (int column : columns)
        setItemDelegateForColumn(column, numbers);
}

bool DataGrid::commitEditor()
{
    if (state() != QAbstractItemView::EditingState)
        return false;
    const QPersistentModelIndex current = currentIndex();
    // The QPointer turns null if the model's reaction to commitData deletes the editor, and the
    // check below relies on that.
    const QPointer<QWidget> editor = current.isValid() ? indexWidget(current) : nullptr;
    if (!editor)
        return false;
    QAbstractItemDelegate* delegate = itemDelegateForIndex(current);
    emit delegate->commitData(editor);
    // The editor is closed only when it survived and is still the cell's widget, so an editor the
    // model already closed or replaced is not closed twice.
    if (editor && current.isValid() && indexWidget(current) == editor)
        emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void DataGrid::commitData(QWidget* editor)
{
    // A counter is used so that a nested commit, when it ends, does not clear the outer one.
    ++committing_;
    QTableView::commitData(editor);
    --committing_;
}

bool DataGrid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    // Enter in a cell editor goes to the grid itself, ahead of the delegate,
    // which would otherwise commit and close the editor a second time later.
    if (QWidget* editor = indexWidget(index))
        editor->installEventFilter(this);
    return true;
}

bool DataGrid::eventFilter(QObject* watched, QEvent* event)
{
    const bool cellEditor = watched->isWidgetType() && static_cast<QWidget*>(watched)->parentWidget() == viewport();
    if (cellEditor && event->type() == QEvent::KeyPress && isPlainEnter(static_cast<QKeyEvent*>(event))) {
        // The grid's keyPressEvent commits and moves; returning true keeps Enter away from the
        // editor and its delegate.
        QCoreApplication::sendEvent(this, event);
        event->accept();
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void DataGrid::moveToNextColumn()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const int columns = model()->columnCount(current.parent());
    int row = current.row();
    int column = current.column() + 1;
    // Example: with four columns and column 2 hidden, Enter on column 1 goes to column 3, and
    // Enter on column 3 goes to column 0 of the next row.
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
    if (isPlainEnter(event)) {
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
    // Example: MoveNext from the last cell of the last row gives the first cell, which lies before
    // the current one, so the move is refused.
    const bool before = next.row() < current.row() || (next.row() == current.row() && next.column() < current.column());
    const bool after = next.row() > current.row() || (next.row() == current.row() && next.column() > current.column());
    if ((action == MoveNext && before) || (action == MovePrevious && after))
        return {};  // at the end: no wrap
    return next;
}

}  // namespace core
