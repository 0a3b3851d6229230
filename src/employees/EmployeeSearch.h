#pragma once

#include "platform/firebird/ResultSet.h"

#include <QString>

namespace fb {
class Connection;
}

namespace employees {

// The query of "Pesquisa Funcionários": employees whose name contains the
// typed text (letter case as typed), of one status or all, of one company
// or all, ordered by name.
class EmployeeSearch {
public:
    struct Filter {
        QString name;     // empty: any name
        QString status;   // empty: any status ("Todos")
        int company = 0;  // 0 or less: every company
    };

    // The statement for the filter; the typed text, the status and the
    // company are bound as :NOME, :STATUS and :EMPRESA.
    static QString sql(const Filter& filter);
    static fb::ResultSet run(fb::Connection& connection, const Filter& filter);
    // The typed text as a "like" pattern that matches it literally anywhere
    // in the name (its own %, _ and \ escaped).
    static QString containsPattern(const QString& text);
};

}  // namespace employees
