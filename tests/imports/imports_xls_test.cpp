/*
 * Checks the spreadsheet import that creates payroll sheets from an XLS file. Rows come either
 * from a fixture file through the real reader or from an in-memory MemorySheet; TdmFolhaXls::Read
 * turns them into XlsRow values, which are compared as pipe-joined strings. Generate then creates
 * or reuses one sheet per row and writes a line and an audit row for each, all or nothing.
 * ValidateOpen refuses a competence that already has lines. SetUp gives employees CPFs in
 * different masks, one marked "D" and the same person in company 2. The screen test repeats these
 * steps through the menu window, swapping in a test reader.
 */
#include "ImportsFixture.h"

#include "imports/EntryTypeField.h"
#include "imports/ImportAmount.h"
#include "imports/ImportGridModel.h"
#include "imports/TdmFolhaXls.h"
#include "imports/TfrmFolhaXls.h"
#include "payroll/RuleError.h"
#include "platform/firebird/Error.h"
#include "platform/spreadsheet/XlsReader.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using imports::TdmFolhaXls;
using imports::TfrmFolhaXls;
using imports::XlsRow;
using spreadsheet::Cell;
using spreadsheet::MemorySheet;

namespace {

// Directory of the committed .xls fixtures, given by the build as a macro.
const QString kFixtures = QStringLiteral(TALVIK_XLS_DIR);

class XlsImportTest : public imports_test::ImportsTest {
protected:
    void SetUp() override
    {
        ImportsTest::SetUp();
        // Employee 5 gets function "07", which Generate later copies into the new sheet's
        // FUNCAO_FL.
        addEmployeeWithCpf(5, "JOSÉ DA SILVA", "529.982.247-25", kCompany, "A", "07");
        addEmployeeWithCpf(6, "MARIA SOUZA", "11144477735");
        addEmployeeWithCpf(7, "ANA LIMA", "012.345.678-90");
        // Spaces as separators; Read still matches 39053344705 to this employee.
        addEmployeeWithCpf(8, "PEDRO ALVES", "390 533 447 05");
        addEmployeeWithCpf(9, "CARLOS", "123.456.789-09");
        // Marked "D" where employee 5 has "A"; the expected rows treat this CPF as not found.
        addEmployeeWithCpf(10, "DEMITIDO", "987.654.321-00", kCompany, "D");
        // The same person in the other company.
        addEmployeeWithCpf(5, "MARIA SOUZA", "11144477735", 2);
    }

    // "ID|NOME|CPF|centavos|employee|problems" of each row.
    static QStringList describe(const QList<XlsRow>& rows)
    {
        // A row whose value failed shows "-" instead of its cents, so a failed value is told apart
        // from a real zero; problems come joined with " | ".
        QStringList out;
        for (const XlsRow& r : rows)
            out << QStringLiteral("%1|%2|%3|%4|%5|%6")
                       .arg(r.id)
                       .arg(r.nome, r.cpf, r.valueOk ? QString::number(r.cents) : QStringLiteral("-"))
                       .arg(r.employee)
                       .arg(r.inconsistencias());
        return out;
    }
    QList<XlsRow> read(std::vector<std::vector<Cell>> rows)
    {
        // Read takes the first row as headings, so the test rows start at id 1, matching the
        // expectations.
        rows.insert(rows.begin(), {Cell::ofText("Nome"), Cell::ofText("CPF"), Cell::ofText("Valor")});
        return TdmFolhaXls(dm).Read(MemorySheet(std::move(rows)));
    }
    static std::vector<Cell> row(const QString& name, const Cell& cpf, const Cell& value)
    {
        // A null name gives an empty cell, while a blank but non-null name such as "  " stays a
        // text cell; one test uses the latter to end the list.
        return {name.isNull() ? Cell::empty() : Cell::ofText(name), cpf, value};
    }
};

// The committed spreadsheet through FreeXL: a masked CPF, a numeric CPF (one
// that lost its leading zero), "1.234,56" as text, formulas, an accented
// name, three decimals, and the blank row that ends the list.
TEST_F(XlsImportTest, ReadsTheSpreadsheetFileCellByCell)
{
    // The sheet is owned by the returned pointer and passed to Read by reference.
    const auto sheet = spreadsheet::OpenXlsFirstSheet(kFixtures + "/folha_mista.xls");
    // Ana's numeric CPF comes back zero-padded to 11 digits, "1.234,56" as text gives 123456
    // cents, and the blank row stops reading after row 5.
    EXPECT_EQ(describe(TdmFolhaXls(dm).Read(*sheet)),
              QStringList({"1|JOSÉ DA SILVA|52998224725|150050|5|",
                           "2|MARIA SOUZA|11144477735|123456|6|",
                           // The reader gives no stored formula results: the row is flagged.
                           "3|ANA LIMA|01234567890|-|7|Valor de Lançamento Inválido.",
                           "4|PEDRO ALVES|39053344705|-|8|Valor de Lançamento Inválido.",
                           "5|CARLOS|12345678909|1001|9|"}));
}

TEST_F(XlsImportTest, CorruptOrForeignFilesAreRefusedWithAMessage)
{
    QTemporaryDir dir;
    QFile original(kFixtures + "/folha_ok.xls");
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The valid fixture's bytes are kept so a cut copy can be written.
    const QByteArray bytes = original.readAll();
    // A CSV text under an .xls name, the first 700 bytes of a real file, and an empty file.
    const QList<QPair<QString, QByteArray>> files{
        {"texto.xls", "Nome;CPF;Valor\nJOSE;52998224725;10,00\n"},
        {"cortado.xls", bytes.left(700)},
        {"vazio.xls", QByteArray()},
    };
    for (const auto& [name, content] : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
        // Closed before opening so all bytes are on disk.
        f.close();
        try {
            // Every case must throw ReadError; reaching the next line means the file was accepted.
            spreadsheet::OpenXlsFirstSheet(f.fileName());
            ADD_FAILURE() << name.toStdString() << " was read";
        } catch (const spreadsheet::ReadError& e) {
            // Streaming the text shows which message came instead.
            EXPECT_TRUE(e.text().startsWith("Não foi possível ler a planilha")) << e.text().toStdString();
        }
    }
}

TEST_F(XlsImportTest, CpfAndValueCellsAreCheckedRowByRow)
{
    // Whatever the machine's locale, text amounts use the decimal comma.
    const QLocale saved;
    // The default locale is switched to one with a dot decimal point and restored right after
    // Read, so the comma parsing checked below cannot come from the locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // Row C's number 1234567890 is padded to "01234567890" and matches employee 7, and its 0.125
    // rounds up to 13 cents. Row D's text CPF has 10 digits and is kept as is, so it is invalid
    // and unmatched. Row H's number 123.5 gives the CPF text "1235".
    const QList<XlsRow> rows = read({
        row("A", Cell::ofText("529.982.247-25"), Cell::ofText("1.234,56")),
        row("B", Cell::ofNumber(11144477735.0), Cell::ofText(" 1234,5 ")),
        row("C", Cell::ofNumber(1234567890.0), Cell::ofNumber(0.125)),
        row("D", Cell::ofText("390.533.447-0"), Cell::ofNumber(10)),
        row("E", Cell::ofText("123.456.789-09"), Cell::ofText("1234.56")),
        row("F", Cell::ofText("98765432100"), Cell::ofText("-5,00")),
        row("G", Cell::ofText("00000000000"), Cell::ofNumber(-0.01)),
        row("H", Cell::ofNumber(123.5), Cell::ofText("12a,00")),
        row("I", Cell::ofText("11144477735"), Cell::empty()),
        row("J", Cell::ofText("529.982.247-25"), Cell::ofNumber(1e20)),
    });
    QLocale::setDefault(saved);
    EXPECT_EQ(describe(rows),
              QStringList({
                  "1|A|52998224725|123456|5|",
                  "2|B|11144477735|123450|6|",
                  "3|C|01234567890|13|7|",
                  "4|D|3905334470|1000|0|CPF Inválido. | Funcionário não localizado na Empresa.",
                  "5|E|12345678909|-|9|Valor de Lançamento Inválido.",
                  // Dismissed employees are not found.
                  "6|F|98765432100|-|0|Valor de Lançamento Inválido. | Funcionário não localizado na Empresa.",
                  "7|G|00000000000|-|0|Valor de Lançamento Inválido. | Funcionário não localizado na Empresa.",
                  "8|H|1235|-|0|CPF Inválido. | Valor de Lançamento Inválido. | Funcionário não localizado na Empresa.",
                  "9|I|11144477735|-|6|Valor de Lançamento Inválido. | Funcionário com Lançamento Duplicado.",
                  "10|J|52998224725|-|5|Valor de Lançamento Inválido. | Funcionário com Lançamento Duplicado.",
              }));

    // A blank name on the first data row ends the list at once.
    EXPECT_TRUE(read({row("  ", Cell::ofText("52998224725"), Cell::ofNumber(1)),
                      row("B", Cell::ofNumber(11144477735.0), Cell::ofNumber(1))})
                    .isEmpty());
    // Three decimals are rounded to cents: 1234567,891 becomes 123456789.
    EXPECT_EQ(imports::ParseCommaAmount("1.234.567,891", true), 123456789);
    // A dot followed by two digits is not taken as a decimal point.
    EXPECT_EQ(imports::ParseCommaAmount("12.34", true), std::nullopt);
    // With the second argument false, the dotted grouping the first call accepts is refused.
    EXPECT_EQ(imports::ParseCommaAmount("1.234,00", false), std::nullopt);
}

// All or nothing: a failure on the third row leaves no sheet, no line and no
// audit row; the same rows then import, reusing an empty header; a second
// import of the competence is refused.
TEST_F(XlsImportTest, GenerationIsAllOrNothingAndCanBeRetried)
{
    // Employee 6 already has an empty sheet for the competence; Generate must reuse it instead of
    // creating another.
    addSheet(900, 6, "03/2024", "S");  // a header without lines
    const auto sheet = spreadsheet::OpenXlsFirstSheet(kFixtures + "/folha_ok.xls");
    TdmFolhaXls data(dm);
    const QList<XlsRow> rows = data.Read(*sheet);
    ASSERT_EQ(describe(rows), QStringList({"1|JOSÉ DA SILVA|52998224725|150050|5|",
                                           "2|MARIA SOUZA|11144477735|123456|6|",
                                           "3|ANA LIMA|01234567890|123457|7|"}));

    ddl("create exception E_TESTE 'falha de teste'");
    // The trigger fires on the third row's line, 1234.57, after the earlier rows have already been
    // written in the same call.
    ddl("create trigger T_TESTE for LANCFOLHA before insert as begin if (new.VALOR_LF = 1234.57) then "
        "exception E_TESTE; end");
    EXPECT_THROW(data.Generate("03/2024", "S", 1, rows), fb::Error);
    // Nothing survives the failure: no lines, only the existing sheet 900 in FOLHA and no audit
    // rows, so the sheets made for the earlier rows were undone as well.
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 0);
    EXPECT_EQ(query("select CODIGO_FL from FOLHA").rows.size(), 1u);
    EXPECT_EQ(auditRows("FOLHA GERADA PELO ARQ XLS"), 0);

    ddl("drop trigger T_TESTE");
    // The failed run left no lines, so the competence still counts as free.
    EXPECT_NO_THROW(data.ValidateOpen("03/2024", "S", kFixtures + "/folha_ok.xls"));
    EXPECT_EQ(data.Generate("03/2024", "S", 1, rows), 3);
    // Employee 6 keeps sheet 900; FOLHA holds it plus two new sheets, three in all.
    EXPECT_EQ(sheetOf(6, "03/2024", "S"), 900);
    EXPECT_EQ(count("select count(*) from FOLHA"), 3);
    // Employee 5's new sheet covers 1 to 31 March with base salary 2000.00 and function "07", and
    // gets one line of order 1 with the chosen type, dated the 1st, amount 1500.50, quantity 0.
    const fb::ResultSet stored = query(
        "select FL.FUNCIONARIO_FL, FL.PERIODO_INI_FL, FL.PERIODO_FIM_FL, FL.SALARIO_BASE_FL, FL.FUNCAO_FL, "
        "LF.ORDEM_LF, LF.TIPOLANC_LF, LF.DATA_LF, LF.VALOR_LF, LF.QTDE_LF from FOLHA FL join LANCFOLHA LF on "
        "LF.CODFOLHA_LF = FL.CODIGO_FL where FL.FUNCIONARIO_FL = 5");
    ASSERT_EQ(stored.rows.size(), 1u);
    const auto& r = stored.rows[0];
    EXPECT_EQ(r[1].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(r[2].toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(r[3].toString(), "2000.00");
    EXPECT_EQ(r[4].toString(), "07");
    EXPECT_EQ(r[5].toInt(), 1);
    EXPECT_EQ(r[6].toInt(), 1);
    EXPECT_EQ(r[7].toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(r[8].toString(), "1500.50");
    EXPECT_EQ(r[9].toDouble(), 0.0);
    EXPECT_EQ(storedLines(900), QStringList({"1:1=1234.56"}));
    // One audit row per generated row.
    EXPECT_EQ(auditRows("FOLHA GERADA PELO ARQ XLS"), 3);

    try {
        // Lines now exist for 03/2024 "S", so the open check refuses with kAlreadyGenerated.
        data.ValidateOpen("03/2024", "S", kFixtures + "/folha_ok.xls");
        ADD_FAILURE() << "a second import was allowed";
    } catch (const payroll::RuleError& e) {
        EXPECT_EQ(e.text(), TdmFolhaXls::kAlreadyGenerated);
    }
    // Another station's lines that appear after the file was read.
    EXPECT_THROW(data.Generate("03/2024", "S", 1, rows), payroll::RuleError);
    // The refused second Generate added nothing.
    EXPECT_EQ(count("select count(*) from LANCFOLHA"), 3);
    // A debit type or an unknown type is refused.
    for (int type : {3, 99999})
        try {
            // April has no lines, so the refusal comes from the type alone.
            data.Generate("04/2024", "S", type, rows);
            ADD_FAILURE() << type;
        } catch (const payroll::RuleError& e) {
            EXPECT_EQ(e.text(), TdmFolhaXls::kChooseType);
        }
}

TEST_F(XlsImportTest, TheScreenFromTheMenu)
{
    // Opened by its menu caption; the window title differs from it.
    auto* screen = openFromMenu<TfrmFolhaXls>("Gerar Folha de Pagamento pela Importação do Arquivo (XLS)");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->windowTitle(), "Geração Folha Pagamento pelo Arquivo (XLS)");
    // Competence defaults to the server's current month as MM/yyyy.
    EXPECT_EQ(screen->competencia()->text(), dm.ServerNow().date().toString("MM/yyyy"));
    EXPECT_EQ(screen->ordem()->currentData().toString(), "S");
    // Both buttons stay off until a file is loaded.
    EXPECT_FALSE(screen->button("Gerar Folhas")->isEnabled());
    EXPECT_FALSE(screen->button("Desistir")->isEnabled());
    // Earning types only.
    EXPECT_GE(screen->tipo()->list()->findData(1), 1);
    // findData gives -1, so debit type 3 is not offered.
    EXPECT_EQ(screen->tipo()->list()->findData(3), -1);

    // A sheet with a line in 02/2024 makes that competence already generated, for the last case.
    addSheet(700, 9, "02/2024", "S");
    addLine(700, 1, 1, "100.00");
    struct Case {
        const char* competence;
        const char* order;
        QString file;
        const char* message;
        QWidget* focus;
    };
    // Each case leaves one input wrong, shows one message and moves focus to the field named.
    const Case cases[] = {
        {"13/2024", "S", kFixtures + "/folha_ok.xls", "Mes/Ano competencia inválido.", screen->competencia()},
        {"03/2024", "", kFixtures + "/folha_ok.xls", "Informe a Competencia.", screen->ordem()},
        {"03/2024", "S", "  ", "Informe o Arquivo.", screen->arquivo()},
        {"03/2024", "S", kFixtures + "/nao_existe.xls", "Arquivo não encontrado.", screen->arquivo()},
        {"02/2024", "S", kFixtures + "/folha_ok.xls", "Já existe Folha gerada para essa competencia.",
         screen->competencia()},
    };
    for (const Case& c : cases) {
        dialogs.clear();
        screen->competencia()->setText(c.competence);
        screen->ordem()->setCurrentIndex(screen->ordem()->findData(QString(c.order)));
        screen->arquivo()->setText(c.file);
        QTest::mouseClick(screen->button("Abrir Arquivo"), Qt::LeftButton);
        // texts() holds every dialog raised, so this also checks that no second message appeared.
        EXPECT_EQ(dialogs.texts(), QStringList({c.message})) << c.message;
        EXPECT_EQ(screen->focusWidget(), c.focus) << c.message;
        EXPECT_FALSE(screen->loaded());
    }

    // Rows given by a reader of the test: one with problems.
    screen->competencia()->setText("03/2024");
    screen->ordem()->setCurrentIndex(screen->ordem()->findData(QString("S")));
    screen->arquivo()->setText(kFixtures + "/folha_ok.xls");
    // The heading row has one cell; row 2 has a valid CPF and amount, row 3 a short CPF and a
    // non-numeric amount.
    MemorySheet bad({{Cell::ofText("Nome")},
                     {Cell::ofText("JOSÉ"), Cell::ofText("529.982.247-25"), Cell::ofText("10,00")},
                     {Cell::ofText("NINGUÉM"), Cell::ofText("1234"), Cell::ofText("x")}});
    // The factory replaces the file reader, but the path still has to pass the file checks, which
    // is why a real fixture path is set above. Each call copies bad into a new MemorySheet.
    screen->setReaderFactory([&](const QString&) { return std::make_unique<MemorySheet>(bad); });
    dialogs.clear();
    QTest::mouseClick(screen->button("Abrir Arquivo"), Qt::LeftButton);
    // Rows with problems are still loaded and shown, after this warning.
    EXPECT_EQ(dialogs.texts(), QStringList({"Existe Registros com Inconsistências.\rFaça a Correção dos Registros e "
                                            "importe o Arquivo novamente."}));
    ASSERT_TRUE(screen->loaded());
    // Loading locks file opening and the competence until Desistir.
    EXPECT_FALSE(screen->button("Abrir Arquivo")->isEnabled());
    EXPECT_FALSE(screen->competencia()->isEnabled());
    EXPECT_EQ(screen->model()->rowCount(), 2);
    // Clean rows have no background; rows with problems are tinted.
    EXPECT_FALSE(screen->model()->index(0, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(screen->model()->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(255, 127, 128));
    // Only valid amounts are summed: 10,00 from row 2, nothing from "x".
    EXPECT_EQ(screen->valorTotal()->text(), "10,00");
    dialogs.clear();
    QTest::mouseClick(screen->button("Gerar Folhas"), Qt::LeftButton);
    // Generation is refused while any row has a problem.
    EXPECT_EQ(dialogs.texts(), QStringList({"Existe Registros com Inconsistências."}));
    QTest::mouseClick(screen->button("Desistir"), Qt::LeftButton);
    EXPECT_FALSE(screen->loaded());
    EXPECT_EQ(screen->model()->rowCount(), 0);
    // Desistir resets the total as well.
    EXPECT_EQ(screen->valorTotal()->text(), "0,00");

    // A corrupt file through the real reader: a message, nothing read.
    QTemporaryDir dir;
    QFile corrupt(dir.filePath("quebrado.xls"));
    ASSERT_TRUE(corrupt.open(QIODevice::WriteOnly));
    // 3000 identical bytes that are not a spreadsheet.
    corrupt.write(QByteArray(3000, '\x17'));
    corrupt.close();
    // An empty factory puts the real reader back.
    screen->setReaderFactory({});
    screen->arquivo()->setText(corrupt.fileName());
    dialogs.clear();
    QTest::mouseClick(screen->button("Abrir Arquivo"), Qt::LeftButton);
    ASSERT_EQ(dialogs.entries.size(), 1u);
    // The read failure reaches the user as an error dialog.
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    EXPECT_FALSE(screen->loaded());

    // The real file, then the type: missing, a debit type, then an earning.
    screen->arquivo()->setText(kFixtures + "/folha_ok.xls");
    dialogs.clear();
    QTest::mouseClick(screen->button("Abrir Arquivo"), Qt::LeftButton);
    EXPECT_TRUE(dialogs.texts().isEmpty()) << dialogs.last().toStdString();
    ASSERT_TRUE(screen->loaded());
    // 1500,50 + 1234,56 + 1234,57 = 3969,63, shown with dot grouping.
    EXPECT_EQ(screen->valorTotal()->text(), "3.969,63");
    // An empty code, a debit type and a code with trailing text all give the same message, focus
    // the code field and keep the rows.
    for (const char* typed : {"", "3", "1x"}) {
        dialogs.clear();
        screen->tipo()->code()->setText(typed);
        QTest::mouseClick(screen->button("Gerar Folhas"), Qt::LeftButton);
        EXPECT_EQ(dialogs.texts(), QStringList({"Informe o Tipo de Lançamento."})) << typed;
        EXPECT_EQ(screen->focusWidget(), screen->tipo()->code());
        EXPECT_TRUE(screen->loaded());
    }
    screen->tipo()->list()->setCurrentIndex(screen->tipo()->list()->findData(1));
    // setCurrentIndex does not emit activated, so it is emitted here as a user pick would; that
    // fills the code field.
    emit screen->tipo()->list()->activated(screen->tipo()->list()->currentIndex());
    EXPECT_EQ(screen->tipo()->code()->text(), "1");
    dialogs.clear();
    QTest::mouseClick(screen->button("Gerar Folhas"), Qt::LeftButton);
    // On success the rows are cleared.
    EXPECT_EQ(dialogs.texts(), QStringList({"Folhas de Pagamento geradas com sucesso."}));
    EXPECT_FALSE(screen->loaded());
    EXPECT_EQ(screen->model()->rowCount(), 0);
    // Sheet 700 is in 02/2024, so only the three new lines count.
    EXPECT_EQ(count("select count(*) from LANCFOLHA L join FOLHA F on F.CODIGO_FL = L.CODFOLHA_LF where "
                    "F.COMPETENCIA_FL = '03/2024'"),
              3);

    QTest::mouseClick(screen->button("Fechar"), Qt::LeftButton);
    // Lets the deferred close and deletion run before the window list is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(window->workingWindows().isEmpty());
    // Closing the screen leaves the main window shown.
    EXPECT_TRUE(window->isVisible());
}

}  // namespace
