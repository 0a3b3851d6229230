/*
 * Helpers that set up grids, buttons and date fields the same way on every screen. FitColumns
 * keeps its measured widths across model resets by running applyWidths again, and the date helpers
 * pair a masked field with the message shown when its text is no date.
 */
#include "core/Widgets.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace core {

QSortFilterProxyModel* SetUpReadOnlyGrid(QTableView* grid, QAbstractItemModel* model, QWidget* owner)
{
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSortingEnabled(true);
    grid->horizontalHeader()->setStretchLastSection(true);
    auto* proxy = new QSortFilterProxyModel(owner);
    proxy->setSourceModel(model);
    // The grid shows the proxy, so the indexes it reports are proxy indexes and must be mapped to
    // the source model before use.
    grid->setModel(proxy);
    return proxy;
}

QPushButton* AddButton(QBoxLayout* row, QWidget* owner, const QString& caption, const QString& objectName)
{
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

namespace {

void applyWidths(QTableView* grid, const QList<QPair<int, QString>>& samples)
{
    // Room for the cell's margins and, in the title, the sort arrow.
    const int padding = 2 * grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 24;
    const QFontMetrics cells(grid->font());
    const QFontMetrics titles(grid->horizontalHeader()->font());
    for (const auto& [column, sample] : samples) {
        const QString title = grid->model() ? grid->model()->headerData(column, Qt::Horizontal).toString() : QString();
        const int wanted = std::max(cells.horizontalAdvance(sample), titles.horizontalAdvance(title)) + padding;
        // Columns are only widened: one already wider than the wanted width keeps it. With a
        // sample 80 px wide, a title 60 px wide and a margin metric of 1, wanted is 80 + 2 + 24 =
        // 106.
        if (grid->columnWidth(column) < wanted)
            grid->setColumnWidth(column, wanted);
    }
}

}  // namespace

void FitColumns(QTableView* grid, const QList<QPair<int, QString>>& samples)
{
    applyWidths(grid, samples);
    // A reset of the model gives the header back its default widths.
    if (QAbstractItemModel* model = grid->model())
        QObject::connect(model, &QAbstractItemModel::modelReset, grid, [grid, samples] { applyWidths(grid, samples); });
}

QLineEdit* NewDateField(QWidget* parent, const QString& objectName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // Each 9 asks for a digit and ';_' shows underscores in the empty places, so an untouched
    // field reads "__/__/____".
    edit->setInputMask(QStringLiteral("99/99/9999;_"));
    edit->setFixedWidth(90);
    return edit;
}

QString InvalidDateMessage(const QString& typed) { return u'\'' + typed + QStringLiteral("' não é uma data válida"); }

}  // namespace core
