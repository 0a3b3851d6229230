/*
 * Writes one sheet history month by month through TdmGerarFolha. Each month gets its own filters,
 * Search lists the company's employees together with any sheets they already have, and Generate
 * rewrites them. The counts of sheets written are summed.
 */
#include "month/DemoMonths.h"

#include "month/TdmGerarFolha.h"

namespace month {

int GenerateDemoMonths(core::TdmPrinc& dm, calculation::TFuncoes& funcoes, const QDate& today, int months)
{
    TdmGerarFolha generation(dm, funcoes);
    const QDate current(today.year(), today.month(), 1);
    int written = 0;
    // back runs from months down to 1, so the oldest month comes first and the month of today is
    // never reached.
    for (int back = months; back >= 1; --back) {
        const QDate first = current.addMonths(-back);
        TFiltrosGerarFolha filters;
        filters.competence = first.toString(QStringLiteral("MM/yyyy"));
        filters.order = QStringLiteral("S");
        filters.periodStart = first;
        // One month ahead, less one day, gives the month's last day.
        filters.periodEnd = first.addMonths(1).addDays(-1);
        filters.withSheets = true;
        const QList<GenerationRow> rows = generation.Search(filters);
        written += generation.Generate(filters, rows);
    }
    return written;
}

}  // namespace month
