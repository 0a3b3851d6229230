#include "core/Widgets.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QPushButton>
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

QPushButton* AddButton(QBoxLayout* row, QWidget* owner, const QString& caption, const QString& objectName)
{
    auto* button = new QPushButton(caption, owner);
    button->setObjectName(objectName);
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace core
