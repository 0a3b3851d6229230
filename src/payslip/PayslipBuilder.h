#pragma once

#include "payslip/PayslipSheet.h"
#include "payslip/TRegRecibo.h"

#include <QDate>
#include <QList>
#include <QString>

namespace payslip {

// Turns sheets and their lines into payslip pages of at most `itemsPerPage`
// lines each, with the totals on a sheet's last page.
class PayslipBuilder {
public:
    static inline const QString kTotalsElsewhere = QStringLiteral("####.##");

    struct Options {
        QString companyName;
        QString companyCnpj;          // already formatted
        int itemsPerPage = 10;        // 1 .. 12
        QString substituteText;       // replaces the sheet period when not empty
        QDate substituteLineDate;     // replaces every line date when valid
        bool hideTypeCode = false;    // NAO_EXIBIR_CODIGO_LANCTO
        bool birthdayMessage = false; // EXIBIR_MENSAGEM_ANIVERSARIO
        bool orderByEmployeeCode = false;
    };

    explicit PayslipBuilder(Options options);

    // A sheet without lines gives no page.
    QList<TRegRecibo> build(const QList<PayslipSheet>& sheets) const;

    // The sheet period "dd/mm/yyyy a dd/mm/yyyy".
    static QString periodText(const QDate& start, const QDate& end);
    // A clamp of the configured items per page to the record's 12 slots
    // (anything not a positive number gives the default).
    static int itemsPerPage(const QString& parameter, int fallback);

private:
    void addSheet(const PayslipSheet& sheet, QList<TRegRecibo>& out) const;

    Options options_;
};

}  // namespace payslip
