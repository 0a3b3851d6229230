/*
 * Tests the helper routines used by the calculations and reports. They cover hours written as
 * hours.minutes and their decimal form, signed hour texts in seconds, age in whole years, line
 * wrapping, repeated text, digit filtering and quoted lists, reading a version block out of a
 * file, printing the complementary information lines across pages, and binding a form layout to a
 * screen name in the database.
 */
#include "calculation/ComplementaryInfo.h"
#include "calculation/HourText.h"
#include "calculation/SystemRoutines.h"
#include "calculation/TextRoutines.h"
#include "core/CalcError.h"

#include "CalcTestDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace calculation;

TEST(HourText, DecimalHours)
{
    // The digits after the point are minutes: 1.30 is one hour thirty, 1.5 decimal hours, and 2.45
    // becomes 2 + 45/60 = 2.75.
    const struct {
        double hours, rounded, plain;
    } cases[] = {
        {1.30, 1.5, 1.5}, {2.45, 2.75, 2.75}, {0.15, 0.25, 0.25}, {8.00, 8.0, 8.0}, {-1.30, -1.5, -1.5},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(HoursToDecimalRounded(c.hours), c.rounded) << c.hours;
        EXPECT_NEAR(HoursToDecimal(c.hours), c.plain, 1e-12) << c.hours;
    }
    // Only the rounded form turns 1.299999... into whole minutes.
    EXPECT_DOUBLE_EQ(HoursToDecimalRounded(1.2999999), 1.5);
    // The plain conversion keeps the binary error: 1 + 0.2999999 × 100 / 60 gives 1.4999998.
    EXPECT_NEAR(HoursToDecimal(1.2999999), 1.4999998, 1e-7);
}

TEST(HourText, SecondsAndTexts)
{
    const struct {
        qint64 seconds;
        const char* text;
    } cases[] = {
        {5400, "001:30:00"}, {-300, "-000:05:00"}, {-3900, "-001:05:00"}, {0, "000:00:00"},
        {45296, "012:34:56"}, {-30, "-000:00:30"}, {3600 * 250 + 59, "250:00:59"},
    };
    // Hours are padded to at least three digits and a negative value gets its sign in front: 3600
    // × 250 + 59 seconds prints as 250:00:59.
    for (const auto& c : cases) {
        EXPECT_EQ(SecondsToText(c.seconds), c.text) << c.seconds;
        EXPECT_EQ(TextToSeconds(c.text), c.seconds) << c.text;  // each undoes the other
    }
    // A text without seconds is read as hours and minutes: 10 × 3600 + 30 × 60 = 37800.
    EXPECT_EQ(TextToSeconds("010:30"), 37800);
    // Blank fields count as zero, but a field that holds a letter throws.
    EXPECT_EQ(TextToSeconds("   :  :  "), 0);
    EXPECT_THROW(TextToSeconds("1h:30"), core::CalcError);
}

TEST(TextRoutines, AgeInYears)
{
    const QDate today(2024, 6, 15);
    // The year is counted only once the birthday is reached: one day short of it still gives 33.
    EXPECT_EQ(AgeInYears(QDate(1990, 6, 15), today), 34);
    EXPECT_EQ(AgeInYears(QDate(1990, 6, 16), today), 33);
    EXPECT_EQ(AgeInYears(QDate(1990, 7, 1), today), 33);
    EXPECT_EQ(AgeInYears(QDate(1990, 5, 31), today), 34);
}

TEST(TextRoutines, WrapText)
{
    const struct {
        const char* text;
        int width;
        QStringList lines;
    } cases[] = {
        {"abc def ghi", 6, {"abc ", "def ", "ghi"}},    // broken after the last space
        {"abc def ghi", 7, {"abc def", "ghi"}},         // a space right after the cut is dropped
        {"abc defg hij", 8, {"abc defg", "hij"}},       // the space right after the cut is dropped
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},      // a long word is cut hard
        {"curto", 10, {"curto"}},
        {"", 10, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WrapText(c.text, c.width), c.lines) << c.text;
}

TEST(TextRoutines, ListsAndDigits)
{
    EXPECT_EQ(RepeatText("-", 5), "-----");
    EXPECT_EQ(RepeatText("ab", 0), "");
    EXPECT_EQ(DigitsOnly("111.444.777-35"), "11144477735");
    // Items are split on commas, trimmed, quoted one by one and joined with a comma and a space.
    EXPECT_EQ(QuotedList("1, 2,3"), "'1', '2', '3'");
    EXPECT_EQ(QuotedList(" 01 "), "'01'");
    // A quote typed in a list never ends the literal.
    EXPECT_EQ(QuotedList("1') or ('1'='1"), "'1'') or (''1''=''1'");
}

TEST(SystemRoutines, FileVersionReadsTheFixedFileInfo)
{
    QTemporaryDir dir;
    QByteArray bytes(64, '\0');
    // The file holds 64 zero bytes, then this block, then 32 more zero bytes, so FileVersion has
    // to find the block 64 bytes in.
    const uchar info[] = {0xBD, 0x04, 0xEF, 0xFE, 0x00, 0x00, 0x01, 0x00,   // signature, structure version
                          0x02, 0x00, 0x01, 0x00, 0x2A, 0x00, 0x03, 0x00};  // 1.2, 3.42
    bytes.append(reinterpret_cast<const char*>(info), sizeof info);
    bytes.append(32, '\0');
    QFile file(dir.filePath("TalvikSQL.exe"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // With true the fourth part of the version is included. With false only three parts are
    // returned.
    EXPECT_EQ(FileVersion(file.fileName(), true), "1.2.3.42");
    EXPECT_EQ(FileVersion(file.fileName(), false), "1.2.3");

    QFile plain(dir.filePath("sem_versao.bin"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.write("nothing here");
    plain.close();
    // A file without the block and a missing file both give an empty string rather than an
    // exception.
    EXPECT_EQ(FileVersion(plain.fileName(), true), "");
    EXPECT_EQ(FileVersion(dir.filePath("nao_existe.exe"), true), "");
}

TEST(ComplementaryInfo, LinesAndPlacement)
{
    ComplementaryInfo info;
    info.Add("Funcionarios", "1, 2");
    info.Add("Data Inicial", "01/01/2024");
    info.Add("Data Final", "31/01/2024");
    // A heading line comes first, then each added item as "name: value" in the order it was added.
    EXPECT_EQ(info.Lines(), QStringList({"Informações Complementares: ", "Funcionarios: 1, 2",
                                         "Data Inicial: 01/01/2024", "Data Final: 31/01/2024"}));

    struct Placed {
        int line, column;
        QString text;
    };
    std::vector<Placed> placed;
    int pages = 0;
    // Print hands each line to this callback with its line and column instead of writing it
    // itself.
    auto write = [&](int line, int column, const QString& text) { placed.push_back({line, column, text}); };
    auto newPage = [&] {
        ++pages;
        return 5;  // first free line below the page header
    };
    // A page of 66 lines: the counter may reach 60.
    const int last = info.Print(56, 66, write, newPage);
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0].line, 58);
    EXPECT_EQ(placed[0].column, 1);
    EXPECT_EQ(placed[1].line, 59);
    EXPECT_EQ(placed[1].column, 10);
    EXPECT_EQ(placed[2].line, 60);
    EXPECT_EQ(placed[3].line, 5);  // passed 60: a new page
    EXPECT_EQ(placed[3].text, "Data Final: 31/01/2024");
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(last, 5);
}

namespace {

// The fixture only reuses the calculation test database setup.
class FormLayoutTest : public calc_test::CalcDatabaseTest {};

}  // namespace

TEST_F(FormLayoutTest, UpdateFormLayoutBindsTheScreen)
{
    exec("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, NOMEARQUIVO_LF) values (20, 'RECIBO', 'r.mlo')");
    exec("insert into LAYOUT_FORMULARIOS (CODIGO_LF, DESCRICAO_LF, NOMEARQUIVO_LF) values (21, 'OUTRO', 'o.mlo')");
    // Only layout 20 gets the screen name in FORMULARIO_LF, and layout 21 keeps a null value.
    UpdateFormLayout(dm.connection(), 20, "frmRelFuncionarios");
    const auto rs = dm.connection().query("select CODIGO_LF, FORMULARIO_LF from LAYOUT_FORMULARIOS order by 1");
    EXPECT_EQ(rs.rows[0][1].toString(), "frmRelFuncionarios");
    EXPECT_TRUE(rs.rows[1][1].isNull());
}
