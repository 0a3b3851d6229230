#pragma once

#include "bankfiles/TdmCancelarRemessa.h"
#include "core/TfrmBase.h"

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;

namespace bankfiles {

// "Cancelar Remessa": lists the sheets of the current company marked with a
// remittance file's name and, after the word CANCELAR, releases them.
class TfrmCancelarRemessa : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCancelarRemessa(core::TdmPrinc& dm, QWidget* parent = nullptr);

    QLineEdit* arquivo() const { return arquivo_; }
    QLineEdit* confirmacao() const { return confirmacao_; }
    QTableView* grid() const { return grid_; }
    QStandardItemModel* model() const { return model_; }
    QPushButton* button(const QString& objectName) const;

    void pesquisar();
    void cancelarRemessa();
    void desistir();

private:
    void setConfirming(bool confirming);

    TdmCancelarRemessa data_;
    QLineEdit* arquivo_;
    QLineEdit* confirmacao_;
    QTableView* grid_;
    QStandardItemModel* model_;
    QList<QWidget*> top_;
    QList<QWidget*> bottom_;
    QString listedName_;
    QList<RemittanceSheet> listed_;
};

}  // namespace bankfiles
