#pragma once

#include "reports/ReportUi.h"

#include <QObject>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialog;
class QListWidget;

namespace reports {

// Drives a template's sort dialog page by the names of its controls:
// "listDisp" (available fields) and "listSelec" (chosen, in order) swap a
// field on double click, "sbUp"/"sbDown" move the chosen field, the optional
// "sbOrdenarCamposDisp" sorts the available list, "cbOrdenarDecrescente"
// is the descending mark and "cbListaDB" chooses the data set (the lists
// are refilled through `reload`).
class SortDialogBinder : public QObject {
    Q_OBJECT
public:
    SortDialogBinder(QDialog& dialog, SortDialogState& state, std::function<void(SortDialogState&)> reload);

    // The controls' content written back into the state.
    void collect();

private:
    void fill();
    void moveChosen(int step);

    QDialog& dialog_;
    SortDialogState& state_;
    std::function<void(SortDialogState&)> reload_;
    QListWidget* available_ = nullptr;
    QListWidget* chosen_ = nullptr;
    QCheckBox* descending_ = nullptr;
    QComboBox* dataSets_ = nullptr;
    bool filling_ = false;
};

}  // namespace reports
