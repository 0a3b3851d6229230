#include "core/MaskedFieldCursor.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace core {

MaskedFieldCursor::MaskedFieldCursor(QObject* parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

void MaskedFieldCursor::snapToFirstBlank(QLineEdit* edit)
{
    if (edit->inputMask().isEmpty() || edit->hasSelectedText())
        return;
    // The mask's blank character follows its ';' ("99/9999;_"), a space by default.
    const QString mask = edit->inputMask();
    const qsizetype separator = mask.lastIndexOf(QLatin1Char(';'));
    const QChar blank = separator >= 0 && separator + 1 < mask.size() ? mask.at(separator + 1) : QLatin1Char(' ');
    const qsizetype firstBlank = edit->displayText().indexOf(blank);
    if (firstBlank >= 0 && edit->cursorPosition() > firstBlank)
        edit->setCursorPosition(int(firstBlank));
}

bool MaskedFieldCursor::eventFilter(QObject* watched, QEvent* event)
{
    // After the field has placed the cursor where the mouse went down.
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched); edit && !edit->isReadOnly())
            snapToFirstBlank(edit);
    }
    return false;
}

}  // namespace core
