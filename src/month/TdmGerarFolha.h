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

    // Generates the sheet of every ticked row, in list order. The run is one
    // transaction committed every batchSize() employees, at the end and when
    // `stop` says so; each employee is all-or-nothing under a savepoint, so
    // a failing employee keeps his old sheet, the employees before him are
    // committed and the error is raised. A row whose existing sheet was
    // already sent to the bank (REMESSA_FL) is left alone and listed in
    // remitted(). `progress` is told each employee done (count so far);
    // `stop` is asked before each employee. Returns the sheets generated.
    using Progress = std::function<void(int done)>;
    using StopCheck = std::function<bool()>;
    int Generate(const TFiltrosGerarFolha& filters, const QList<GenerationRow>& rows, const Progress& progress = {},
                 const StopCheck& stop = {});

    // Sheets committed by the last Generate (also when it failed or stopped).
    int generatedCount() const { return generated_; }
    // Ticked rows the last Generate finished with (generated and committed,
    // or skipped as remitted), from the first ticked row on.
    int handledCount() const { return handled_; }
    // Rows of the last Generate skipped because their sheet was remitted.
    const QList<GenerationRow>& remitted() const { return remitted_; }

    // "Folhas de pagamento já enviadas ao banco ..." with one line per row.
    static QString remittedMessage(const QList<GenerationRow>& rows);

    // Employees per commit.
    int batchSize() const { return batchSize_; }
    void setBatchSize(int employees) { batchSize_ = employees > 0 ? employees : 1; }

private:
    core::TdmPrinc& dm_;
    calculation::TFuncoes& funcoes_;
    int batchSize_ = 250;
    int generated_ = 0;
    int handled_ = 0;
    QList<GenerationRow> remitted_;
};

}  // namespace month
