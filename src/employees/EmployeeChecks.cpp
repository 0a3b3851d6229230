/*
 * Runs the save checks of an employee: required fields, the dismissal date of a dismissed
 * employee, the CPF's check digits, a duplicate CPF and the number of dependants. The CPF lookups
 * query the database through the connection, restricted to the company given at construction. The
 * first failure is returned with its column.
 */
#include "employees/EmployeeChecks.h"

#include "Rotinas/CpfCnpj.h"
#include "core/RecordSet.h"
#include "platform/firebird/Connection.h"

namespace employees {

namespace {

// A value counts as blank when it is null or holds only spaces.
bool blank(const fb::Value& value) { return value.isNull() || value.toString().trimmed().isEmpty(); }

}  // namespace

QString EmployeeChecks::invalidCpfMessage()
{
    return QStringLiteral("CPF inválido. Confira o número e os dígitos verificadores.");
}

bool EmployeeChecks::cpfValid(const QString& cpf)
{
    const QString digits = rotinas::desFormataCGCCPF(cpf);
    return digits.size() == 11 && rotinas::CgcCpfValido(digits);
}

bool EmployeeChecks::cpfChanged(const QString& cpf, int code) const
{
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select f.cpf_fu from funcionario f where f.codigo_fu = :codigo and f.empresa_fu = :empresa"),
        {{QStringLiteral("codigo"), code}, {QStringLiteral("empresa"), company_}});
    // No stored row means a new employee, which counts as changed. Otherwise the stored and typed
    // CPFs are compared after both pass through desFormataCGCCPF.
    return rs.rows.empty() || rotinas::desFormataCGCCPF(rs.rows.front()[0].toString()) != rotinas::desFormataCGCCPF(cpf);
}

std::optional<int> EmployeeChecks::otherEmployeeWithCpf(const QString& cpf, int code) const
{
    // The CPF is kept as typed, with or without its mask: compare digits.
    const fb::ResultSet rs = connection_.query(
        QStringLiteral("select f.codigo_fu from funcionario f\n"
                       "where replace(replace(replace(replace(f.cpf_fu, '.', ''), '-', ''), ' ', ''), '/', '') = :cpf\n"
                       "and f.empresa_fu = :empresa and f.codigo_fu <> :codigo and status_fu <> 'D'"),
        {{QStringLiteral("cpf"), rotinas::desFormataCGCCPF(cpf)},
         {QStringLiteral("empresa"), company_},
         {QStringLiteral("codigo"), code}});
    // When several employees share the CPF, only the first code returned is reported.
    if (rs.rows.empty())
        return std::nullopt;
    return int(rs.rows.front()[0].toInt());
}

std::optional<CheckFailure> EmployeeChecks::check(const core::RecordSet& employee, int dependantRows) const
{
    using Kind = CheckFailure::Kind;
    auto value = [&](const char* column) { return employee.value(QString::fromLatin1(column)); };
    struct Required {
        const char* column;
        const char* text;
    };
    static const Required required[] = {
        {"NOME_FU", "Preencher o Nome !"},
        {"FUNCAO_FU", "Preencher a Função !"},
        {"SALARIO_FU", "Preencher o Salário !"},
        {"DTADMISSAO_FU", "Preencher a Data de Admissão !"},
        {"CPF_FU", "Preencher o CPF !"},
        {"DTNASCTO_FU", "Preencher a Data de Nascimento !"},
    };
    // The first blank field in the list's order is reported, so an employee lacking both name and
    // CPF is told only about the name.
    for (const Required& r : required)
        if (blank(value(r.column)))
            return CheckFailure{QString::fromLatin1(r.column), QString::fromUtf8(r.text), Kind::Warning, -1};

    if (value("STATUS_FU").toString() == QLatin1String("D") && value("DTDEMISSAO_FU").isNull())
        return CheckFailure{
            QStringLiteral("DTDEMISSAO_FU"),
            QStringLiteral("Para o Funcionário com Status \"DEMITIDO\" a Data de Demissão deve ser preenchida!"),
            Kind::Warning, -1};

    // A CPF stored before the check existed stays as it is while the
    // employee's other data change; a new or changed one must be right.
    if (!cpfValid(value("CPF_FU").toString()) && cpfChanged(value("CPF_FU").toString(), int(value("CODIGO_FU").toInt())))
        return CheckFailure{QStringLiteral("CPF_FU"), invalidCpfMessage(), Kind::Warning, -1};

    // This is reached only when the CPF is valid or unchanged, and the duplicate search runs only
    // when the parameter turned it on.
    if (cpfCheck_) {
        if (const auto other = otherEmployeeWithCpf(value("CPF_FU").toString(), int(value("CODIGO_FU").toInt())))
            return CheckFailure{
                QStringLiteral("CPF_FU"),
                QStringLiteral("Existe um funcionário \"ATIVO\" cadastrado nesse CPF com o código: ")
                    + QString::number(*other),
                Kind::Warning, -1};
    }

    const qint64 declared = value("NUMDEPEND_FU").toInt();
    // Zero or less declared passes whatever is listed. Declared 2 with 1 row listed fails, and so
    // does declared 1 with 3 rows listed.
    if (declared > 0 && declared != dependantRows)
        return CheckFailure{QStringLiteral("NUMDEPEND_FU"),
                            QStringLiteral("Foi informado que existem dependentes mas, não tem nenhum cadastrado!"),
                            Kind::Error, -1};
    return std::nullopt;
}

}  // namespace employees
