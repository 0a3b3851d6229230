#pragma once

#include <string>
#include <string_view>

// CPF (11 digits) and CNPJ (14 digits) in plain C++, shared by the program
// and the exported library that other programs load (no Qt here).
namespace rotinas::docnum {

// The digits 0 to 9 of the text, in order.
std::string Digits(std::string_view text);

// Keeps only the digits of a zero-terminated buffer, in place.
void StripInPlace(char* text);

// The digits with the CPF mask (999.999.999-99) when there are 11, the
// CNPJ mask (99.999.999/9999-99) when there are 14, unchanged otherwise.
std::string Mask(std::string_view digits);

// True when the digits of the text form a CPF or a CNPJ whose two check
// digits are right.
bool IsValid(std::string_view text);

}  // namespace rotinas::docnum
