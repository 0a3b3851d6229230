/*
 * Declares the batch overtime form, which applies one date, percentage and credit or debit amount
 * to every employee in its grid. It keeps a reference to the shared TdmPrinc and owns a
 * TdmHoraExtra by value. Employees enter through addEmployees and are read back with employees();
 * gerar sends them with the typed fields to the data module. Accessors expose each widget, the
 * model and the grid so all of them can be reached directly.
 */
#pragma once

#include "core/TfrmBase.h"
#include "overtime/TdmHoraExtra.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QStandardItemModel;
class QTableView;

namespace overtime {

// "Cadastro de Hora Extra por Lote": the same hours for many employees.
class TfrmCadHoraExtraLote : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCadHoraExtraLote(core::TdmPrinc& dm, QWidget* parent = nullptr);

    TdmHoraExtra& data() { return data_; }
    QLineEdit* dataHe() const { return data_he_; }
    QLineEdit* percentual() const { return percentual_; }
    QLineEdit* credito() const { return credito_; }
    QLineEdit* debito() const { return debito_; }
    QLineEdit* observacao() const { return obs_; }
    QLineEdit* horaInicial() const { return horaIni_; }
    QLineEdit* horaFinal() const { return horaFim_; }
    QComboBox* tipo() const { return tipo_; }
    QCheckBox* manterFuncionarios() const { return manter_; }
    QStandardItemModel* model() const { return model_; }
    QTableView* grid() const { return grid_; }

    void addEmployees(const QList<EmployeeItem>& employees);
    QList<EmployeeItem> employees() const;
    void gerar();
    void excluirSelecionado();
    void excluirTodos();
    void desistir();
    void timeLeft(QLineEdit* box);
    void computePeriod();
    // The refused names of the last run's "Mensagem" window.
    const QStringList& lastRefused() const { return refused_; }

private:
    void reset();
    void focusField(const QString& field);

    core::TdmPrinc& dm_;
    TdmHoraExtra data_;
    QLineEdit* data_he_;
    QLineEdit* percentual_;
    QLineEdit* credito_;
    QLineEdit* debito_;
    QLineEdit* obs_;
    QLineEdit* horaIni_;
    QLineEdit* horaFim_;
    QComboBox* tipo_;
    QCheckBox* manter_;
    QStandardItemModel* model_;
    QTableView* grid_;
    // Replaced only when a generation run returns without throwing, so a failed run keeps the
    // previous list.
    QStringList refused_;
};

}  // namespace overtime
