#pragma once

#include "core/RecordSet.h"

#include <QDialog>

#include <functional>

class QPushButton;
class QTableWidget;

namespace reports {

// "Relatórios Disponíveis": the templates of a screen (group
// " Selecione o relatório ", columns "Código" and "Relatórios"). "Imprimir"
// or a double click chooses the current row, "Desistir" or closing chooses
// nothing, "Alterar" (only for "TALVIK" and "MASTER") opens the designer
// and leaves the window open.
class TfrmRelatorios : public QDialog {
    Q_OBJECT
public:
    TfrmRelatorios(std::function<core::RecordSet()> templates, bool canEdit, std::function<void(int)> edit,
                   QWidget* parent = nullptr);

    int chosenCode() const { return chosen_; }
    int currentCode() const;
    void reload();

private:
    void choose();

    std::function<core::RecordSet()> templates_;
    std::function<void(int)> edit_;
    QTableWidget* grid_;
    int chosen_ = 0;
};

}  // namespace reports
