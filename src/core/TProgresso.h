#pragma once

#include <QList>
#include <QPointer>
#include <QString>

class QProgressBar;
class QWidget;

namespace core {

class RecordSet;

// Progress of a long report run, shown on a panel of the calling screen:
// the panel says "Aguarde...Gerando Relatório" and hides its buttons until
// the run finishes.
class TProgresso {
public:
    static inline const QString kMessage = QStringLiteral("Aguarde...Gerando Relatório");

    explicit TProgresso(QWidget* panel);
    ~TProgresso();  // finishes

    // The number of rows of the record set becomes the maximum.
    void SetMaximum(RecordSet& records);
    void SetMaximum(int maximum);
    void Step();
    void finish();

    QProgressBar* bar() const { return bar_; }
    QString panelText() const;

private:
    QPointer<QWidget> panel_;
    QPointer<QProgressBar> bar_;
    QList<QPointer<QWidget>> hidden_;
};

}  // namespace core
