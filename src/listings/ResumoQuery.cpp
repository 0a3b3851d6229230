/*
 * Builds a parameterized statement and its bound values for the payroll summary from a
 * TFiltrosResumoFunc. The constructor first validates the competence and the numeric code lists,
 * throwing ResumoFilterError with the offending field before any SQL exists. It then picks the
 * select list for the Kind, appends the shared joins, the company and competence conditions and
 * one condition per non-empty filter, and ends with grouping and ordering. placeholders() binds
 * each code as it writes its name, so sql() and params() match only once the constructor has
 * finished.
 */
#include "listings/ResumoQuery.h"

#include "core/CodeList.h"

#include <QRegularExpression>

namespace listings {

namespace {

// Entries joined to their entry type and sheet. Left joins keep entries whose type or sheet row is
// missing, with those columns null.
const char* const kLineJoins =
    "from LANCFOLHA LF\n"
    "left join TIPOLANC TL on CODIGO_TL = LF.TIPOLANC_LF\n"
    "left join FOLHA FL on FL.CODIGO_FL = LF.CODFOLHA_LF\n";

QString inOrNot(bool only) { return only ? QStringLiteral("in") : QStringLiteral("not in"); }

}  // namespace

QList<int> ResumoQuery::parseNumbers(const QString& text, const QString& field, const QString& what)
{
    // One to nine digits keeps toInt() within int, since 999999999 is below 2147483647. Signs,
    // blanks and decimal points fail the match.
    static const QRegularExpression wholeNumber(QStringLiteral("^\\d{1,9}$"));
    QList<int> numbers;
    for (const QString& item : core::CodeListItems(text)) {
        if (!wholeNumber.match(item).hasMatch())
            throw ResumoFilterError(
                QStringLiteral("Código de %1 inválido: \"%2\". Informe os códigos separados por vírgula.").arg(what, item),
                field);
        numbers << item.toInt();
    }
    return numbers;
}

// Binds each value under the prefix plus its index and returns the names. For example, prefix
// "FUNC" with {5, 9} binds FUNC0=5 and FUNC1=9 and returns ":FUNC0, :FUNC1". A distinct prefix per
// list keeps the lists from overwriting each other's parameters.
QString ResumoQuery::placeholders(const QString& prefix, const QList<fb::Value>& values)
{
    QStringList names;
    for (int i = 0; i < values.size(); ++i) {
        const QString name = prefix + QString::number(i);
        params_.set(name, values[i]);
        names << u':' + name;
    }
    return names.join(QStringLiteral(", "));
}

ResumoQuery::ResumoQuery(const TFiltrosResumoFunc& f, int company, Kind kind)
{
    static const QRegularExpression competence(QStringLiteral("^(0[1-9]|1[0-2])/\\d{4}$"));
    // The month must be 01 to 12 and the year four digits; surrounding blanks are ignored here and
    // in the bound value.
    if (!competence.match(f.competence.trimmed()).hasMatch())
        throw ResumoFilterError(QStringLiteral("Competência inválida. Informe no formato mm/aaaa."),
                                QStringLiteral("COMPETENCIA"));
    QList<fb::Value> employees;
    for (int code : parseNumbers(f.employees, QStringLiteral("FUNCIONARIOS"), QStringLiteral("funcionário")))
        employees << code;
    QList<fb::Value> types;
    for (int code : parseNumbers(f.types, QStringLiteral("TIPOS"), QStringLiteral("tipo")))
        types << code;
    // Department and bank codes are bound as text with no numeric check.
    QList<fb::Value> departments;
    for (const QString& code : core::CodeListItems(f.departments))
        departments << code;
    QList<fb::Value> banks;
    for (const QString& code : core::CodeListItems(f.banks))
        banks << code;

    QString sql;
    switch (kind) {
    case Kind::Detail:
        sql = QStringLiteral(
            "select FL.FUNCIONARIO_FL, FU.NOME_FU, FU.SALARIO_FU, LF.TIPOLANC_LF, LF.ORDEM_LF, TL.DESC_TL, TL.DEBCRED_TL, "
            "LF.VALOR_LF, LF.QTDE_LF\n"
            ", FU.BANCO_FU, FU.AGENCIA_FU, FU.CONTA_FU, FU.DIGITOCONTA_FU, FU.CPF_FU, B.DESC_TA DESCBANCO, FL.CODIGO_FL\n"
            ", FU.DEPTO_FU, FL.REMESSA_FL, (SELECT T.DESC_TA FROM TABELA T WHERE T.NUM_TA = '02' AND T.COD_TA = "
            "FU.DEPTO_FU) DEPTO_DESC\n"
            ", case TIPO_CONTA_FU when '1' then 'POUPANÇA' when '2' then 'CONTA CORRENTE' else '' end as TIPO_CONTA\n"
            ", CASE FU.TP_CHAVE_PIX_FU WHEN '1' THEN 'CELULAR' WHEN '2' THEN 'CNPJ / CPF' WHEN '3' THEN 'EMAIL' "
            "WHEN '4' THEN 'CHAVE ALEATÓRIA' ELSE '' END AS TIPO_PIX\n"
            ", FU.CHAVE_PIX_FU, FU.DTADMISSAO_FU, FU.DT_FICHAMENTO_FU, FU.FUNCAO_FU, FN.DESC_TA FUNCAO_DESC, "
            "DESCLANC_LF HISTORICO\n");
        sql += QLatin1String(kLineJoins);
        sql += QStringLiteral(
            "left join FUNCIONARIO FU on FL.FUNCIONARIO_FL = FU.CODIGO_FU AND FU.empresa_fu = :EMPRESA\n"
            "left join TABELA B on b.cod_ta = FU.banco_FU and b.num_ta = '09'\n"
            "LEFT JOIN TABELA FN ON FN.COD_TA = FU.FUNCAO_FU AND FN.NUM_TA = '03'\n");
        break;
    case Kind::PerType:
        sql = QStringLiteral("select FL.FUNCIONARIO_FL, FU.NOME_FU, LF.TIPOLANC_LF, TL.DESC_TL, sum(LF.VALOR_LF) as "
                             "VALOR_LF, sum(LF.QTDE_LF) as QTDE\n");
        sql += QLatin1String(kLineJoins);
        // Matches sheet and employee by company, whereas Detail ties FU to the :EMPRESA parameter
        // directly.
        sql += QStringLiteral("left join FUNCIONARIO FU on FL.FUNCIONARIO_FL = FU.CODIGO_FU AND FL.empresa_fl = FU.empresa_fu\n");
        break;
    case Kind::General:
        sql = QStringLiteral("select LF.TIPOLANC_LF, TL.DESC_TL, TL.DEBCRED_TL, sum(LF.VALOR_LF) as VALOR_LF\n");
        sql += QLatin1String(kLineJoins);
        sql += QStringLiteral("left join FUNCIONARIO FU on FL.FUNCIONARIO_FL = FU.CODIGO_FU AND FL.empresa_fl = FU.empresa_fu\n");
        break;
    }
    sql += QStringLiteral("where EMPRESA_FL=:EMPRESA\nand COMPETENCIA_FL = :COMPET\n");
    params_.set(QStringLiteral("EMPRESA"), company);
    params_.set(QStringLiteral("COMPET"), f.competence.trimmed());
    // A blank order adds no condition, so every order of the competence is read.
    if (!f.order.trimmed().isEmpty()) {
        sql += QStringLiteral("and ORDEM_FL = :ORDEM\n");
        params_.set(QStringLiteral("ORDEM"), f.order.trimmed());
    }
    if (!employees.isEmpty())
        sql += QStringLiteral("and FUNCIONARIO_FL %1 (%2)\n")
                   .arg(inOrNot(f.onlyEmployees), placeholders(QStringLiteral("FUNC"), employees));
    if (!types.isEmpty())
        sql += QStringLiteral("and TIPOLANC_LF %1 (%2)\n").arg(inOrNot(f.onlyTypes), placeholders(QStringLiteral("TIPO"), types));
    // With NOT IN, a null department makes the test unknown and drops the row. The explicit IS
    // NULL keeps employees without a department when departments are excluded.
    if (!departments.isEmpty()) {
        const QString list = placeholders(QStringLiteral("DEPTO"), departments);
        sql += f.onlyDepartments ? QStringLiteral("and FU.DEPTO_FU in (%1)\n").arg(list)
                                 : QStringLiteral("and ((FU.DEPTO_FU not in (%1)) OR (FU.DEPTO_FU IS NULL))\n").arg(list);
    }
    // The bank filter, like the bank-file filter below, applies only to Detail; the other kinds
    // ignore it even when it is given.
    if (kind == Kind::Detail && !banks.isEmpty()) {
        const QString list = placeholders(QStringLiteral("BANCO"), banks);
        sql += f.onlyBanks ? QStringLiteral("and FU.BANCO_FU in (%1)\n").arg(list)
                           : QStringLiteral("and ((FU.BANCO_FU not in (%1)) or (FU.BANCO_FU is null))\n").arg(list);
    }
    if (f.activeOnly)
        sql += QStringLiteral("and FU.STATUS_FU = 'A'\n");
    if (kind == Kind::Detail && f.paidByBankFileOnly)
        sql += QStringLiteral("and FL.REMESSA_FL is not null\n");

    // The employee code follows the name so that two employees of the same
    // name are never interleaved; deleted entry types come last.
    switch (kind) {
    case Kind::Detail:
        sql += f.sortByCode ? QStringLiteral("order by FL.FUNCIONARIO_FL, LF.ORDEM_LF")
                            : QStringLiteral("order by FU.NOME_FU, FL.FUNCIONARIO_FL, LF.ORDEM_LF");
        break;
    case Kind::PerType:
        // Grouping by select positions 1 to 4 gives one row per employee and entry type, with
        // value and quantity summed.
        sql += QStringLiteral("group by 1, 2, 3, 4\norder by TL.DESC_TL NULLS LAST, LF.TIPOLANC_LF, FU.NOME_FU, "
                              "FL.FUNCIONARIO_FL");
        break;
    case Kind::General:
        // One summed row per entry type, with rows that share a DEBCRED_TL value kept together.
        sql += QStringLiteral("group by 1, 2, 3\norder by TL.DEBCRED_TL NULLS LAST, TL.DESC_TL NULLS LAST, LF.TIPOLANC_LF");
        break;
    }
    sql_ = sql;
}

}  // namespace listings
