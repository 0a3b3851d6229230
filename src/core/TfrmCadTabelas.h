#pragma once

#include "core/RecordSetModel.h"
#include "core/TfrmBase.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QTableView;

namespace core {

class TdmPrinc;

// "Cadastro de Tabelas": the general code tables, one table number at a
// time, with the index of tables as table "01".
class TfrmCadTabelas : public TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCadTabelas(TdmPrinc& dm, QWidget* parent = nullptr);

    QLineEdit* numero() const { return numero_; }
    QComboBox* indice() const { return indice_; }
    QTableView* grid() const { return grid_; }
    QLineEdit* codigo() const { return codigo_; }
    QLineEdit* digitos() const { return digitos_; }
    QLineEdit* descricao() const { return descricao_; }
    QPushButton* button(const QString& name) const;
    RecordSet& records() { return records_; }
    bool editing() const { return editing_; }

    void chooseTable(const QString& number);
    void selectRow(int row);
    void novo();
    void alterar();
    void gravar();
    void excluir();
    void desistir();

    // Code length of a table from the index (1 when missing or zero).
    int codeLength(const QString& number);

private:
    void loadIndex();
    void setEditing(bool editing);
    void showCurrent();
    bool protectedOrder();
    void storeFields();

    TdmPrinc& dm_;
    RecordSet records_;
    RecordSetModel model_;
    QSortFilterProxyModel* proxy_;
    QLineEdit* numero_;
    QComboBox* indice_;
    QTableView* grid_;
    QLineEdit* codigo_;
    QLineEdit* digitos_;
    QLineEdit* descricao_;
    QHash<QString, QPushButton*> buttons_;
    QString table_;
    bool editing_ = false;
};

}  // namespace core
