// The C entry points of libtalvikdoc over the program's own CPF/CNPJ code.

#include "Rotinas/DocumentNumber.h"
#include "Rotinas/export/talvikdoc.h"

#include <cstring>
#include <string>

// Marks each entry point for export even when the library is built with hidden default visibility.
#define TALVIKDOC_EXPORT __attribute__((visibility("default")))

namespace {

int copyOut(const std::string& text, char* buffer, int size)
{
    if (buffer && size > 0) {
        // A buffer of size 4 for "12.345" receives "12.", and the call returns 6. With a null
        // buffer or a size of zero or less, nothing is written, but the full length is still
        // returned.
        const size_t n = std::min(text.size(), size_t(size - 1));
        std::memcpy(buffer, text.data(), n);
        buffer[n] = '\0';
    }
    return int(text.size());
}

}  // namespace

extern "C" {

TALVIKDOC_EXPORT int CgcCpfValido(const char* text)
{
    // A null text counts as invalid.
    return text && rotinas::docnum::IsValid(text) ? 1 : 0;
}

TALVIKDOC_EXPORT int formataCGCCPF(const char* text, char* buffer, int size)
{
    // A null text gives an empty result, whose length is 0.
    return copyOut(text ? rotinas::docnum::Mask(rotinas::docnum::Digits(text)) : std::string(), buffer, size);
}

TALVIKDOC_EXPORT int desFormataCGCCPF(const char* text, char* buffer, int size)
{
    return copyOut(text ? rotinas::docnum::Digits(text) : std::string(), buffer, size);
}

TALVIKDOC_EXPORT void des(char* text) { rotinas::docnum::StripInPlace(text); }

}  // extern "C"
