#pragma once

#include "payslip/SubstitutePeriod.h"

#include <QDate>
#include <QDialog>

class QLineEdit;

namespace payslip {

// "Substituir Período": shows the first sheet's period and takes the two
// dates to print instead.
class TfrmSubstituirPeriodo : public QDialog {
    Q_OBJECT
public:
    TfrmSubstituirPeriodo(const QDate& initial, const QDate& final, QWidget* parent = nullptr);

    // The substitute period as the fields stand (on any way of closing).
    SubstitutePeriod substitute(bool replaceLineDates) const;

    QLineEdit* initialField() const { return porInicial_; }
    QLineEdit* finalField() const { return porFinal_; }

    // Opens the dialog modally and answers what it held when closed.
    static SubstitutePeriod Ask(const QDate& initial, const QDate& final, bool replaceLineDates,
                                QWidget* parent = nullptr);

public slots:
    void accept() override;

private:
    QLineEdit* porInicial_;
    QLineEdit* porFinal_;
};

}  // namespace payslip
