#pragma once

#include "employees/CheckFailure.h"

#include <QString>

#include <optional>

namespace fb {
class Connection;
}

namespace core {
class RecordSet;
}

namespace employees {

// The checks an employee must pass before it is saved, in their order,
// stopping at the first failure.
class EmployeeChecks {
public:
    // `cpfCheck`: whether another employee of the company with the same CPF
    // refuses the save (parameter VALIDAR_CPF).
    EmployeeChecks(fb::Connection& connection, int company, bool cpfCheck)
        : connection_(connection), company_(company), cpfCheck_(cpfCheck)
    {
    }

    // `employee` is the row being saved; `dependantRows` the dependants listed.
    std::optional<CheckFailure> check(const core::RecordSet& employee, int dependantRows) const;

    // Code of another employee of the company, not dismissed, with this CPF
    // (digits compared, masked or not).
    std::optional<int> otherEmployeeWithCpf(const QString& cpf, int code) const;

    // Eleven digits, masked or not, with right check digits.
    static bool cpfValid(const QString& cpf);
    static QString invalidCpfMessage();

private:
    // True when the employee is new or its stored CPF has other digits.
    bool cpfChanged(const QString& cpf, int code) const;

    fb::Connection& connection_;
    int company_;
    bool cpfCheck_;
};

}  // namespace employees
