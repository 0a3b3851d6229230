/*
 * Turns a panel into a progress display. The constructor hides the panel's buttons and adds a
 * label and a progress bar, Step advances the bar, and finish removes both and shows the buttons
 * again. The destructor calls finish, and a second finish finds nothing left to undo.
 */
#include "core/TProgresso.h"

#include "core/RecordSet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QWidget>

namespace core {

namespace {

const char* const kLabelName = "lblProgresso";

}  // namespace

TProgresso::TProgresso(QWidget* panel) : panel_(panel)
{
    for (QAbstractButton* button : panel->findChildren<QAbstractButton*>()) {
        if (button->isVisible() || !button->isHidden()) {
            button->hide();
            // Remembered through QPointer, so a button deleted in the meantime is skipped when the
            // buttons are shown again.
            hidden_ << button;
        }
    }
    auto* label = new QLabel(kMessage, panel);
    label->setObjectName(QString::fromLatin1(kLabelName));
    label->setGeometry(8, 4, panel->width() - 16, 20);
    label->show();
    bar_ = new QProgressBar(panel);
    bar_->setObjectName(QStringLiteral("pbProgresso"));
    bar_->setTextVisible(true);
    bar_->setAlignment(Qt::AlignCenter);
    bar_->setFormat(QStringLiteral("%p%"));
    QFont font = bar_->font();
    font.setBold(true);
    bar_->setFont(font);
    bar_->setGeometry(8, 26, panel->width() - 16, 20);
    bar_->setValue(0);
    // The bar stays hidden until the first Step.
    bar_->hide();
}

TProgresso::~TProgresso() { finish(); }

void TProgresso::SetMaximum(RecordSet& records)
{
    // Walks the rows once and returns to the first, as the count is taken.
    int count = 0;
    // An empty set ends the loop at once, which gives 0 and so a maximum of 1.
    for (records.first(); !records.isEmpty() && !records.eof(); records.next())
        ++count;
    records.first();
    SetMaximum(count);
}

void TProgresso::SetMaximum(int maximum)
{
    if (bar_)
        bar_->setMaximum(qMax(1, maximum));
}

void TProgresso::Step()
{
    if (!bar_)
        return;
    bar_->show();
    bar_->setValue(qMin(bar_->maximum(), bar_->value() + 1));
    // Repaints the bar during the run while clicks and key presses are left unhandled.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

QString TProgresso::panelText() const
{
    if (!panel_)
        return QString();
    const QLabel* label = panel_->findChild<QLabel*>(QString::fromLatin1(kLabelName));
    return label ? label->text() : QString();
}

void TProgresso::finish()
{
    if (bar_)
        delete bar_;
    if (panel_) {
        if (QLabel* label = panel_->findChild<QLabel*>(QString::fromLatin1(kLabelName)))
            delete label;
        for (const QPointer<QWidget>& w : hidden_)
            if (w)
                w->show();
    }
    hidden_.clear();
}

}  // namespace core
