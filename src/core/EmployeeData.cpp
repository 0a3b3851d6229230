/*
 * Reads one employee's FUNCIONARIO row, with the descriptions of its function and department codes
 * looked up in Tabela, and maps the first result row to a TRegDadosFunc. The free functions run a
 * one-off query on the connection. EmployeeDataReader instead keeps one statement, prepared on its
 * first read, and reruns it in a fresh read-only transaction each time. Both paths share the two
 * SQL texts, keyOf for the parameters and fromResult for the mapping.
 */
#include "core/EmployeeData.h"

#include "core/TdmPrinc.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

namespace core {

namespace {

// Besides the employee's columns, counts the employee's funcionario_lancfolha entries of one entry
// type; fromResult turns a count above zero into hasTriennium.
const QString kEmployeeSql = QStringLiteral(
    "select F.*,\n"
    "(select t.desc_ta from Tabela t where t.num_ta = '03' and t.cod_ta = f.funcao_fu) as DescFuncao,\n"
    "(select t.desc_ta from Tabela t where t.num_ta = '02' and t.cod_ta = f.depto_fu) as DescDepart,\n"
    "(select count(*) from funcionario_lancfolha fl where fl.codfunc_fl = f.codigo_fu and fl.tipolanc_fl = 9084) "
    "as POSSUI_TRIENIO\n"
    "from FUNCIONARIO F where F.EMPRESA_FU=:EMPRESA and F.CODIGO_FU=:COD");

// The same lookup without that count, limited to status 'A', so a code whose employee has another
// status returns no row.
const QString kActiveEmployeeSql = QStringLiteral(
    "select F.*,\n"
    "(select t.desc_ta from Tabela t where t.num_ta = '03' and t.cod_ta = f.funcao_fu) as DescFuncao,\n"
    "(select t.desc_ta from Tabela t where t.num_ta = '02' and t.cod_ta = f.depto_fu) as DescDepart\n"
    "from FUNCIONARIO F where F.EMPRESA_FU=:EMPRESA and F.CODIGO_FU=:COD and F.STATUS_FU = 'A'");

QDateTime dateTimeOf(const fb::Value& value)
{
    return value.isNull() ? QDateTime() : value.toDateTime();
}

TRegDadosFunc fromResult(const fb::ResultSet& rs, int code)
{
    TRegDadosFunc data;
    data.code = code;
    // With no row (an unknown code, or an inactive employee under the active query), the record
    // keeps only the code and every other field keeps its default.
    if (rs.rows.empty())
        return data;
    const auto& row = rs.rows.front();
    // A column the query does not return reads as an empty fb::Value instead of indexing past the
    // row.
    auto value = [&](const char* column) {
        const int index = rs.columnIndex(QString::fromLatin1(column));
        return index < 0 ? fb::Value() : row[size_t(index)];
    };
    data.name = value("NOME_FU").toString();
    data.functionCode = value("FUNCAO_FU").toString();
    data.functionDescription = value("DESCFUNCAO").toString();
    data.departmentDescription = value("DESCDEPART").toString();
    data.admissionDate = dateTimeOf(value("DTADMISSAO_FU"));
    data.salary = Currency::fromValue(value("SALARIO_FU"));
    data.familyWageQuotas = int(value("NUMSALFAM_FU").toInt());
    data.noticeDate = dateTimeOf(value("DTAVISOPREVIO_FU"));
    bool ok = false;
    // The notice type is read as text and parsed, so " 2 " gives 2 and blank or non-numeric text
    // gives 0.
    const int noticeType = value("TPAVISOPREVIO_FU").toString().trimmed().toInt(&ok);
    data.noticeType = ok ? noticeType : 0;
    data.hasTriennium = value("POSSUI_TRIENIO").toInt() > 0;
    return data;
}

fb::Params keyOf(int company, int code)
{
    return {{QStringLiteral("EMPRESA"), company}, {QStringLiteral("COD"), code}};
}

}  // namespace

EmployeeDataReader::EmployeeDataReader(fb::Connection& connection, Kind kind) : connection_(connection), kind_(kind) {}

EmployeeDataReader::~EmployeeDataReader() = default;

TRegDadosFunc EmployeeDataReader::read(int company, int code)
{
    fb::Transaction transaction(connection_, fb::TransactionMode::ReadOnly);
    // Prepared once, inside the first read's transaction, with the SQL chosen by kind_; later
    // reads reuse it with new parameters.
    if (!statement_)
        statement_ = std::make_unique<fb::Statement>(
            connection_, transaction, kind_ == Kind::AnyStatus ? kEmployeeSql : kActiveEmployeeSql);
    const fb::ResultSet rs = statement_->run(transaction, keyOf(company, code));
    transaction.commit();
    return fromResult(rs, code);
}

TRegDadosFunc ReadEmployeeData(fb::Connection& connection, int company, int code)
{
    return fromResult(connection.query(kEmployeeSql, keyOf(company, code)), code);
}

TRegDadosFunc ReadEmployeeData(TdmPrinc& dm, int code)
{
    return ReadEmployeeData(dm.connection(), dm.CurrentCompany, code);
}

TRegDadosFunc ReadActiveEmployeeData(fb::Connection& connection, int company, int code)
{
    return fromResult(connection.query(kActiveEmployeeSql, keyOf(company, code)), code);
}

TRegDadosFunc ReadActiveEmployeeData(TdmPrinc& dm, int code)
{
    return ReadActiveEmployeeData(dm.connection(), dm.CurrentCompany, code);
}

}  // namespace core
