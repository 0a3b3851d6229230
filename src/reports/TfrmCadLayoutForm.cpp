/*
 * A record window for the current company's form layouts, kept in data_. The constructor builds
 * the fields and wires each RegisterButtonBar signal to an action. Each action calls data_ first,
 * then setEditing and showRow so the buttons and fields match data_ again. gravar copies the typed
 * fields into data_ through takeFields before saving, together with the path in the file picker.
 * gerarArquivo writes the loaded layout through TLayoutFormularios into the program folder given
 * at construction.
 */
#include "reports/TfrmCadLayoutForm.h"

#include "core/Dialogs.h"
#include "core/RegisterButtonBar.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "platform/firebird/Error.h"
#include "reports/TLayoutFormularios.h"

#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

TfrmCadLayoutForm::TfrmCadLayoutForm(core::TdmPrinc& dm, QWidget* parent, const QString& programFolder)
    : core::TfrmBase(parent), dm_(dm), data_(dm), programFolder_(programFolder)
{
    setObjectName(QStringLiteral("frmCadLayoutForm"));
    setWindowTitle(QStringLiteral("Cadastro de Layout dos Fomulários"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("edtCodigo"));
    // The code is never typed; showRow fills it from data_.currentCode().
    codigo_->setReadOnly(true);
    descricao_ = new QLineEdit(this);
    descricao_->setObjectName(QStringLiteral("edtDescricao"));
    descricao_->setMaxLength(255);
    nomeArquivo_ = new QLineEdit(this);
    nomeArquivo_->setObjectName(QStringLiteral("edtNomeArquivo"));
    nomeArquivo_->setMaxLength(255);
    arquivo_ = new QLineEdit(this);
    arquivo_->setObjectName(QStringLiteral("edtArquivo"));
    escolher_ = new QPushButton(QStringLiteral("..."), this);
    escolher_->setObjectName(QStringLiteral("btnEscolherArquivo"));
    auto* picker = new QHBoxLayout;
    picker->addWidget(arquivo_);
    picker->addWidget(escolher_);
    form->addRow(QStringLiteral("Codigo"), codigo_);
    form->addRow(QStringLiteral("Descrição"), descricao_);
    form->addRow(QStringLiteral("Nome do Arquivo"), nomeArquivo_);
    form->addRow(QStringLiteral("Adicionar Arquivo"), picker);
    layout->addLayout(form);
    gerar_ = new QPushButton(QStringLiteral("Gerar Arquivo"), this);
    gerar_->setObjectName(QStringLiteral("btnGerarArquivo"));
    layout->addWidget(gerar_, 0, Qt::AlignLeft);
    buttons_ = new core::RegisterButtonBar(this);
    layout->addWidget(buttons_);

    connect(buttons_, &core::RegisterButtonBar::novoClicked, this, &TfrmCadLayoutForm::novo);
    connect(buttons_, &core::RegisterButtonBar::alterarClicked, this, &TfrmCadLayoutForm::alterar);
    connect(buttons_, &core::RegisterButtonBar::gravarClicked, this, &TfrmCadLayoutForm::gravar);
    connect(buttons_, &core::RegisterButtonBar::excluirClicked, this, &TfrmCadLayoutForm::excluir);
    connect(buttons_, &core::RegisterButtonBar::desistirClicked, this, &TfrmCadLayoutForm::desistir);
    connect(buttons_, &core::RegisterButtonBar::pesquisarClicked, this, &TfrmCadLayoutForm::pesquisar);
    connect(buttons_, &core::RegisterButtonBar::fecharClicked, this, &core::TfrmBase::closeWindow);
    connect(gerar_, &QPushButton::clicked, this, &TfrmCadLayoutForm::gerarArquivo);
    // The picker only fills arquivo_ with a path. The file itself is handed to data_.save when
    // "Gravar" runs, and an empty path is passed as it stands.
    connect(escolher_, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Adicionar Arquivo"));
        if (!path.isEmpty())
            arquivo_->setText(path);
    });
    // The window starts in browse mode, showing whatever data_ holds right after construction.
    setEditing(false);
    showRow();
}

TfrmCadLayoutForm::~TfrmCadLayoutForm() = default;

// "Excluir" is enabled only while editing, and "Fechar" only while browsing. So an edit is left
// only through "Gravar", "Excluir" or "Desistir", each of which ends with setEditing(false).
void TfrmCadLayoutForm::setEditing(bool editing)
{
    editing_ = editing;
    buttons_->setState(editing ? core::RegisterButtonBar::State::Edit : core::RegisterButtonBar::State::Browse);
    buttons_->novo()->setEnabled(!editing);
    buttons_->alterar()->setEnabled(!editing);
    buttons_->fechar()->setEnabled(!editing);
    buttons_->gravar()->setEnabled(editing);
    buttons_->excluir()->setEnabled(editing);
    buttons_->desistir()->setEnabled(editing);
    buttons_->pesquisar()->setEnabled(true);
    descricao_->setReadOnly(!editing);
    nomeArquivo_->setReadOnly(!editing);
    escolher_->setEnabled(editing);
    arquivo_->clear();  // every change of mode empties the file picker
}

void TfrmCadLayoutForm::showRow()
{
    const int code = data_.currentCode();
    // The code is blank only when data_ has no row and is not editing. A new layout being edited
    // shows data_'s current code even before it is saved.
    codigo_->setText(data_.hasRow() || data_.isEditing() ? QString::number(code) : QString());
    descricao_->setText(data_.text(QStringLiteral("DESCRICAO_LF")));
    nomeArquivo_->setText(data_.text(QStringLiteral("NOMEARQUIVO_LF")));
}

// This must run before data_.save so that the saved row holds what is on screen and not the values
// loaded by showRow.
void TfrmCadLayoutForm::takeFields()
{
    data_.setText(QStringLiteral("DESCRICAO_LF"), descricao_->text());
    data_.setText(QStringLiteral("NOMEARQUIVO_LF"), nomeArquivo_->text());
}

void TfrmCadLayoutForm::novo()
{
    data_.newLayout();
    setEditing(true);
    showRow();
    descricao_->setFocus();
}

void TfrmCadLayoutForm::alterar()
{
    data_.edit();
    setEditing(true);
    showRow();
    descricao_->setFocus();
}

void TfrmCadLayoutForm::gravar()
{
    takeFields();
    try {
        // A false result from save leaves the window in editing mode with the typed values and the
        // chosen file, and shows no message here.
        if (!data_.save(arquivo_->text()))
            return;
    } catch (const LayoutFileError& e) {
        // Both a layout-file error and a database error are shown, and the window stays in editing
        // mode so the user can correct the input and press "Gravar" again.
        core::Dialogs::ShowError(e.message(), this);
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    setEditing(false);
    showRow();
}

void TfrmCadLayoutForm::excluir()
{
    try {
        if (!data_.remove())
            return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // After a deletion, data_ is reopened with code -1 instead of keeping the removed row, and the
    // window goes back to browse mode.
    data_.open(-1);
    setEditing(false);
    showRow();
}

void TfrmCadLayoutForm::desistir()
{
    data_.cancel();
    setEditing(false);
    showRow();
}

void TfrmCadLayoutForm::load(int code)
{
    // A pending edit is cancelled before another layout is opened, so unsaved changes are dropped
    // and not carried onto the loaded row.
    if (data_.isEditing())
        data_.cancel();
    data_.open(code);
    setEditing(false);
    showRow();
}

core::SearchRequest TfrmCadLayoutForm::searchRequest()
{
    core::SearchRequest request;
    request.title = QStringLiteral("Pesquisa Layout de Formulários");
    request.table = QStringLiteral("LAYOUT_FORMULARIOS");
    request.columns = {QStringLiteral("CODIGO_LF"), QStringLiteral("DESCRICAO_LF")};
    request.searchColumn = QStringLiteral("DESCRICAO_LF");
    // The search is limited through EMPRESA_LF to the company that pesquisar passes as
    // dm_.CurrentCompany.
    request.companyColumn = QStringLiteral("EMPRESA_LF");
    return request;
}

void TfrmCadLayoutForm::pesquisar()
{
    core::TfrmPesquisa search(dm_.connection(), searchRequest(), dm_.CurrentCompany, this);
    // Only an accepted search with a chosen row loads anything. The chosen CODIGO_LF is converted
    // to int and goes through load, which also cancels any edit.
    if (search.exec() == QDialog::Accepted && search.hasChoice())
        load(int(search.chosen(QStringLiteral("CODIGO_LF")).toInt()));
}

void TfrmCadLayoutForm::gerarArquivo()
{
    const int code = data_.currentCode();
    // A code below 1 means no stored layout is loaded, so nothing is written and no message is
    // shown.
    if (code < 1)
        return;
    try {
        TLayoutFormularios(dm_.connection(), programFolder_).WriteLayout(code);
    } catch (const LayoutFileError& e) {
        // Only errors from writing the layout file are caught and shown here.
        core::Dialogs::ShowError(e.message(), this);
    }
}

}  // namespace reports
