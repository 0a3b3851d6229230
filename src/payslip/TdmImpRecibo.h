#pragma once

#include "payslip/PayslipReportPages.h"
#include "payslip/PayslipSheet.h"
#include "payslip/SubstitutePeriod.h"
#include "payslip/TFiltrosCdsFolha.h"
#include "payslip/TRegRecibo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace core {
class TdmPrinc;
}
namespace reports {
class TdmFastReport;
}

namespace payslip {

// The data of the payslip screen: its parameters, the sheets of a filter
// with their lines, the payslip records and the report page records. Reads
// only; printing never writes back to the sheets.
class TdmImpRecibo {
public:
    static inline const QString kScreenKey = QStringLiteral("frmImpRecibo");
    static inline const QString kReportTitle = QStringLiteral("RECIBO DE PAGAMENTO");

    struct Settings {
        bool substitutePeriod = false;    // FOLHA_PAGAMENTO / SUBSTITUIR_PERIODO
        bool substituteLineDate = false;  // FOLHA_PAGAMENTO / SUBSTITUIR_DATA_ITEM
        bool sortByType = false;          // FOLHA_PAGAMENTO / ORDENAR_POR_TIPO
        QString layoutFolder;             // FOLHA_PAGAMENTO / LOCAL_ARQUIVO_LAYOUT
        QString layoutName;               // FOLHA_PAGAMENTO / NOME_ARQUIVO_LAYOUT
        int itemsPerPage = 10;            // FOLHA / QTDE_ITENS_POR_FOLHA
        int reportLinesPerPage = 12;      // FOLHA / QTDE_ITENS_RECIBO_LASER
        bool hideTypeCode = false;        // FOLHA / NAO_EXIBIR_CODIGO_LANCTO
        bool birthdayMessage = false;     // FOLHA / EXIBIR_MENSAGEM_ANIVERSARIO
        QStringList observations;         // group OBS_RECIBO, by name
    };

    struct LayoutChoice {
        int code = 0;
        QString description;
    };

    explicit TdmImpRecibo(core::TdmPrinc& dm) : dm_(dm) {}

    Settings readSettings();

    // The sheets of the filter in the query's order, with their lines.
    // Raises PayslipFilterError for filters that cannot be used.
    QList<PayslipSheet> loadSheets(const TFiltrosCdsFolha& filters, bool linesByType);
    // The payslip records of the sheets.
    QList<TRegRecibo> buildRecords(const QList<PayslipSheet>& sheets, const Settings& settings,
                                   const SubstitutePeriod& substitute, bool orderByEmployeeCode);
    // The report page records of the filter.
    std::unique_ptr<PayslipReportPages> buildReportPages(const TFiltrosCdsFolha& filters, const Settings& settings);

    // Hands the report page records to the report component ("Laser"):
    // the pages, their nested lines, the title and this screen's key.
    static void feedReport(reports::TdmFastReport& report, const PayslipReportPages& pages);

    // "Relatório do Sistema" (code 0) and the company's layouts that are
    // free or bound to this screen, by description.
    QList<LayoutChoice> layoutChoices();

    // The company's CNPJ, trimmed and masked as CPF or CNPJ by its length.
    QString companyCnpj();

private:
    core::TdmPrinc& dm_;
};

}  // namespace payslip
