#pragma once

#include "calculation/ComplementaryInfo.h"
#include "platform/firebird/ResultSet.h"

#include <QDateTime>

#include <functional>

namespace textprinter {
class TextPrinter;
}

namespace listings {

// "Listagem Resumida": one line per employee, 136 columns at 17 cpi, with
// the salary total and, when asked, the count of employees per function.
class ListagemResumida {
public:
    static void configure(textprinter::TextPrinter& printer);
    ListagemResumida(textprinter::TextPrinter& printer, QDateTime now, bool hideSalary, bool functionsSummary,
                     calculation::ComplementaryInfo info = {})
        : p_(printer), now_(std::move(now)), hideSalary_(hideSalary), functionsSummary_(functionsSummary),
          info_(std::move(info))
    {
    }
    void print(const fb::ResultSet& rows);

    // "RESUMO POR FUNÇÃO": employees counted per function code, in code
    // order, printed from line `line` on; `advance` moves down n lines and
    // returns the new line.
    static void printFunctionsSummary(textprinter::TextPrinter& printer, const fb::ResultSet& rows, int line,
                                      const std::function<int(int)>& advance);
    // The filters used ("Informações Complementares"), two lines below
    // `line`; `newPage` starts a page and returns its first free line.
    static void printInfo(textprinter::TextPrinter& printer, const calculation::ComplementaryInfo& info, int line,
                          const std::function<int()>& newPage);

private:
    void header(int page);
    void advance(int n = 1);

    textprinter::TextPrinter& p_;
    QDateTime now_;
    bool hideSalary_;
    bool functionsSummary_;
    calculation::ComplementaryInfo info_;
    int line_ = 7;
};

}  // namespace listings
