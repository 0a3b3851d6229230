#pragma once

#include "core/RecordSet.h"
#include "listings/ContagemNotas.h"
#include "listings/ResumoMatricial.h"
#include "listings/TFiltrosResumoFunc.h"

#include <QString>

namespace core {
class TdmPrinc;
}
namespace reports {
class TdmFastReport;
}

namespace listings {

// The data of the payroll summary screen: its parameters, the rows of each
// kind and the records of the report-template summary.
class TdmResumoFolha {
public:
    static inline const QString kScreenKey = QStringLiteral("frmResumoFolha");
    static inline const QString kReportTitle = QStringLiteral("RESUMO");
    static inline const QString kNotesDataSet = QStringLiteral("frxNotas");
    static inline const QString kParametersDataSet = QStringLiteral("frxParametros");
    static inline const QString kStatementFile = QStringLiteral("sqlfolha.sql");

    struct Settings {
        bool twoHundredNote = false;      // RESUMO / CONSIDERAR_NOTA_DUZENTOS_REAIS
        bool dontTotalizeNegatives = false;  // RESUMO / NAO_TOTALIZAR_SALDOS_NEGATIVOS
        int basketType = 0;               // RELATORIO_RESUMO / CODIGO_CESTA_BASICA
    };

    // The captions and ticks of the screen, for the parameters record.
    struct Captions {
        QString order;
        QString types;
        QString employees;
        QString departments;
        bool sortByCode = false;
        bool totalizeNegatives = true;
        bool activeOnly = false;
        bool paidByBankFileOnly = false;
    };

    TdmResumoFolha(core::TdmPrinc& dm, QString programFolder) : dm_(dm), programFolder_(std::move(programFolder)) {}

    void setProgramFolder(const QString& folder) { programFolder_ = folder; }

    Settings readSettings();
    // The rows of the kind; the detail statement is also written to
    // "sqlfolha.sql" in the program's folder. Raises ResumoFilterError.
    fb::ResultSet rows(const TFiltrosResumoFunc& filters, ResumoMatricial::Kind kind);
    bool hasBasket(int sheet, int basketType);

    // The records of "Resumo no Laser", kept until the next call.
    void buildLaser(const TFiltrosResumoFunc& filters, const Settings& settings, const Captions& captions);
    const core::RecordSet& detail() const { return detail_; }
    const core::RecordSet& notes() const { return notes_; }
    const core::RecordSet& parameters() const { return parameters_; }
    void feedReport(reports::TdmFastReport& report, bool totalizeNegatives) const;

    // The banknote records of a count.
    static fb::ResultSet noteRecords(const ContagemNotas& notas);

private:
    void writeStatement(const QString& sql);

    core::TdmPrinc& dm_;
    QString programFolder_;
    core::RecordSet detail_;
    core::RecordSet notes_;
    core::RecordSet parameters_;
};

}  // namespace listings
