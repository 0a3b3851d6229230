/*
 * Checks a dependants record set before its dialog closes. rows reports the first row with a blank
 * name or a missing birth date, and countDiffers compares the row count with the declared number.
 */
#include "employees/DependantChecks.h"

#include "core/RecordSet.h"

namespace employees {

bool DependantChecks::countDiffers(const core::RecordSet& dependants, int declared)
{
    return dependants.rowCount() != declared;
}

std::optional<CheckFailure> DependantChecks::rows(const core::RecordSet& dependants)
{
    const int name = dependants.fieldIndex(QStringLiteral("NOME_FD"));
    const int birth = dependants.fieldIndex(QStringLiteral("DTNASC_FD"));
    // Both checks run for each row before the next row, so row 0 lacking a birth date is reported
    // before row 1 lacking a name.
    for (int row = 0; row < dependants.rowCount(); ++row) {
        if (dependants.valueAt(row, name).toString().trimmed().isEmpty())
            return CheckFailure{QStringLiteral("NOME_FD"),
                                QStringLiteral("Existem dependentes que estão com o Nome em branco!"),
                                CheckFailure::Kind::Error, row};
        if (dependants.valueAt(row, birth).isNull())
            return CheckFailure{QStringLiteral("DTNASC_FD"),
                                QStringLiteral("Existem dependentes que estão com a Data de Nascimento em branco!"),
                                CheckFailure::Kind::Error, row};
    }
    return std::nullopt;
}

}  // namespace employees
