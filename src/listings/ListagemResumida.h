#pragma once

#include "platform/firebird/ResultSet.h"

#include <QDateTime>

namespace textprinter {
class TextPrinter;
}

namespace listings {

// "Listagem Resumida": one line per employee, 136 columns at 17 cpi, with
// the salary total and, when asked, the count of employees per function.
class ListagemResumida {
public:
    static void configure(textprinter::TextPrinter& printer);
    ListagemResumida(textprinter::TextPrinter& printer, QDateTime now, bool hideSalary, bool functionsSummary)
        : p_(printer), now_(std::move(now)), hideSalary_(hideSalary), functionsSummary_(functionsSummary)
    {
    }
    void print(const fb::ResultSet& rows);

private:
    void header(int page);
    void advance(int n = 1);

    textprinter::TextPrinter& p_;
    QDateTime now_;
    bool hideSalary_;
    bool functionsSummary_;
    int line_ = 7;
};

}  // namespace listings
