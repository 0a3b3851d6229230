#pragma once

#include <QDate>
#include <QString>

namespace payslip {

// The period typed in "Substituir Período" to print instead of the sheets'
// own, and the date that then replaces every line date.
struct SubstitutePeriod {
    QString text;     // "<initial as typed> a <final as typed>", or empty
    QDate lineDate;   // valid only when the line dates are replaced

    bool isEmpty() const { return text.isEmpty(); }

    // True when the typed date field holds any digit.
    static bool isFilled(const QString& typed);
    // What refuses "OK": empty when the two typed dates can be used;
    // `which` tells the field to focus (0 initial, 1 final).
    static QString refusal(const QString& initialTyped, const QString& finalTyped, int& which);
    // The result on closing: the text only when both dates are filled.
    static SubstitutePeriod from(const QString& initialTyped, const QString& finalTyped, bool replaceLineDates);

    static inline const QString kBothRequired = QStringLiteral("Os dois periodos devem ser preenchidos!");
    static inline const QString kInvalidDate = QStringLiteral("Data inválida!");
};

}  // namespace payslip
