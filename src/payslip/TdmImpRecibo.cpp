/*
 * Gathers the payslip screen's data through the main data module: its parameters, the sheets with
 * their lines, the payslip records and the report page records. loadSheets reads the sheets and
 * their lines, and buildRecords hands them to PayslipBuilder. buildReportPages builds
 * PayslipReportPages with one line query per sheet, and feedReport passes those pages to the
 * report component.
 */
#include "payslip/TdmImpRecibo.h"

#include "Rotinas/CpfCnpj.h"
#include "core/TdmPrinc.h"
#include "payslip/DotMatrixPayslip.h"
#include "payslip/PayslipBuilder.h"
#include "payslip/PayslipQuery.h"
#include "reports/TdmFastReport.h"

namespace payslip {

namespace {

// A parameter is on only when its trimmed text is exactly "S"; empty text, "s" or "N" count as
// off.
bool flag(core::TdmPrinc& dm, const QString& group, const QString& name)
{
    return dm.ReadParam(group, name).trimmed() == QLatin1String("S");
}

}  // namespace

TdmImpRecibo::Settings TdmImpRecibo::readSettings()
{
    const QString payroll = QStringLiteral("FOLHA_PAGAMENTO");
    const QString sheet = QStringLiteral("FOLHA");
    Settings s;
    s.substitutePeriod = flag(dm_, payroll, QStringLiteral("SUBSTITUIR_PERIODO"));
    s.substituteLineDate = flag(dm_, payroll, QStringLiteral("SUBSTITUIR_DATA_ITEM"));
    s.sortByType = flag(dm_, payroll, QStringLiteral("ORDENAR_POR_TIPO"));
    s.layoutFolder = dm_.ReadParam(payroll, QStringLiteral("LOCAL_ARQUIVO_LAYOUT")).trimmed();
    s.layoutName = dm_.ReadParam(payroll, QStringLiteral("NOME_ARQUIVO_LAYOUT")).trimmed();
    // The item count goes through PayslipBuilder::itemsPerPage with 10 as its fallback; the report
    // lines fall back to 12 when their parameter is not a positive number.
    s.itemsPerPage = PayslipBuilder::itemsPerPage(dm_.ReadParam(sheet, QStringLiteral("QTDE_ITENS_POR_FOLHA")), 10);
    s.reportLinesPerPage =
        PayslipReportPages::linesPerPage(dm_.ReadParam(sheet, QStringLiteral("QTDE_ITENS_RECIBO_LASER")), 12);
    s.hideTypeCode = flag(dm_, sheet, QStringLiteral("NAO_EXIBIR_CODIGO_LANCTO"));
    s.birthdayMessage = flag(dm_, sheet, QStringLiteral("EXIBIR_MENSAGEM_ANIVERSARIO"));
    s.observations = DotMatrixPayslip::observationTexts(dm_.ReadParamGroup(QStringLiteral("OBS_RECIBO")));
    return s;
}

QList<PayslipSheet> TdmImpRecibo::loadSheets(const TFiltrosCdsFolha& filters, bool linesByType)
{
    // PayslipQuery raises PayslipFilterError here for a bad employee code, before any query runs.
    const PayslipQuery query(filters, dm_.CurrentCompany, PayslipQuery::Kind::Payslip);
    const fb::ResultSet rs = dm_.connection().query(query.sql(), query.params());
    // Columns are found by name; the Payslip kind of the query selects every name read below.
    auto col = [&rs](const char* name) { return size_t(rs.columnIndex(QLatin1String(name))); };
    const QString linesSql = PayslipQuery::linesSql(linesByType);

    QList<PayslipSheet> sheets;
    for (const auto& row : rs.rows) {
        PayslipSheet s;
        s.code = int(row[col("CODIGO_FL")].toInt());
        s.employee = int(row[col("FUNCIONARIO_FL")].toInt());
        s.periodStart = row[col("PERIODO_INI_FL")].toDate();
        s.periodEnd = row[col("PERIODO_FIM_FL")].toDate();
        s.competence = row[col("COMPETENCIA_FL")].toString();
        s.employeeName = row[col("NOME_FU")].toString();
        s.birthDate = row[col("DTNASCTO_FU")].toDate();
        s.functionDescription = row[col("DESC_FUNCAO")].toString();
        s.salary = row[col("SALARIO_FU")];

        // One line query per sheet, bound to the sheet code; with linesByType its lines come
        // grouped by type code.
        const fb::ResultSet lines = dm_.connection().query(linesSql, {{QStringLiteral("CODIGO"), s.code}});
        auto lc = [&lines](const char* name) { return size_t(lines.columnIndex(QLatin1String(name))); };
        for (const auto& l : lines.rows) {
            PayslipLine line;
            line.type = int(l[lc("TIPOLANC_LF")].toInt());
            line.typeDesc = l[lc("DESC_TL")].toString();
            // Trimmed, so spaces padding the side letter are dropped.
            line.debCred = l[lc("DEBCRED_TL")].toString().trimmed();
            line.text = l[lc("DESCLANC_LF")].toString();
            line.quantity = l[lc("QTDE_LF")];
            line.date = l[lc("DATA_LF")].toDate();
            line.value = l[lc("VALOR_LF")];
            s.lines << line;
        }
        sheets << s;
    }
    return sheets;
}

QList<TRegRecibo> TdmImpRecibo::buildRecords(const QList<PayslipSheet>& sheets, const Settings& settings,
                                             const SubstitutePeriod& substitute, bool orderByEmployeeCode)
{
    PayslipBuilder::Options options;
    options.companyName = dm_.CompanyName();
    options.companyCnpj = companyCnpj();
    options.itemsPerPage = settings.itemsPerPage;
    options.substituteText = substitute.text;
    options.substituteLineDate = substitute.lineDate;
    options.hideTypeCode = settings.hideTypeCode;
    options.birthdayMessage = settings.birthdayMessage;
    options.orderByEmployeeCode = orderByEmployeeCode;
    // The line date is the one from SubstitutePeriod, which is invalid unless line dates are
    // replaced.
    return PayslipBuilder(options).build(sheets);
}

std::unique_ptr<PayslipReportPages> TdmImpRecibo::buildReportPages(const TFiltrosCdsFolha& filters,
                                                                   const Settings& settings)
{
    const PayslipQuery query(filters, dm_.CurrentCompany, PayslipQuery::Kind::ReportPages);
    const fb::ResultSet sheets = dm_.connection().query(query.sql(), query.params());
    const QString linesSql = PayslipQuery::linesSql(settings.sortByType);
    fb::Connection& connection = dm_.connection();
    // linesOf captures linesSql and connection by reference; those references are used only while
    // the PayslipReportPages constructor runs, which ends before this method returns.
    return std::make_unique<PayslipReportPages>(
        sheets, [&](int code) { return connection.query(linesSql, {{QStringLiteral("CODIGO"), code}}); },
        settings.reportLinesPerPage);
}

// Code 0 comes first for the built-in report. The query adds the company's layouts with no form,
// or with a form equal to this screen's key with both sides upper-cased, so "frmImpRecibo"
// compares as "FRMIMPRECIBO".
QList<TdmImpRecibo::LayoutChoice> TdmImpRecibo::layoutChoices()
{
    QList<LayoutChoice> choices{{0, QStringLiteral("Relatório do Sistema")}};
    const fb::ResultSet rs = dm_.connection().query(
        QStringLiteral("select CODIGO_LF, DESCRICAO_LF from layout_formularios where empresa_lf = :EMPRESA "
                       "and ((formulario_lf is null) or (UPPER(formulario_lf) = :FORMULARIO)) order by descricao_lf"),
        {{QStringLiteral("EMPRESA"), dm_.CurrentCompany}, {QStringLiteral("FORMULARIO"), kScreenKey.toUpper()}});
    for (const auto& row : rs.rows)
        choices << LayoutChoice{int(row[0].toInt()), row[1].toString()};
    return choices;
}

QString TdmImpRecibo::companyCnpj() { return rotinas::FormatCpfCnpjTrimmed(dm_.CompanyCnpj()); }

// The report keeps a pointer to pages.pages() and a lambda holding &pages, so pages must outlive
// the report's use of them. The lambda passes each page row to lines(), which answers null outside
// the pages.
void TdmImpRecibo::feedReport(reports::TdmFastReport& report, const PayslipReportPages& pages)
{
    report.setDataSet(&pages.pages());
    report.setTitle(kReportTitle);
    report.setScreenKey(kScreenKey);
    const PayslipReportPages* source = &pages;
    report.addNestedList(PayslipReportPages::kLinesList, [source](int row) { return source->lines(row); });
}

}  // namespace payslip
