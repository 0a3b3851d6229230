#include "core/Widgets.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>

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
    grid->setModel(proxy);
    return proxy;
}

}  // namespace core
