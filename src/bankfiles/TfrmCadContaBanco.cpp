/*
 * Shows one bank account of CONTA_BANCO as labelled line edits built from a field table, with a
 * browse/insert/edit cycle driven by the register button bar. Each edit is kept by column name and
 * bound through binder_, which moves values between the edits and data_'s record set. The bank
 * code edit and a combo of banks follow each other both ways, and a button picks the remittance
 * folder. After every action, setState() switches editors and buttons together. Closing the window
 * cancels whatever data_ holds.
 */
#include "bankfiles/TfrmCadContaBanco.h"

#include "bankfiles/RemittanceError.h"
#include "core/Dialogs.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "platform/firebird/Error.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace bankfiles {

namespace {

// One form row. The column also names the edit ("edt" plus column), length caps the characters
// typed, and an Integer kind adds a 0 to 999999999 validator.
struct FieldSpec {
    const char* column;
    const char* label;
    int length;
    core::FieldBinder::Kind kind;
};

// The order here is the top-to-bottom order on screen. The constructor puts a combo beside
// BANCO_CB and a folder button beside LOCAL_REMESSA_CB.
const FieldSpec kFields[] = {
    {"ID_CB", "&Código", 9, core::FieldBinder::Kind::Integer},
    {"DESCRICAO_CB", "&Descrição", 30, core::FieldBinder::Kind::Text},
    {"BANCO_CB", "&Banco", 3, core::FieldBinder::Kind::Text},
    {"AGENCIA_CB", "&Agência", 10, core::FieldBinder::Kind::Text},
    {"DIGITO_AGENCIA_CB", "Digito Agência", 1, core::FieldBinder::Kind::Text},
    {"CONTA_CB", "&Nº Conta", 20, core::FieldBinder::Kind::Text},
    {"DIGITO_CB", "Digito", 1, core::FieldBinder::Kind::Text},
    {"DIGITO_AGENCIA_CONTA_CB", "Dígito Ag./Conta", 1, core::FieldBinder::Kind::Text},
    {"RAZAO_CB", "Nº &Razão", 9, core::FieldBinder::Kind::Integer},
    {"CODEMPRESABANCO_CB", "Cod. &Emp. no Banco", 20, core::FieldBinder::Kind::Text},
    {"CONVENIO_CB", "Con&vênio", 20, core::FieldBinder::Kind::Text},
    {"LOTE_CB", "&Lote", 9, core::FieldBinder::Kind::Integer},
    {"LOCAL_REMESSA_CB", "Local Arquivo Re&messa", 100, core::FieldBinder::Kind::Text},
};

}  // namespace

TfrmCadContaBanco::TfrmCadContaBanco(core::TdmPrinc& dm, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), data_(dm)
{
    setWindowTitle(QStringLiteral("Cadastro Conta Banco"));
    setObjectName(QStringLiteral("frmCadContaBanco"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int row = 0;
    for (const FieldSpec& field : kFields) {
        const QString column = QString::fromLatin1(field.column);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edt") + column);
        edit->setMaxLength(field.length);
        // 999999999 is the largest nine-digit value, matching the length 9 of the Integer fields,
        // and fits an int.
        if (field.kind == core::FieldBinder::Kind::Integer)
            edit->setValidator(new QIntValidator(0, 999999999, edit));
        auto* label = new QLabel(QString::fromUtf8(field.label), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        // The code edit is kept narrow and the combo takes the rest of the row.
        if (column == QLatin1String("BANCO_CB")) {
            auto* line = new QHBoxLayout;
            edit->setMaximumWidth(60);
            bankCombo_ = new QComboBox(this);
            bankCombo_->setObjectName(QStringLiteral("cbBanco"));
            line->addWidget(edit);
            line->addWidget(bankCombo_, 1);
            grid->addLayout(line, row, 1);
        } else if (column == QLatin1String("LOCAL_REMESSA_CB")) {
            auto* line = new QHBoxLayout;
            folderButton_ = new QPushButton(QStringLiteral("..."), this);
            folderButton_->setObjectName(QStringLiteral("btnPasta"));
            folderButton_->setAutoDefault(false);
            line->addWidget(edit, 1);
            line->addWidget(folderButton_);
            grid->addLayout(line, row, 1);
        } else {
            grid->addWidget(edit, row, 1);
        }
        // Edits are looked up later by column name. gravar() does this to focus the field named by
        // a RemittanceError.
        fields_.insert(column, edit);
        binder_.bind(column, edit, field.kind);
        ++row;
    }
    layout->addLayout(grid);
    layout->addStretch();
    buttons_ = new core::RegisterButtonBar(this);
    layout->addWidget(buttons_);

    // The empty first item, with empty data, is what syncComboFromCode() selects for a code not in
    // the list.
    bankCombo_->addItem(QString(), QString());
    for (const auto& [name, code] : data_.banks())
        bankCombo_->addItem(name, code);

    QLineEdit* bank = fields_.value(QStringLiteral("BANCO_CB"));
    // textEdited fires only on typing, not on setText. Filling the code from the combo therefore
    // does not come back here, and after loads the combo is synced by explicit calls.
    connect(bank, &QLineEdit::textEdited, this, [this] { syncComboFromCode(); });
    // activated fires only on a user choice, copying the chosen bank's code into the edit.
    connect(bankCombo_, &QComboBox::activated, this, [this, bank] { bank->setText(bankCombo_->currentData().toString()); });
    connect(folderButton_, &QPushButton::clicked, this, &TfrmCadContaBanco::chooseFolder);
    connect(buttons_, &core::RegisterButtonBar::novoClicked, this, &TfrmCadContaBanco::novo);
    connect(buttons_, &core::RegisterButtonBar::alterarClicked, this, &TfrmCadContaBanco::alterar);
    connect(buttons_, &core::RegisterButtonBar::gravarClicked, this, &TfrmCadContaBanco::gravar);
    connect(buttons_, &core::RegisterButtonBar::excluirClicked, this, &TfrmCadContaBanco::excluir);
    connect(buttons_, &core::RegisterButtonBar::desistirClicked, this, &TfrmCadContaBanco::desistir);
    connect(buttons_, &core::RegisterButtonBar::pesquisarClicked, this, &TfrmCadContaBanco::pesquisar);
    connect(buttons_, &core::RegisterButtonBar::fecharClicked, this, [this] { closeWindow(); });
    setState(core::RegisterButtonBar::State::Browse);
    resize(560, 480);
}

void TfrmCadContaBanco::syncComboFromCode()
{
    const QString code = fields_.value(QStringLiteral("BANCO_CB"))->text().trimmed();
    // A code that no item carries, including an empty one, selects the blank first item.
    const int index = bankCombo_->findData(code);
    bankCombo_->setCurrentIndex(index < 0 ? 0 : index);
}

void TfrmCadContaBanco::setState(core::RegisterButtonBar::State state)
{
    buttons_->setState(state);
    // Insert and Edit both count as editing.
    const bool editing = state != core::RegisterButtonBar::State::Browse;
    binder_.setEnabled(editing);
    bankCombo_->setEnabled(editing);
    // The code is typed only on a new account.
    fields_.value(QStringLiteral("ID_CB"))->setEnabled(state == core::RegisterButtonBar::State::Insert);
    // "Excluir" applies to a saved account being edited.
    buttons_->excluir()->setEnabled(state == core::RegisterButtonBar::State::Edit);
}

void TfrmCadContaBanco::novo()
{
    try {
        // If newRecord() raises a database error, the fields and state are left as they were.
        data_.newRecord();
        binder_.clear();
        syncComboFromCode();
        setState(core::RegisterButtonBar::State::Insert);
        fields_.value(QStringLiteral("ID_CB"))->setFocus();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadContaBanco::alterar()
{
    // When data_.edit() refuses, the form stays in Browse without a message from here.
    if (!data_.edit())
        return;
    setState(core::RegisterButtonBar::State::Edit);
    fields_.value(QStringLiteral("DESCRICAO_CB"))->setFocus();
}

void TfrmCadContaBanco::gravar()
{
    try {
        // The edits are stored into the record set before saving. On either error setState() is
        // not reached, so the form stays in its editing state for correction.
        binder_.store(data_.records());
        data_.save();
        setState(core::RegisterButtonBar::State::Browse);
    } catch (const RemittanceError& e) {
        core::Dialogs::ShowError(e.text(), this);
        if (QLineEdit* edit = fields_.value(e.field()))
            edit->setFocus();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadContaBanco::excluir()
{
    if (!core::Dialogs::Confirm(QStringLiteral("Tem certeza que deseja excluir essa conta?"), this, true))
        return;
    try {
        // After removal the fields are cleared rather than showing another account.
        data_.remove();
        binder_.clear();
        syncComboFromCode();
        setState(core::RegisterButtonBar::State::Browse);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadContaBanco::desistir()
{
    // After cancelling, the current record is shown again if one remains, else the fields are
    // cleared.
    data_.cancel();
    if (data_.records().isActive() && !data_.records().isEmpty())
        binder_.load(data_.records());
    else
        binder_.clear();
    syncComboFromCode();
    setState(core::RegisterButtonBar::State::Browse);
}

void TfrmCadContaBanco::load(int id)
{
    try {
        // open() returning false, when no account is found, leaves the form empty in Browse.
        if (data_.open(id))
            binder_.load(data_.records());
        else
            binder_.clear();
        syncComboFromCode();
        setState(core::RegisterButtonBar::State::Browse);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadContaBanco::pesquisar()
{
    core::SearchRequest request;
    request.title = QStringLiteral("Pesquisa Conta Banco");
    request.table = QStringLiteral("CONTA_BANCO");
    request.columns = {QStringLiteral("ID_CB"), QStringLiteral("DESCRICAO_CB")};
    request.searchColumn = QStringLiteral("DESCRICAO_CB");
    request.companyColumn = QStringLiteral("EMPRESA_CB");
    // The search is given EMPRESA_CB and the current company. Only a confirmed choice loads the
    // account by its ID_CB.
    core::TfrmPesquisa dialog(dm_.connection(), request, dm_.CurrentCompany, this);
    if (dialog.exec() == QDialog::Accepted && dialog.hasChoice())
        load(int(dialog.chosen(QStringLiteral("ID_CB")).toInt()));
}

void TfrmCadContaBanco::chooseFolder()
{
    // setState() never disables the folder button, so the state is checked here.
    if (buttons_->state() == core::RegisterButtonBar::State::Browse) {
        core::Dialogs::Warning(QStringLiteral("O registro deve estar em inserção ou edição."), this);
        return;
    }
    QLineEdit* folder = fields_.value(QStringLiteral("LOCAL_REMESSA_CB"));
    // An installed chooser_ replaces the directory dialog. Either one starts at the current text,
    // and an empty answer, as when cancelled, leaves the field unchanged.
    const QString chosen = chooser_ ? chooser_(folder->text())
                                    : QFileDialog::getExistingDirectory(this, QStringLiteral("Local Arquivo Remessa"),
                                                                        folder->text());
    if (!chosen.isEmpty())
        folder->setText(chosen);
}

void TfrmCadContaBanco::closeEvent(QCloseEvent* event)
{
    // The register button bar has already asked about unsaved changes.
    data_.cancel();
    // Pending changes in data_ are dropped before the window closes.
    event->accept();
}

}  // namespace bankfiles
