#include "Rotinas/CpfCnpj.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>

using namespace rotinas;

namespace {

// Real numbers whose check digits are right (published examples and the
// CNPJ of well-known bodies), and the same numbers with one digit changed.
const char* const kValid[] = {"111.444.777-35", "52998224725", "123.456.789-09", "390.533.447-05",
                              "11.222.333/0001-81", "00394460005887", "33.000.167/0001-01", "60.701.190/0001-04"};
const char* const kInvalid[] = {"111.444.777-36", "52998224726", "123.456.789-10", "390.533.447-50",
                                "11.222.333/0001-82", "00394460005878", "33.000.167/0001-10", "60.701.190/0002-04",
                                "1234567890",   // ten digits
                                "12345678",     // eight digits or fewer
                                "1122233300018", // thirteen digits
                                "", "abc"};

// Alphanumeric CNPJs (letters in the first 12 positions, each character
// worth its ASCII code minus 48), in either case, masked or not.
const char* const kAlphanumericValid[] = {"12.ABC.345/01DE-35", "12ABC34501DE35", "12abc34501de35",
                                          "12.abc.345/01De-35", "A1.B2C.3D4/E5F6-68", "ZZZZZZZZ000191"};
const char* const kAlphanumericInvalid[] = {
    "12.ABC.345/01DE-36",  // wrong second check digit
    "12.ABC.345/01DE-53",  // check digits swapped
    "12.ABD.345/01DE-35",  // one letter changed
    "12ABC34501DE3A",      // a letter where a check digit belongs
    "12ABC34501DE3",       // thirteen characters
    "12ABC34501DE355",     // fifteen characters
};

}  // namespace

TEST(CpfCnpj, AlphanumericCnpj)
{
    for (const char* text : kAlphanumericValid)
        EXPECT_TRUE(CgcCpfValido(text)) << text;
    for (const char* text : kAlphanumericInvalid)
        EXPECT_FALSE(CgcCpfValido(text)) << text;
    // A CPF is numeric only.
    EXPECT_FALSE(CgcCpfValido("A29.982.247-25"));

    struct Case {
        const char* text;
        const char* clean;
        const char* masked;
    };
    const Case cases[] = {
        {"12.ABC.345/01DE-35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
        {"12abc34501de35", "12ABC34501DE35", "12.ABC.345/01DE-35"},
        {" 12.abc.345/01de-35 ", "12ABC34501DE35", "12.ABC.345/01DE-35"},
        {"11.222.333/0001-81", "11222333000181", "11.222.333/0001-81"},
        // A label around a number is dropped, letters and all.
        {"CNPJ: 11.222.333/0001-81", "11222333000181", "11.222.333/0001-81"},
        {"CPF 529.982.247-25", "52998224725", "529.982.247-25"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(desFormataCGCCPF(c.text), c.clean) << c.text;
        EXPECT_EQ(formataCGCCPF(c.text), c.masked) << c.text;
        EXPECT_EQ(FormatCpfCnpj(desFormataCGCCPF(c.text)), c.masked) << c.text;
        char buffer[64];
        std::strcpy(buffer, c.text);
        des(buffer);
        EXPECT_STREQ(buffer, c.clean) << c.text;
    }
    EXPECT_EQ(FormatCpfCnpj("12abc34501de35"), "12.ABC.345/01DE-35");
    EXPECT_TRUE(IsAlphanumericCnpj("12.abc.345/01de-35"));
    EXPECT_FALSE(IsAlphanumericCnpj("11.222.333/0001-81"));
    EXPECT_FALSE(IsAlphanumericCnpj("CNPJ: 11.222.333/0001-81"));
}

TEST(CpfCnpj, CheckDigits)
{
    for (const char* text : kValid)
        EXPECT_TRUE(CgcCpfValido(text)) << text;
    for (const char* text : kInvalid)
        EXPECT_FALSE(CgcCpfValido(text)) << text;
    // With or without the mask, the same answer.
    EXPECT_EQ(CgcCpfValido("111.444.777-35"), CgcCpfValido("11144477735"));
    EXPECT_EQ(CgcCpfValido("11.222.333/0001-81"), CgcCpfValido(" 11222333000181 "));
    // Repeated digits are not rejected by the check-digit rule.
    EXPECT_TRUE(CgcCpfValido("000.000.000-00"));
}

TEST(CpfCnpj, CleaningAndMasks)
{
    EXPECT_EQ(desFormataCGCCPF("111.444.777-35"), "11144477735");
    EXPECT_EQ(desFormataCGCCPF("CNPJ: 11.222.333/0001-81 "), "11222333000181");
    EXPECT_EQ(formataCGCCPF("11144477735"), "111.444.777-35");
    EXPECT_EQ(formataCGCCPF("111.444.777-35"), "111.444.777-35");
    EXPECT_EQ(formataCGCCPF("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(formataCGCCPF("1122233300018"), "1122233300018");  // 13 digits: no mask
    EXPECT_EQ(formataCGCCPF("12.3"), "123");

    EXPECT_EQ(FormatCpfCnpj("11144477735"), "111.444.777-35");
    EXPECT_EQ(FormatCpfCnpj("11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(FormatCpfCnpj(" 11144477735"), " 11144477735");  // 12 characters: unchanged
    EXPECT_EQ(FormatCpfCnpjTrimmed(" 11144477735 "), "111.444.777-35");

    char buffer[] = "111.444.777-35";
    des(buffer);
    EXPECT_STREQ(buffer, "11144477735");
}

TEST(CpfCnpj, ExportedLibraryGivesTheSameAnswers)
{
    void* library = dlopen(TALVIKDOC_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    using Valid = int (*)(const char*);
    using Format = int (*)(const char*, char*, int);
    using Strip = void (*)(char*);
    auto valid = reinterpret_cast<Valid>(dlsym(library, "CgcCpfValido"));
    auto format = reinterpret_cast<Format>(dlsym(library, "formataCGCCPF"));
    auto digits = reinterpret_cast<Format>(dlsym(library, "desFormataCGCCPF"));
    auto strip = reinterpret_cast<Strip>(dlsym(library, "des"));
    ASSERT_TRUE(valid && format && digits && strip);

    for (const char* text : kValid)
        EXPECT_EQ(valid(text), 1) << text;
    for (const char* text : kInvalid)
        EXPECT_EQ(valid(text), 0) << text;
    EXPECT_EQ(valid(nullptr), 0);

    char out[32];
    EXPECT_EQ(format("11222333000181", out, sizeof out), 18);
    EXPECT_STREQ(out, "11.222.333/0001-81");
    EXPECT_EQ(format("1122233300018", out, sizeof out), 13);
    EXPECT_STREQ(out, "1122233300018");
    EXPECT_EQ(digits("111.444.777-35", out, sizeof out), 11);
    EXPECT_STREQ(out, "11144477735");
    // Length first, then a buffer too short gets a cut, terminated text.
    EXPECT_EQ(format("11144477735", nullptr, 0), 14);
    char small[5];
    EXPECT_EQ(format("11144477735", small, sizeof small), 14);
    EXPECT_STREQ(small, "111.");

    char inPlace[] = "529.982.247-25";
    strip(inPlace);
    EXPECT_STREQ(inPlace, "52998224725");

    for (const char* text : kAlphanumericValid)
        EXPECT_EQ(valid(text), 1) << text;
    for (const char* text : kAlphanumericInvalid)
        EXPECT_EQ(valid(text), 0) << text;
    EXPECT_EQ(format("12abc34501de35", out, sizeof out), 18);
    EXPECT_STREQ(out, "12.ABC.345/01DE-35");
    EXPECT_EQ(digits("12.abc.345/01de-35", out, sizeof out), 14);
    EXPECT_STREQ(out, "12ABC34501DE35");
    char alphanumeric[] = "12.abc.345/01de-35";
    strip(alphanumeric);
    EXPECT_STREQ(alphanumeric, "12ABC34501DE35");
    dlclose(library);
}
