#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

namespace core {

// An editable grid with the keyboard of every screen: Enter first commits
// the cell being edited and then moves to the next column (the first of the
// next row after the last), never out of the grid; Tab and Shift+Tab stop at
// the ends instead of wrapping onto the other end with an editor open.
class DataGrid : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);

    // Writes the open cell editor's text into the model and closes it, so a
    // following move or new line cannot lose it. False when none was open.
    // The model may close or delete the editor meanwhile (a refused value
    // whose message takes the focus); it is then left as it is.
    bool commitEditor();
    // Whether a cell editor is open.
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Whether a cell editor's text is being written into the model. A
    // message box shown now would let the editor be destroyed under the
    // grid: what the model refuses is told once this is over.
    bool isCommitting() const { return committing_ > 0; }

    // Columns typed as numbers (money, quantities): their editor refuses
    // letters and takes the keypad's decimal key as the decimal comma.
    void setNumericColumns(const QList<int>& columns);

    // Moves to the next column as Enter does.
    void moveToNextColumn();

protected:
    void commitData(QWidget* editor) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

private:
    int committing_ = 0;
};

// The editor of number cells: digits, one decimal comma, "." as thousands
// separator and a leading minus sign; nothing else can be typed.
class NumberDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// Whether a text typed into a number cell can be taken as a number.
bool IsNumberText(const QString& text);

}  // namespace core
