/*
 * Holds the fixed table of calculated pseudo-types, each a code with its description and its debit
 * or credit side, and answers whether a code is one of them. all() builds the list once, as a
 * function-local static, and hands out a reference to it; contains() scans that same list. Every
 * code is in the 9000s, above the range below 900 that TdmTipoLanc numbers new types from, so the
 * two never collide.
 */
#include "payroll/CalculatedTypes.h"

#include <algorithm>

namespace payroll {

const QList<EntryTypeChoice>& CalculatedTypes::all()
{
    // Built on the first call only. The codes are not sorted (9102 and 9103 follow 9305), and this
    // order is kept when the list is appended after the TIPOLANC rows.
    static const QList<EntryTypeChoice> types = {
        {9001, QStringLiteral("CALCULAR SALÁRIO"), QStringLiteral("C")},
        {9002, QStringLiteral("CALCULAR ADIANTAMENTO"), QStringLiteral("C")},
        {9003, QStringLiteral("CALCULAR DESCONTO DE ADIANTAMENTO"), QStringLiteral("D")},
        {9004, QStringLiteral("CALCULAR FALTAS"), QStringLiteral("D")},
        {9005, QStringLiteral("CALCULAR LANCTO AVULSO DE ADIANTAMENTO"), QStringLiteral("D")},
        {9007, QStringLiteral("CALCULAR INSS"), QStringLiteral("D")},
        {9008, QStringLiteral("CALCULAR SALÁRIO FAMILIA TIPO 1"), QStringLiteral("C")},
        {9009, QStringLiteral("CALCULAR SALÁRIO FAMILIA TIPO 2"), QStringLiteral("C")},
        {9105, QStringLiteral("CALCULAR HORAS-EXTRAS 50%"), QStringLiteral("C")},
        {9205, QStringLiteral("CALCULAR HORAS-EXTRAS 70%"), QStringLiteral("C")},
        {9305, QStringLiteral("CALCULAR HORAS-EXTRAS 100%"), QStringLiteral("C")},
        {9102, QStringLiteral("CALCULAR ADIANTAMENTO(%)"), QStringLiteral("C")},
        {9103, QStringLiteral("CALCULAR DESCTO ADIANTAMENTO(%)"), QStringLiteral("D")},
        {9080, QStringLiteral("CALCULAR 13º SALARIO"), QStringLiteral("C")},
        {9081, QStringLiteral("CALCULAR FERIAS"), QStringLiteral("C")},
        {9082, QStringLiteral("CALCULAR 1/3 DE FÉRIAS"), QStringLiteral("C")},
        {9083, QStringLiteral("CALCULAR GRATIFICAÇÃO ANUAL)"), QStringLiteral("C")},
        {9084, QStringLiteral("CALCULAR TRIÊNIO"), QStringLiteral("C")},
        {9085, QStringLiteral("CALCULAR TABELA INSS"), QStringLiteral("D")},
        {9086, QStringLiteral("CALCULAR HORA FALTA 50%"), QStringLiteral("D")},
        {9087, QStringLiteral("CALCULAR PERICULOSIDADE"), QStringLiteral("C")},
        {9088, QStringLiteral("CALCULAR ADIANTAMENTO PERICULOSIDADE"), QStringLiteral("C")},
        {9089, QStringLiteral("CALCULAR DESCTO ADIANT. PERICULOSIDADE"), QStringLiteral("D")},
        {9090, QStringLiteral("CALCULAR TABELA INSS REFORMA PREV"), QStringLiteral("D")},
    };
    return types;
}

bool CalculatedTypes::contains(int code)
{
    const auto& types = all();
    // A linear scan over the 24 entries: contains(9084) is true (kTriennium), while contains(9006)
    // is false because no entry carries that code.
    return std::any_of(types.begin(), types.end(), [code](const EntryTypeChoice& t) { return t.code == code; });
}

}  // namespace payroll
