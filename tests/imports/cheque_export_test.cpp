// Cheque files: their bytes, names and folder; the list read for a
// competence and order; the screen opened through the main window's menu.

#include "ImportsFixture.h"

#include "imports/ChequeFile.h"
#include "imports/ChequeListModel.h"
#include "imports/TdmExportaCheque.h"
#include "employees/TfrmPesqFuncionario.h"
#include "imports/TfrmExportaCheque.h"
#include "payroll/RuleError.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

using imports::ChequeData;
using imports::ChequeFile;
using imports::ChequeListModel;
using imports::ChequeRow;
using imports::ChequeWriteError;
using imports::TdmExportaCheque;
using imports::TFiltrosExportaCheque;
using imports::TfrmExportaCheque;

namespace {

// Returns the file's bytes, or the marker "<missing>" when it cannot be opened, so an absent
// cheque fails the byte comparison with a readable value instead of matching an empty file.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The folder's entries, sorted, hidden ones included (a left-over temporary
// file would show here).
QStringList entries(const QString& folder)
{
    // Dirs are listed as well as files, so a folder that takes a cheque's name in the
    // write-failure tests shows up; NoDotAndDotDot keeps "." and ".." out.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    // Sorting makes the result independent of directory order. The sort is case-sensitive, so
    // "ANA.che" comes before "A_B.che" because 'N' sorts below '_'.
    names.sort();
    return names;
}

// The amount is whole cents, split into units and two decimals and padded to at least five integer
// digits. For example, 123450 becomes "01234,50". Larger values are not cut: 10000000 gives
// "100000,00" and 1234567890 gives "12345678,90".
TEST(ChequeFileTest, AmountIsPaddedToEightWithTheGivenSeparator)
{
    const struct {
        qint64 cents;
        QChar point;
        const char* text;
    } cases[] = {
        {123450, u',', "01234,50"},  {50, u',', "00000,50"},  {1234567890, u',', "12345678,90"},
        {100, u',', "00001,00"},     {7, u',', "00000,07"},   {9999999, u',', "99999,99"},
        {123450, u'.', "01234.50"},  {10000000, u',', "100000,00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChequeFile::AmountText(c.cents, c.point), c.text) << c.cents;
}

// When the stored text holds exactly eleven digits once every non-digit is dropped, the line is
// those digits ("111.444.777-35" gives "11144477735"). Otherwise the stored text is cut to eleven
// characters: "111.444.777-3" has ten digits and gives "111.444.777", and thirteen digits keep
// their first eleven.
TEST(ChequeFileTest, CpfLineHoldsTheElevenDigitsOrTheStoredTextCut)
{
    const struct {
        const char* stored;
        const char* line;
    } cases[] = {
        {"52998224725", "52998224725"},     {"111.444.777-35", "11144477735"}, {"111 444 777 35", "11144477735"},
        {"123.456.789", "123.456.789"},     {"1234567890123", "12345678901"},  {"", ""},
        {"111.444.777-3", "111.444.777"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChequeFile::CpfText(QString::fromUtf8(c.stored)), QString::fromUtf8(c.line)) << c.stored;
}

// Spaces, tabs, newlines, slashes, backslashes and the characters ": * ? \" < > |" become
// underscores, and outer spaces are trimmed. "JOSE S." keeps its dot, while "../../etc/passwd"
// becomes "____etc_passwd". With withCode the code and an underscore go in front.
TEST(ChequeFileTest, FileNameIsOnePlainNameFromTheEmployeesName)
{
    const struct {
        const char* name;
        int code;
        bool withCode;
        const char* file;
    } cases[] = {
        {"MARIA DA SILVA", 12, false, "MARIA_DA_SILVA.che"},
        {"MARIA DA SILVA", 12, true, "12_MARIA_DA_SILVA.che"},
        {"  ANA  ", 3, false, "ANA.che"},
        {"JOSÉ", 1, false, "JOSÉ.che"},
        {"A/B", 1, false, "A_B.che"},
        {"A\\B", 1, false, "A_B.che"},
        {"../../etc/passwd", 1, false, "____etc_passwd.che"},
        {"..", 1, true, "1__.che"},
        {"A:B*C?\"D<E>F|G", 1, false, "A_B_C__D_E_F_G.che"},
        {"TAB\tNEW\nLINE", 1, false, "TAB_NEW_LINE.che"},
        {"JOSE S.", 1, false, "JOSE_S..che"},
    };
    for (const auto& c : cases) {
        const QString file = ChequeFile::FileName(QString::fromUtf8(c.name), c.code, c.withCode);
        EXPECT_EQ(file, QString::fromUtf8(c.file)) << c.name;
        // The whole result must survive as the file-name part, so no name can carry a folder step
        // and land outside the cheque folder.
        EXPECT_EQ(QFileInfo(file).fileName(), file);
    }
}

// The four lines are competence-order, the name encoded one byte per character, the padded amount
// and the CPF line. Each line ends with CR LF, including the last one.
TEST(ChequeFileTest, ContentIsFourWindows1252LinesEndedByCrLf)
{
    const ChequeData cheque{"03/2024", "S", QString::fromUtf8("JOSÉ DA CONCEIÇÃO"), 123450, "111.444.777-35"};
    EXPECT_EQ(ChequeFile::Content(cheque, u','),
              QByteArray("03/2024-S\r\nJOS\xC9 DA CONCEI\xC7\xC3O\r\n01234,50\r\n11144477735\r\n"));
}

// The fixture gives seven active employees of kCompany a March 2024 order-S sheet each. Other
// sheets differ in only one respect each, so the search tests can show which filter drops them.
class ChequeExportTest : public imports_test::ImportsTest {
protected:
    void SetUp() override
    {
        ImportsTest::SetUp();
        // The CPFs cover eleven bare digits, a punctuated CPF, an empty one and one-character
        // values, and each value reaches the rows unchanged.
        addEmployeeWithCpf(1, "JOSÉ DA SILVA", "111.444.777-35");
        addEmployeeWithCpf(2, "ANA", "52998224725");
        addEmployeeWithCpf(3, "BRUNO GRANDE", "390.533.447-05");
        // Line type 3 is deducted, so 100.00 minus 150.00 gives this employee a net of -5000
        // cents. That makes him the one sheet that is listed but never written.
        addEmployeeWithCpf(4, "CARLOS DEVEDOR", "");
        addEmployeeWithCpf(5, "A/B", "12345678909");
        // Two employees share a name, which makes the export add codes to their file names.
        addEmployeeWithCpf(6, "PEDRO SOUZA", "1");
        addEmployeeWithCpf(7, "PEDRO SOUZA", "2");
        // Status "D" keeps employee 8 out of every search, as the march("8") case expects an empty
        // result.
        addEmployeeWithCpf(8, "INATIVO", "3", kCompany, "D");
        // Employee 2 of the other company shares a code with ANA.
        addEmployeeWithCpf(2, "OUTRA EMPRESA", "4", 2);

        addSheet(101, 1, "03/2024", "S");
        // Type 7 is deducted as well: 1500.00 - 265.50 = 1234.50, which is the 123450 cents the
        // search reports for employee 1.
        addLine(101, 1, 1, "1500.00");
        addLine(101, 2, 7, "265.50");
        addLine(101, 3, 999, "800.00");  // a type that no longer exists counts on neither side
        addSheet(102, 2, "03/2024", "S");
        addLine(102, 1, 2, "0.50");
        addSheet(103, 3, "03/2024", "S");
        addLine(103, 1, 1, "12345678.90");
        addSheet(104, 4, "03/2024", "S");
        addLine(104, 1, 1, "100.00");
        addLine(104, 2, 3, "150.00");
        addSheet(105, 5, "03/2024", "S");
        addLine(105, 1, 1, "10.00");
        addSheet(106, 6, "03/2024", "S");
        addLine(106, 1, 1, "60.00");
        addSheet(107, 7, "03/2024", "S");
        addLine(107, 1, 1, "70.00");
        addSheet(108, 8, "03/2024", "S");
        addLine(108, 1, 1, "80.00");
        // This sheet belongs to company 2's employee 2 and must not add its 999.00 to ANA.
        addSheet(109, 2, "03/2024", "S", 2);
        addLine(109, 1, 1, "999.00");
        // Sheets 110 and 111 differ only in competence or order, so only the of() cases find them.
        addSheet(110, 2, "04/2024", "S");
        addLine(110, 1, 1, "1.00");
        addSheet(111, 2, "03/2024", "A");
        addLine(111, 1, 1, "2.00");
        // The Brazilian locale fixes the comma in every amount written by these tests, unless a
        // test sets another locale.
        data.setNumberLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    }
    // Builds filters with only competence and order set; the employee list stays empty and the
    // other options keep their defaults.
    static TFiltrosExportaCheque of(const QString& competence, const QString& order)
    {
        TFiltrosExportaCheque f;
        f.competence = competence;
        f.order = order;
        return f;
    }
    // The brace list fills competence, order, employees, except and orderByCode in the order
    // TFiltrosExportaCheque declares them.
    static TFiltrosExportaCheque march(const QString& employees = {}, bool except = false, bool byCode = false)
    {
        return {"03/2024", "S", employees, except, byCode};
    }
    // Builds one line per row, for example "2 ANA 03/2024-S 50 [52998224725]". The brackets make
    // an empty CPF visible as "[]".
    static QStringList describe(const QList<ChequeRow>& rows)
    {
        QStringList out;
        for (const ChequeRow& r : rows)
            out << QString("%1 %2 %3-%4 %5 [%6]")
                       .arg(r.employee)
                       .arg(r.name, r.competence, r.order)
                       .arg(r.cents)
                       .arg(r.cpf);
        return out;
    }
    // The slash in competence "03/2024" cannot appear in a folder name, so the export folder is
    // "Cheques/03_2024" under the program folder.
    QString folder() const { return program.filePath("Cheques/03_2024"); }
    QByteArray cheque(const QString& file) const { return readAll(QDir(folder()).filePath(file)); }

    // program is declared before data, so the temporary folder exists before data is built with
    // its path. Members are initialized in declaration order.
    QTemporaryDir program;
    TdmExportaCheque data{dm, program.path()};
};

// Without the code option the rows come in name order, with "A/B" ahead of "ANA". The two PEDRO
// SOUZA rows come as code 6, then code 7.
TEST_F(ChequeExportTest, ListsTheCompanysActiveSheetsOfTheCompetenceAndOrder)
{
    EXPECT_EQ(describe(data.Search(march())),
              QStringList({"5 A/B 03/2024-S 1000 [12345678909]", "2 ANA 03/2024-S 50 [52998224725]",
                           "3 BRUNO GRANDE 03/2024-S 1234567890 [390.533.447-05]",
                           "4 CARLOS DEVEDOR 03/2024-S -5000 []",
                           "1 JOSÉ DA SILVA 03/2024-S 123450 [111.444.777-35]", "6 PEDRO SOUZA 03/2024-S 6000 [1]",
                           "7 PEDRO SOUZA 03/2024-S 7000 [2]"}));

    // Blank items and spaces around commas are ignored, as " 3 ,,1 ," shows. With except set,
    // every listed code is left out and the rest keep name order. The code option switches the
    // listing to ascending code.
    const struct {
        TFiltrosExportaCheque filters;
        QList<int> codes;
    } cases[] = {
        {march("3, 1"), {3, 1}},
        {march(" 3 ,,1 ,"), {3, 1}},
        {march("3, 1", true), {5, 2, 4, 6, 7}},
        {march("8"), {}},
        {march({}, false, true), {1, 2, 3, 4, 5, 6, 7}},
        {march("7, 2", false, true), {2, 7}},
        {of("04/2024", "S"), {2}},
        {of("03/2024", "A"), {2}},
    };
    for (const auto& c : cases) {
        QList<int> codes;
        for (const ChequeRow& r : data.Search(c.filters))
            codes << r.employee;
        EXPECT_EQ(codes, c.codes) << c.filters.employees.toStdString() << " " << c.filters.orderByCode;
    }
}

// Each refusal is a payroll::RuleError carrying the message and the name of the field to blame.
// Only the message's start is compared, so any help text after it is not pinned. "/" is what an
// empty competence mask leaves.
TEST_F(ChequeExportTest, RefusesBadFieldsWithTheFieldAtFault)
{
    const struct {
        TFiltrosExportaCheque filters;
        const char* message;
        const char* field;
    } cases[] = {
        {of("/", "S"), "O campo Competencia deve ser preenchido!", "COMPETENCIA"},
        {of("13/2024", "S"), "Mes/Ano competencia inválido.", "COMPETENCIA"},
        {of("00/2024", "S"), "Mes/Ano competencia inválido.", "COMPETENCIA"},
        {of("3a/2024", "S"), "Mes/Ano competencia inválido.", "COMPETENCIA"},
        {of("03/2024", ""), "O campo Ordem deve ser preenchido!", "ORDEM"},
        {march("1, 2x"), "\"2x\" não é um código de funcionário: informe números inteiros separados por vírgula.",
         "FUNCIONARIOS"},
        {march("1) or (1=1"), "\"1) or (1=1\" não é um código de funcionário", "FUNCIONARIOS"},
        {march("-1"), "\"-1\" não é um código de funcionário", "FUNCIONARIOS"},
        {march("99999999999"), "\"99999999999\" não é um código de funcionário", "FUNCIONARIOS"},
    };
    // Search must throw for each case; returning normally counts as a failure.
    for (const auto& c : cases) {
        try {
            data.Search(c.filters);
            ADD_FAILURE() << "accepted: " << c.message;
        } catch (const payroll::RuleError& e) {
            EXPECT_TRUE(e.text().startsWith(QString::fromUtf8(c.message))) << e.text().toStdString();
            EXPECT_EQ(e.field(), c.field) << c.message;
        }
    }
}

// Rows are in name order, so index 6 is employee 7, the second PEDRO SOUZA. With him unticked, the
// remaining PEDRO SOUZA needs no code in his file name.
TEST_F(ChequeExportTest, WritesOneExactFilePerTickedPositiveSheet)
{
    QList<ChequeRow> rows = data.Search(march());
    rows[6].selected = false;  // the second PEDRO SOUZA
    const imports::ChequeExportResult result = data.Export(march(), rows);

    // result.files follows row order, while entries() is sorted, which is why the two lists order
    // ANA and A_B differently.
    EXPECT_EQ(result.folder, folder());
    // The only other PEDRO SOUZA is not ticked: no code is needed.
    EXPECT_EQ(result.files, QStringList({"A_B.che", "ANA.che", "BRUNO_GRANDE.che", "JOSÉ_DA_SILVA.che",
                                         "PEDRO_SOUZA.che"}));
    EXPECT_EQ(entries(folder()), QStringList({"ANA.che", "A_B.che", "BRUNO_GRANDE.che", "JOSÉ_DA_SILVA.che",
                                              "PEDRO_SOUZA.che"}));
    EXPECT_EQ(cheque("JOSÉ_DA_SILVA.che"), QByteArray("03/2024-S\r\nJOS\xC9 DA SILVA\r\n01234,50\r\n11144477735\r\n"));
    EXPECT_EQ(cheque("ANA.che"), QByteArray("03/2024-S\r\nANA\r\n00000,50\r\n52998224725\r\n"));
    EXPECT_EQ(cheque("BRUNO_GRANDE.che"), QByteArray("03/2024-S\r\nBRUNO GRANDE\r\n12345678,90\r\n39053344705\r\n"));
    EXPECT_EQ(cheque("A_B.che"), QByteArray("03/2024-S\r\nA/B\r\n00010,00\r\n12345678909\r\n"));
    EXPECT_EQ(cheque("PEDRO_SOUZA.che"), QByteArray("03/2024-S\r\nPEDRO SOUZA\r\n00060,00\r\n1\r\n"));

    // The debtor is left out and named.
    EXPECT_EQ(describe(result.notPositive), QStringList({"4 CARLOS DEVEDOR 03/2024-S -5000 []"}));
    // The message lists each left-out sheet as "code - name: amount", with the amount formatted in
    // the data's locale.
    EXPECT_EQ(TdmExportaCheque::NotPositiveMessage(result.notPositive),
              QString::fromUtf8("Os cheques abaixo não foram gerados porque o valor líquido não é maior que "
                                "zero:\n4 - CARLOS DEVEDOR: -50,00"));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("CARLOS_DEVEDOR.che")));
}

// The earlier file is longer than the new cheque, so any leftover trailing bytes would show if the
// file were not replaced whole.
TEST_F(ChequeExportTest, SameNamesEachGetTheirCodeAndAnEarlierFileIsReplaced)
{
    // The folder is made by hand here because no export has run yet.
    QDir().mkpath(folder());
    QFile old(QDir(folder()).filePath("ANA.che"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("A MUCH LONGER EARLIER CHEQUE THAT MUST NOT SHOW THROUGH\r\n");
    old.close();

    // ANA's name is unique and gets no code. Both PEDRO SOUZA rows are exported, so each file
    // starts with its own code and no plain PEDRO_SOUZA.che is made.
    const QList<ChequeRow> rows = data.Search(march("2, 6, 7"));
    EXPECT_EQ(data.Export(march("2, 6, 7"), rows).files,
              QStringList({"ANA.che", "6_PEDRO_SOUZA.che", "7_PEDRO_SOUZA.che"}));
    EXPECT_EQ(cheque("ANA.che"), QByteArray("03/2024-S\r\nANA\r\n00000,50\r\n52998224725\r\n"));
    EXPECT_EQ(cheque("6_PEDRO_SOUZA.che"), QByteArray("03/2024-S\r\nPEDRO SOUZA\r\n00060,00\r\n1\r\n"));
    EXPECT_EQ(cheque("7_PEDRO_SOUZA.che"), QByteArray("03/2024-S\r\nPEDRO SOUZA\r\n00070,00\r\n2\r\n"));
    EXPECT_FALSE(QFile::exists(QDir(folder()).filePath("PEDRO_SOUZA.che")));

    // Names that differ only in letter case or in a character a file name
    // cannot hold would still meet on the operators' disks.
    QList<ChequeRow> alike = rows;
    // "Pedro Souza", "PEDRO/SOUZA" and "PEDRO_SOUZA" all lead to one file name once case is
    // ignored and the slash becomes an underscore. All three get their codes, in row order 2, 6,
    // 7.
    alike[1].name = "Pedro Souza";
    alike[2].name = "PEDRO/SOUZA";
    alike[0].name = "PEDRO_SOUZA";
    EXPECT_EQ(TdmExportaCheque::FileNames(alike, false),
              QStringList({"2_PEDRO_SOUZA.che", "6_Pedro_Souza.che", "7_PEDRO_SOUZA.che"}));
    // With the code option every name starts with its code anyway.
    EXPECT_EQ(data.Export(march("6, 7", false, true), data.Search(march("6, 7", false, true))).files,
              QStringList({"6_PEDRO_SOUZA.che", "7_PEDRO_SOUZA.che"}));
}

// The decimal separator comes from the locale given to the data object, not from the competence or
// the database.
TEST_F(ChequeExportTest, DecimalSeparatorIsTheWorkstations)
{
    data.setNumberLocale(QLocale(QLocale::English, QLocale::UnitedStates));
    data.Export(march("1"), data.Search(march("1")));
    EXPECT_EQ(cheque("JOSÉ_DA_SILVA.che"), QByteArray("03/2024-S\r\nJOS\xC9 DA SILVA\r\n01234.50\r\n11144477735\r\n"));
    // A machine without regional settings writes the Brazilian comma.
    if (QLocale::system().language() == QLocale::C) {
        EXPECT_EQ(imports::TdmExportaCheque::WorkstationNumbers().decimalPoint(), QStringLiteral(","));
    }
}

// A plain file named "Cheques" makes the folder path impossible to create, so Export must throw
// ChequeWriteError before writing anything.
TEST_F(ChequeExportTest, AFolderThatCannotBeCreatedIsReported)
{
    // "Cheques" is a file here, so the competence's folder cannot exist.
    QFile blocker(program.filePath("Cheques"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    try {
        data.Export(march("2"), data.Search(march("2")));
        ADD_FAILURE() << "no error";
    } catch (const ChequeWriteError& e) {
        // The path in the message uses the platform's native separators.
        EXPECT_EQ(e.text(), QString("Não foi possível criar a pasta %1.").arg(QDir::toNativeSeparators(folder())));
    }
}

// In name order the rows are A/B, ANA and BRUNO GRANDE. A_B.che is written before ANA's file
// fails, and BRUNO's is never reached.
TEST_F(ChequeExportTest, AFileThatCannotBeWrittenIsReportedAndNothingIsHalfWritten)
{
    // ANA's file name is taken by a folder: her cheque cannot be put in place.
    QDir().mkpath(QDir(folder()).filePath("ANA.che/inside"));
    const QList<ChequeRow> rows = data.Search(march("5, 2, 3"));
    try {
        data.Export(march("5, 2, 3"), rows);
        ADD_FAILURE() << "no error";
    } catch (const ChequeWriteError& e) {
        EXPECT_TRUE(e.text().startsWith(QString("Não foi possível gravar o arquivo %1: ")
                                            .arg(QDir::toNativeSeparators(QDir(folder()).filePath("ANA.che")))))
            << e.text().toStdString();
    }
    // The cheque before it is whole, the one after it was not started, and
    // no temporary file is left behind.
    EXPECT_EQ(entries(folder()), QStringList({"ANA.che", "A_B.che"}));
    EXPECT_EQ(cheque("A_B.che"), QByteArray("03/2024-S\r\nA/B\r\n00010,00\r\n12345678909\r\n"));
}

// A folder no one may add to or change while the object lives: read-only
// permissions, and for the superuser, whom permissions do not bind, the
// file system's immutable flag.
class ReadOnlyFolder {
public:
    // The folder keeps read and search rights for its owner but loses write, so new entries cannot
    // be made in it.
    explicit ReadOnlyFolder(const QString& path) : path_(path)
    {
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::ExeOwner);
        // For a caller without the right to set the immutable flag, the set call fails and the
        // permissions alone do the work.
        setImmutable(true);
    }
    // The flag is cleared first, because an immutable folder's permissions cannot be changed.
    // Write permission is then restored so the temporary program folder can be removed.
    ~ReadOnlyFolder()
    {
        setImmutable(false);
        QFile::setPermissions(path_, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // False where neither way holds (a file system without the flag).
    bool holds() const
    {
        QFile probe(QDir(path_).filePath("probe"));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        probe.remove();
        return false;
    }

private:
    // Reads the directory's flags and adds or removes only FS_IMMUTABLE_FL. Failures are not
    // reported here; holds() finds out whether either protection took hold.
    void setImmutable(bool on)
    {
        const int fd = ::open(QFile::encodeName(path_).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0)
            return;
        int flags = 0;
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }
    QString path_;
};

// The inner block restores the folder before the checks below run. GTEST_SKIP returns from the
// test, which still runs ReadOnlyFolder's destructor.
TEST_F(ChequeExportTest, AReadOnlyFolderIsReportedAndTheEarlierFileKept)
{
    QDir().mkpath(folder());
    QFile old(QDir(folder()).filePath("ANA.che"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("EARLIER\r\n");
    old.close();
    const QList<ChequeRow> rows = data.Search(march("2"));
    {
        ReadOnlyFolder readOnly(folder());
        if (!readOnly.holds())
            GTEST_SKIP() << "this file system lets the folder be written";
        try {
            data.Export(march("2"), rows);
            ADD_FAILURE() << "no error";
        } catch (const ChequeWriteError& e) {
            EXPECT_TRUE(e.text().startsWith(QString("Não foi possível gravar o arquivo %1: ")
                                                .arg(QDir::toNativeSeparators(QDir(folder()).filePath("ANA.che")))))
                << e.text().toStdString();
        }
    }
    // After the failed write the folder holds only the earlier ANA.che, with its contents
    // untouched.
    EXPECT_EQ(entries(folder()), QStringList({"ANA.che"}));
    EXPECT_EQ(cheque("ANA.che"), QByteArray("EARLIER\r\n"));
}

// These tests drive the screen itself, reusing the parent fixture's employees, sheets and
// temporary program folder.
class ChequeScreenTest : public ChequeExportTest {
protected:
    // Sub-windows are closed and their deferred deletes run before the base fixture tears down
    // what the screens use.
    void TearDown() override
    {
        if (window) {
            window->mdiArea()->closeAllSubWindows();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        ChequeExportTest::TearDown();
    }
    // The screen is opened through the main window's menu. It is then pointed at the temporary
    // program folder and the Brazilian locale, so its files land where folder() and cheque() look.
    TfrmExportaCheque* openScreen()
    {
        auto* screen = openFromMenu<TfrmExportaCheque>("Exportar Folha para Impressão de Cheques");
        if (screen) {
            screen->data().setProgramFolder(program.path());
            screen->data().setNumberLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        }
        return screen;
    }
    // Select-all makes the typed text replace the old value. keyClicks goes through the edit's
    // input rules, so characters the field refuses are dropped.
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // When the code is not among the items, findData gives -1 and the combo is left with no
    // current item.
    static void choose(QComboBox* combo, const QString& code) { combo->setCurrentIndex(combo->findData(code)); }
    // Writes each row as "x" (ticked) or "-" followed by the employee code, for example "x1" or
    // "-3".
    static QStringList ticks(const ChequeListModel* model)
    {
        QStringList out;
        for (int r = 0; r < model->rowCount(); ++r)
            out << QString("%1%2").arg(model->rows()[r].selected ? "x" : "-").arg(model->rows()[r].employee);
        return out;
    }
    // The screen has two phases. While filtering, only the filter widgets are enabled; while a
    // list is shown, only the grid and the list buttons are.
    static void expectFilterState(TfrmExportaCheque* screen, bool filter)
    {
        for (QWidget* w : std::initializer_list<QWidget*>{screen->competencia(), screen->ordem(),
                                                           screen->filtroFuncionarios(), screen->funcionarios(),
                                                           screen->ordenarPorCodigo(), screen->button("btnPesquisar"),
                                                           screen->button("btnFuncionarios"),
                                                           screen->button("btnFechar")})
            EXPECT_EQ(w->isEnabled(), filter) << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{screen->grid(), screen->button("btnGerar"),
                                                           screen->button("btnCancelar"), screen->button("btnMarcar"),
                                                           screen->button("btnDesmarcar")})
            EXPECT_EQ(w->isEnabled(), !filter) << w->objectName().toStdString();
    }
    // Clicks "..." and, once the employee search is up, picks the first
    // employee whose name starts with `name` (or cancels when empty).
    void pickEmployee(TfrmExportaCheque* screen, const QString& name)
    {
        // The click below blocks inside the search dialog's own event loop, so the answer is given
        // by zero-delay timers that run there. Each call retries up to 100 times until the dialog
        // is the active modal widget.
        bool answered = false;
        std::function<void(int)> answer = [&](int tries) {
            if (auto* search = qobject_cast<employees::TfrmPesqFuncionario*>(QApplication::activeModalWidget())) {
                answered = true;
                if (name.isEmpty()) {
                    search->reject();
                    return;
                }
                search->nome()->setText(name);
                search->pesquisar();
                search->ok();
            } else if (tries > 0) {
                // The timer captures answer by reference. That reference stays valid because this
                // method returns only after the click, and so the dialog, has ended.
                QTimer::singleShot(0, [&answer, tries] { answer(tries - 1); });
            }
        };
        // The first call finds no dialog yet and only schedules the next try.
        answer(100);
        QTest::mouseClick(screen->button("btnFuncionarios"), Qt::LeftButton);
        EXPECT_TRUE(answered);
    }
    void clickTick(TfrmExportaCheque* screen, int row)
    {
        // Clicks the centre of the tick column's cell, so the click lands on the check box rather
        // than on the name.
        const QRect cell = screen->grid()->visualRect(screen->model()->index(row, ChequeListModel::Selec));
        QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

// Each check builds on the fields left by the one before it. One click must raise exactly one
// message and put the focus on the field being refused.
TEST_F(ChequeScreenTest, FieldsAreCheckedInOrderWithTheFocusOnTheFieldAtFault)
{
    TfrmExportaCheque* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Exportar Folha de Pagamento para Imprimir Cheques");
    ASSERT_NE(qobject_cast<QMdiSubWindow*>(screen->parentWidget()), nullptr);
    expectFilterState(screen, true);

    const struct {
        std::function<void()> fill;
        const char* message;
        QWidget* focus;
    } checks[] = {
        {[] {}, "O campo Competencia deve ser preenchido!", screen->competencia()},
        {[&] { type(screen->competencia(), "132024"); }, "Mes/Ano competencia inválido.", screen->competencia()},
        // Letters cannot be typed into the competence.
        {[&] { type(screen->competencia(), "ab0c3/2024"); }, "O campo Ordem deve ser preenchido!", screen->ordem()},
        {[&] {
             choose(screen->ordem(), "S");
             type(screen->funcionarios(), "1, 2 or 1=1");
         },
         "\"2 or 1=1\" não é um código de funcionário", screen->funcionarios()},
    };
    for (const auto& c : checks) {
        c.fill();
        dialogs.clear();
        QTest::mouseClick(screen->button("btnPesquisar"), Qt::LeftButton);
        ASSERT_EQ(dialogs.entries.size(), 1u) << c.message;
        EXPECT_TRUE(dialogs.last().startsWith(QString::fromUtf8(c.message))) << dialogs.last().toStdString();
        EXPECT_EQ(screen->focusWidget(), c.focus) << c.message;
        expectFilterState(screen, true);
    }
    EXPECT_EQ(screen->competencia()->text(), "03/2024");
    screen->funcionarios()->clear();
    dialogs.clear();
    // With the employee codes cleared the search passes silently. The screen enters the list
    // phase, and searching alone creates no Cheques folder.
    QTest::mouseClick(screen->button("btnPesquisar"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.last().toStdString();
    expectFilterState(screen, false);
    EXPECT_EQ(screen->model()->rowCount(), 7);
    EXPECT_FALSE(QDir(program.filePath("Cheques")).exists());
}

TEST_F(ChequeScreenTest, TheListIsTickedAndTheTickedSheetsAreExported)
{
    TfrmExportaCheque* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    type(screen->competencia(), "032024");
    choose(screen->ordem(), "S");
    // The code option orders the rows 1 to 7, and every row starts ticked.
    screen->ordenarPorCodigo()->setChecked(true);
    QTest::mouseClick(screen->button("btnPesquisar"), Qt::LeftButton);
    ASSERT_EQ(ticks(screen->model()), QStringList({"x1", "x2", "x3", "x4", "x5", "x6", "x7"}));
    const ChequeListModel* model = screen->model();
    EXPECT_EQ(model->headerData(ChequeListModel::Selec, Qt::Horizontal).toString(), ".");
    EXPECT_EQ(model->headerData(ChequeListModel::Nome, Qt::Horizontal).toString(), "Funcionários");
    EXPECT_EQ(model->index(0, ChequeListModel::Nome).data().toString(), "JOSÉ DA SILVA");
    EXPECT_EQ(model->index(0, ChequeListModel::Competencia).data().toString(), "03/2024");
    EXPECT_EQ(model->index(0, ChequeListModel::Ordem).data().toString(), "S");
    // The grid shows amounts with thousands separators in the Brazilian format. File lines have no
    // such separators.
    EXPECT_EQ(model->index(2, ChequeListModel::Valor).data().toString(), "12.345.678,90");
    EXPECT_EQ(model->index(3, ChequeListModel::Valor).data().toString(), "-50,00");
    EXPECT_EQ(model->index(0, ChequeListModel::Selec).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    QTest::mouseClick(screen->button("btnDesmarcar"), Qt::LeftButton);
    EXPECT_EQ(ticks(model), QStringList({"-1", "-2", "-3", "-4", "-5", "-6", "-7"}));
    QTest::mouseClick(screen->button("btnMarcar"), Qt::LeftButton);
    EXPECT_EQ(ticks(model), QStringList({"x1", "x2", "x3", "x4", "x5", "x6", "x7"}));
    // One click on a tick switches it once; a click on the name leaves it.
    clickTick(screen, 2);
    clickTick(screen, 4);
    clickTick(screen, 4);
    const QRect name = screen->grid()->visualRect(model->index(1, ChequeListModel::Nome));
    QTest::mouseClick(screen->grid()->viewport(), Qt::LeftButton, {}, name.center());
    EXPECT_EQ(ticks(model), QStringList({"x1", "x2", "-3", "x4", "x5", "x6", "x7"}));
    EXPECT_EQ(model->index(2, ChequeListModel::Selec).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Space switches the current row's tick.
    screen->grid()->setCurrentIndex(model->index(5, ChequeListModel::Nome));
    QTest::keyClick(screen->grid(), Qt::Key_Space);
    EXPECT_EQ(ticks(model), QStringList({"x1", "x2", "-3", "x4", "x5", "-6", "x7"}));
    QTest::keyClick(screen->grid(), Qt::Key_Space);
    EXPECT_EQ(ticks(model), QStringList({"x1", "x2", "-3", "x4", "x5", "x6", "x7"}));

    dialogs.clear();
    // Because the code option is set, every file name starts with the code. The unticked employee
    // 3 and the debtor get no file.
    QTest::mouseClick(screen->button("btnGerar"), Qt::LeftButton);
    // The debtor's cheque is not written and he is named; nothing else is said.
    EXPECT_EQ(dialogs.texts(), QStringList({QString::fromUtf8("Os cheques abaixo não foram gerados porque o valor "
                                                              "líquido não é maior que zero:\n4 - CARLOS DEVEDOR: "
                                                              "-50,00")}));
    EXPECT_EQ(entries(folder()), QStringList({"1_JOSÉ_DA_SILVA.che", "2_ANA.che", "5_A_B.che", "6_PEDRO_SOUZA.che",
                                              "7_PEDRO_SOUZA.che"}));
    EXPECT_EQ(cheque("2_ANA.che"), QByteArray("03/2024-S\r\nANA\r\n00000,50\r\n52998224725\r\n"));
    expectFilterState(screen, true);
    // After a successful export the list is emptied and the screen returns to the filter phase.
    EXPECT_EQ(screen->model()->rowCount(), 0);

    // Again without the code: no message when every ticked net is positive.
    screen->ordenarPorCodigo()->setChecked(false);
    // Index 1 of the filter combo makes the code list an exclusion, so employee 4 is left out.
    // With the code option cleared, the rows come in name order.
    type(screen->funcionarios(), "4");
    screen->filtroFuncionarios()->setCurrentIndex(1);
    QTest::mouseClick(screen->button("btnPesquisar"), Qt::LeftButton);
    EXPECT_EQ(ticks(model), QStringList({"x5", "x2", "x3", "x1", "x6", "x7"}));
    dialogs.clear();
    // The four unique names get files without codes. The PEDRO SOUZA files keep their codes, and
    // the earlier 6_ and 7_ files are rewritten in place.
    QTest::mouseClick(screen->button("btnGerar"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.last().toStdString();
    EXPECT_EQ(entries(folder()), QStringList({"1_JOSÉ_DA_SILVA.che", "2_ANA.che", "5_A_B.che", "6_PEDRO_SOUZA.che",
                                              "7_PEDRO_SOUZA.che", "ANA.che", "A_B.che", "BRUNO_GRANDE.che",
                                              "JOSÉ_DA_SILVA.che"}));
    expectFilterState(screen, true);
}

TEST_F(ChequeScreenTest, TheEmployeeSearchAppendsToTheCodeList)
{
    TfrmExportaCheque* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    // Each chosen employee's code is appended to the text with ", ". Cancelling the search leaves
    // the text as it was.
    pickEmployee(screen, "BRUNO");
    EXPECT_EQ(screen->funcionarios()->text(), "3");
    pickEmployee(screen, "ANA");
    EXPECT_EQ(screen->funcionarios()->text(), "3, 2");
    pickEmployee(screen, "");
    EXPECT_EQ(screen->funcionarios()->text(), "3, 2");
    type(screen->competencia(), "032024");
    choose(screen->ordem(), "S");
    // The search lists the picked codes 3 and 2 in name order, so ANA comes before BRUNO GRANDE.
    QTest::mouseClick(screen->button("btnPesquisar"), Qt::LeftButton);
    EXPECT_EQ(ticks(screen->model()), QStringList({"x2", "x3"}));
}

TEST_F(ChequeScreenTest, CancelAndAFailedExportKeepTheOperatorInControl)
{
    TfrmExportaCheque* screen = openScreen();
    ASSERT_NE(screen, nullptr);
    type(screen->competencia(), "032024");
    choose(screen->ordem(), "S");
    type(screen->funcionarios(), "2");
    QTest::mouseClick(screen->button("btnPesquisar"), Qt::LeftButton);
    ASSERT_EQ(screen->model()->rowCount(), 1);
    // Cancel empties the list and returns to the filter phase without writing anything, and it
    // keeps the typed codes.
    QTest::mouseClick(screen->button("btnCancelar"), Qt::LeftButton);
    expectFilterState(screen, true);
    EXPECT_EQ(screen->model()->rowCount(), 0);
    EXPECT_FALSE(QDir(program.filePath("Cheques")).exists());
    EXPECT_EQ(screen->funcionarios()->text(), "2");

    // The cheque's name is taken by a folder: the error is shown, the list
    // stays for another try once the way is clear.
    QDir().mkpath(QDir(folder()).filePath("ANA.che/inside"));
    QTest::mouseClick(screen->button("btnPesquisar"), Qt::LeftButton);
    dialogs.clear();
    QTest::mouseClick(screen->button("btnGerar"), Qt::LeftButton);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    EXPECT_TRUE(dialogs.last().startsWith(QString::fromUtf8("Não foi possível gravar o arquivo ")))
        << dialogs.last().toStdString();
    expectFilterState(screen, false);
    EXPECT_EQ(screen->model()->rowCount(), 1);

    // Once the blocking folder is gone, the same list exports without a message and the screen
    // returns to the filter phase.
    ASSERT_TRUE(QDir(QDir(folder()).filePath("ANA.che")).removeRecursively());
    dialogs.clear();
    QTest::mouseClick(screen->button("btnGerar"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.last().toStdString();
    EXPECT_EQ(cheque("ANA.che"), QByteArray("03/2024-S\r\nANA\r\n00000,50\r\n52998224725\r\n"));
    expectFilterState(screen, true);

    // Closing the frame with a list on screen writes nothing.
    type(screen->funcionarios(), "1");
    QTest::mouseClick(screen->button("btnPesquisar"), Qt::LeftButton);
    ASSERT_EQ(screen->model()->rowCount(), 1);
    auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget());
    ASSERT_NE(frame, nullptr);
    // Closing the MDI frame while a list is shown writes no cheque for employee 1. After the
    // deferred delete, the main window has no working windows left.
    frame->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window->workingWindows().isEmpty());
    EXPECT_EQ(entries(folder()), QStringList({"ANA.che"}));
}

}  // namespace
