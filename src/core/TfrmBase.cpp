/*
 * Gives every working window a busy cursor from construction until it is first shown, empties its
 * plain text fields and memos on that first show, and turns an unused Enter into a move to the
 * next field. The override cursor pushed in the constructor is popped once, by the first show or
 * otherwise by the destructor.
 */
#include "core/TfrmBase.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace core {

namespace {

const char* const kDateFieldProperty = "talvikDateField";

bool insideComposite(const QWidget* w, const QWidget* root)
{
    // Walks up from the widget's parent to root; a spin box or combo box along the way means the
    // edit belongs to that control and is left alone.
    for (const QWidget* p = w->parentWidget(); p && p != root; p = p->parentWidget())
        if (qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

}  // namespace

TfrmBase::TfrmBase(QWidget* parent) : QWidget(parent)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

TfrmBase::~TfrmBase() { restoreCursor(); }

void TfrmBase::restoreCursor()
{
    // busy_ prevents popping an override cursor this window did not push, or popping its own
    // twice.
    if (!busy_)
        return;
    busy_ = false;
    QApplication::restoreOverrideCursor();
}

void TfrmBase::markDateField(QWidget* field) { field->setProperty(kDateFieldProperty, true); }

bool TfrmBase::isDateField(const QWidget* field) { return field->property(kDateFieldProperty).toBool(); }

void TfrmBase::clearPlainFields(QWidget* root)
{
    for (QLineEdit* edit : root->findChildren<QLineEdit*>()) {
        if (!isDateField(edit) && !insideComposite(edit, root))
            edit->clear();
    }
    for (QPlainTextEdit* memo : root->findChildren<QPlainTextEdit*>())
        memo->clear();
    for (QTextEdit* memo : root->findChildren<QTextEdit*>())
        memo->clear();
}

void TfrmBase::closeWindow()
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void TfrmBase::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Later shows keep whatever the user has typed.
    if (shownOnce_)
        return;
    shownOnce_ = true;
    restoreCursor();
    clearPlainFields(this);
}

void TfrmBase::keyPressEvent(QKeyEvent* event)
{
    // Reaches here only when the focused control left Enter unused.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Any modifier, such as Shift+Enter, skips this and falls through to the default handling.
        focusNextChild();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace core
