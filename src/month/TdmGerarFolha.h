#pragma once

#include "month/TFiltrosGerarFolha.h"
#include "platform/firebird/Params.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>

namespace calculation {
class TFuncoes;
}
namespace core {
class TdmPrinc;
}

namespace month {

// The statement of the generation list and its parameters.
struct GenerationQuery {
    QString sql;
    fb::Params params;
};

// Generation of the payroll sheets of one competence and order for many
// employees of the current company.
class TdmGerarFolha {
public:
    TdmGerarFolha(core::TdmPrinc& dm, calculation::TFuncoes& funcoes) : dm_(dm), funcoes_(funcoes) {}

    // Checks the fields in the screen's order; raises payroll::RuleError
    // with the message and the field ("COMPETENCIA", "ORDEM",
    // "PERIODO_INI", "PERIODO_FIM", "FUNCIONARIOS").
    static void Validate(const TFiltrosGerarFolha& filters);
    // Every typed code list is bound as parameters; employee codes must be
    // whole numbers.
    static GenerationQuery BuildQuery(const TFiltrosGerarFolha& filters, int company);

    // Validates and lists the employees, by name and competence.
    QList<GenerationRow> Search(const TFiltrosGerarFolha& filters);

    // Generates the sheet of every ticked row, in list order. Each employee
    // is deleted and written in a transaction of its own, so a failure
    // leaves that employee as he was and the employees before him done.
    // `progress` is told each employee done (count so far); `stop` is asked
    // before each employee. Returns the rows done; a failure is raised.
    using Progress = std::function<void(int done)>;
    using StopCheck = std::function<bool()>;
    int Generate(const TFiltrosGerarFolha& filters, const QList<GenerationRow>& rows, const Progress& progress = {},
                 const StopCheck& stop = {});

    // Rows done by the last Generate (also when it failed or stopped).
    int generatedCount() const { return generated_; }

private:
    core::TdmPrinc& dm_;
    calculation::TFuncoes& funcoes_;
    int generated_ = 0;
};

}  // namespace month
