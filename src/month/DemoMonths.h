#pragma once

#include <QDate>

namespace calculation {
class TFuncoes;
}
namespace core {
class TdmPrinc;
}

namespace month {

// The demonstration's history: the salary sheets ("S") of the current
// company for the `months` months before the month of `today`, generated
// from the employees' fixed entries as "Gerar Folha de Pagamento
// Automatica" does. The month of `today` is left for the operator to
// generate. Returns the number of sheets written.
int GenerateDemoMonths(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, const QDate& today, int months = 12);

}  // namespace month
