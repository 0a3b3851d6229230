#pragma once

#include "core/Currency.h"

#include <QString>

namespace rotinas {

// A money amount in Portuguese words, starting with a space:
// 1234,56 -> " Um Mil Duzentos e Trinta e Quatro Reais e Cinquenta e Seis
// Centavos"; 1000000 -> " Um Milhão de Reais"; 0,50 -> " Cinquenta Centavos".
// Amounts from 0 to 999 999 999 999 999 999,99; negative amounts are written
// by their absolute value.
QString AmountInWords(double value);
QString AmountInWords(const core::Currency& value);
// The amount as "##############0.00" writes it ("1234,56").
QString AmountInWordsOfText(const QString& amount);

}  // namespace rotinas
