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

}  // namespace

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
    dlclose(library);
}
