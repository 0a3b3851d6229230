#pragma once

#include <QMdiSubWindow>
#include <QWidget>

namespace termination {

// "Fechar" closes the working window in the main window's frame, never the
// main window itself.
inline void closeWorkingWindow(QWidget* screen)
{
    if (auto* sub = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        sub->close();
    else
        screen->close();
}

}  // namespace termination
