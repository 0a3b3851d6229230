/*
 * Builds a fixed-size modal window from a template's dialog page. Each control becomes the
 * matching Qt widget, parented to the dialog, named after the control and placed at its pixel
 * rectangle. Buttons whose result is "ok" or "cancel" are wired to accept or reject. When no
 * button has the "ok" result, an OK button and a Cancelar button are added in the bottom-right
 * corner.
 */
#include "platform/report/TfrmDialogPage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

namespace report {

TfrmDialogPage::TfrmDialogPage(const DialogPage& page, QWidget* parent) : QDialog(parent)
{
    setObjectName(page.name);
    setWindowTitle(page.caption);
    // The page size is truncated to whole pixels and the window cannot be resized, so the controls
    // stay where the template places them.
    setFixedSize(int(page.width), int(page.height));
    bool hasOk = false;
    for (const DialogControl& c : page.controls) {
        QWidget* w = nullptr;
        switch (c.kind) {
        case DialogControl::Kind::Label:
            w = new QLabel(c.caption, this);
            break;
        case DialogControl::Kind::ListBox: {
            auto* list = new QListWidget(this);
            list->addItems(c.items);
            w = list;
            break;
        }
        case DialogControl::Kind::ComboBox: {
            auto* combo = new QComboBox(this);
            combo->addItems(c.items);
            w = combo;
            break;
        }
        case DialogControl::Kind::CheckBox: {
            auto* check = new QCheckBox(c.caption, this);
            check->setChecked(c.checked);
            w = check;
            break;
        }
        case DialogControl::Kind::SpeedButton: {
            auto* b = new QToolButton(this);
            b->setText(c.caption);
            w = b;
            break;
        }
        case DialogControl::Kind::Button: {
            auto* b = new QPushButton(c.caption, this);
            // Only the exact lowercase results are matched. A page whose only button has the
            // result "cancel" still gets the added OK/Cancelar pair below, because only "ok" sets
            // hasOk.
            if (c.result == QLatin1String("ok")) {
                hasOk = true;
                connect(b, &QPushButton::clicked, this, &QDialog::accept);
            } else if (c.result == QLatin1String("cancel")) {
                connect(b, &QPushButton::clicked, this, &QDialog::reject);
            }
            w = b;
            break;
        }
        }
        // The template name becomes the object name, so callers can find the widget with
        // findChild; QRectF::toRect rounds the rectangle to whole pixels.
        w->setObjectName(c.name);
        w->setGeometry(c.rect.toRect());
    }
    if (!hasOk) {
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("btnOK"));
        // For a 400 x 300 page, OK sits at (220, 266) and Cancelar at (310, 266), each 80 x 26
        // pixels.
        ok->setGeometry(int(page.width) - 180, int(page.height) - 34, 80, 26);
        connect(ok, &QPushButton::clicked, this, &QDialog::accept);
        auto* cancel = new QPushButton(QStringLiteral("Cancelar"), this);
        cancel->setObjectName(QStringLiteral("btnCancelar"));
        cancel->setGeometry(int(page.width) - 90, int(page.height) - 34, 80, 26);
        connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    }
}

}  // namespace report
