#pragma once

#include "bankfiles/TdmLayout.h"
#include "core/TfrmBase.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;

namespace core {
class RecordSetModel;
}

namespace bankfiles {

// "Cadastro Layout": the fields of one section of a bank's file layout,
// edited in a grid and saved as a whole; "Copiar Layout" copies the
// standard CNAB 240 template or another bank's layout to the chosen bank.
class TfrmCadLayout : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCadLayout(core::TdmPrinc& dm, QWidget* parent = nullptr);

    QLineEdit* bankCode() const { return bankCode_; }
    QComboBox* bankCombo() const { return bankCombo_; }
    QComboBox* fileType() const { return fileType_; }
    QComboBox* section() const { return section_; }
    QTableView* grid() const { return grid_; }
    core::RecordSetModel* model() const { return model_; }
    QPushButton* button(const QString& objectName) const;
    TdmLayout& data() { return data_; }
    bool editing() const { return editing_; }

    void abrir();
    void inserirLinha();
    void excluir();
    void gravar();
    void desistir();
    void copiarLayout();
    // Chooses the source of "Copiar Layout" (tests); empty cancels.
    void setSourceChooser(std::function<QString(const QStringList& banks)> chooser) { chooser_ = std::move(chooser); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setEditing(bool editing);

    core::TdmPrinc& dm_;
    TdmLayout data_;
    QLineEdit* bankCode_;
    QComboBox* bankCombo_;
    QComboBox* fileType_;
    QComboBox* section_;
    QTableView* grid_;
    core::RecordSetModel* model_;
    QList<QWidget*> header_;
    QList<QWidget*> body_;
    bool editing_ = false;
    std::function<QString(const QStringList&)> chooser_;
};

}  // namespace bankfiles
