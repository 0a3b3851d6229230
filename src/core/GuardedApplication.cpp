#include "core/GuardedApplication.h"

#include "core/Dialogs.h"

#include <QWidget>

#include <exception>

namespace core {

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString GuardedApplication::unexpectedErrorText() { return QStringLiteral("Erro inesperado. A operação foi interrompida."); }

bool GuardedApplication::notify(QObject* receiver, QEvent* event)
{
    QString text;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        // The program's errors (database, calculation, rules) carry the
        // operator's text, UTF-8 encoded, as what().
        text = QString::fromUtf8(e.what());
    } catch (...) {
    }
    if (text.trimmed().isEmpty())
        text = unexpectedErrorText();
    // Shown outside the catch block: the box runs its own event loop.
    QApplication::restoreOverrideCursor();
    Dialogs::ShowError(text, qobject_cast<QWidget*>(receiver) ? static_cast<QWidget*>(receiver)->window() : nullptr);
    return true;
}

}  // namespace core
