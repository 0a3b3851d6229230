// The preview's exports read back: CSV of the data rows, text that keeps
// the columns, .xlsx and .ods unzipped, HTML parsed, prepared reports
// saved and opened; and the preview's search, outline, page setup and
// e-mail.

#include "platform/report/ReportEngine.h"
#include "platform/report/ReportError.h"
#include "platform/report/ReportExport.h"
#include "platform/report/TfrmReportPreview.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <QtEndian>

#include <gtest/gtest.h>
#include <zlib.h>

using namespace report;
using fb::Value;

namespace {

// The entries of a zip archive (stored or deflated), in archive order.
QList<QPair<QString, QByteArray>> unzip(const QByteArray& zip)
{
    // Reads local headers from offset 0 and stops at the first offset that does not start with the
    // local-header signature, i.e. where the central directory begins.
    QList<QPair<QString, QByteArray>> out;
    qsizetype at = 0;
    while (at + 30 <= zip.size() && qFromLittleEndian<quint32>(zip.constData() + at) == 0x04034b50) {
        const char* h = zip.constData() + at;
        // Fixed fields of a zip local header: method at 8, compressed size at 18, uncompressed
        // size at 22, name length at 26 and extra-field length at 28; the data starts at 30 + name
        // length + extra length.
        const quint16 method = qFromLittleEndian<quint16>(h + 8);
        const quint32 packed = qFromLittleEndian<quint32>(h + 18);
        const quint32 size = qFromLittleEndian<quint32>(h + 22);
        const quint16 nameLength = qFromLittleEndian<quint16>(h + 26);
        const quint16 extra = qFromLittleEndian<quint16>(h + 28);
        const QString name = QString::fromUtf8(h + 30, nameLength);
        const QByteArray data = zip.mid(at + 30 + nameLength + extra, packed);
        QByteArray plain;
        // Method 0 means stored, copied as is; any other method is inflated as deflate.
        if (method == 0) {
            plain = data;
        } else {
            plain.resize(size);
            z_stream z{};
            // Negative window bits select raw deflate, since zip entries carry no zlib header.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
            z.avail_in = uInt(data.size());
            z.next_out = reinterpret_cast<Bytef*>(plain.data());
            // The output buffer has exactly the uncompressed size, so a single Z_FINISH call must
            // end with Z_STREAM_END.
            z.avail_out = uInt(plain.size());
            EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END) << name.toStdString();
            inflateEnd(&z);
        }
        out.append({name, plain});
        // The next local header follows right after this entry's data.
        at += 30 + nameLength + extra + packed;
    }
    return out;
}

// Returns the first entry with that name, or an empty array when there is none.
QByteArray entry(const QList<QPair<QString, QByteArray>>& entries, const QString& name)
{
    for (const auto& e : entries)
        if (e.first == name)
            return e.second;
    return QByteArray();
}

// 60 employees in two departments, with a page header and footer, over
// several pages.
struct Listing {
    // Row i has SALARIO 1500.00 + i/100 and ADMISSAO 2020-01-02 plus i days, so i = 1 gives
    // 03/01/2020 and i = 60 gives 02/03/2020 across 2020's 29-day February.
    TableDataSource rows{{"CODIGO", "NOME", "DEPTO", "SALARIO", "ADMISSAO"}};
    ReportEngine engine;
    Listing()
    {
        for (int i = 1; i <= 60; ++i)
            rows.addRow({Value(i), Value(QString("FUNCIONÁRIO %1").arg(i)), Value(i <= 40 ? "ADM" : "OBRA"),
                         Value::decimal(150000 + i, 2), Value(QDate(2020, 1, 2).addDays(i))});
        // The 148 mm sheet with 10 mm margins leaves 128 mm; the header and footer take 14,
        // leaving 114 mm for 5 mm rows and 6 mm group headers, about 22 rows a page, so 60 rows
        // need at least three pages.
        engine.loadFromBytes(R"(<report name="Listagem">
          <page width="210" height="148" margin-left="10" margin-top="10" margin-right="10" margin-bottom="10"/>
          <band type="PageHeader" name="PH" height="8"><text name="cab" x="0" y="0" width="190" height="6">LISTAGEM DE FUNCIONÁRIOS</text></band>
          <band type="GroupHeader" name="G" height="6" condition="DEPTO"><text name="grupo" x="0" y="0" width="100" height="5">Departamento [DEPTO]</text></band>
          <band type="MasterData" name="M" height="5" dataset="frxDBDataset1">
            <text name="codigo" x="0" y="0" width="15" height="5" align="right">[CODIGO]</text>
            <text name="nome" x="20" y="0" width="80" height="5">[NOME]</text>
            <text name="salario" x="100" y="0" width="40" height="5" align="right" format="money">[SALARIO]</text>
            <text name="admissao" x="145" y="0" width="30" height="5">[FormatDateTime('dd/mm/yyyy', ADMISSAO)]</text>
          </band>
          <band type="PageFooter" name="PF" height="6"><text name="pag" x="0" y="0" width="190" height="5">Página [Page#] de [TotalPages#]</text></band>
        </report>)",
                             "Listagem");
        engine.setDataSource("frxDBDataset1", &rows);
    }
};

}  // namespace

TEST(ReportExportsReadBack, CsvAndTextKeepTheDataRowsAndColumns)
{
    Listing listing;
    const RenderedReport r = listing.engine.prepare();
    ASSERT_GE(r.pageCount(), 3);
    // mid(3) drops the three-byte UTF-8 byte order mark before decoding.
    const QString csv = QString::fromUtf8(ReportExport::toCsv(r).mid(3));
    const QStringList lines = csv.split("\r\n", Qt::SkipEmptyParts);
    // Only the data rows: no page headers or footers in the middle.
    ASSERT_EQ(lines.size(), 60);
    // Columns follow the band's object order: code, name, money-formatted salary, then the
    // formatted admission date.
    EXPECT_EQ(lines[0], "1;FUNCIONÁRIO 1;1.500,01;03/01/2020");
    EXPECT_EQ(lines[59], "60;FUNCIONÁRIO 60;1.500,60;02/03/2020");
    EXPECT_FALSE(csv.contains("LISTAGEM"));
    EXPECT_FALSE(csv.contains("Página"));

    const QString text = ReportExport::toText(r);
    // toText separates pages with a form feed, so splitting on it gives one part per page.
    const QStringList pages = text.split('\f');
    EXPECT_EQ(pages.size(), r.pageCount());
    // Right-aligned amounts end in the same column on every row.
    QSet<int> ends;
    for (const QString& line : pages[0].split('\n'))
        if (line.contains("FUNCIONÁRIO") && !line.contains("LISTAGEM")) {
            // Every amount is eight characters ("1.500,XX"), so at + 8 is the column just after
            // its last digit; a set of one means all rows end there.
            const qsizetype at = line.indexOf("1.500,");
            ASSERT_GE(at, 0) << line.toStdString() << "\n" << pages[0].toStdString();
            ends.insert(int(at + 8));
        }
    EXPECT_EQ(ends.size(), 1);
    // The title starts after lround(10 / 1.9) = 5 spaces, the 10 mm left margin at 1.9 mm per
    // character column.
    EXPECT_TRUE(pages[0].startsWith(QString(int(std::lround(10 / 1.9)), ' ') + "LISTAGEM DE FUNCIONÁRIOS\n"));
}

TEST(ReportExportsReadBack, SpreadsheetsUnzipToTheDataRows)
{
    Listing listing;
    const RenderedReport r = listing.engine.prepare();

    const auto xlsx = unzip(ReportExport::toXlsx(r));
    // Texts are kept in the shared string table, and cells reference them from the sheet.
    const QByteArray strings = entry(xlsx, "xl/sharedStrings.xml");
    const QByteArray sheet = entry(xlsx, "xl/worksheets/sheet1.xml");
    ASSERT_FALSE(sheet.isEmpty());
    EXPECT_TRUE(QString::fromUtf8(strings).contains("FUNCIONÁRIO 60"));
    EXPECT_FALSE(strings.contains("LISTAGEM"));
    // Amounts are written as numbers with a decimal point, not as the displayed 1.500,01.
    EXPECT_TRUE(sheet.contains("<v>1500.01</v>")) << sheet.left(600).toStdString();
    // One row per data row: no header or footer rows.
    EXPECT_EQ(sheet.count("<row "), 60);

    const QByteArray ods = ReportExport::toOds(r);
    const auto entries = unzip(ods);
    ASSERT_GE(entries.size(), 3);
    EXPECT_EQ(entries[0].first, "mimetype");
    EXPECT_EQ(entries[0].second, "application/vnd.oasis.opendocument.spreadsheet");
    EXPECT_EQ(ods.mid(30, 8), "mimetype");  // stored first, as readers expect
    QXmlStreamReader xml(entry(entries, "content.xml"));
    int rows = 0;
    QStringList firstRow;
    QStringList types;
    // Counts every table-row and, for the first row only, reads float and date cells from their
    // typed value attributes and other cells from their text.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("table-row"))
            ++rows;
        if (rows == 1 && xml.isStartElement() && xml.name() == QLatin1String("table-cell")) {
            types << xml.attributes().value("office:value-type").toString();
            firstRow << (types.last() == "float" ? xml.attributes().value("office:value").toString()
                                                  : types.last() == "date" ? xml.attributes().value("office:date-value").toString()
                                                                           : xml.readElementText(QXmlStreamReader::IncludeChildElements));
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(rows, 60);
    // Code and salary are floats, the name a string and the admission a date in ISO form.
    EXPECT_EQ(types, (QStringList{"float", "string", "float", "date"}));
    EXPECT_EQ(firstRow, (QStringList{"1", "FUNCIONÁRIO 1", "1500.01", "2020-01-03"}));
}

TEST(ReportExportsReadBack, HtmlParsesAndPreparedReportsOpenAgain)
{
    Listing listing;
    const RenderedReport r = listing.engine.prepare();
    // The HTML must be well-formed XML; pages are div elements of class "pagina" and texts div
    // elements of class "t".
    QXmlStreamReader html(ReportExport::toHtml(r));
    int pages = 0;
    QStringList texts;
    while (!html.atEnd()) {
        html.readNext();
        if (html.isStartElement() && html.name() == QLatin1String("div")) {
            const QString cls = html.attributes().value("class").toString();
            if (cls == "pagina")
                ++pages;
            else if (cls == "t")
                texts << html.readElementText();
        }
    }
    EXPECT_FALSE(html.hasError()) << html.errorString().toStdString();
    EXPECT_EQ(pages, r.pageCount());
    EXPECT_TRUE(texts.contains("FUNCIONÁRIO 60"));
    // The page header text appears once on each page.
    EXPECT_EQ(texts.count("LISTAGEM DE FUNCIONÁRIOS"), r.pageCount());

    QTemporaryDir dir;
    ReportExport::savePrepared(r, dir.filePath("l.tfp"));
    // A saved prepared report must come back with the same page texts and outline size, and must
    // still export to PDF.
    const RenderedReport back = ReportExport::loadPrepared(dir.filePath("l.tfp"));
    ASSERT_EQ(back.pageCount(), r.pageCount());
    for (int p = 0; p < r.pageCount(); ++p)
        EXPECT_EQ(back.texts(p), r.texts(p));
    EXPECT_EQ(back.outline.size(), r.outline.size());
    EXPECT_EQ(ReportExport::toPdf(back).size() > 0, true);

    QFile junk(dir.filePath("junk.tfp"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("isto não é um relatório");
    junk.close();
    // Content that is not a prepared report, and prepared data cut to 200 bytes, must both throw
    // ReportError.
    EXPECT_THROW(ReportExport::loadPrepared(dir.filePath("junk.tfp")), ReportError);
    EXPECT_THROW(ReportExport::fromPrepared(ReportExport::toPrepared(r).left(200)), ReportError);
}

TEST(ReportPreviewTools, SearchOutlinePageSetupOpenAndEmail)
{
    Listing listing;
    const RenderedReport r = listing.engine.prepare();
    TfrmReportPreview preview(r);
    QStringList errors;
    preview.setErrorHandler([&](const QString& m) { errors << m; });

    // Search: each hit in turn, over the pages, then round again.
    EXPECT_TRUE(preview.find("funcionário 60"));
    EXPECT_EQ(preview.currentPage(), r.pageCount() - 1);
    // The next search starts after the previous hit, so from the last page it wraps round to the
    // first.
    EXPECT_TRUE(preview.find("FUNCIONÁRIO 1"));
    EXPECT_EQ(preview.currentPage(), 0);
    // No hit anywhere returns false.
    EXPECT_FALSE(preview.find("NÃO EXISTE"));

    // The outline lists the groups and jumps to them.
    auto* outline = preview.findChild<QTreeWidget*>("tvEstrutura");
    // One outline entry per group, each with the page where the group starts.
    ASSERT_EQ(outline->topLevelItemCount(), 2);
    EXPECT_EQ(outline->topLevelItem(1)->text(0), "Departamento OBRA");
    preview.goToOutline(1);
    EXPECT_EQ(preview.currentPage(), r.outline[1].page);

    // Page setup prepares the report again on the new page.
    auto* setup = preview.findChild<QPushButton*>("btnConfigurarPagina");
    // Page setup stays disabled until a handler is set.
    EXPECT_FALSE(setup->isEnabled());
    // The handler gets the edited page, prepares the engine again and returns the new report,
    // which the preview then shows.
    preview.setPageSetupHandler(listing.engine.effectiveTemplate().page, [&](const PageSetup& page) {
        listing.engine.setPageSetup(page);
        return listing.engine.prepare();
    });
    EXPECT_TRUE(setup->isEnabled());
    PageSetup landscape = listing.engine.effectiveTemplate().page;
    landscape.width = 297;
    landscape.height = 210;
    // A 210 mm tall sheet holds more rows than the 148 mm one, so the report needs fewer pages,
    // and the label must show the new total.
    EXPECT_TRUE(preview.applyPageSetup(landscape));
    EXPECT_EQ(preview.report().pages[0].size, QSizeF(297, 210));
    EXPECT_LT(preview.report().pageCount(), r.pageCount());
    EXPECT_TRUE(preview.findChild<QLabel*>("lblPagina")->text().endsWith(QString(" de %1").arg(preview.report().pageCount())));

    // A prepared report opens in place; there is no template to prepare again.
    QTemporaryDir dir;
    ReportExport::savePrepared(r, dir.filePath("r.tfp"));
    // Opening a prepared file replaces the shown report; having no template to prepare again, it
    // disables page setup.
    EXPECT_TRUE(preview.openPrepared(dir.filePath("r.tfp")));
    EXPECT_EQ(preview.report().pageCount(), r.pageCount());
    EXPECT_FALSE(setup->isEnabled());
    // A missing file returns false and reports the only error of this test.
    EXPECT_FALSE(preview.openPrepared(dir.filePath("nao-existe.tfp")));
    EXPECT_EQ(errors.size(), 1);

    // E-mail goes to the sender the component gives.
    auto* email = preview.findChild<QPushButton*>("btnEmail");
    EXPECT_FALSE(email->isEnabled());
    int sent = 0;
    // E-mail is disabled until a sender is set; clicking passes the shown report to it.
    preview.setEmailSender([&](const RenderedReport& report) { sent += report.pageCount(); });
    email->click();
    EXPECT_EQ(sent, r.pageCount());
}
