/*
 * Declares the bank-account register window. It owns its own TdmContaBanco data module and a
 * FieldBinder, and keeps its line edits in a hash keyed by column name. Accessors expose the
 * button bar, edits, bank combo, folder button and data module. The folder picker goes through a
 * replaceable chooser function.
 */
#pragma once

#include "bankfiles/TdmContaBanco.h"
#include "core/FieldBinder.h"
#include "core/RegisterButtonBar.h"
#include "core/TfrmBase.h"

#include <QHash>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace bankfiles {

// "Cadastro Conta Banco": the employer's bank accounts.
class TfrmCadContaBanco : public core::TfrmBase {
    Q_OBJECT
public:
    explicit TfrmCadContaBanco(core::TdmPrinc& dm, QWidget* parent = nullptr);

    core::RegisterButtonBar* buttons() const { return buttons_; }
    // QHash::value returns a null pointer when no edit was registered under the column name, so
    // callers must check the result.
    QLineEdit* field(const QString& column) const { return fields_.value(column); }
    QComboBox* bankCombo() const { return bankCombo_; }
    QPushButton* folderButton() const { return folderButton_; }
    TdmContaBanco& data() { return data_; }

    void novo();
    void alterar();
    void gravar();
    void excluir();
    void desistir();
    void pesquisar();
    void load(int id);
    void chooseFolder();
    // Replaces the folder chooser (tests).
    void setFolderChooser(std::function<QString(const QString& start)> chooser) { chooser_ = std::move(chooser); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void setState(core::RegisterButtonBar::State state);
    void syncComboFromCode();

    core::TdmPrinc& dm_;
    TdmContaBanco data_;
    core::RegisterButtonBar* buttons_;
    core::FieldBinder binder_;
    QHash<QString, QLineEdit*> fields_;
    QComboBox* bankCombo_;
    QPushButton* folderButton_;
    // Called with a starting folder and returns the chosen path. setFolderChooser replaces it.
    std::function<QString(const QString&)> chooser_;
};

}  // namespace bankfiles
