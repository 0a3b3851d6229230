#pragma once

#include <string>
#include <string_view>

// CPF (11 digits) and CNPJ (14 characters) in plain C++, shared by the
// program and the exported library that other programs load (no Qt here).
//
// A CNPJ may be alphanumeric: letters A to Z in its first 12 positions,
// typed in either case and kept in upper case, followed by two numeric check
// digits. Each character counts as its ASCII code minus 48 ('0' is 0, 'A' is
// 17), so a numeric CNPJ checks exactly as before. A CPF is numeric only.
namespace rotinas::docnum {

// The characters of the number in the text, in order. When the text
// (blanks around it aside) holds only letters, digits and the mask's ".",
// "/" and "-", and its letters and digits are exactly 14, the last two
// digits and at least one of the others a letter, they are an alphanumeric
// CNPJ and are all kept (letters upper-cased). Otherwise only the digits 0
// to 9 are kept, so a label before a number ("CNPJ: 11.222.333/0001-81",
// "CPF 529.982.247-25") is dropped.
std::string Digits(std::string_view text);

// The same on a zero-terminated buffer, in place.
void StripInPlace(char* text);

// The characters with the CPF mask (999.999.999-99) when they are 11
// digits, the CNPJ mask (99.999.999/9999-99, "12.ABC.345/01DE-35") when they
// are 14, unchanged otherwise.
std::string Mask(std::string_view digits);

// True when the characters of the text form a CPF or a CNPJ whose two check
// digits are right.
bool IsValid(std::string_view text);

// True when the number in the text holds letters (an alphanumeric CNPJ,
// which numeric-only fields such as some bank layouts cannot carry).
bool IsAlphanumeric(std::string_view text);

}  // namespace rotinas::docnum
