#pragma once

#include <QString>

#include <functional>

namespace month {

// What "Imprimir" of the entry screen asks the payslip screen to print: the
// one saved sheet of the employee, competence and order.
struct PayslipRequest {
    QString competence;
    int employee = 0;
    QString order;
    bool dotMatrix = true;  // "Matricial"; false for "Laser"
};

using PayslipPrinter = std::function<void(const PayslipRequest&)>;

}  // namespace month
