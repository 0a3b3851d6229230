/*
 * A template picker: a read-only grid of code and description built from the rows that the
 * templates callback returns. reload rebuilds the grid and reselects the row that was current
 * before. choose accepts the dialog only when the current row has a positive code. "Alterar" hands
 * that code to the edit callback and then reloads the grid, so the window stays open with fresh
 * data.
 */
#include "reports/TfrmRelatorios.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace reports {

TfrmRelatorios::TfrmRelatorios(std::function<core::RecordSet()> templates, bool canEdit, std::function<void(int)> edit,
                               QWidget* parent)
    : QDialog(parent), templates_(std::move(templates)), edit_(std::move(edit))
{
    setObjectName(QStringLiteral("TfrmRelatorios"));
    setWindowTitle(QStringLiteral("Relatórios Disponíveis"));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(QStringLiteral(" Selecione o relatório "), this);
    auto* groupLayout = new QVBoxLayout(group);
    grid_ = new QTableWidget(0, 2, group);
    grid_->setObjectName(QStringLiteral("grdRelatorios"));
    grid_->setHorizontalHeaderLabels({QStringLiteral("Código"), QStringLiteral("Relatórios")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->hide();
    groupLayout->addWidget(grid_);
    layout->addWidget(group);
    auto* buttons = new QHBoxLayout;
    // This is a helper that creates a named button and appends it to the button row in call order;
    // the stretch after "Alterar" pushes "Desistir" to the right.
    auto button = [&](const QString& caption, const QString& name) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        buttons->addWidget(b);
        return b;
    };
    QPushButton* print = button(QStringLiteral("Imprimir"), QStringLiteral("btnImprimir"));
    QPushButton* alter = button(QStringLiteral("Alterar"), QStringLiteral("btnAlterar"));
    buttons->addStretch();
    QPushButton* cancel = button(QStringLiteral("Desistir"), QStringLiteral("btnDesistir"));
    layout->addLayout(buttons);
    alter->setEnabled(canEdit);
    resize(520, 380);

    connect(print, &QPushButton::clicked, this, &TfrmRelatorios::choose);
    connect(grid_, &QTableWidget::cellDoubleClicked, this, [this](int, int) { choose(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // After the edit callback returns, the grid is rebuilt so changed descriptions show, and the
    // same code stays selected through reload's keep logic.
    connect(alter, &QPushButton::clicked, this, [this] {
        const int code = currentCode();
        if (code > 0 && edit_) {
            edit_(code);
            reload();
        }
    });
    reload();
}

void TfrmRelatorios::reload()
{
    // The current code is taken before the rows are replaced, because setRowCount and setItem
    // discard the old items.
    const int keep = currentCode();
    // A missing callback yields an empty RecordSet, so the grid is simply emptied.
    core::RecordSet rows = templates_ ? templates_() : core::RecordSet();
    grid_->setRowCount(rows.rowCount());
    const int code = rows.fieldIndex(QStringLiteral("CODIGO_RP"));
    const int description = rows.fieldIndex(QStringLiteral("DESCRICAO_RP"));
    int select = 0;
    for (int r = 0; r < rows.rowCount(); ++r) {
        // A result without CODIGO_RP gives each row the code 0, which currentCode reports and
        // choose refuses.
        const qint64 c = code >= 0 ? rows.valueAt(r, code).toInt() : 0;
        auto* codeItem = new QTableWidgetItem(QString::number(c));
        // The numeric code is kept in UserRole, so currentCode does not depend on the displayed
        // text.
        codeItem->setData(Qt::UserRole, c);
        grid_->setItem(r, 0, codeItem);
        grid_->setItem(r, 1, new QTableWidgetItem(description >= 0 ? rows.valueAt(r, description).toString() : QString()));
        // The row whose code matches the one kept is reselected; when none matches, the first row
        // is used. For example, if code 7 was at row 3 and is now at row 2, row 2 is selected.
        if (c == keep)
            select = r;
    }
    if (rows.rowCount() > 0)
        grid_->selectRow(select);
}

// Returns 0 when there is no current row or its code cell is missing, and 0 is never accepted by
// choose.
int TfrmRelatorios::currentCode() const
{
    const int row = grid_->currentRow();
    if (row < 0 || !grid_->item(row, 0))
        return 0;
    return grid_->item(row, 0)->data(Qt::UserRole).toInt();
}

void TfrmRelatorios::choose()
{
    // chosen_ is updated even when the code is 0, but the dialog closes only for a positive code.
    chosen_ = currentCode();
    if (chosen_ > 0)
        accept();
}

}  // namespace reports
