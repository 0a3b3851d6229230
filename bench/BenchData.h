#pragma once

// Rows the benchmarks fill their databases with.

#include "platform/firebird/Connection.h"
#include "platform/firebird/Statement.h"
#include "platform/firebird/Transaction.h"

#include <QDate>
#include <QString>

#include <functional>

namespace bench {

// Company 1 and its employees 1 .. count ("FUNCIONARIO 000001" ...), with
// admission dates, salaries and family-wage counts spread over ranges and a
// CPF each; every `dismissedEvery`-th employee is dismissed (0: none).
// `each` adds an employee's own rows in the same transaction.
inline void addCompanyAndEmployees(fb::Connection& connection, fb::Transaction& tx, int count, int dismissedEvery,
                                   const std::function<void(int code, const fb::Value& salary)>& each)
{
    connection.executeImmediate(tx, "insert into EMPRESA (CODIGO_EM, NOME_EM, CNPJ_EM, SELEC_EM) "
                                    "values (1, 'EMPRESA', '11222333000181', 10)");
    fb::Statement employee(connection, tx,
                           "insert into FUNCIONARIO (EMPRESA_FU, CODIGO_FU, NOME_FU, DTADMISSAO_FU, SALARIO_FU, "
                           "NUMSALFAM_FU, STATUS_FU, CPF_FU) values (1, :C, :N, :D, :S, :Q, :ST, :CPF)");
    for (int i = 1; i <= count; ++i) {
        const fb::Value salary = fb::Value::decimal(141200 + qint64(i % 700) * 1000, 2);
        employee.run(tx, {{"C", i},
                          {"N", QString("FUNCIONARIO %1").arg(i, 6, 10, QChar('0'))},
                          {"D", QDate(2010 + i % 14, 1 + i % 12, 1 + i % 28)},
                          {"S", salary},
                          {"Q", i % 3},
                          {"ST", dismissedEvery > 0 && i % dismissedEvery == 0 ? "D" : "A"},
                          {"CPF", QString::number(10000000000LL + i)}});
        if (each)
            each(i, salary);
    }
}

}  // namespace bench
