#pragma once

#include "calculation/ComplementaryInfo.h"
#include "platform/firebird/ResultSet.h"

#include <QDateTime>

namespace textprinter {
class TextPrinter;
}

namespace listings {

// "Listagem Completa": a block of personal, document and contract data per
// employee, 136 columns at 17 cpi.
class ListagemCompleta {
public:
    static constexpr int kRemarkPiece = 115;

    ListagemCompleta(textprinter::TextPrinter& printer, QDateTime now, bool functionsSummary,
                     calculation::ComplementaryInfo info = {})
        : p_(printer), now_(std::move(now)), functionsSummary_(functionsSummary), info_(std::move(info))
    {
    }
    void print(const fb::ResultSet& rows);

private:
    void header(int page);
    void advance(int n = 1);

    textprinter::TextPrinter& p_;
    QDateTime now_;
    bool functionsSummary_;
    calculation::ComplementaryInfo info_;
    int line_ = 5;
};

}  // namespace listings
