#pragma once

#include <QObject>

class QLineEdit;

namespace core {

// A click into a masked field ("__/____") past what has been typed puts the
// cursor on the first blank, so the digits typed next land in the field
// instead of being swallowed at its end. Installed once on the application.
class MaskedFieldCursor : public QObject {
public:
    explicit MaskedFieldCursor(QObject* parent);

    // Moves the cursor of `edit` back to its first blank when it sits past it.
    static void snapToFirstBlank(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace core
