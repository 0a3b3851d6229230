/*
 * Implements the remittance-cancel window in two stages. Pesquisar looks up sheets by the typed
 * file name through TdmCancelarRemessa::Search and lists them read-only. The user then types
 * CANCELAR, and Cancelar Remessa passes the remembered name and sheet list to Cancel.
 * setConfirming swaps the enabled group: top_ (name and search) in the search stage, bottom_
 * (confirmation, cancel, desistir) in the confirm stage. Desistir, which also runs after a
 * successful cancel, clears everything and returns to searching.
 */
#include "bankfiles/TfrmCancelarRemessa.h"

#include "bankfiles/RemittanceError.h"
#include "core/Dialogs.h"
#include "core/Widgets.h"
#include "platform/firebird/Error.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace bankfiles {

TfrmCancelarRemessa::TfrmCancelarRemessa(core::TdmPrinc& dm, QWidget* parent) : core::TfrmBase(parent), data_(dm)
{
    setWindowTitle(QStringLiteral("Cancelar Remessa"));
    setObjectName(QStringLiteral("frmCancelarRemessa"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    arquivo_ = new QLineEdit(this);
    arquivo_->setObjectName(QStringLiteral("edtArquivo"));
    arquivo_->setMaxLength(40);
    auto* label = new QLabel(QStringLiteral("&Arquivo Remessa"), this);
    label->setBuddy(arquivo_);
    auto* pesquisarButton = new QPushButton(QStringLiteral("&Pesquisar"), this);
    pesquisarButton->setObjectName(QStringLiteral("btnPesquisar"));
    pesquisarButton->setAutoDefault(false);
    top->addWidget(label);
    top->addWidget(arquivo_, 1);
    top->addWidget(pesquisarButton);
    layout->addLayout(top);

    model_ = new QStandardItemModel(0, 3, this);
    model_->setHorizontalHeaderLabels({QStringLiteral("Nome"), QStringLiteral("Competencia"), QStringLiteral("Ordem")});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdFolhas"));
    grid_->setModel(model_);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid_->verticalHeader()->hide();
    layout->addWidget(grid_, 1);

    auto* bottom = new QHBoxLayout;
    confirmacao_ = new QLineEdit(this);
    confirmacao_->setObjectName(QStringLiteral("edtConfirmacao"));
    // Input is upper-cased as typed. The toUpper in cancelarRemessa still compares without regard
    // to case.
    confirmacao_->setValidator(new core::UpperCaseValidator(confirmacao_));
    auto* confirmLabel = new QLabel(QStringLiteral("&Digite Cancelar ->"), this);
    confirmLabel->setBuddy(confirmacao_);
    bottom->addWidget(confirmLabel);
    bottom->addWidget(confirmacao_);
    QPushButton* cancelarButton =
        core::AddButton(bottom, this, QStringLiteral("&Cancelar Remessa"), QStringLiteral("btnCancelarRemessa"));
    QPushButton* desistirButton = core::AddButton(bottom, this, QStringLiteral("D&esistir"), QStringLiteral("btnDesistir"));
    bottom->addStretch();
    QPushButton* fechar = core::AddButton(bottom, this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bottom);

    connect(pesquisarButton, &QPushButton::clicked, this, &TfrmCancelarRemessa::pesquisar);
    connect(cancelarButton, &QPushButton::clicked, this, &TfrmCancelarRemessa::cancelarRemessa);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmCancelarRemessa::desistir);
    // Closes the top-level window directly, without the closeWindow helper the other forms use.
    connect(fechar, &QPushButton::clicked, this, [this] { window()->close(); });

    top_ << arquivo_ << pesquisarButton;
    bottom_ << confirmacao_ << cancelarButton << desistirButton;
    // Starts in the search stage, with the confirmation controls disabled.
    setConfirming(false);
    resize(640, 440);
}

QPushButton* TfrmCancelarRemessa::button(const QString& objectName) const
{
    return findChild<QPushButton*>(objectName);
}

void TfrmCancelarRemessa::setConfirming(bool confirming)
{
    for (QWidget* w : top_)
        w->setEnabled(!confirming);
    for (QWidget* w : bottom_)
        w->setEnabled(confirming);
}

void TfrmCancelarRemessa::pesquisar()
{
    QList<RemittanceSheet> sheets;
    try {
        // The untrimmed text is searched. A database error or an empty result leaves the window in
        // the search stage.
        sheets = data_.Search(arquivo_->text());
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    if (sheets.isEmpty()) {
        core::Dialogs::ShowError(QStringLiteral("Não existe nenhuma remessa com esse Nome!"), this);
        arquivo_->setFocus();
        return;
    }
    // Cancel later uses these saved values, not the edit's current text. The edit is disabled
    // during confirmation anyway.
    listedName_ = arquivo_->text();
    listed_ = sheets;
    // Earlier results are removed first, so the grid shows only this search.
    model_->removeRows(0, model_->rowCount());
    for (const RemittanceSheet& s : sheets)
        model_->appendRow({new QStandardItem(s.name), new QStandardItem(s.competence), new QStandardItem(s.order)});
    setConfirming(true);
    confirmacao_->setFocus();
}

void TfrmCancelarRemessa::cancelarRemessa()
{
    // Compares after upper-casing, so "cancelar" is accepted as well.
    if (confirmacao_->text().toUpper() != QLatin1String("CANCELAR")) {
        core::Dialogs::ShowError(QStringLiteral("Digite a palavra CANCELAR para concluir a operação!"), this);
        confirmacao_->setFocus();
        return;
    }
    try {
        // RemittanceError is caught before fb::Error. On either one the list and the stage stay as
        // they are, so the user can retry or desist.
        data_.Cancel(listedName_, listed_);
    } catch (const RemittanceError& e) {
        core::Dialogs::ShowError(e.text(), this);
        return;
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
        return;
    }
    // After a successful cancel the form resets to an empty search stage.
    desistir();
}

void TfrmCancelarRemessa::desistir()
{
    confirmacao_->clear();
    model_->removeRows(0, model_->rowCount());
    listed_.clear();
    listedName_.clear();
    setConfirming(false);
    arquivo_->setFocus();
}

}  // namespace bankfiles
