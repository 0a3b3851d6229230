#pragma once

#include "listings/ContagemNotas.h"
#include "platform/firebird/ResultSet.h"

#include <QDateTime>
#include <QString>

namespace textprinter {
class TextPrinter;
struct TextFont;
}

namespace listings {

// The dot-matrix summaries of one competence, printed on an open printer
// configured by configure(). Money is summed in fixed point (four decimals).
class ResumoMatricial {
public:
    enum class Kind { PorFuncionario, PorTipo, Sintetico, Geral, ContaCorrente };

    struct Options {
        QString companyName;
        QString competence;
        QString order;  // empty: every order
        QDateTime now;
        bool totalizeNegatives = true;
        bool twoHundredNote = false;
        int basketType = 0;  // entry type of the food basket; 0: none
    };

    // Whether sheet `sheet` has a line of the basket type.
    using HasBasket = std::function<bool(int sheet)>;

    static constexpr int kPageLength = 66;
    static int columnsOf(Kind kind) { return kind == Kind::PorTipo || kind == Kind::Geral ? 80 : 136; }
    static void configure(textprinter::TextPrinter& printer, Kind kind);

    ResumoMatricial(textprinter::TextPrinter& printer, Kind kind, Options options, HasBasket hasBasket = {});

    // Prints the rows of the kind's query.
    void print(const fb::ResultSet& rows);

    // Net amounts paid and banknotes counted by the last print.
    qint64 totalToPayCents() const { return totalToPay_; }
    const ContagemNotas& notas() const { return notas_; }

private:
    void header(int page);
    void titles();
    void advance(int lines = 1);
    void dashes();
    void put(int column, const QString& text, bool bold = false);
    void putRight(int column, const QString& text, bool bold = false);

    void porFuncionario(const fb::ResultSet& rows);
    void porTipo(const fb::ResultSet& rows);
    void sintetico(const fb::ResultSet& rows, bool accounts);
    void geral(const fb::ResultSet& rows);
    void banknoteSummary();

    textprinter::TextPrinter& p_;
    Kind kind_;
    Options o_;
    HasBasket hasBasket_;
    int columns_;
    int limit_;
    int line_ = 4;
    qint64 totalToPay_ = 0;
    ContagemNotas notas_;
};

}  // namespace listings
