/*
  CPF and CNPJ routines of Talvik Folha for other programs (library
  libtalvikdoc). Texts are zero-terminated. A CPF holds 11 digits; a CNPJ
  14 characters, the first 12 of which may be letters A to Z (alphanumeric
  CNPJ, accepted in either case and given back in upper case), the last two
  being numeric check digits. Masks, blanks and labels are ignored.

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

/* 1 when text holds a CPF or CNPJ (numeric or alphanumeric) with right
   check digits. */
int CgcCpfValido(const char* text);

/* The number with the CPF mask (11 digits) or the CNPJ mask (14
   characters: "12.ABC.345/01DE-35"); other lengths without a mask. */
int formataCGCCPF(const char* text, char* buffer, int size);

/* The characters of the number only: its digits, or the 14 characters of
   an alphanumeric CNPJ in upper case. */
int desFormataCGCCPF(const char* text, char* buffer, int size);

/* The same as desFormataCGCCPF, in place. */
void des(char* text);

#ifdef __cplusplus
}
#endif

#endif
