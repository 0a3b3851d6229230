/*
 * Builds and runs the register form for calculated fields. The form has a code box, a description,
 * two formula memos each with a "Gerar Formula" button that opens the formula editor, a multiply
 * checkbox and a button bar. The bar's slots drive CalculatedFieldStore (Open, Append, Edit,
 * Store, Cancel, Delete, Close), and setEditing switches the widgets between browse and edit mode
 * after each step. showRow copies the store's record set into the widgets and gravar copies them
 * back. lastLoadedCode_ holds the code last shown, so the editingFinished handler only loads when
 * the code changes.
 */
#include "calculation/TfrmCadCampoCalculado.h"

#include "calculation/TFuncoes.h"
#include "calculation/TfrmGerarCampoCalculado.h"
#include "core/CalcError.h"
#include "core/Dialogs.h"
#include "core/RecordSet.h"
#include "core/RegisterButtonBar.h"
#include "core/TdmPrinc.h"
#include "core/TfrmPesquisa.h"
#include "platform/firebird/Error.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace calculation {

namespace {

// The memo takes the spare width and the button stays pinned to the top of the row.
QWidget* memoWithButton(QWidget* parent, QPlainTextEdit* memo, QPushButton* button)
{
    auto* box = new QWidget(parent);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(memo, 1);
    layout->addWidget(button, 0, Qt::AlignTop);
    return box;
}

}  // namespace

TfrmCadCampoCalculado::TfrmCadCampoCalculado(core::TdmPrinc& dm, TFuncoes& funcoes, QWidget* parent)
    : core::TfrmBase(parent), dm_(dm), funcoes_(funcoes), store_(dm)
{
    setObjectName(QStringLiteral("frmCadCampoCalculado"));
    setWindowTitle(QStringLiteral("Cadastro de Campos Calculados"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;

    codigo_ = new QLineEdit(this);
    codigo_->setObjectName(QStringLiteral("edtCodigo"));
    // Only whole numbers from 0 to 999999999 can be typed as a code.
    codigo_->setValidator(new QIntValidator(0, 999999999, codigo_));
    codigo_->setMaximumWidth(100);
    form->addRow(QStringLiteral("Código"), codigo_);

    descricao_ = new QLineEdit(this);
    descricao_->setObjectName(QStringLiteral("edtDescricao"));
    descricao_->setMaxLength(30);
    form->addRow(QStringLiteral("Descrição"), descricao_);

    qtde_ = new QPlainTextEdit(this);
    qtde_->setObjectName(QStringLiteral("memoQtde"));
    gerarQtde_ = new QPushButton(QStringLiteral("Gerar Formula"), this);
    gerarQtde_->setObjectName(QStringLiteral("btnGerarQtde"));
    form->addRow(QStringLiteral("Campo Qtde"), memoWithButton(this, qtde_, gerarQtde_));

    valor_ = new QPlainTextEdit(this);
    valor_->setObjectName(QStringLiteral("memoValor"));
    gerarValor_ = new QPushButton(QStringLiteral("Gerar Formula"), this);
    gerarValor_->setObjectName(QStringLiteral("btnGerarValor"));
    form->addRow(QStringLiteral("Campo Valor"), memoWithButton(this, valor_, gerarValor_));

    multiplicar_ = new QCheckBox(QStringLiteral("Multiplicar o campo Qtde com o campo Valor."), this);
    multiplicar_->setObjectName(QStringLiteral("chkMultiplicar"));
    form->addRow(QString(), multiplicar_);
    layout->addLayout(form);

    buttons_ = new core::RegisterButtonBar(this);
    layout->addWidget(buttons_);

    connect(codigo_, &QLineEdit::editingFinished, this, &TfrmCadCampoCalculado::loadTypedCode);
    connect(buttons_, &core::RegisterButtonBar::novoClicked, this, &TfrmCadCampoCalculado::novo);
    connect(buttons_, &core::RegisterButtonBar::alterarClicked, this, &TfrmCadCampoCalculado::alterar);
    connect(buttons_, &core::RegisterButtonBar::gravarClicked, this, &TfrmCadCampoCalculado::gravar);
    connect(buttons_, &core::RegisterButtonBar::desistirClicked, this, &TfrmCadCampoCalculado::desistir);
    connect(buttons_, &core::RegisterButtonBar::excluirClicked, this, &TfrmCadCampoCalculado::excluir);
    connect(buttons_, &core::RegisterButtonBar::pesquisarClicked, this, &TfrmCadCampoCalculado::pesquisar);
    // Closing goes through the base class's closeWindow; closeEvent below then drops any pending
    // edit.
    connect(buttons_, &core::RegisterButtonBar::fecharClicked, this, &core::TfrmBase::closeWindow);
    connect(gerarQtde_, &QPushButton::clicked, this, [this] { gerarFormula(qtde_); });
    connect(gerarValor_, &QPushButton::clicked, this, [this] { gerarFormula(valor_); });
    // The form starts in browse mode: the code can be typed, the other fields are read-only and
    // the formula buttons are disabled.
    setEditing(false);
}

TfrmCadCampoCalculado::~TfrmCadCampoCalculado() = default;

void TfrmCadCampoCalculado::setEditing(bool editing)
{
    // Edit mode locks the code and unlocks everything else, and browse mode does the reverse, so a
    // record's code cannot change while it is being edited; "Excluir" is enabled only in edit
    // mode.
    buttons_->setState(editing ? core::RegisterButtonBar::State::Edit : core::RegisterButtonBar::State::Browse);
    buttons_->excluir()->setEnabled(editing);
    gerarQtde_->setEnabled(editing);
    gerarValor_->setEnabled(editing);
    codigo_->setEnabled(!editing);
    descricao_->setReadOnly(!editing);
    qtde_->setReadOnly(!editing);
    valor_->setReadOnly(!editing);
    multiplicar_->setEnabled(editing);
}

void TfrmCadCampoCalculado::clearFields()
{
    descricao_->clear();
    qtde_->clear();
    valor_->clear();
    multiplicar_->setChecked(false);
}

void TfrmCadCampoCalculado::showRow()
{
    core::RecordSet& rs = store_.records();
    // With no row and no pending edit there is nothing to show, so the fields are cleared and the
    // typed code is left as it is.
    if (!store_.hasRow() && !store_.isEditing()) {
        clearFields();
        return;
    }
    codigo_->setText(QString::number(rs.value(QStringLiteral("CODIGO_CC")).toInt()));
    descricao_->setText(rs.value(QStringLiteral("DESCRICAO_CC")).toString());
    qtde_->setPlainText(rs.value(QStringLiteral("QTDE_CC")).toString());
    valor_->setPlainText(rs.value(QStringLiteral("VALOR_CC")).toString());
    // The flag is stored as the text "S"; any other value shows as unchecked.
    multiplicar_->setChecked(rs.value(QStringLiteral("MULTIPLICARQTDE_CC")).toString() == u"S");
    // Recording the shown code stops the next editingFinished from loading the same record again.
    lastLoadedCode_ = codigo_->text();
}

void TfrmCadCampoCalculado::loadTypedCode()
{
    // While a record is being edited, a typed code must not replace the row being edited.
    if (store_.isEditing())
        return;
    const QString text = codigo_->text().trimmed();
    // Enter and the loss of focus both finish the edit; one load is enough.
    if (text == lastLoadedCode_)
        return;
    lastLoadedCode_ = text;
    const int code = text.toInt();
    // Zero and empty or non-numeric text (which toInt reads as 0) load nothing; a new record shows
    // "0".
    if (code <= 0)
        return;
    try {
        // Open returns false when no row has that code; the fields are then cleared and the
        // not-found message is shown. Database errors are shown to the user, not passed on.
        if (store_.Open(code)) {
            showRow();
        } else {
            clearFields();
            core::Dialogs::ShowError(notFoundMessage(), this);
        }
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadCampoCalculado::novo()
{
    try {
        // Append runs first, so if it throws, the form stays in browse mode with its fields
        // untouched.
        store_.Append();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // The new record shows code 0 until gravar receives the real code from Store.
    codigo_->setText(QStringLiteral("0"));
    lastLoadedCode_ = codigo_->text();
    clearFields();
    setEditing(true);
    descricao_->setFocus();
}

void TfrmCadCampoCalculado::alterar()
{
    // When Edit refuses, the form stays in browse mode.
    if (!store_.Edit())
        return;
    setEditing(true);
    descricao_->setFocus();
}

void TfrmCadCampoCalculado::gravar()
{
    core::RecordSet& rs = store_.records();
    try {
        // Every editable widget is copied into the record set before Store. On a database error
        // the form stays in edit mode, so nothing typed is lost.
        rs.setValue(QStringLiteral("DESCRICAO_CC"), descricao_->text());
        rs.setValue(QStringLiteral("QTDE_CC"), qtde_->toPlainText());
        rs.setValue(QStringLiteral("VALOR_CC"), valor_->toPlainText());
        // The checkbox is written as "S" or "N", the same values showRow reads back.
        rs.setValue(QStringLiteral("MULTIPLICARQTDE_CC"),
                    multiplicar_->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
        // Store returns the record's code, which a new record gets only when it is saved.
        const int code = store_.Store();
        codigo_->setText(QString::number(code));
        lastLoadedCode_ = codigo_->text();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    setEditing(false);
}

void TfrmCadCampoCalculado::desistir()
{
    store_.Cancel();
    // After cancelling a new record there is no row, so the code goes back to 0 and showRow clears
    // the other fields.
    if (!store_.hasRow())
        codigo_->setText(QStringLiteral("0"));
    showRow();
    lastLoadedCode_ = codigo_->text();
    setEditing(false);
}

void TfrmCadCampoCalculado::excluir()
{
    try {
        // A false result from Delete leaves the form and the record as they are.
        if (!store_.Delete(this))
            return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // After a delete the store is closed and the form is reset to an empty browse state with code
    // 0.
    store_.Close();
    codigo_->setText(QStringLiteral("0"));
    lastLoadedCode_ = codigo_->text();
    clearFields();
    setEditing(false);
}

void TfrmCadCampoCalculado::pesquisar()
{
    core::SearchRequest request;
    request.title = QStringLiteral("Pesquisa Campos Calculados");
    request.table = QStringLiteral("CAMPO_CALCULADO");
    request.columns = {QStringLiteral("CODIGO_CC"), QStringLiteral("DESCRICAO_CC")};
    request.searchColumn = QStringLiteral("DESCRICAO_CC");
    request.companyColumn = QStringLiteral("EMPRESA_CC");
    core::TfrmPesquisa dialog(dm_.connection(), request, dm_.CurrentCompany, this);
    if (dialog.exec() != QDialog::Accepted || !dialog.hasChoice())
        return;
    codigo_->setText(QString::number(dialog.chosen(QStringLiteral("CODIGO_CC")).toInt()));
    // Clearing the last code makes loadTypedCode reload even when the chosen code is the one
    // already shown.
    lastLoadedCode_.clear();
    loadTypedCode();
}

void TfrmCadCampoCalculado::gerarFormula(QPlainTextEdit* memo)
{
    // Execute returns an empty string on "Cancelar", so the memo keeps its text then; "OK" on an
    // empty formula also leaves the memo unchanged.
    const QString formula = TfrmGerarCampoCalculado::Execute(memo->toPlainText(), funcoes_.FieldVariables, this);
    if (!formula.isEmpty())
        memo->setPlainText(formula);
}

void TfrmCadCampoCalculado::closeEvent(QCloseEvent* event)
{
    // Any pending edit is discarded, not saved, before the store is closed.
    store_.Cancel();
    store_.Close();
    core::TfrmBase::closeEvent(event);
}

}  // namespace calculation
