#pragma once

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace core {

class DataGrid;

// A value a window's grid refused. A message box shown while a cell editor is
// being committed takes the focus, and the editor is then destroyed under the
// grid's feet; so the refusal is kept, and told once the commit is over, with
// the cursor put back where the operator has to correct it.
class CellRefusal {
public:
    CellRefusal(QWidget* window, DataGrid* grid) : window_(window), grid_(grid) {}

    // Keeps a refusal: told at once outside a commit, after it otherwise.
    // `putBack` places the cursor on the value at fault, when that still
    // makes sense.
    void note(const QString& text, std::function<void()> putBack);
    // Commits the open cell editor; false when a refusal came of it or was
    // still waiting (the operator has been told).
    bool commitCell();
    // Tells the waiting refusal; true when there was one.
    bool report();
    // Forgets a waiting refusal: nothing is left to correct.
    void drop() { pending_.reset(); }

private:
    struct Pending {
        QString text;
        std::function<void()> putBack;
    };
    QWidget* window_;
    DataGrid* grid_;
    std::optional<Pending> pending_;
    bool committing_ = false;
};

}  // namespace core
