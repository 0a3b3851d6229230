/*
 * Implements the layout register window. The user picks a bank, a file type and a section, and
 * "Abrir" loads that section's fields from TdmLayout into a RecordSetModel shown in an editable
 * grid. The grid is then saved or discarded as a whole. Two widget groups drive the state,
 * switched by setEditing: header_ (selection, copy and close) is enabled only outside editing, and
 * body_ (grid and row buttons) only inside it. Gravar and Desistir both close the data module and
 * detach the model before going back to selection. Copiar Layout is reachable only outside editing
 * and writes another bank's rows onto the typed bank code.
 */
#include "bankfiles/TfrmCadLayout.h"

#include "core/Dialogs.h"
#include "core/RecordSetModel.h"
#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "payroll/CodeComboDelegate.h"
#include "platform/firebird/Error.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace bankfiles {

TfrmCadLayout::TfrmCadLayout(core::TdmPrinc& dm, QWidget* parent) : core::TfrmBase(parent), dm_(dm), data_(dm)
{
    setWindowTitle(QStringLiteral("Cadastro Layout"));
    setObjectName(QStringLiteral("frmCadLayout"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    bankCode_ = new QLineEdit(this);
    bankCode_->setObjectName(QStringLiteral("edtBanco"));
    bankCode_->setMaxLength(3);
    bankCode_->setMaximumWidth(60);
    bankCombo_ = new QComboBox(this);
    bankCombo_->setObjectName(QStringLiteral("cbBanco"));
    // The blank first item with empty data stands for "no bank". The code edit's handler falls
    // back to index 0 when the typed code matches nothing.
    bankCombo_->addItem(QString(), QString());
    for (const auto& [name, code] : data_.banks())
        bankCombo_->addItem(name, code);
    fileType_ = new QComboBox(this);
    fileType_->setObjectName(QStringLiteral("cbTipoArquivo"));
    // The blank first entry has empty data, which abrir rejects as "not chosen". The same holds
    // for the section combo below.
    fileType_->addItem(QString(), QString());
    for (const LayoutCode& c : FileTypes())
        fileType_->addItem(c.code + QStringLiteral(" - ") + c.description, c.code);
    section_ = new QComboBox(this);
    section_->setObjectName(QStringLiteral("cbSecao"));
    section_->addItem(QString(), QString());
    for (const LayoutCode& c : Sections())
        section_->addItem(c.code + QStringLiteral(" - ") + c.description, c.code);
    auto* bankLabel = new QLabel(QStringLiteral("&Banco"), this);
    bankLabel->setBuddy(bankCode_);
    auto* typeLabel = new QLabel(QStringLiteral("&Tipo Arquivo"), this);
    typeLabel->setBuddy(fileType_);
    auto* sectionLabel = new QLabel(QStringLiteral("&Seção"), this);
    sectionLabel->setBuddy(section_);
    auto* abrirButton = new QPushButton(QStringLiteral("&Abrir"), this);
    abrirButton->setObjectName(QStringLiteral("btnAbrir"));
    abrirButton->setAutoDefault(false);
    top->addWidget(bankLabel, 0, 0);
    top->addWidget(bankCode_, 0, 1);
    top->addWidget(bankCombo_, 0, 2, 1, 2);
    top->addWidget(typeLabel, 1, 0);
    top->addWidget(fileType_, 1, 1, 1, 2);
    top->addWidget(sectionLabel, 2, 0);
    top->addWidget(section_, 2, 1, 1, 2);
    top->addWidget(abrirButton, 2, 3);
    layout->addLayout(top);

    model_ = new core::RecordSetModel(this);
    // The column order matters: column 5 (TIPO_LB) is the one that gets the type delegate further
    // down.
    model_->setColumns({{QStringLiteral("CAMPO_LB"), QStringLiteral("Campo"), true},
                        {QStringLiteral("POSINI_LB"), QStringLiteral("Pos. Inicial"), true},
                        {QStringLiteral("POSFIM_LB"), QStringLiteral("Pos. Final"), true},
                        {QStringLiteral("DECIMAIS_LB"), QStringLiteral("Decimais"), true},
                        {QStringLiteral("CONTEUDO_LB"), QStringLiteral("Conteudo"), true},
                        {QStringLiteral("TIPO_LB"), QStringLiteral("Tipo"), true}});
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdLayout"));
    grid_->setModel(model_);
    grid_->verticalHeader()->hide();
    QList<QPair<QString, QString>> types;
    for (const LayoutCode& c : FieldTypes())
        types << qMakePair(c.code, c.code + QStringLiteral(" - ") + c.description);
    // The delegate edits column 5 with the field-type codes. Each pair stores the bare code and
    // shows "code - description".
    grid_->setItemDelegateForColumn(5, new payroll::CodeComboDelegate(types, grid_));
    layout->addWidget(grid_, 1);

    auto* bar = new QHBoxLayout;
    QPushButton* inserir = core::AddButton(bar, this, QStringLiteral("&Inserir Linha"), QStringLiteral("btnInserir"));
    QPushButton* excluirButton = core::AddButton(bar, this, QStringLiteral("E&xcluir"), QStringLiteral("btnExcluir"));
    QPushButton* gravarButton = core::AddButton(bar, this, QStringLiteral("&Gravar"), QStringLiteral("btnGravar"));
    QPushButton* desistirButton = core::AddButton(bar, this, QStringLiteral("&Desistir"), QStringLiteral("btnDesistir"));
    QPushButton* copiar = core::AddButton(bar, this, QStringLiteral("&Copiar Layout..."), QStringLiteral("btnCopiar"));
    bar->addStretch();
    QPushButton* fechar = core::AddButton(bar, this, QStringLiteral("&Fechar"), QStringLiteral("btnFechar"));
    layout->addLayout(bar);

    // Keeps the combo in step while typing. Typing "001" selects the item whose data is "001", and
    // a partial or unknown code resets the combo to the blank item. textEdited fires only on user
    // edits, so the setText in the combo handler below does not loop back here.
    connect(bankCode_, &QLineEdit::textEdited, this, [this] {
        const int index = bankCombo_->findData(bankCode_->text().trimmed());
        bankCombo_->setCurrentIndex(index < 0 ? 0 : index);
    });
    // activated fires only on a user choice, so filling the combo programmatically never
    // overwrites the typed code.
    connect(bankCombo_, &QComboBox::activated, this, [this] { bankCode_->setText(bankCombo_->currentData().toString()); });
    connect(abrirButton, &QPushButton::clicked, this, &TfrmCadLayout::abrir);
    connect(inserir, &QPushButton::clicked, this, &TfrmCadLayout::inserirLinha);
    connect(excluirButton, &QPushButton::clicked, this, &TfrmCadLayout::excluir);
    connect(gravarButton, &QPushButton::clicked, this, &TfrmCadLayout::gravar);
    connect(desistirButton, &QPushButton::clicked, this, &TfrmCadLayout::desistir);
    connect(copiar, &QPushButton::clicked, this, &TfrmCadLayout::copiarLayout);
    connect(fechar, &QPushButton::clicked, this, [this] { closeWindow(); });

    // Grouping the widgets here lets setEditing enable or disable each whole group with one flag.
    header_ << bankCode_ << bankCombo_ << fileType_ << section_ << abrirButton << copiar << fechar;
    body_ << grid_ << inserir << excluirButton << gravarButton << desistirButton;
    // The window starts in selection mode, with the grid and row buttons disabled.
    setEditing(false);
    resize(760, 520);
}

// Looks the button up by object name and returns null when no child has that name.
QPushButton* TfrmCadLayout::button(const QString& objectName) const { return findChild<QPushButton*>(objectName); }

// editing_ is also the guard checked by inserirLinha, excluir, gravar and closeEvent.
void TfrmCadLayout::setEditing(bool editing)
{
    editing_ = editing;
    for (QWidget* w : header_)
        w->setEnabled(!editing);
    for (QWidget* w : body_)
        w->setEnabled(editing);
}

void TfrmCadLayout::abrir()
{
    // The fields are checked in screen order, and focus goes to the first empty one so the user
    // sees which field is missing.
    if (bankCode_->text().trimmed().isEmpty()) {
        core::Dialogs::Information(QStringLiteral("O campo Banco deve ser preenchido!"), this);
        bankCode_->setFocus();
        return;
    }
    if (fileType_->currentData().toString().isEmpty()) {
        core::Dialogs::Information(QStringLiteral("O campo Tipo Arquivo deve ser preenchido!"), this);
        fileType_->setFocus();
        return;
    }
    if (section_->currentData().toString().isEmpty()) {
        core::Dialogs::Information(QStringLiteral("O campo Secao deve ser preenchido!"), this);
        section_->setFocus();
        return;
    }
    try {
        data_.open(bankCode_->text().trimmed(), fileType_->currentData().toString(), section_->currentData().toString());
        // On an fb::Error the lines below are skipped, so the window stays in selection mode.
        model_->setRecordSet(&data_.records());
        grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
        // The second call overrides the first for column 0 (Campo), so that column takes up the
        // spare width while the others fit their contents.
        grid_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
        setEditing(true);
        grid_->setFocus();
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadLayout::inserirLinha()
{
    // The guard is needed because the slot is also public and can be called outside editing.
    if (!editing_)
        return;
    data_.append();
    model_->refresh();
    // Selects the last row, column 0 (Campo), and opens its editor straight away.
    const QModelIndex index = model_->index(model_->rowCount() - 1, 0);
    grid_->setCurrentIndex(index);
    grid_->edit(index);
}

void TfrmCadLayout::excluir()
{
    if (!editing_ || data_.records().isEmpty())
        return;
    // Uses the grid's current row when there is one, otherwise the record set's own position.
    // std::max turns a negative value into row 0.
    const int row = grid_->currentIndex().isValid() ? grid_->currentIndex().row() : data_.records().recNo();
    data_.records().moveTo(std::max(0, row));
    data_.removeCurrent();
    model_->refresh();
}

void TfrmCadLayout::gravar()
{
    if (!editing_)
        return;
    try {
        // save returns a list of problems. The layout is stored even when the list is not empty,
        // and the warning below only tells the user.
        const QStringList problems = data_.save();
        if (!problems.isEmpty())
            core::Dialogs::Warning(QStringLiteral("O layout foi gravado, mas não poderá gerar arquivos enquanto "
                                                  "tiver estes problemas:\n")
                                       + problems.join(u'\n'),
                                   this);
        // Runs only when save did not throw. On an fb::Error the window stays in editing with the
        // user's changes intact, so they can retry.
        data_.close();
        model_->setRecordSet(nullptr);
        setEditing(false);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadLayout::desistir()
{
    // There is no editing_ guard here. closeEvent calls this only while editing, and the button is
    // enabled only in that state.
    data_.cancel();
    data_.close();
    model_->setRecordSet(nullptr);
    setEditing(false);
}

void TfrmCadLayout::copiarLayout()
{
    // The trimmed typed code is the target. It is removed from the source list so a bank cannot
    // copy onto itself.
    const QString target = bankCode_->text().trimmed();
    if (target.isEmpty()) {
        core::Dialogs::Information(QStringLiteral("O campo Banco deve ser preenchido!"), this);
        bankCode_->setFocus();
        return;
    }
    try {
        QStringList sources = data_.layoutBanks();
        sources.removeAll(target);
        QString source;
        if (chooser_) {
            // A chooser set by setSourceChooser returns a bare bank code, and an empty result
            // counts as cancel.
            source = chooser_(sources);
        } else {
            QStringList items;
            for (const QString& s : sources)
                items << (s == TdmLayout::kTemplateBank ? s + QStringLiteral(" - Modelo FEBRABAN CNAB 240 (salários)")
                                                       : s);
            bool ok = false;
            const QString item = QInputDialog::getItem(this, QStringLiteral("Copiar Layout"),
                                                       QStringLiteral("Copiar o layout de:"), items, 0, false, &ok);
            if (ok)
                source = item.left(3);
        }
        if (source.isEmpty())
            return;
        // Asks before replacing only when the target already has layout rows. A refusal leaves
        // everything unchanged.
        if (data_.rowCount(target) > 0
            && !core::Dialogs::Confirm(QStringLiteral("O banco %1 já possui layout. Substituir pelo layout de %2?")
                                           .arg(target, source),
                                       this, true))
            return;
        // copyLayout returns the number of fields copied, which the message below shows.
        const int copied = data_.copyLayout(source, target);
        core::Dialogs::Information(QStringLiteral("%1 campos copiados para o banco %2.").arg(copied).arg(target), this);
    } catch (const fb::Error& e) {
        core::Dialogs::ShowError(e.message(), this);
    }
}

void TfrmCadLayout::closeEvent(QCloseEvent* event)
{
    // Outside editing the window always closes. While editing, it discards silently when nothing
    // changed and asks otherwise; a refusal ignores the event and keeps the window open.
    if (editing_) {
        if (!data_.records().hasPendingChanges()) {
            desistir();
        } else if (core::Dialogs::Confirm(QStringLiteral("As modificações não foram gravadas. Sair assim mesmo ?"),
                                          this, true)) {
            desistir();
        } else {
            event->ignore();
            return;
        }
    }
    event->accept();
}

}  // namespace bankfiles
