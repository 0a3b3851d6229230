/*
 * Lays out the shared import screen: selection fields in a grid above a table bound to an
 * ImportGridModel, with the bottom buttons left to derived windows through addButton. Every button
 * goes into one list so button() can find it by caption. setLoaded switches the window between the
 * selection controls and those in loadedControls_, which this constructor leaves empty. The entry
 * type field is in neither list, so setLoaded never changes its state.
 */
#include "imports/ImportWindow.h"

#include "core/TdmPrinc.h"
#include "core/Widgets.h"
#include "imports/EntryTypeField.h"
#include "imports/PayrollFields.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace imports {

ImportWindow::ImportWindow(core::TdmPrinc& dm, const Setup& setup, QWidget* parent) : core::TfrmBase(parent)
{
    layout_ = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    layout_->addLayout(top);

    competencia_ = NewCompetenceField(this);
    ordem_ = NewOrderField(dm, this, setup.ordersByDescription);

    arquivo_ = new QLineEdit(this);
    arquivo_->setObjectName(QStringLiteral("edtArquivo"));
    auto* procurar = new QPushButton(QStringLiteral("..."), this);
    procurar->setObjectName(QStringLiteral("btnProcurar"));
    procurar->setAutoDefault(false);
    tipo_ = new EntryTypeField(dm.connection(), setup.typeSql, this);

    // Each label takes its field as buddy, so the "&" mnemonic in the caption moves focus there.
    // For the entry type the buddy is the code edit, not the compound widget.
    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, this);
        l->setBuddy(buddy);
        return l;
    };
    top->addWidget(label(QStringLiteral("Co&mpetencia"), competencia_), 0, 0);
    top->addWidget(competencia_, 0, 1);
    top->addWidget(label(QStringLiteral("&Ordem"), ordem_), 0, 2);
    top->addWidget(ordem_, 0, 3);
    top->addWidget(label(QStringLiteral("A&rquivo"), arquivo_), 1, 0);
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(arquivo_, 1);
    fileRow->addWidget(procurar);
    top->addLayout(fileRow, 1, 1, 1, 3);
    top->addWidget(label(QStringLiteral("&Tipo de Lançamento"), tipo_->code()), 2, 0);
    top->addWidget(tipo_, 2, 1, 1, 3);
    top->setColumnStretch(3, 1);
    auto* abrir = new QPushButton(QStringLiteral("&Abrir Arquivo"), this);
    abrir->setObjectName(QStringLiteral("btnAbrir"));
    abrir->setAutoDefault(false);
    // Abrir Arquivo is added to buttons_ so button("Abrir Arquivo") finds it just like the
    // bottom-row buttons.
    buttons_ << abrir;
    top->addWidget(abrir, 2, 4);

    model_ = new ImportGridModel(setup.headers, setup.colours, this);
    model_->setRightAligned(setup.rightAligned);
    grid_ = new QTableView(this);
    grid_->setObjectName(QStringLiteral("grdRegistros"));
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid only shows what was read; nothing can be edited in place.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    core::FitColumns(grid_, setup.samples);
    // The frame sizes a working window by its hint: room for every column.
    grid_->setMinimumSize(900, 300);
    layout_->addWidget(grid_, 1);

    // The filter is copied out because setup is a reference that need not outlive the constructor,
    // while the lambda runs on later clicks.
    const QString filter = setup.fileFilter;
    connect(procurar, &QPushButton::clicked, this, [this, filter] {
        // The dialog opens at the current text. Cancelling returns an empty name, which leaves the
        // field as it was.
        const QString chosen =
            QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Arquivo"), arquivo_->text(), filter);
        if (!chosen.isEmpty())
            arquivo_->setText(chosen);
    });
    // These controls are disabled while the grid is loaded, so the competence, order and file that
    // produced the grid can't change under it.
    selectionControls_ << competencia_ << ordem_ << arquivo_ << procurar << abrir;
}

QPushButton* ImportWindow::addButton(QHBoxLayout* bar, const QString& caption, const QString& objectName)
{
    QPushButton* b = core::AddButton(bar, this, caption, objectName);
    buttons_ << b;
    return b;
}

QPushButton* ImportWindow::button(const QString& caption) const
{
    for (QPushButton* b : buttons_)
        if (QString(b->text()).remove(u'&') == caption)
            return b;
    return nullptr;
}

void ImportWindow::focusField(const QString& field)
{
    // A field name not listed here leaves focus where it is.
    if (field == QLatin1String("COMPETENCIA"))
        competencia_->setFocus();
    else if (field == QLatin1String("ORDEM"))
        ordem_->setFocus();
    else if (field == QLatin1String("ARQUIVO"))
        arquivo_->setFocus();
    else if (field == QLatin1String("TIPO"))
        tipo_->code()->setFocus();
}

void ImportWindow::setLoaded(bool loaded)
{
    loaded_ = loaded;
    for (QWidget* w : selectionControls_)
        w->setEnabled(!loaded);
    for (QWidget* w : loadedControls_)
        w->setEnabled(loaded);
}

}  // namespace imports
