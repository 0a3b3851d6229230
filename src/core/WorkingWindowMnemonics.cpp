/*
 * An application-wide event filter that takes Alt+letter or Alt+digit away from the shortcut
 * system, but only while the focus is inside the active subwindow of the MDI area and that window
 * has a control with the same mnemonic. The ShortcutOverride is accepted first, so Qt delivers the
 * key as a plain key press. That press then triggers the control found by targetFor.
 */
#include "core/WorkingWindowMnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>

namespace core {

namespace {

bool Matches(const QString& text, int key)
{
    return QKeySequence::mnemonic(text) == QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(key)));
}

bool Usable(const QWidget* w, const QWidget* window)
{
    // The same-top-level test leaves out controls inside separate dialogs that are children of the
    // working window.
    return w->isVisibleTo(window) && w->isEnabled() && w->window() == window->window();
}

// Alt plus a letter or digit, nothing else.
int MnemonicKey(const QKeyEvent* key)
{
    // The comparison is exact, so Alt+Shift or Ctrl+Alt combinations return 0 and are left to Qt.
    if (key->modifiers() != Qt::AltModifier)
        return 0;
    const int k = key->key();
    return ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) ? k : 0;
}

void Trigger(QWidget* target)
{
    if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setFocus(Qt::ShortcutFocusReason);
        // animateClick shows the button pressed and emits clicked after a short delay, as a mouse
        // click would.
        button->animateClick();
    } else if (auto* box = qobject_cast<QGroupBox*>(target)) {
        if (box->isCheckable())
            box->setChecked(!box->isChecked());
        box->setFocus(Qt::ShortcutFocusReason);
    } else {
        target->setFocus(Qt::ShortcutFocusReason);
    }
}

}  // namespace

WorkingWindowMnemonics::WorkingWindowMnemonics(QMdiArea* area) : QObject(area), area_(area)
{
    qApp->installEventFilter(this);
}

QWidget* WorkingWindowMnemonics::targetFor(QWidget* window, int key)
{
    // Buttons come before group boxes, and group boxes before label buddies; within each kind the
    // first match in findChildren order is returned.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>())
        if (Usable(b, window) && Matches(b->text(), key))
            return b;
    for (QGroupBox* g : window->findChildren<QGroupBox*>())
        if (Usable(g, window) && Matches(g->title(), key))
            return g;
    for (QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() && Usable(l, window) && Usable(l->buddy(), window) && Matches(l->text(), key))
            return l->buddy();
    return nullptr;
}

QWidget* WorkingWindowMnemonics::activeWindowTarget(int key) const
{
    QWidget* focus = QApplication::focusWidget();
    QMdiSubWindow* sub = area_->activeSubWindow();
    if (!focus || !sub || !sub->widget() || !sub->isAncestorOf(focus))
        return nullptr;
    return targetFor(sub->widget(), key);
}

bool WorkingWindowMnemonics::eventFilter(QObject* watched, QEvent* event)
{
    // Shortcuts are matched after the focus widget declined a ShortcutOverride;
    // accepting it turns the key into a plain key press, served below.
    if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress)
        return false;
    // The filter on the application sees the event again as it propagates to each parent. Acting
    // only for the focus widget handles each key once.
    if (watched != QApplication::focusWidget())
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const int letter = MnemonicKey(key);
    if (!letter)
        return false;
    QWidget* target = activeWindowTarget(letter);
    if (!target)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    Trigger(target);
    return true;
}

}  // namespace core
