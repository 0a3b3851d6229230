#pragma once

#include "core/RecordSet.h"

#include <QString>
#include <QStringList>

namespace fb {
class Connection;
}

namespace core {

// What the "Pesquisa" dialog lists: rows of one table whose search column
// starts with the typed text.
struct SearchRequest {
    QString title;
    QString table;
    QStringList columns;        // first shown as "Código", second as "Nome"
    QString searchColumn;       // also the sort column
    QString companyColumn;      // optional: only rows of the current company
    QString tableNumber;        // optional: general-table number
    QStringList extraConditions;  // lines appended to the where clause as they stand

    // "Selecionar Empresa": companies by name.
    static SearchRequest companies();
};

// The statement a search runs; the typed text and the table number are bound
// as parameters (:TEXTO, :NUM_TA, :EMPRESA), never spliced into the text.
QString SearchSql(const SearchRequest& request);

// Runs the search. The match is a starts-with comparison with letter case.
RecordSet Search(fb::Connection& connection, const SearchRequest& request, const QString& typedText, int company);

}  // namespace core
