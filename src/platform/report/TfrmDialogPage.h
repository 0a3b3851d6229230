#pragma once

#include "platform/report/ReportTemplate.h"

#include <QDialog>

namespace report {

// A dialog page of a template shown as a window: every control carries its
// template name as object name (find them with findChild), list boxes are
// QListWidget, combo boxes QComboBox, check boxes QCheckBox, speed buttons
// QToolButton. Buttons whose result is "ok" confirm, "cancel" dismiss;
// without such buttons "OK" and "Cancelar" are added.
class TfrmDialogPage : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDialogPage(const DialogPage& page, QWidget* parent = nullptr);
};

}  // namespace report
