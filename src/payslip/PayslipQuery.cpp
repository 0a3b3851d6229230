/*
 * Builds the database statements of the payslip screen: the sheet query and the line query of one
 * sheet. The sheet query comes in two column sets, a short one for the printed payslip and a long
 * one for the report pages. The constructor joins a column list, the FOLHA, FUNCIONARIO and
 * EMPRESA joins, the competence condition and the filters into one text. It keeps the named
 * parameters alongside, so callers pass sql() and params() to the connection together. The
 * employee list is parsed before any SQL is kept, so a bad code raises PayslipFilterError from the
 * constructor.
 */
#include "payslip/PayslipQuery.h"

#include "calculation/TextRoutines.h"
#include "payslip/CompetenceRange.h"
#include "payslip/PayslipFilterError.h"

#include <QRegularExpression>
#include <QStringList>

namespace payslip {

namespace {

// The sheet's own function code wins, and the employee's current one is used only when the sheet
// stored none, so a sheet keeps its function even if the employee's record changes later.
const char* const kFunctionRule = "IIF(FL.FUNCAO_FL IS NULL, FU.FUNCAO_FU, FL.FUNCAO_FL)";

// A subselect that looks up the chosen function code in TABELA, returned as DESC_FUNCAO; it
// repeats kFunctionRule instead of using the FUNCAO_FU alias of the same select list.
QString functionDescription()
{
    return QStringLiteral("(select T.DESC_TA from TABELA T where T.NUM_TA = '03' and T.COD_TA = %1) DESC_FUNCAO")
        .arg(QLatin1String(kFunctionRule));
}

// The columns PayslipSheet reads, plus the company's CNPJ and name; the salary follows the same
// rule as the function: the sheet's base salary first, the employee's salary when that is null.
QString payslipColumns()
{
    return QStringLiteral(
               "select FL.CODIGO_FL, FL.FUNCIONARIO_FL, FL.PERIODO_INI_FL, FL.PERIODO_FIM_FL, FL.COMPETENCIA_FL,\n"
               "FU.NOME_FU, FU.DTNASCTO_FU,\n"
               "%1 FUNCAO_FU,\n"
               "IIF(FL.SALARIO_BASE_FL IS NULL, FU.SALARIO_FU, FL.SALARIO_BASE_FL) SALARIO_FU,\n"
               "%2,\n"
               "E.CNPJ_EM, E.NOME_EM AS NOME_EMPRESA\n")
        .arg(QLatin1String(kFunctionRule), functionDescription());
}

// The payslip columns plus the further employee and department columns the report template can
// print, and NUM_LANCTOS, the number of LANCFOLHA rows of the sheet.
QString reportColumns()
{
    return QStringLiteral(
               "select FL.CODIGO_FL, FL.FUNCIONARIO_FL, FL.PERIODO_INI_FL, FL.PERIODO_FIM_FL, FL.COMPETENCIA_FL,\n"
               "FU.NOME_FU,\n"
               "%1 FUNCAO_FU,\n"
               "IIF(FL.SALARIO_BASE_FL IS NULL, FU.SALARIO_FU, FL.SALARIO_BASE_FL) SALARIO_FU,\n"
               "FU.DTNASCTO_FU,\n"
               "%2,\n"
               "FU.MAE_FU, FU.ENDERECO_FU, FU.NUMERO_FU, FU.COMPL_FU, FU.BAIRRO_FU, FU.CIDADE_FU, FU.UF_FU, FU.CEP_FU,\n"
               "FU.CTPS_FU, FU.CPF_FU, FU.DTADMISSAO_FU, FU.INSCPIS_FU, FU.DTDEMISSAO_FU,\n"
               "FU.BANCO_FU, FU.AGENCIA_FU, FU.DIGITO_AGENCIA_FU, FU.DIGITO_AGENCIA_CONTA_FU, FU.CONTA_FU,\n"
               "FU.DIGITOCONTA_FU, FU.TIPO_CONTA_FU, FU.OPERACAO_FU, FU.TP_CHAVE_PIX_FU, FU.CHAVE_PIX_FU,\n"
               "FU.DEPTO_FU,\n"
               "(select D.DESC_TA from TABELA D where D.NUM_TA = '02' and D.COD_TA = FU.DEPTO_FU) DESC_DEPTO,\n"
               "E.CNPJ_EM, E.NOME_EM AS NOME_EMPRESA,\n"
               "(SELECT COUNT(*) FROM LANCFOLHA LF WHERE LF.CODFOLHA_LF = FL.CODIGO_FL) NUM_LANCTOS\n")
        .arg(QLatin1String(kFunctionRule), functionDescription());
}

}  // namespace

// Empty pieces are skipped, so "5,,7," gives {5, 7} and empty text gives an empty list, which the
// constructor reads as no employee filter. At most nine digits keeps toInt inside an int, since
// 999999999 is below 2147483647.
QList<int> PayslipQuery::parseEmployeeCodes(const QString& text)
{
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
    QList<int> codes;
    for (const QString& piece : text.split(u',')) {
        const QString item = piece.trimmed();
        if (item.isEmpty())
            continue;
        // A sign, an inner space or a tenth digit fails the pattern, so "-3", "5 7" and
        // "1234567890" all raise the error with the trimmed item in its message.
        if (!wholeNumber.match(item).hasMatch())
            throw PayslipFilterError(
                QStringLiteral("Código de funcionário inválido: \"%1\". Informe os códigos separados por vírgula.")
                    .arg(item),
                QStringLiteral("FUNCIONARIOS"));
        codes << item.toInt();
    }
    return codes;
}

PayslipQuery::PayslipQuery(const TFiltrosCdsFolha& filters, int company, Kind kind)
{
    // The range's two keys are bound below under COMPET_INICIAL and COMPET_FINAL.
    const CompetenceRange range(filters.initialCompetence, filters.finalCompetence);
    QString sql = kind == Kind::Payslip ? payslipColumns() : reportColumns();
    // The company row hangs off the employee through left joins, so a sheet whose employee row is
    // missing still comes back with null employee and company columns, unless a filter below tests
    // an FU column.
    sql += QStringLiteral(
        "from FOLHA FL\n"
        "left join FUNCIONARIO FU on FU.EMPRESA_FU = FL.EMPRESA_FL and FU.CODIGO_FU = FL.FUNCIONARIO_FL\n"
        "left join EMPRESA E on E.CODIGO_EM = FU.EMPRESA_FU\n"
        "where FL.EMPRESA_FL = :EMPRESA\n");
    sql += CompetenceRange::condition() + u'\n';
    sql += QStringLiteral("and FL.ORDEM_FL = :ORDEM\n");

    // The codes go into the text as re-printed integers, not as typed, so they need no binding.
    // With onlyEmployees false the clause turns into not in: "5, 7" gives " and FU.CODIGO_FU not
    // in (5,7)".
    const QList<int> employees = parseEmployeeCodes(filters.employees);
    if (!employees.isEmpty()) {
        QStringList numbers;
        for (int code : employees)
            numbers << QString::number(code);
        sql += QStringLiteral(" and FU.CODIGO_FU %1 (%2)\n")
                   .arg(filters.onlyEmployees ? QStringLiteral("in") : QStringLiteral("not in"), numbers.join(u','));
    }
    // Blank pieces are dropped and the rest trimmed before calculation::QuotedList turns the
    // joined codes into quoted literals. The clause is added only when at least one code remains,
    // so " , " adds no department filter.
    QStringList departmentCodes;
    for (const QString& piece : filters.departments.split(u','))
        if (!piece.trimmed().isEmpty())
            departmentCodes << piece.trimmed();
    const QString departments = calculation::QuotedList(departmentCodes.join(u','));
    if (!departmentCodes.isEmpty())
        sql += QStringLiteral(" and FU.DEPTO_FU %1 (%2)\n")
                   .arg(filters.onlyDepartments ? QStringLiteral("in") : QStringLiteral("not in"), departments);
    if (filters.activeOnly)
        sql += QStringLiteral("and FU.STATUS_FU = 'A'\n");
    // The sheet code keeps the sheets of one employee in a stable order.
    sql += filters.orderByEmployeeCode ? QStringLiteral("order by FL.FUNCIONARIO_FL, FL.CODIGO_FL")
                                       : QStringLiteral("order by FU.NOME_FU, FL.CODIGO_FL");
    sql_ = sql;
    // One value for each named parameter in the text; the order code is bound as it sits in the
    // filters.
    params_ = {{QStringLiteral("EMPRESA"), company},
               {QStringLiteral("COMPET_INICIAL"), range.initialKey()},
               {QStringLiteral("COMPET_FINAL"), range.finalKey()},
               {QStringLiteral("ORDEM"), filters.order}};
}

// The line query of one sheet, bound by :CODIGO, the sheet code. By type, LF.ORDEM_LF only orders
// the lines inside each type code. The type join is left, so a line whose type is missing still
// comes back, with null DESC_TL and DEBCRED_TL.
QString PayslipQuery::linesSql(bool byType)
{
    return QStringLiteral(
               "select LF.TIPOLANC_LF, LF.DESCLANC_LF, LF.QTDE_LF, LF.DATA_LF, LF.VALOR_LF, TL.DESC_TL, TL.DEBCRED_TL\n"
               "from LANCFOLHA LF\n"
               "left join TIPOLANC TL on CODIGO_TL = LF.TIPOLANC_LF\n"
               "where CODFOLHA_LF=:CODIGO\n")
        + (byType ? QStringLiteral("order by LF.TIPOLANC_LF, LF.ORDEM_LF") : QStringLiteral("order by LF.ORDEM_LF"));
}

}  // namespace payslip
