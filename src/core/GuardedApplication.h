#pragma once

#include <QApplication>

namespace core {

// The program's QApplication: no exception leaves an event handler. An error
// thrown while an event is delivered (a button's slot, a grid's editor, a
// timer) is shown to the operator in an error box through Dialogs, the event
// counts as handled and the program goes on with its pending work intact.
class GuardedApplication : public QApplication {
    Q_OBJECT
public:
    GuardedApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The text shown for an exception that carries no message of its own.
    static QString unexpectedErrorText();
};

}  // namespace core
