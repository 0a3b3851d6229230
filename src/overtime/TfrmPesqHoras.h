/*
 * Declares the "Pesquisa Horas" dialog and the Choice it returns. Choice identifies one overtime
 * record by employee, percentage and date.
 */
#pragma once

#include "overtime/TdmHoraExtra.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace overtime {

// "Pesquisa Horas": finds overtime records of the current company.
class TfrmPesqHoras : public QDialog {
    Q_OBJECT
public:
    // Filled by ok() from the selected row. It keeps its defaults (0, 0 and an invalid date) until
    // then.
    struct Choice {
        int employee = 0;
        int percentage = 0;
        QDate date;
    };

    TfrmPesqHoras(TdmHoraExtra& data, QWidget* parent = nullptr);

    void pesquisar();
    void ok();
    bool hasChoice() const { return chosen_; }
    Choice choice() const { return choice_; }

    QLineEdit* dataInicial() const { return dataIni_; }
    QLineEdit* dataFinal() const { return dataFim_; }
    QLineEdit* percentual() const { return percentual_; }
    QLineEdit* funcionarios() const { return funcionarios_; }
    QComboBox* filtroFuncionarios() const { return filtro_; }
    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }

private:
    TdmHoraExtra& data_;
    QLineEdit* dataIni_;
    QLineEdit* dataFim_;
    QLineEdit* percentual_;
    QLineEdit* funcionarios_;
    QComboBox* filtro_;
    QTableView* grid_;
    QStandardItemModel* model_;
    // Becomes true only in ok(), just before accept(). A cancelled or closed dialog leaves it
    // false.
    bool chosen_ = false;
    Choice choice_;
};

}  // namespace overtime
