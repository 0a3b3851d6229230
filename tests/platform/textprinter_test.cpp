/*
 * Tests the text printer path from placement to output. TextPrinter places text pieces on a page
 * grid of lines and columns, each piece with its own font, and on close hands the finished
 * TextDocument to its TextOutput. The outputs turn that same document into plain text, ESC/P
 * bytes, a raw file or print queue job, or a PDF, and TfrmTextPreview shows it page by page. Calls
 * follow an order: settings first, then open, then print and newPage while open, then close or
 * abort. Job wraps the usual setup, with preview off and a NullTextOutput set.
 */
#include "platform/textprinter/EscPEncoder.h"
#include "platform/textprinter/FileOutputs.h"
#include "platform/textprinter/TextPrinter.h"
#include "platform/textprinter/TfrmTextPreview.h"
#include "platform/textprinter/Transliteration.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QLabel>

#include <gtest/gtest.h>

using namespace textprinter;

namespace {

struct Job {
    TextPrinter printer;
    // Columns and page length are set before open, and preview is turned off, so tests read
    // document() directly and no window appears.
    Job(int columns = 80, int lines = 66)
    {
        printer.setColumns(columns);
        printer.setPageLength(lines);
        printer.setPreview(false);
        printer.setOutput(std::make_shared<NullTextOutput>());
        printer.open();
    }
    QStringList page(int index = 0) const
    {
        const TextDocument& d = printer.document();
        return d.pages[index].grid(d.linesOf(index), d.format.columns);
    }
    // Line numbers are 1-based like the printer's own, hence the number - 1.
    QString line(int number, int pageIndex = 0) const { return page(pageIndex)[number - 1]; }
};

// The result of open is not checked: an unreadable file gives an empty array, and the comparison
// that uses it fails.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

}  // namespace

TEST(TextPrinter, PlacesTextLeftRightAndCentredOnTheGrid)
{
    struct Case {
        const char* how;
        int column;
        QString text;
        TextFont font;
        int expectedStart;  // 1-based
    };
    // Right alignment ends the text just before the given column: 66 - 6 = 60. Centring subtracts
    // half the printed width, rounded down: 40 - 5/2 = 38. Expanded "ABCD" prints 8 wide, so 40 -
    // 4 = 36. Any start before column 1 is clamped to 1.
    const QList<Case> cases = {
        {"left", 3, "ABC", {}, 3},
        {"right", 66, "RECIBO", {}, 60},            // ends just before column 66
        {"right", 4, "LONGTEXT", {}, 1},             // never before column 1
        {"centre", 40, "TITULO", {}, 37},            // 40 - 6/2
        {"centre", 40, "ABCDE", {}, 38},             // 40 - 5/2
        {"centre", 40, "ABCD", TextFont::expandedFont(), 36},  // printed width 8
        {"centre", 2, "LONG TITLE", {}, 1},
    };
    for (const Case& c : cases) {
        Job job;
        if (QString(c.how) == "left")
            job.printer.print(5, c.column, c.text, c.font);
        else if (QString(c.how) == "right")
            job.printer.printRight(5, c.column, c.text, c.font);
        else
            job.printer.printCentered(5, c.column, c.text, c.font);
        const QString line = job.line(5);
        // indexOf is 0-based, so adding 1 gives the 1-based column the cases list.
        EXPECT_EQ(line.indexOf(c.text) + 1, c.expectedStart) << c.how << " " << c.text.toStdString();
        EXPECT_EQ(line.size(), 80);
    }
}

TEST(TextPrinter, KeepsPitchBoldAndExpandedOfEveryPiece)
{
    Job job(136);
    job.printer.setDefaultPitch(Pitch::Cpi17);
    job.printer.print(1, 1, "A", TextFont::compressed12().withBold());
    job.printer.print(2, 1, "B", TextFont::compressed17());
    job.printer.print(3, 1, "C", TextFont::compressed20());
    job.printer.print(4, 1, "D", TextFont::expandedFont());
    // Each print call makes one run, and each run keeps its own font even where it differs from
    // the default pitch.
    const auto& runs = job.printer.document().pages[0].runs;
    ASSERT_EQ(runs.size(), 4);
    EXPECT_EQ(runs[0].font.pitch, Pitch::Cpi12);
    EXPECT_TRUE(runs[0].font.bold);
    EXPECT_EQ(runs[1].font.pitch, Pitch::Cpi17);
    EXPECT_EQ(runs[2].font.pitch, Pitch::Cpi20);
    EXPECT_TRUE(runs[3].font.expanded);
    // Widths in columns of a 10 cpi job: 17 cpi text is narrower.
    EXPECT_EQ(printedWidth("1234567890", TextFont::compressed17(), Pitch::Cpi10), 6);
    EXPECT_EQ(printedWidth("1234567890", TextFont::expandedFont(), Pitch::Cpi10), 20);
    EXPECT_EQ(printedWidth("1234567890", TextFont::compressed17(), Pitch::Cpi17), 10);
}

TEST(TextPrinter, NewPagesAndTheNewPageEvent)
{
    TextPrinter printer;
    printer.setPreview(false);
    printer.setOutput(std::make_shared<NullTextOutput>());
    QList<int> started;
    // The handler runs as each page starts, the first one at open included, and prints into that
    // page, so each page gets its own numbered header.
    printer.onNewPage([&](int page) {
        started << page;
        printer.print(1, 1, QStringLiteral("CABEÇALHO %1").arg(page));
    });
    printer.open();
    printer.print(10, 1, "corpo 1");
    printer.newPage();
    printer.print(10, 1, "corpo 2");
    printer.close();
    EXPECT_EQ(started, (QList<int>{1, 2}));
    ASSERT_EQ(printer.document().pages.size(), 2);
    EXPECT_EQ(printer.document().pages[1].trimmedGrid(66, 80)[0], "CABECALHO 2");  // transliterated
    EXPECT_EQ(printer.document().pages[1].trimmedGrid(66, 80)[9], "corpo 2");
}

TEST(TextPrinter, RefusesPositionsOutsideThePage)
{
    Job job(80, 66);
    // Lines run from 1 to the page length and columns from 1 to the column count; 0, or one past
    // either bound, throws.
    EXPECT_THROW(job.printer.print(0, 1, "x"), TextPrinterError);
    EXPECT_THROW(job.printer.print(67, 1, "x"), TextPrinterError);
    EXPECT_THROW(job.printer.print(1, 81, "x"), TextPrinterError);
    EXPECT_THROW(job.printer.print(1, 0, "x"), TextPrinterError);
    try {
        job.printer.print(70, 1, "texto");
        FAIL();
    } catch (const TextPrinterError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Linha 70 fora da página (1 a 66): \"texto\""));
    }
    job.printer.setOverflowLines(6);
    EXPECT_NO_THROW(job.printer.print(72, 1, "x"));
    EXPECT_EQ(job.printer.document().linesOf(0), 72);

    // A printer that was never opened refuses print.
    TextPrinter closed;
    EXPECT_THROW(closed.print(1, 1, "x"), TextPrinterError);
}

TEST(TextPrinter, AbortDeliversNothing)
{
    // Counts deliveries, so the test can show that abort closes the job without handing the
    // document to the output.
    struct Counting : TextOutput {
        int count = 0;
        void deliver(const TextDocument&) override { ++count; }
    };
    auto output = std::make_shared<Counting>();
    TextPrinter printer;
    printer.setPreview(false);
    printer.setOutput(output);
    printer.open();
    printer.print(1, 1, "x");
    printer.abort();
    EXPECT_TRUE(printer.wasAborted());
    EXPECT_FALSE(printer.isOpen());
    // After abort the printer is no longer open, so a later close throws.
    EXPECT_THROW(printer.close(), TextPrinterError);
    EXPECT_EQ(output->count, 0);
}

TEST(TextPrinter, TransliteratesAccentsWhenAsked)
{
    // Accented letters become their base letters and the ordinals º and ª become o and a.
    EXPECT_EQ(transliterate("AÇÃO São Paulo nº 1ª ÉÊÍÓÔÕÚÜ àâ"), "ACAO Sao Paulo no 1a EEIOOOUU aa");
    Job job;
    job.printer.print(1, 1, "Rescisão");
    EXPECT_EQ(job.line(1).trimmed(), "Rescisao");

    // This printer is never closed, so nothing is delivered; with transliteration off the run
    // keeps the accented text.
    TextPrinter keep;
    keep.setTransliterate(false);
    keep.open();
    keep.print(1, 1, "Rescisão");
    EXPECT_EQ(keep.document().pages[0].runs[0].text, "Rescisão");
}

TEST(TextPrinterOutputs, PlainTextAndEscPAreWrittenByteByByte)
{
    QTemporaryDir dir;
    TextPrinter printer;
    printer.setPreview(false);
    // A 20-column, 3-line page keeps the expected plain text and ESC/P bytes short enough to write
    // out in full.
    printer.setColumns(20);
    printer.setPageLength(3);
    printer.setTitle("t");
    printer.setOutput(std::make_shared<NullTextOutput>());
    printer.open();
    printer.print(1, 1, "AB");
    printer.print(1, 6, "C", TextFont::compressed17().withBold());
    printer.newPage();
    printer.print(2, 2, "Ç");
    printer.close();

    PlainTextOutput(dir.filePath("a.txt")).deliver(printer.document());
    EXPECT_EQ(readAll(dir.filePath("a.txt")), QByteArray("AB   C\n\f\n C\n"));

    const QByteArray esc = EscPEncoder(true).encode(printer.document());
    QByteArray expected;
    expected += "\x1b@";
    expected += QByteArray("\x1b(t\x03\x00\x01\x03\x00", 8);  // table 1 = code page 850
    expected += QByteArray("\x1bt\x01", 3);                    // then table 1 selected
    expected += "\x1b" "2";
    expected += QByteArray("\x1b" "C\x03", 3);
    // line 1: "AB" at 0 dots, normal; "C" at column 6 = 30/60 inch, 17 cpi bold
    expected += QByteArray("\x1b$\x00\x00", 4) + QByteArray("\x1bP\x12\x1bW\x00\x1b" "F", 8) + "AB";
    expected += QByteArray("\x1b$\x1e\x00", 4) + QByteArray("\x1bP\x0f\x1bW\x00\x1b" "E", 8) + "C";
    expected += "\r\f";  // the page's last line: no line feed before the form feed
    expected += "\r\n";
    expected += QByteArray("\x1b$\x06\x00", 4) + QByteArray("\x1bP\x12\x1bW\x00\x1b" "F", 8) + "C";
    expected += "\r\f";
    expected += QByteArray("\x1bP\x12\x1bW\x00\x1b" "F", 8);
    // Both sides are compared as spaced hex, so a failure shows which byte differs.
    EXPECT_EQ(esc.toHex(' '), expected.toHex(' '));

    RawPrinterOutput raw = RawPrinterOutput::toFile(dir.filePath("job.prn"));
    raw.deliver(printer.document());
    // The raw file output must hold exactly the bytes EscPEncoder(true) produced above.
    EXPECT_EQ(readAll(dir.filePath("job.prn")), esc);
}

TEST(TextPrinterOutputs, AccentsAndSeventeenCpiPositionsReachThePrinterAsPrinted)
{
    TextPrinter printer;
    printer.setPreview(false);
    // Transliteration is off so the accented letter reaches the encoder and must come out as a
    // single code page 850 byte between N and O.
    printer.setTransliterate(false);
    printer.setColumns(136);
    printer.setDefaultPitch(Pitch::Cpi17);
    printer.setOutput(std::make_shared<NullTextOutput>());
    printer.open();
    printer.print(1, 8, "NÃO");
    printer.print(1, 69, "X");
    printer.close();
    const QByteArray esc = EscPEncoder(true).encode(printer.document());
    // Code page 850 is assigned to a table before that table is selected.
    const qsizetype assign = esc.indexOf(QByteArray("\x1b(t\x03\x00\x01\x03\x00", 8));
    const qsizetype select = esc.indexOf(QByteArray("\x1bt\x01", 3));
    ASSERT_GE(assign, 0);
    EXPECT_GT(select, assign);
    EXPECT_TRUE(esc.contains("N\xc7O"));
    // Condensed text is 17.14 cpi: column 8 is 7 x 3.5 = 24.5 -> 25/60 inch,
    // column 69 is 68 x 3.5 = 238/60 inch (not 240, as at 17 cpi).
    EXPECT_TRUE(esc.contains(QByteArray("\x1b$\x19\x00", 4)));
    EXPECT_TRUE(esc.contains(QByteArray("\x1b$\xee\x00", 4)));
    // At 3.5/60 inch per column the pitch is 60 / 3.5 = 17.142857 characters per inch.
    EXPECT_NEAR(realCpi(Pitch::Cpi17), 17.142857, 1e-6);
}

TEST(TextPrinterOutputs, CodePage850KeepsPortugueseAccents)
{
    // Each character becomes one byte; a character with no place in code page 850 becomes "?".
    EXPECT_EQ(toCodePage850("çãõÁé"), QByteArray("\x87\xc6\xe4\xb5\x82"));
    EXPECT_EQ(toCodePage850("€"), QByteArray("?"));
}

TEST(TextPrinterOutputs, RawQueueRunsAnArgumentListAndReportsFailures)
{
    RawPrinterOutput queue = RawPrinterOutput::toQueue("matricial; rm -rf /");
    EXPECT_EQ(queue.queueArguments("Recibo"),
              (QStringList{"-d", "matricial; rm -rf /", "-o", "raw", "-t", "Recibo"}));  // one argument, no shell
    TextDocument doc;
    doc.pages.append(TextPage());
    // A queue program that cannot be started makes deliver throw instead of dropping the job.
    queue.setQueueProgram("/nonexistent/lp");
    EXPECT_THROW(queue.deliver(doc), TextPrinterError);
    // A queue name beginning with a dash also makes deliver throw.
    RawPrinterOutput option = RawPrinterOutput::toQueue("-oops");
    EXPECT_THROW(option.deliver(doc), TextPrinterError);

    // A queue program that reads the job: "cat" into a file proves the bytes arrive.
    QTemporaryDir dir;
    // The script only copies its standard input into "spooled", so the file shows exactly what was
    // fed to the queue program.
    QFile script(dir.filePath("fakelp"));
    script.open(QIODevice::WriteOnly);
    script.write(QString("#!/bin/sh\ncat > '%1'\n").arg(dir.filePath("spooled")).toUtf8());
    script.close();
    // The owner execute bit is needed for the script to be started as a program.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    RawPrinterOutput ok = RawPrinterOutput::toQueue("matricial");
    ok.setQueueProgram(dir.filePath("fakelp"));
    ok.deliver(doc);
    // Even a document with one empty page is delivered, and the bytes must equal EscPEncoder's
    // encoding of it.
    EXPECT_EQ(readAll(dir.filePath("spooled")), EscPEncoder().encode(doc));
}

TEST(TextPrinterOutputs, PdfHasOnePagePerPrintedPage)
{
    QTemporaryDir dir;
    TextPrinter printer;
    printer.setPreview(false);
    printer.setOutput(std::make_shared<PdfTextOutput>(dir.filePath("job.pdf")));
    printer.open();
    printer.print(1, 1, "Primeira");
    printer.newPage();
    printer.print(1, 1, "Segunda");
    printer.close();
    const QByteArray pdf = readAll(dir.filePath("job.pdf"));
    ASSERT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_TRUE(pdf.trimmed().endsWith("%%EOF"));
    // Counts page objects with any of three following characters; "/Type /Pages" does not match,
    // since its next character is "s".
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 2);
}

TEST(TextPreview, NavigatesZoomsAndSaves)
{
    TextDocument doc;
    doc.title = "Teste";
    // Three one-line pages give the navigation buttons somewhere to go.
    for (int i = 0; i < 3; ++i) {
        TextPage page;
        page.runs.append({1, 1, QStringLiteral("pagina %1").arg(i + 1), {}});
        doc.pages.append(page);
    }
    TfrmTextPreview preview(doc, nullptr);
    QStringList errors;
    // The handler collects error messages, so a failed save shows in errors instead of in a
    // dialog.
    preview.setErrorHandler([&](const QString& m) { errors << m; });
    auto* label = preview.findChild<QLabel*>("lblPagina");
    EXPECT_EQ(label->text(), "Página 1 de 3");
    preview.findChild<QPushButton*>("btnUltima")->click();
    // currentPage is 0-based, so the last of three pages is 2, while the label counts from 1; next
    // is disabled on the last page.
    EXPECT_EQ(preview.currentPage(), 2);
    EXPECT_FALSE(preview.findChild<QPushButton*>("btnProxima")->isEnabled());
    preview.findChild<QPushButton*>("btnAnterior")->click();
    EXPECT_EQ(label->text(), "Página 2 de 3");
    preview.setZoom(2.0);
    EXPECT_DOUBLE_EQ(preview.zoom(), 2.0);

    QTemporaryDir dir;
    preview.saveText(dir.filePath("p.txt"));
    // saveText writes every page, not just the one shown, each line ending in "\n" and pages split
    // by a form feed.
    EXPECT_EQ(readAll(dir.filePath("p.txt")), QByteArray("pagina 1\n\fpagina 2\n\fpagina 3\n"));
    // A path in a folder that does not exist fails without throwing and reports exactly one error.
    preview.saveText(dir.filePath("missing/folder/p.txt"));
    EXPECT_EQ(errors.size(), 1);

    // Printing from the preview goes to the raw target when one is set.
    auto raw = std::make_shared<RawPrinterOutput>(RawPrinterOutput::toFile(dir.filePath("r.prn")));
    TfrmTextPreview rawPreview(doc, raw);
    rawPreview.findChild<QPushButton*>("btnImprimir")->click();
    // With a raw output given, the print button writes the EscPEncoder() encoding of the document
    // to it.
    EXPECT_EQ(readAll(dir.filePath("r.prn")), EscPEncoder().encode(doc));
}
