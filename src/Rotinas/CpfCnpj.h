#pragma once

#include <QString>

// CPF and CNPJ: cleaning, masks and check digits. The same rules are
// exported for other programs by the library talvikdoc (Rotinas/export).
namespace rotinas {

// The digits 0 to 9 of the text, in order; everything else dropped.
QString desFormataCGCCPF(const QString& text);

// The same on a zero-terminated character buffer, in place.
void des(char* text);

// The digits of the text with the CPF mask when there are 11, the CNPJ mask
// when there are 14, the digits alone otherwise.
QString formataCGCCPF(const QString& text);

// True when the digits of the text form a CPF or CNPJ with right check
// digits (masked or not).
bool CgcCpfValido(const QString& text);

// The masks applied to a text that already holds only digits: 11
// characters as CPF, 14 as CNPJ, any other length unchanged.
QString FormatCpfCnpj(const QString& digits);
// The main data module's variant: the text is trimmed first.
QString FormatCpfCnpjTrimmed(const QString& digits);

}  // namespace rotinas
