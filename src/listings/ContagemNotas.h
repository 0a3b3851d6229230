#pragma once

#include <QList>
#include <QString>

namespace listings {

// Banknotes and coins needed to pay net amounts in cash, counted in whole
// centavos: 200,00 (when enabled), 100,00 down to 0,01.
class ContagemNotas {
public:
    struct Nota {
        qint64 cents = 0;
        qint64 count = 0;
    };

    explicit ContagemNotas(bool twoHundred = false);

    // Adds the notes of one net amount; negative amounts add nothing.
    void add(qint64 cents);

    const QList<Nota>& notes() const { return notes_; }
    qint64 totalCents() const;
    // "100,00 x     12 =       1.200,00"-style description of one note.
    static QString description(const Nota& nota);

private:
    QList<Nota> notes_;
};

}  // namespace listings
