/*
 * Checks the pharmacy import end to end against the fixture database. Fixed-width text files are
 * written to a temporary directory and read into PharmacyRow values by TdmImpFarmacia. The rows
 * are compared as pipe-joined strings, then saved as payroll lines with one audit row each. SetUp
 * builds employees and March 2024 sheets whose CPFs cover a match, a repeated CPF, a masked CPF
 * and a CPF from company 2. Save takes the rows Read produced, so each save test reads first; the
 * last test drives the same flow through the menu screen, its messages, confirmation and cancel
 * button.
 */
#include "ImportsFixture.h"

#include "imports/EntryTypeField.h"
#include "imports/ImportGridModel.h"
#include "imports/TdmImpFarmacia.h"
#include "imports/TfrmImpFarmacia.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using imports::PharmacyRequest;
using imports::PharmacyRow;
using imports::TdmImpFarmacia;
using imports::TfrmImpFarmacia;

namespace {

// Entry type the file's amounts are posted under; Validate is expected to return it for the
// request's type text "5", and sheet 100 already holds two lines of it.
constexpr int kPharmacyType = 5;

// One record of the pharmacy's file: CPF at 8, name at 21, month at 68,
// amount right-aligned at 77 to 83.
QString record(const QString& cpf, const QString& name, const QString& month, const QString& amount)
{
    // The truncate flag cuts values longer than their field: "1.234,00" has 8 characters and lands
    // as "1.234,0" in the 7-character amount field, which the expected rows still read as 123400
    // cents. An empty CPF becomes 11 spaces, as the third expected row shows.
    return QStringLiteral("0000001") + cpf.leftJustified(11, u' ', true) + QStringLiteral("  ")
           + name.leftJustified(46, u' ', true) + QStringLiteral(" ") + month.leftJustified(7, u' ', true)
           + QStringLiteral("  ") + amount.rightJustified(7, u' ', true) + QStringLiteral("   FIM");
}

class PharmacyTest : public imports_test::ImportsTest {
protected:
    void SetUp() override
    {
        // Base setup runs first so the helper calls below have the fixture database to write into.
        ImportsTest::SetUp();
        addEmployeeWithCpf(5, "JOSÉ DA SILVA", "52998224725");
        // Stored with its mask while the file gives bare digits; the expected rows report this
        // employee as not found, so the masked stored value is not matched.
        addEmployeeWithCpf(6, "MARIA SOUZA", "111.444.777-35");
        // The same CPF twice in the company: the one with the sheet is used.
        addEmployeeWithCpf(7, "PEDRO ANTIGO", "39053344705");
        addEmployeeWithCpf(8, "PEDRO ALVES", "39053344705");
        // A CPF only the other company has.
        addEmployeeWithCpf(9, "CARLOS", "12345678909", 2);
        // Competence "03/2024" and order "S" match every request the tests build, so these are the
        // sheets Read can attach rows to.
        addSheet(100, 5, "03/2024", "S");
        addLine(100, 1, 1, "2000.00");
        addLine(100, 2, kPharmacyType, "50.00");
        addLine(100, 3, kPharmacyType, "7.00");
        addSheet(101, 8, "03/2024", "S");
        // Belongs to company 2 and must stay without lines after Save.
        addSheet(102, 9, "03/2024", "S", 2);
        // Sheet 103 exists for employee 6, so that row's "not found" comes from the CPF lookup and
        // not from a missing sheet.
        addSheet(103, 6, "03/2024", "S");
    }

    // Each call writes a new numbered file, so the two encodings in one test never overwrite each
    // other. The QFile is flushed and closed by its destructor at return, before the caller opens
    // the path.
    QString writeFile(const QStringList& lines, bool windows1252 = false)
    {
        // CRLF follows every line, the last one included.
        const QString text = lines.join("\r\n") + "\r\n";
        QByteArray bytes;
        if (windows1252) {
            // Each code point below 256 becomes one byte, which for the accented capital used here
            // is its windows-1252 byte; anything above becomes '?'.
            for (const QChar c : text)
                bytes.append(char(c.unicode() < 256 ? c.unicode() : '?'));
        } else {
            bytes = text.toUtf8();
        }
        QFile f(dir.filePath(QString("farmacia%1.txt").arg(++files)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // A heading line, then one record per outcome Read must report: match, repeated CPF, blank
    // CPF, other company, masked CPF, wrong month, bad text amount, negative amount, a dot-grouped
    // amount, and a record cut at 40 characters before its month and amount. The first name
    // carries CPF digits, yet the expected name is only "JOSÉ DA SILVA".
    QStringList fileLines() const
    {
        return {
            "CABECALHO DA FARMACIA",
            record("52998224725", "JOSÉ DA SILVA 52998224725", "03/2024", "12,50"),
            record("39053344705", "PEDRO ALVES", "03/2024", "30,00"),
            record("", "SEM CPF", "03/2024", "1,00"),
            record("12345678909", "CARLOS", "03/2024", "1,00"),
            record("11144477735", "MARIA SOUZA", "03/2024", "1,00"),
            record("52998224725", "JOSÉ DA SILVA", "02/2024", "1,00"),
            record("52998224725", "JOSÉ DA SILVA", "03/2024", "12a,00"),
            record("52998224725", "JOSÉ DA SILVA", "03/2024", "-1,00"),
            record("52998224725", "JOSÉ DA SILVA", "03/2024", "1.234,00"),
            record("11144477735", "MARIA SOUZA", "03/2024", "1,00").left(40),
        };
    }
    // "CPF|NOME|MES|centavos|employee|sheet|problem".
    static QStringList describe(const QList<PharmacyRow>& rows)
    {
        QStringList out;
        // The first arg call fills %1 to %3 at once; each later single arg fills the lowest
        // remaining marker, so the call order fixes the column order.
        for (const PharmacyRow& r : rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                       .arg(r.cpf, r.nome, r.mesAno)
                       .arg(r.cents)
                       .arg(r.employee)
                       .arg(r.sheet)
                       .arg(r.problem);
        return out;
    }

    // Holds the written files for the fixture's lifetime; files counts them to build unique names.
    QTemporaryDir dir;
    int files = 0;
};

// Same order as the records after the heading. Cents are the amount times 100, e.g. "12,50" gives
// 1250. The wrong-month row keeps employee 5 but gets sheet 0, the bad-amount rows keep employee
// and sheet with 0 cents, and the cut record has an empty month.
const QStringList kExpectedRows{
    "52998224725|JOSÉ DA SILVA|03/2024|1250|5|100|",
    "39053344705|PEDRO ALVES|03/2024|3000|8|101|",
    "           |SEM CPF|03/2024|100|0|0|Funcionário não encontrado pelo número do CPF",
    "12345678909|CARLOS|03/2024|100|0|0|Funcionário não encontrado pelo número do CPF",
    "11144477735|MARIA SOUZA|03/2024|100|0|0|Funcionário não encontrado pelo número do CPF",
    "52998224725|JOSÉ DA SILVA|02/2024|100|5|0|Compentência do arquivo está diferente da competência informada",
    "52998224725|JOSÉ DA SILVA|03/2024|0|5|100|Valor da despesa inválido.",
    "52998224725|JOSÉ DA SILVA|03/2024|0|5|100|Valor da despesa inválido.",
    "52998224725|JOSÉ DA SILVA|03/2024|123400|5|100|",
    "11144477735|MARIA SOUZA||0|0|0|Funcionário não encontrado pelo número do CPF",
};

// The same file in UTF-8 and in windows-1252 gives the same rows: positions
// are characters, not bytes.
TEST_F(PharmacyTest, ReadsTheFileInEitherEncoding)
{
    // One instance reads both files, and the second read must give the same rows as the first.
    TdmImpFarmacia data(dm);
    for (bool windows1252 : {false, true}) {
        const PharmacyRequest request{writeFile(fileLines(), windows1252), "03/2024", "S", "5"};
        EXPECT_EQ(data.Validate(request), kPharmacyType);
        // Streaming the flag names the encoding that failed.
        EXPECT_EQ(describe(data.Read(request)), kExpectedRows) << windows1252;
    }
    // Only the heading: no rows.
    EXPECT_TRUE(data.Read({writeFile({"CABECALHO"}), "03/2024", "S", "5"}).isEmpty());
}

TEST_F(PharmacyTest, SavingReplacesOrAddsTheLineWithItsAuditRow)
{
    TdmImpFarmacia data(dm);
    const PharmacyRequest request{writeFile(fileLines()), "03/2024", "S", "5"};
    const QList<PharmacyRow> rows = data.Read(request);
    // Three rows have no problem: the two March amounts of employee 5 and the one of employee 8.
    EXPECT_EQ(data.Save(rows, "03/2024", kPharmacyType), 3);
    // The first line of the type gets the second amount of the employee.
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=1234.00", "3:5=7.00"}));
    EXPECT_EQ(storedLines(101), QStringList({"1:5=30.00"}));
    EXPECT_EQ(storedLines(102), QStringList());
    const fb::ResultSet added =
        query("select DATA_LF, QTDE_LF from LANCFOLHA where CODFOLHA_LF = 101 and ORDEM_LF = 1");
    // A new line is dated the first day of the competence month and gets quantity 1.
    EXPECT_EQ(added.rows[0][0].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(added.rows[0][1].toDouble(), 1.0);
    QStringList audit;
    for (const auto& r : query("select CHAVE_LG, ARQUIVO_LG, CAMPO_LG, VALORANTIGO_LG, VALORATUAL_LG from LOG "
                               "order by ID_LG")
                             .rows)
        audit << QStringList{r[0].toString(), r[1].toString(), r[2].toString(), r[3].toString(), r[4].toString()}
                     .join(";");
    // One audit row per written row, in row order, keyed "sheet|order", with old and new amounts
    // in comma-decimal text; the added line's old value is "0,00".
    EXPECT_EQ(audit, QStringList({"100|2;TIPOLANC;IMPORTAÇÃO DESP.;50,00;12,50",
                                  "101|1;TIPOLANC;IMPORTAÇÃO DESP.;0,00;30,00",
                                  "100|2;TIPOLANC;IMPORTAÇÃO DESP.;12,50;1234,00"}));
}

// Each row's line and audit row are one: an audit failure on the second row
// leaves the first row saved and nothing of the second.
TEST_F(PharmacyTest, ARowThatFailsLeavesNothingHalfWritten)
{
    TdmImpFarmacia data(dm);
    const QList<PharmacyRow> rows = data.Read({writeFile(fileLines()), "03/2024", "S", "5"});
    // The trigger aborts only the audit insert keyed "101|1", which belongs to the second good
    // row.
    ddl("create exception E_TESTE 'falha de teste'");
    ddl("create trigger T_TESTE for LOG before insert as begin if (new.CHAVE_LG = '101|1') then exception E_TESTE; "
        "end");
    // The database error leaves Save as an exception instead of being collected per row.
    EXPECT_THROW(data.Save(rows, "03/2024", kPharmacyType), fb::Error);
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=12.50", "3:5=7.00"}));
    EXPECT_EQ(storedLines(101), QStringList());
    // Only the first row's audit row exists.
    EXPECT_EQ(count("select count(*) from LOG"), 1);
}

// Another station deletes a sheet after the file was read: that row is
// skipped and named, the others are written.
TEST_F(PharmacyTest, ASheetDeletedMeanwhileIsSkippedAndReported)
{
    TdmImpFarmacia data(dm);
    const QList<PharmacyRow> rows = data.Read({writeFile(fileLines()), "03/2024", "S", "5"});
    // Deleting sheet 101 between Read and Save stands for another station's change.
    exec("delete from FOLHA where CODIGO_FL = 101");
    // The two good rows on sheet 100 are written; the row for sheet 101 is not counted.
    EXPECT_EQ(data.Save(rows, "03/2024", kPharmacyType), 2);
    ASSERT_EQ(data.vanished().size(), 1);
    // The message is a fixed sentence followed by "employee - name" for each skipped row.
    EXPECT_EQ(TdmImpFarmacia::vanishedMessage(data.vanished()),
              "As folhas de pagamento dos funcionários abaixo foram excluídas depois da leitura do arquivo e não "
              "receberam o lançamento:\n8 - PEDRO ALVES");
    EXPECT_EQ(storedLines(100), QStringList({"1:1=2000.00", "2:5=1234.00", "3:5=7.00"}));
    EXPECT_EQ(count("select count(*) from LANCFOLHA where CODFOLHA_LF = 101"), 0);
}

TEST_F(PharmacyTest, TheScreenFromTheMenu)
{
    // Opened by its menu caption; the window title differs from that caption.
    auto* screen = openFromMenu<TfrmImpFarmacia>("Importar Despesas da Farmácia");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Importar Débitos da Farmácia");
    // Nothing can be saved until a file is loaded.
    EXPECT_FALSE(screen->button("Gravar")->isEnabled());
    // findData returns -1 when absent, so >= 1 checks that type 5 is listed and not at index 0.
    EXPECT_GE(screen->tipo()->list()->findData(kPharmacyType), 1);  // every type

    const QString file = writeFile(fileLines());
    struct Case {
        QString file;
        const char* competence;
        const char* order;
        const char* type;
        const char* message;
        QWidget* focus;
    };
    // Each case leaves exactly one field wrong. A file name of one space counts as empty, and "5
    // or 1=1" gets the unknown-code message instead of being read as 5.
    const Case cases[] = {
        {" ", "03/2024", "S", "5", "O campo Arquivo deve ser preenchido!", screen->arquivo()},
        {dir.filePath("nada.txt"), "03/2024", "S", "5", "Arquivo não encontrado.", screen->arquivo()},
        {file, "", "S", "5", "O campo Competência deve ser preenchido!", screen->competencia()},
        {file, "13/2024", "S", "5", "Mes/Ano competencia inválido.", screen->competencia()},
        {file, "03/2024", "", "5", "O campo Ordem deve ser preenchido!", screen->ordem()},
        {file, "03/2024", "S", "", "O campo Tipo de Lançamento deve ser preenchido!", screen->tipo()->code()},
        {file, "03/2024", "S", "99999", "Código do tipo de lançamento inválido", screen->tipo()->code()},
        {file, "03/2024", "S", "5 or 1=1", "Código do tipo de lançamento inválido", screen->tipo()->code()},
    };
    for (const Case& c : cases) {
        // Cleared so each case's count sees only its own dialog.
        dialogs.clear();
        screen->arquivo()->setText(c.file);
        screen->competencia()->setText(c.competence);
        screen->ordem()->setCurrentIndex(screen->ordem()->findData(QString(c.order)));
        screen->tipo()->code()->setText(c.type);
        QTest::mouseClick(screen->button("Abrir Arquivo"), Qt::LeftButton);
        ASSERT_EQ(dialogs.entries.size(), 1u) << c.message;
        EXPECT_EQ(dialogs.entries[0].kind, "error");
        EXPECT_EQ(dialogs.last(), c.message);
        // Focus lands on the field at fault.
        EXPECT_EQ(screen->focusWidget(), c.focus) << c.message;
        EXPECT_FALSE(screen->loaded());
    }

    // The last case left file, competence and order valid, so only the type needs resetting before
    // a clean load.
    screen->tipo()->code()->setText("5");
    dialogs.clear();
    QTest::mouseClick(screen->button("Abrir Arquivo"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty());
    ASSERT_TRUE(screen->loaded());
    // The type field is locked while rows are loaded.
    EXPECT_FALSE(screen->tipo()->isEnabled());
    ASSERT_EQ(screen->model()->rowCount(), kExpectedRows.size());
    // Row 0 has no problem and is green; row 2, the blank CPF, has a problem and is red with white
    // text.
    EXPECT_EQ(screen->model()->index(0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(130, 255, 130));
    EXPECT_EQ(screen->model()->index(2, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 74, 74));
    EXPECT_EQ(screen->model()->index(2, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    // Column 3 shows row 8's 123400 cents with dot grouping and a decimal comma.
    EXPECT_EQ(screen->model()->index(8, 3).data().toString(), "1.234,00");

    // "Não" writes nothing and keeps the list.
    dialogs.answers = {false};
    // The queued answer is consumed by the confirmation; answering no writes nothing.
    QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].text, "Tem certeza que deseja gravar os dados?");
    // The confirmation's default button is No.
    EXPECT_TRUE(dialogs.entries[0].defaultNo);
    EXPECT_TRUE(screen->loaded());
    EXPECT_EQ(count("select count(*) from LOG"), 0);

    dialogs.clear();
    dialogs.answers = {true};
    QTest::mouseClick(screen->button("Gravar"), Qt::LeftButton);
    // Only the confirmation appears; a successful save shows no further message.
    EXPECT_EQ(dialogs.texts(), QStringList({"Tem certeza que deseja gravar os dados?"}));
    EXPECT_FALSE(screen->loaded());
    EXPECT_EQ(screen->model()->rowCount(), 0);
    EXPECT_EQ(storedLines(101), QStringList({"1:5=30.00"}));

    // "Desistir" empties the list.
    QTest::mouseClick(screen->button("Abrir Arquivo"), Qt::LeftButton);
    // The fields still hold the last valid inputs, so a second click reloads the same file.
    ASSERT_TRUE(screen->loaded());
    QTest::mouseClick(screen->button("Desistir"), Qt::LeftButton);
    EXPECT_FALSE(screen->loaded());
    EXPECT_EQ(screen->model()->rowCount(), 0);
}

}  // namespace
