/*
  CPF and CNPJ routines of Talvik Folha for other programs (library
  libtalvikdoc). Texts are zero-terminated; only the characters 0 to 9 count
  as digits.

  Functions that produce a text write it, zero-terminated, into the
  caller's buffer of `size` bytes (cut short when it does not fit) and
  return the length of the complete text, so a caller can ask for the
  length first with a null buffer.
*/
#ifndef TALVIKDOC_H
#define TALVIKDOC_H

#ifdef __cplusplus
extern "C" {
#endif

/* 1 when the digits of text form a CPF or CNPJ with right check digits. */
int CgcCpfValido(const char* text);

/* The digits, with the CPF mask (11 digits) or the CNPJ mask (14 digits). */
int formataCGCCPF(const char* text, char* buffer, int size);

/* The digits of text only. */
int desFormataCGCCPF(const char* text, char* buffer, int size);

/* Keeps only the digits of text, in place. */
void des(char* text);

#ifdef __cplusplus
}
#endif

#endif
