#include "core/CellRefusal.h"

#include "core/DataGrid.h"
#include "core/Dialogs.h"

#include <QMetaObject>
#include <QWidget>

#include <utility>

namespace core {

void CellRefusal::note(const QString& text, std::function<void()> putBack)
{
    pending_ = Pending{text, std::move(putBack)};
    if (committing_)
        return;  // commitCell tells it
    // The grid committing on its own (another cell clicked, the editor
    // losing the focus): the message waits for the event loop.
    if (grid_->isCommitting())
        QMetaObject::invokeMethod(window_, [this] { report(); }, Qt::QueuedConnection);
    else
        report();
}

bool CellRefusal::commitCell()
{
    committing_ = true;
    grid_->commitEditor();
    committing_ = false;
    return !report();
}

bool CellRefusal::report()
{
    if (!pending_)
        return false;
    // Taken out first: the window, and this with it, may be gone after the message.
    const Pending pending = *std::exchange(pending_, std::nullopt);
    if (!window_->isVisible())
        return true;  // the window closed meanwhile: nothing is left to correct
    const QPointer<QWidget> alive(window_);
    Dialogs::Error(pending.text, window_);
    if (alive && pending.putBack)
        pending.putBack();
    return true;
}

}  // namespace core
