/*
 * Tests for TImpressaoArquivos, which reads a template file from its templates folder and sends it
 * to a TextPrinter, whose built document is then inspected page by page. The template's <%FIELD>
 * placeholders are filled from the current row of a RecordSet, and a prefix of a letter and a
 * digit sets alignment and font until the next prefix. The fixture gives a one-row record set
 * selected from constants, a 66-line page at 6 lines per inch, no preview and an output that
 * discards the job. The cases cover wrapping by pitch, page length and the raw ESC/P stream,
 * expanded lines, missing templates, eight-bit input and printer failures.
 */
#include "core/Dialogs.h"
#include "core/RecordSet.h"
#include "core/TImpressaoArquivos.h"
#include "fixtures/TestDatabase.h"
#include "platform/textprinter/EscPEncoder.h"
#include "platform/textprinter/FileOutputs.h"
#include "platform/textprinter/TextPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using core::TImpressaoArquivos;
using textprinter::Pitch;
using textprinter::TextPrinter;

namespace {

class ImpressaoArquivosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        connection = db.connect();
        // RDB$DATABASE has one row, so this yields exactly one record. VAZIO is an empty value,
        // SALARIO_FU a decimal, and TRUQUE holds placeholder text, to show that inserted values
        // are not scanned again.
        employee.open(*connection,
                      "select cast('MARIA DA SILVA' as varchar(40)) as NOME_FU, cast('123.456.789-09' as varchar(14)) "
                      "as CPF_FU, cast('' as varchar(10)) as VAZIO, cast(1500.5 as numeric(15,2)) as SALARIO_FU, "
                      "cast('<%NOME_FU>' as varchar(20)) as TRUQUE from RDB$DATABASE");
        printer.setPageLength(66);
        printer.setLinesPerInch(6);
        printer.setPreview(false);
        // NullTextOutput discards the job, but the document is still built and can be inspected.
        printer.setOutput(std::make_shared<textprinter::NullTextOutput>());
        printing.DataSet = &employee;
        printing.Printer = &printer;
        // Template names are resolved in this folder; a name leading out of it is refused, as the
        // missing-template test shows.
        printing.setTemplatesFolder(dir.path());
    }

    // The QFile closes when the function returns, so the text is on disk before PrintTemplate
    // reads it; FileName is set to the plain name, not the full path.
    void writeTemplate(const QByteArray& text, const QString& name = "Modelo.txt")
    {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        printing.FileName = name;
    }

    // Each text line of a page is trimmed to the page's line count and column width.
    QStringList page(int index = 0) const
    {
        const auto& d = printer.document();
        return d.pages[index].trimmedGrid(d.linesOf(index), d.format.columns);
    }
    // Line numbers count from 1; value() gives an empty string past the last line.
    QString line(int number, int pageIndex = 0) const { return page(pageIndex).value(number - 1); }

    testing_support::TestDatabase db;
    std::unique_ptr<fb::Connection> connection;
    core::RecordSet employee;
    TextPrinter printer;
    TImpressaoArquivos printing;
    QTemporaryDir dir;
    core::DialogRecorder dialogs;
};

QByteArray repeat(char c, int n) { return QByteArray(n, c); }

}  // namespace

// An unknown field prints N/E, a "<%" without a closing ">" stays as written, and 1500.5 prints
// with a decimal comma.
TEST_F(ImpressaoArquivosTest, SubstitutesPlaceholdersAndMissingFields)
{
    writeTemplate("Eu, <%NOME_FU>, CPF <%CPF_FU>, ganho <%SALARIO_FU>.\n"
                  "Campo <%NAO_EXISTE> fim\n"
                  "Sem fecho <%NOME_FU e < sozinho\n"
                  "Valor inserido <%TRUQUE>\n");
    printing.PrintTemplate();
    EXPECT_TRUE(dialogs.entries.empty());
    EXPECT_EQ(line(1), "Eu, MARIA DA SILVA, CPF 123.456.789-09, ganho 1500,5.");
    EXPECT_EQ(line(2), "Campo N/E fim");
    EXPECT_EQ(line(3), "Sem fecho <%NOME_FU e < sozinho");
    EXPECT_EQ(line(4), "Valor inserido <%NOME_FU>");  // inserted values are not scanned again
}

// The letter sets alignment: C centres, while E and D both start at column 1 here, and X prints
// nothing. Digit 1 is normal, 5 expanded, 2 is 12 cpi and 3 is 17 cpi. A prefix holds for later
// lines until the next prefix.
TEST_F(ImpressaoArquivosTest, PrefixesSetAlignmentAndStyleUntilTheNextPrefix)
{
    writeTemplate("<C1>CONTRATO\n"
                  "SEGUNDA\n"
                  "<E1>\n"
                  "esquerda\n"
                  "<C5>GRANDE\n"
                  "<E2>compacto\n"
                  "<D3>direita igual esquerda\n"
                  "<E9>herda o anterior\n"
                  "<X1>nada\n");
    printing.PrintTemplate();
    // Centred text starts at 40 minus half its printed width: CONTRATO has 8 characters, 40 − 4 =
    // 36; SEGUNDA has 7, 40 − 3 = 37; expanded GRANDE prints 12 wide, 40 − 6 = 34.
    EXPECT_EQ(line(1).indexOf("CONTRATO") + 1, 36);  // centred on column 40
    EXPECT_EQ(line(2).indexOf("SEGUNDA") + 1, 37);
    EXPECT_EQ(line(3), "esquerda");  // the pure prefix line takes no line
    EXPECT_EQ(line(4).indexOf("GRANDE") + 1, 34);  // expanded: printed width 12
    EXPECT_EQ(line(5), "compacto");
    EXPECT_EQ(line(6), "direita igual esquerda");
    EXPECT_EQ(line(7), "herda o anterior");
    EXPECT_EQ(line(8), "");  // unknown alignment prints nothing but takes its line
    // Seven runs: one for each printed line, since neither the pure-prefix line nor the <X1> line
    // makes a run.
    const auto& runs = printer.document().pages[0].runs;
    ASSERT_EQ(runs.size(), 7);
    EXPECT_TRUE(runs[3].font.expanded);
    EXPECT_EQ(runs[4].font.pitch, Pitch::Cpi12);
    EXPECT_EQ(runs[5].font.pitch, Pitch::Cpi17);
    EXPECT_EQ(runs[6].font.pitch, Pitch::Cpi17);  // digit 9 keeps the previous attribute
}

// With no earlier piece to inherit from, an unknown digit falls back to the normal 10 cpi font.
TEST_F(ImpressaoArquivosTest, AnUnknownStyleBeforeAnyPiecePrintsNormal)
{
    writeTemplate("<E7>primeira\n");
    printing.PrintTemplate();
    ASSERT_EQ(printer.document().pages[0].runs.size(), 1);
    EXPECT_EQ(printer.document().pages[0].runs[0].font, textprinter::TextFont::normal10());
}

// The column count follows the pitch: 80 at 10 cpi, 96 at 12 and 136 at 17. A line breaks at its
// last blank within that count, or is cut at the count when it has no blank.
TEST_F(ImpressaoArquivosTest, WrapsAtTheLastBlankWithinTheColumnCount)
{
    struct Case {
        Pitch pitch;
        int columns;
        QByteArray text;
        QString first;
        QString second;
    };
    // 74 a, a blank and 25 b make 100 characters; the blank at position 75 is the last one within
    // 80, so the line breaks there.
    const QByteArray spaced = repeat('a', 74) + " " + repeat('b', 25);
    const QList<Case> cases = {
        {Pitch::Cpi10, 80, spaced, QString(repeat('a', 74)), QString(repeat('b', 25))},
        {Pitch::Cpi10, 80, repeat('x', 100), QString(repeat('x', 80)), QString(repeat('x', 20))},
        {Pitch::Cpi12, 96, repeat('y', 100), QString(repeat('y', 96)), QString(repeat('y', 4))},
        {Pitch::Cpi17, 136, repeat('z', 140), QString(repeat('z', 136)), QString(repeat('z', 4))},
        // Only the break blank is dropped; further blanks stay.
        {Pitch::Cpi10, 80, repeat('c', 79) + "   d", QString(repeat('c', 79)), "  d"},
    };
    for (const Case& c : cases) {
        printer.setDefaultPitch(c.pitch);
        writeTemplate(c.text + "\n");
        printing.PrintTemplate();
        // The printer's column count follows the default pitch just set.
        EXPECT_EQ(printer.columns(), c.columns);
        EXPECT_EQ(line(1), c.first);
        EXPECT_EQ(line(2), c.second);
        // The first piece keeps the blank at which the line was broken.
        EXPECT_EQ(printer.document().pages[0].runs[0].text.size(), c.text.contains(' ') ? c.first.size() + 1 : c.first.size());
    }
}

// An empty template line and a line whose only placeholder is empty each still take one line.
TEST_F(ImpressaoArquivosTest, BlankLinesAndEmptyValuesTakeOneLine)
{
    writeTemplate("um\n\n<%VAZIO>\ndois\n");
    printing.PrintTemplate();
    EXPECT_EQ(page().mid(0, 4), (QStringList{"um", "", "", "dois"}));
}

// 150 lines where every tenth is empty, so each page holds ceil(150 / form) lines: 3 pages for
// both 66 and 60. The lines checked (65, 67, 59, 61) are never empty ones.
TEST_F(ImpressaoArquivosTest, APageIsAsLongAsTheFormOnPaperToo)
{
    QByteArray text;
    for (int i = 1; i <= 150; ++i)
        text += (i % 10 == 0) ? QByteArray("\n") : QByteArray("linha ") + QByteArray::number(i) + "\n";
    writeTemplate(text);
    for (int form : {66, 60}) {
        SCOPED_TRACE(form);
        printer.setPageLength(form);
        printing.PrintTemplate();
        const auto& doc = printer.document();
        ASSERT_EQ(doc.pages.size(), (150 + form - 1) / form);
        EXPECT_EQ(line(form - 1, 0), QString("linha %1").arg(form - 1));
        EXPECT_EQ(line(1, 1), QString("linha %1").arg(form + 1));
        EXPECT_EQ(doc.linesOf(0), form);
        // The raw stream: the form length set to the page's, and no page
        // feeds more lines than the form holds before its form feed.
        const QByteArray raw = textprinter::EscPEncoder().encode(doc);
        // ESC C followed by a count byte sets the form length in lines, here the page length.
        EXPECT_TRUE(raw.contains(QByteArray("\x1b" "C", 2) + char(form)));
        // Splitting on form feeds gives one piece per page plus the bytes that follow the last
        // feed.
        const QList<QByteArray> sheets = raw.split('\f');
        ASSERT_EQ(sheets.size(), doc.pages.size() + 1);  // the bytes after the last form feed reset the font
        for (int p = 0; p < doc.pages.size(); ++p)
            EXPECT_LE(sheets[p].count('\n'), form - 1) << "page " << p;
        if (form == 66)
            EXPECT_EQ(sheets[1].count('\n'), form - 1);  // a full page: 66 lines, 65 feeds and the form feed
    }
}

// Expanded characters print twice as wide, so an expanded line holds 40 of the 80 columns: 60 x
// are cut at 40, and 30 a, a blank and 20 b break at that blank.
TEST_F(ImpressaoArquivosTest, AnExpandedLineIsCutAtHalfTheColumns)
{
    struct Case {
        QByteArray text;
        QString first;
        QString second;
    };
    const QList<Case> cases = {
        {"<E5>" + repeat('x', 60), QString(repeat('x', 40)), QString(repeat('x', 20))},
        {"<E5>" + repeat('a', 30) + " " + repeat('b', 20), QString(repeat('a', 30)), QString(repeat('b', 20))},
        {"<E1>" + repeat('n', 60), QString(repeat('n', 60)), QString()},
    };
    for (const Case& c : cases) {
        writeTemplate(c.text + "\n");
        printing.PrintTemplate();
        const auto& runs = printer.document().pages[0].runs;
        ASSERT_GE(runs.size(), 1);
        EXPECT_EQ(runs[0].text.trimmed(), c.first);
        EXPECT_EQ(runs.size() > 1 ? runs[1].text : QString(), c.second);
        // Printed, every piece fits the page's 80 columns.
        for (const auto& run : runs)
            EXPECT_LE(run.column - 1 + textprinter::printedWidth(run.text.trimmed(), run.font, Pitch::Cpi10), 80);
    }
}

// A missing file, a name that leaves the templates folder and an empty name each give the same
// single error and no pages.
TEST_F(ImpressaoArquivosTest, MissingTemplateShowsTheMessageAndOpensNoJob)
{
    for (const QString& name : {QString("NaoExiste.txt"), QString("../Modelo.txt"), QString()}) {
        dialogs.clear();
        printing.FileName = name;
        printing.PrintTemplate();
        ASSERT_EQ(dialogs.entries.size(), 1u);
        EXPECT_EQ(dialogs.entries[0].kind, "error");
        EXPECT_EQ(dialogs.last(), "Não foi possivel localizar o arquivo!");
        EXPECT_TRUE(printer.document().pages.isEmpty());
    }
}

TEST_F(ImpressaoArquivosTest, ReadsEightBitTemplatesAndAbortsOnPrinterErrors)
{
    // The byte 0xE9 is read as windows-1252, and the CR of the line ending is dropped.
    writeTemplate("Aviso Pr\xe9vio\r\n");  // windows-1252
    // With transliteration off, the accented letter stays in the document.
    printer.setTransliterate(false);
    printing.PrintTemplate();
    EXPECT_EQ(line(1), "Aviso Prévio");

    // The printer fails to deliver the job: its message is shown and the job ended.
    printer.setOutput(std::make_shared<textprinter::PdfTextOutput>(dir.filePath("no/such/folder/x.pdf")));
    writeTemplate("texto\n");
    printing.PrintTemplate();
    // The first print raised no dialog, so this one entry comes from the printer failure.
    ASSERT_EQ(dialogs.entries.size(), 1u);
    EXPECT_EQ(dialogs.entries[0].kind, "error");
    EXPECT_TRUE(dialogs.last().contains("x.pdf"));
    EXPECT_FALSE(printer.isOpen());
}
