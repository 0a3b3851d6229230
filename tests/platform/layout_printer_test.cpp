/*
 * Tests LayoutFilePrinter, which reads a semicolon-separated layout file (.MLO) and a file of data
 * records (.MOR) and places each item on the page grid of a TextPrinter. Fixture wires both
 * together with defaults, no preview, a null output and an error handler that collects messages
 * into shown, so tests inspect the resulting TextDocument and messages instead of real output.
 * employee builds a record with a nested list LANCAMENTOS, and kLayout places fields from the main
 * record and from that list. Parsing and serializing both file kinds must reproduce the input
 * bytes.
 */
#include "platform/textprinter/LayoutFilePrinter.h"
#include "platform/textprinter/TextPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace textprinter;

namespace {

// Member order matters: layout is built from printer, so printer must be declared before it.
struct Fixture {
    QTemporaryDir dir;
    TextPrinter printer;
    LayoutFilePrinter layout{printer};
    QStringList shown;
    Fixture()
    {
        LayoutFilePrinter::configureDefaults(printer);
        printer.setPreview(false);
        printer.setOutput(std::make_shared<NullTextOutput>());
        // Messages are collected rather than shown, so tests can compare them exactly.
        layout.setErrorHandler([this](const QString& m) { shown << m; });
    }
    QString path(const QString& name) const { return dir.filePath(name); }
    // Reads page index back as text lines, using that page's line count and the format's column
    // width, so tests compare plain strings.
    QStringList page(int index) const
    {
        const TextDocument& d = printer.document();
        return d.pages[index].trimmedGrid(d.linesOf(index), d.format.columns);
    }
};

// One record with a name, a credit total and a list of lines rows: Item 1 to Item lines, valued
// 10,00, 20,00 and so on.
LayoutRecord employee(const QString& name, int lines)
{
    LayoutRecord r;
    r.set("NOME_FUNCIONARIO", name);
    r.set("TOT_CRED", "1.234,56");
    QList<LayoutRecord> rows;
    for (int i = 1; i <= lines; ++i) {
        LayoutRecord row;
        row.set("DESC", QString("Item %1").arg(i));
        row.set("VALOR", QString("%1,00").arg(i * 10));
        rows << row;
    }
    r.setList("LANCAMENTOS", rows);
    return r;
}

const char* kLayout =
    "ARQDET;LIN;COL;ORD;TPREG;TPCONTEUDO;CONTEUDO;ALINHAMENTO;FONTE;ESTILOFONTE\r\n"
    "PRINCIPAL;20;0;0;TL;;;;;\r\n"
    "PRINCIPAL;8;0;0;LP;;;;;\r\n"
    "PRINCIPAL;1;1;0;CP;;RECIBO DE PAGAMENTO;E;N;B\r\n"
    "PRINCIPAL;2;1;0;CP;C;NOME_FUNCIONARIO;E;C;\r\n"
    "PRINCIPAL;2;60;0;CP;C;TOT_CRED;D;C;\r\n"
    "PRINCIPAL;3;40;0;CP;;\"centro; com ponto e vírgula\";C;D;\r\n"
    "PRINCIPAL;4;1;0;CP;C;NAO_EXISTE;E;N;\r\n"
    "PRINCIPAL;25;1;0;CP;;fora;E;N;\r\n"
    "LANCAMENTOS;10;30;0;CP;C;VALOR;D;C;\r\n"
    "LANCAMENTOS;10;1;0;CP;C;DESC;E;C;\r\n";

}  // namespace

TEST(LayoutFilePrinter, MessagesForMissingFiles)
{
    Fixture f;
    // Opening for writing creates an empty layout file, enough to pass the existence check.
    QFile(f.path("ok.MLO")).open(QIODevice::WriteOnly);
    struct Case {
        QString layout;
        QString data;
        QString message;
    };
    // Checked in order: an empty layout name, then a missing layout file, then a missing data file
    // next to an existing layout.
    const QList<Case> cases = {
        {"", "", "Arquivo de Lay-Out não informado."},
        {f.path("nao.MLO"), "", QString("Arquivo de Lay-Out \"%1\" não encontrado.").arg(f.path("nao.MLO"))},
        {f.path("ok.MLO"), f.path("nao.MOR"), QString("Arquivo de dados \"%1\" não encontrado.").arg(f.path("nao.MOR"))},
    };
    for (const Case& c : cases) {
        f.shown.clear();
        EXPECT_FALSE(f.layout.print(c.layout, c.data, "Folha de Pagamento"));
        EXPECT_EQ(f.shown, QStringList{c.message});
    }
    QFile bad(f.path("bad.MOR"));
    bad.open(QIODevice::WriteOnly);
    // Content that is not a valid data file must give one message naming that file and leave the
    // printer closed.
    bad.write("{ nada");
    bad.close();
    f.shown.clear();
    EXPECT_FALSE(f.layout.print(f.path("ok.MLO"), f.path("bad.MOR"), "x"));
    ASSERT_EQ(f.shown.size(), 1);
    EXPECT_TRUE(f.shown[0].contains("bad.MOR"));
    EXPECT_FALSE(f.printer.isOpen());
}

TEST(LayoutFilePrinter, PrintsRecordsWithNestedListsOnePagePerRecord)
{
    Fixture f;
    QFile layout(f.path("Recibo.MLO"));
    layout.open(QIODevice::WriteOnly);
    layout.write(kLayout);
    layout.close();
    // Two records, so two pages are expected, one per record.
    LayoutDataFile::write(f.path("Recibo.MOR"), {employee("JOÃO", 3), employee("MARIA", 1)});

    ASSERT_TRUE(f.layout.print(f.path("Recibo.MLO"), f.path("Recibo.MOR"), "Folha de Pagamento"));
    EXPECT_EQ(f.printer.pageLength(), 20);
    EXPECT_EQ(f.printer.linesPerInch(), 8);
    EXPECT_EQ(f.printer.document().title, "Folha de Pagamento");
    ASSERT_EQ(f.printer.document().pages.size(), 2);
    const QStringList p1 = f.page(0);
    EXPECT_EQ(p1[0], "RECIBO DE PAGAMENTO");
    // The accent is dropped in the grid: JOÃO prints as JOAO.
    EXPECT_EQ(p1[1], QString("JOAO").leftJustified(51, ' ') + "1.234,56");  // right-aligned: ends before column 60
    // 27 characters at 20 cpi take 23.14 columns of condensed (17.14 cpi) text: 24 columns
    EXPECT_EQ(p1[2].indexOf("centro; com ponto e virgula") + 1, 40 - 24 / 2);
    EXPECT_EQ(p1[3], "NAO_EXISTE");  // the field's name in its place
    EXPECT_EQ(p1[9], QString("Item 1").leftJustified(24, ' ') + "10,00");
    EXPECT_EQ(p1[10], QString("Item 2").leftJustified(24, ' ') + "20,00");
    EXPECT_EQ(p1[11], QString("Item 3").leftJustified(24, ' ') + "30,00");
    // With only three entries the next line stays empty; the second record, with one entry, leaves
    // index 10 empty as well.
    EXPECT_EQ(p1[12], "");
    EXPECT_EQ(f.page(1)[1].left(5), "MARIA");
    EXPECT_EQ(f.page(1)[10], "");
    // runs[0] is the bold title, runs[1] the name in font C, runs[3] the centred text in font D.
    const auto& runs = f.printer.document().pages[0].runs;
    EXPECT_TRUE(runs[0].font.bold);
    EXPECT_EQ(runs[1].font.pitch, Pitch::Cpi17);
    EXPECT_EQ(runs[3].font.pitch, Pitch::Cpi20);
    // Messages: the missing field once, the line outside the page once per record.
    EXPECT_EQ(f.shown, (QStringList{"Campo \"NAO_EXISTE\" não localizado.",
                                    "Linha \"25\" do campo \"fora\" fora do intervalo válido.",
                                    "Linha \"25\" do campo \"fora\" fora do intervalo válido."}));
}

TEST(LayoutFilePrinter, WithoutDataThePrincipalItemsPrintOnce)
{
    Fixture f;
    QList<LayoutItem> items = LayoutFile::parse(kLayout);
    // With a null data pointer, field items print their own names, list items print nothing, and a
    // single page results.
    ASSERT_TRUE(f.layout.print(items, nullptr, "t"));
    ASSERT_EQ(f.printer.document().pages.size(), 1);
    EXPECT_EQ(f.page(0)[1].trimmed().left(16), "NOME_FUNCIONARIO");
    EXPECT_EQ(f.page(0)[9], "");
}

TEST(LayoutFiles, RoundTripByteByByte)
{
    Fixture f;
    const QList<LayoutItem> items = LayoutFile::parse(kLayout);
    // Ten items: the header line is not one of them.
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items[5].conteudo, "centro; com ponto e vírgula");
    // Serializing must rebuild the original bytes, the CRLFs and the quotes around the field with
    // a semicolon included.
    EXPECT_EQ(LayoutFile::serialize(items), QByteArray(kLayout));

    LayoutDataFile::write(f.path("d.MOR"), {employee("Ana \"A\"", 2)});
    QFile file(f.path("d.MOR"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(bytes, LayoutDataFile::serialize({employee("Ana \"A\"", 2)}));
    const QList<LayoutRecord> back = LayoutDataFile::read(f.path("d.MOR"));
    ASSERT_EQ(back.size(), 1);
    // The field is looked up in lower case, so names match without regard to case.
    EXPECT_EQ(back[0].value("nome_funcionario"), "Ana \"A\"");
    EXPECT_EQ(back[0].list("LANCAMENTOS").size(), 2);
    EXPECT_EQ(back[0].list("LANCAMENTOS")[1].value("VALOR"), "20,00");
    EXPECT_EQ(LayoutDataFile::serialize(back), bytes);

    // Rejected: an unclosed quote, a header without the expected columns and a non-numeric LIN; a
    // data file with another format tag is refused too.
    EXPECT_THROW(LayoutFile::parse("LIN;TPREG\n\"aberto;CP\n"), LayoutFileFormatError);
    EXPECT_THROW(LayoutFile::parse("NADA\nx\n"), LayoutFileFormatError);
    EXPECT_THROW(LayoutFile::parse("LIN;TPREG\nabc;CP\n"), LayoutFileFormatError);
    EXPECT_THROW(LayoutDataFile::parse("{\"format\":\"outro\"}"), LayoutFileFormatError);
}
