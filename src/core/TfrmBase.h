#pragma once

#include <QWidget>

namespace core {

// Base of every working window opened from the main menu: busy pointer while
// it is built, plain text fields and memos emptied when it is first shown
// (date fields are kept), and Enter moving to the next field wherever the
// focused control does not use Enter itself (grids, memos, open drop-downs).
// Combo boxes keep the choice the screen made while building (a list with
// nothing chosen is set up with setCurrentIndex(-1) by the screen itself).
class TfrmBase : public QWidget {
    Q_OBJECT
public:
    explicit TfrmBase(QWidget* parent = nullptr);
    ~TfrmBase() override;

    // Marks a line edit as a date field, which showing leaves alone.
    static void markDateField(QWidget* field);
    static bool isDateField(const QWidget* field);

    // Empties every plain text field and memo below `root`.
    static void clearPlainFields(QWidget* root);

    // "Fechar": closes this working window only (its frame in the main
    // window's area when it has one), never the main window.
    void closeWindow();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void restoreCursor();
    bool busy_ = true;
    bool shownOnce_ = false;
};

}  // namespace core
