/*
 * Binds a sort dialog's controls, found by object name, to a SortDialogState. The constructor
 * finds whichever controls exist, wires their signals and fills them from the state, and collect
 * copies their content back. Every control is optional, so each handler and each fill step checks
 * its pointer first. Picking another data set stores its index, lets reload rebuild the state and
 * then refills every control.
 */
#include "reports/SortDialogBinder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>

namespace reports {

SortDialogBinder::SortDialogBinder(QDialog& dialog, SortDialogState& state, std::function<void(SortDialogState&)> reload)
    : QObject(&dialog), dialog_(dialog), state_(state), reload_(std::move(reload))
{
    available_ = dialog.findChild<QListWidget*>(QStringLiteral("listDisp"));
    chosen_ = dialog.findChild<QListWidget*>(QStringLiteral("listSelec"));
    descending_ = dialog.findChild<QCheckBox*>(QStringLiteral("cbOrdenarDecrescente"));
    dataSets_ = dialog.findChild<QComboBox*>(QStringLiteral("cbListaDB"));
    if (available_ && chosen_) {
        // A double click moves the item itself: takeItem removes it from one list and addItem
        // appends it to the end of the other.
        connect(available_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            chosen_->addItem(available_->takeItem(available_->row(item)));
        });
        connect(chosen_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            available_->addItem(chosen_->takeItem(chosen_->row(item)));
        });
    }
    if (auto* up = dialog.findChild<QAbstractButton*>(QStringLiteral("sbUp")))
        connect(up, &QAbstractButton::clicked, this, [this] { moveChosen(-1); });
    if (auto* down = dialog.findChild<QAbstractButton*>(QStringLiteral("sbDown")))
        connect(down, &QAbstractButton::clicked, this, [this] { moveChosen(1); });
    if (auto* sortAvailable = dialog.findChild<QAbstractButton*>(QStringLiteral("sbOrdenarCamposDisp")))
        connect(sortAvailable, &QAbstractButton::clicked, this, [this] {
            if (available_)
                available_->sortItems();
        });
    if (dataSets_) {
        connect(dataSets_, &QComboBox::currentIndexChanged, this, [this](int index) {
            // filling_ stops the signals that clear and setCurrentIndex raise inside fill from
            // starting another reload. Index -1 also arrives while the combo is being cleared.
            if (filling_ || index < 0)
                return;
            state_.current = index;
            if (reload_)
                reload_(state_);
            fill();
        });
    }
    fill();
}

void SortDialogBinder::fill()
{
    filling_ = true;
    if (dataSets_) {
        dataSets_->clear();
        dataSets_->addItems(state_.dataSets);
        dataSets_->setCurrentIndex(state_.current);
    }
    if (available_) {
        available_->clear();
        available_->addItems(state_.available);
    }
    if (chosen_) {
        chosen_->clear();
        chosen_->addItems(state_.chosen);
    }
    if (descending_)
        descending_->setChecked(state_.descending);
    filling_ = false;
}

void SortDialogBinder::moveChosen(int step)
{
    if (!chosen_)
        return;
    const int row = chosen_->currentRow();
    const int target = row + step;
    // Nothing moves without a selected row or past either end. With 3 items, row 2 and step 1 give
    // target 3, which is out of range.
    if (row < 0 || target < 0 || target >= chosen_->count())
        return;
    QListWidgetItem* item = chosen_->takeItem(row);
    chosen_->insertItem(target, item);
    chosen_->setCurrentRow(target);
}

void SortDialogBinder::collect()
{
    auto items = [](QListWidget* list) {
        QStringList out;
        for (int i = 0; list && i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    };
    state_.available = items(available_);
    state_.chosen = items(chosen_);
    if (descending_)
        state_.descending = descending_->isChecked();
    if (dataSets_)
        state_.current = std::max(0, dataSets_->currentIndex());
}

}  // namespace reports
