/*
 * Routes the Dialogs helpers through one DialogService. That is either the service set with
 * install or, by default, a built-in one that shows modal QMessageBoxes. The helpers fill in the
 * title and use the application name when none is given; ShowError and Confirm use fixed titles
 * instead.
 */
#include "core/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace core {

namespace {

class MessageBoxes : public DialogService {
public:
    void error(QWidget* parent, const QString& title, const QString& text) override
    {
        show(parent, QMessageBox::Critical, title, text);
    }
    void warning(QWidget* parent, const QString& title, const QString& text) override
    {
        show(parent, QMessageBox::Warning, title, text);
    }
    void information(QWidget* parent, const QString& title, const QString& text) override
    {
        show(parent, QMessageBox::Information, title, text);
    }
    bool question(QWidget* parent, const QString& title, const QString& text, bool defaultNo) override
    {
        QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
        QPushButton* yes = box.addButton(QStringLiteral("&Sim"), QMessageBox::YesRole);
        QPushButton* no = box.addButton(QStringLiteral("&Não"), QMessageBox::NoRole);
        // defaultNo makes Não the button Enter triggers, for questions where a stray Enter should
        // not agree.
        box.setDefaultButton(defaultNo ? no : yes);
        box.exec();
        // Any way of closing the box other than clicking Sim returns false.
        return box.clickedButton() == yes;
    }

private:
    static void show(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
    {
        QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
        box.exec();
    }
};

// Stays null until install is called; this code never deletes the service, so the installed
// service must outlive its use.
DialogService* installed = nullptr;

QString orApplicationName(const QString& title)
{
    return title.isEmpty() ? QApplication::applicationName() : title;
}

}  // namespace

DialogService& Dialogs::service()
{
    static MessageBoxes boxes;
    // install(nullptr) goes back to the built-in message boxes, which are created on first use.
    return installed ? *installed : boxes;
}

void Dialogs::install(DialogService* service) { installed = service; }

void Dialogs::ShowError(const QString& text, QWidget* parent) { service().error(parent, QStringLiteral("Erro"), text); }

bool Dialogs::Confirm(const QString& text, QWidget* parent, bool defaultNo)
{
    return service().question(parent, QStringLiteral("Confirmação"), text, defaultNo);
}

void Dialogs::Information(const QString& text, QWidget* parent, const QString& title)
{
    service().information(parent, orApplicationName(title), text);
}

void Dialogs::Warning(const QString& text, QWidget* parent, const QString& title)
{
    service().warning(parent, orApplicationName(title), text);
}

void Dialogs::Error(const QString& text, QWidget* parent, const QString& title)
{
    service().error(parent, orApplicationName(title), text);
}

bool Dialogs::Question(const QString& text, QWidget* parent, const QString& title, bool defaultNo)
{
    return service().question(parent, orApplicationName(title), text, defaultNo);
}

void SplitText(const QString& text, const QString& delimiter, QStringList& list)
{
    // Pieces are trimmed, empty ones are dropped, and the rest are appended to the list without
    // clearing it; example: "a; ;b" with ";" adds "a" and "b".
    for (const QString& piece : text.split(delimiter)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            list << trimmed;
    }
}

}  // namespace core
