#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace month {

class TdmLancFolha;

// The "Cálculos" of the entry screen: each prepares the calculation context
// for the employee and the period shown, runs one calculation, updates the
// rates it feeds and puts its result on the sheet.
struct CalculationCommand {
    QString caption;
    int type;  // entry type of the line it puts
    std::function<void(TdmLancFolha&)> run;
};

class CalculationCommands {
public:
    // Sorted by caption.
    static const std::vector<CalculationCommand>& all();
    static QStringList captions();
    // False when there is no such command.
    static bool Run(TdmLancFolha& sheet, const QString& caption);
    // The command that puts lines of the type (used to refresh the rates).
    static void RunForType(TdmLancFolha& sheet, int type);
};

}  // namespace month
