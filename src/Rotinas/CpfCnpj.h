#pragma once

#include <QString>

// CPF and CNPJ: cleaning, masks and check digits. The same rules are
// exported for other programs by the library talvikdoc (Rotinas/export).
namespace rotinas {

// The characters of the CPF or CNPJ in the text, in order: the digits 0 to
// 9, or all 14 characters of an alphanumeric CNPJ (letters upper-cased);
// masks and labels dropped. See docnum::Digits.
QString desFormataCGCCPF(const QString& text);

// The same on a zero-terminated character buffer, in place.
void des(char* text);

// The characters of the text (as desFormataCGCCPF gives them) with the CPF
// mask when they are 11 digits, the CNPJ mask when they are 14
// ("12.ABC.345/01DE-35"), alone otherwise.
QString formataCGCCPF(const QString& text);

// True when the text holds a CPF or CNPJ (numeric or alphanumeric, either
// case, masked or not) with right check digits.
bool CgcCpfValido(const QString& text);

// True when the CNPJ in the text holds letters: it cannot go into a
// numeric-only field.
bool IsAlphanumericCnpj(const QString& text);

// The masks applied to a text that already holds only the number's
// characters: 11 as CPF, 14 as CNPJ (letters upper-cased), any other length
// unchanged.
QString FormatCpfCnpj(const QString& digits);
// The main data module's variant: the text is trimmed first.
QString FormatCpfCnpjTrimmed(const QString& digits);

}  // namespace rotinas
