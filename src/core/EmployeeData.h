#pragma once

#include "core/TRegDadosFunc.h"

#include <memory>

namespace fb {
class Connection;
class Statement;
}

namespace core {

class TdmPrinc;

// The employee data record of one employee of the company, whatever the
// employee's status. An unknown code gives a record with only the code.
TRegDadosFunc ReadEmployeeData(fb::Connection& connection, int company, int code);
TRegDadosFunc ReadEmployeeData(TdmPrinc& dm, int code);  // current company

// The same for active employees only (STATUS_FU = 'A'), without the
// triennium count: hasTriennium stays false.
TRegDadosFunc ReadActiveEmployeeData(fb::Connection& connection, int company, int code);
TRegDadosFunc ReadActiveEmployeeData(TdmPrinc& dm, int code);

// Reads employee records one after another with one prepared statement
// (each read in a transaction of its own, so it sees what is committed),
// for runs over many employees.
class EmployeeDataReader {
public:
    enum class Kind { AnyStatus, ActiveOnly };

    EmployeeDataReader(fb::Connection& connection, Kind kind);
    ~EmployeeDataReader();
    EmployeeDataReader(const EmployeeDataReader&) = delete;
    EmployeeDataReader& operator=(const EmployeeDataReader&) = delete;

    TRegDadosFunc read(int company, int code);

private:
    fb::Connection& connection_;
    Kind kind_;
    std::unique_ptr<fb::Statement> statement_;
};

}  // namespace core
