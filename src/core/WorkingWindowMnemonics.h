#pragma once

#include <QObject>

class QMdiArea;
class QWidget;

namespace core {

// Gives the controls of the active working window the first claim on Alt+letter.
// Qt registers the menu bar's mnemonics and a child window's button mnemonics as
// shortcuts of the same main window; the clash makes the menu win, so "&Fechar"
// would open "Folha" instead of closing. While the focus is inside a working
// window, a mnemonic of that window (button, check box, group box or a label's
// buddy) is served first; letters the window does not use still reach the menu.
class WorkingWindowMnemonics : public QObject {
public:
    explicit WorkingWindowMnemonics(QMdiArea* area);

    // The visible, enabled control of `window` that Alt+`key` belongs to, or null.
    static QWidget* targetFor(QWidget* window, int key);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* activeWindowTarget(int key) const;

    QMdiArea* area_;
};

}  // namespace core
