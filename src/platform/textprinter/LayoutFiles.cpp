/*
 * Reads and writes the two file formats of the layout printer: the ";"-separated layout table and
 * the JSON data file. Layout parsing splits each line with splitLine, maps the header row's column
 * names to positions and builds one LayoutItem per later row; serialize writes the fixed kColumns
 * order with quoteCell so parse reads it back. Data records go through fromJson and toJson, which
 * recurse into nested lists and keep LayoutRecord's upper-case keys and fieldOrder in step through
 * set and setList. Every read or write failure and every format error is raised as
 * LayoutFileFormatError.
 */
#include "platform/textprinter/LayoutFiles.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace textprinter {

namespace {

// Column order of serialized layouts; parse accepts any order, so this fixes only the written
// header.
const QStringList kColumns = {"ARQDET", "LIN", "COL", "ORD", "TPREG", "TPCONTEUDO",
                              "CONTEUDO", "ALINHAMENTO", "FONTE", "ESTILOFONTE"};

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened raises the format error with Qt's reason in the message.
    if (!file.open(QIODevice::ReadOnly))
        throw LayoutFileFormatError(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2").arg(path, file.errorString()));
    return file.readAll();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, a short write or a failed commit leaves the old file as it was and raises.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw LayoutFileFormatError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(path, file.errorString()));
}

// Splits one line at ";" outside double quotes; quotes inside are doubled.
QStringList splitLine(const QString& line, bool* ok)
{
    // A quote opens a quoted cell only as a cell's first character; elsewhere it is plain text,
    // and text after a closing quote is appended as is. For example a;"b;""c""";d gives the cells
    // a, b;"c" and d.
    QStringList cells;
    QString cell;
    bool quoted = false;
    *ok = true;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"') {
                if (i + 1 < line.size() && line[i + 1] == u'"') {
                    cell += u'"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                cell += c;
            }
        } else if (c == u'"' && cell.isEmpty()) {
            quoted = true;
        } else if (c == u';') {
            cells << cell;
            cell.clear();
        } else {
            cell += c;
        }
    }
    // An unclosed quote at the line's end sets *ok to false; the cells read so far are still
    // returned.
    if (quoted)
        *ok = false;
    // The last cell is always added, so an empty line gives one empty cell and a trailing ";"
    // gives a trailing empty cell.
    cells << cell;
    return cells;
}

QString quoteCell(const QString& text)
{
    // Text is quoted when it holds ";" or a quote or has blanks at either end; for example say
    // "hi" becomes "say ""hi""".
    if (!text.contains(u';') && !text.contains(u'"') && text.trimmed() == text)
        return text;
    QString t = text;
    t.replace(QLatin1String("\""), QLatin1String("\"\""));
    return u'"' + t + u'"';
}

QJsonObject toJson(const LayoutRecord& record)
{
    QJsonObject object;
    // Keys keep the spelling first given to set or setList, while lookups use the upper-case form;
    // a name present as a list is written as an array even if it also has a value.
    for (const QString& field : record.fieldOrder) {
        const QString key = field.toUpper();
        if (record.lists.contains(key)) {
            QJsonArray rows;
            for (const LayoutRecord& row : record.lists.value(key))
                rows.append(toJson(row));
            object.insert(field, rows);
        } else {
            object.insert(field, record.values.value(key));
        }
    }
    return object;
}

LayoutRecord fromJson(const QJsonObject& object, const QString& source)
{
    LayoutRecord record;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        // Arrays become nested lists whose elements must all be objects; any other element raises.
        if (v.isArray()) {
            QList<LayoutRecord> rows;
            for (const QJsonValue& row : v.toArray()) {
                if (!row.isObject())
                    throw LayoutFileFormatError(
                        QStringLiteral("O arquivo de dados \"%1\" tem uma lista \"%2\" inválida.").arg(source, it.key()));
                rows.append(fromJson(row.toObject(), source));
            }
            record.setList(it.key(), rows);
        } else if (v.isString()) {
            record.set(it.key(), v.toString());
        } else if (v.isDouble()) {
            const double d = v.toDouble();
            // Whole numbers are written without decimals, others with two decimals and a comma:
            // 12.0 gives "12", 3.456 gives "3,46", 1234.5 gives "1234,50".
            record.set(it.key(), d == qint64(d) ? QString::number(qint64(d)) : QString::number(d, 'f', 2).replace(u'.', u','));
        } else if (v.isBool()) {
            // true and false become "S" and "N".
            record.set(it.key(), v.toBool() ? QStringLiteral("S") : QStringLiteral("N"));
        } else {
            // null and nested objects become empty text.
            record.set(it.key(), QString());
        }
    }
    return record;
}

}  // namespace

void LayoutRecord::set(const QString& field, const QString& value)
{
    // fieldOrder gets a name only the first time it appears in either map, in any case; later
    // calls overwrite the value but keep the first spelling and position.
    if (!values.contains(field.toUpper()) && !lists.contains(field.toUpper()))
        fieldOrder << field;
    values.insert(field.toUpper(), value);
}

void LayoutRecord::setList(const QString& name, const QList<LayoutRecord>& rows)
{
    if (!values.contains(name.toUpper()) && !lists.contains(name.toUpper()))
        fieldOrder << name;
    lists.insert(name.toUpper(), rows);
}

QList<LayoutItem> LayoutFile::parse(const QByteArray& bytes, const QString& sourceName)
{
    // A leading byte order mark is dropped so it does not stick to the first column name.
    QString text = QString::fromUtf8(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    const QStringList lines = text.split(u'\n');
    QList<LayoutItem> items;
    QHash<QString, int> columns;
    bool ok = true;
    int lineNumber = 0;
    // lineNumber counts every physical line, blank ones included, so error messages point at the
    // real file line.
    for (QString line : lines) {
        ++lineNumber;
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Blank lines are skipped before the header test, so the header is the first non-blank
        // line; a file of only blank lines gives an empty list without error.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList cells = splitLine(line, &ok);
        if (!ok)
            throw LayoutFileFormatError(
                QStringLiteral("Arquivo de Lay-Out \"%1\": aspas sem fechamento na linha %2.").arg(sourceName).arg(lineNumber));
        if (columns.isEmpty()) {
            // Names are trimmed and upper-cased; a repeated name maps to its last position.
            for (int i = 0; i < cells.size(); ++i)
                columns.insert(cells[i].trimmed().toUpper(), i);
            if (!columns.contains(QStringLiteral("TPREG")) || !columns.contains(QStringLiteral("LIN")))
                throw LayoutFileFormatError(
                    QStringLiteral("Arquivo de Lay-Out \"%1\": a primeira linha deve nomear as colunas.").arg(sourceName));
            continue;
        }
        auto cell = [&](const char* name, const QString& fallback) {
            const int i = columns.value(QString::fromLatin1(name), -1);
            // A missing column or a short row yields the fallback, which is the LayoutItem default
            // for the columns that have one.
            return i >= 0 && i < cells.size() ? cells[i] : fallback;
        };
        auto number = [&](const char* name) {
            bool good = true;
            const QString v = cell(name, QStringLiteral("0")).trimmed();
            // Empty or absent numbers are 0; anything toInt rejects, such as "12a" or "1.5",
            // raises with the column and line.
            const int n = v.isEmpty() ? 0 : v.toInt(&good);
            if (!good)
                throw LayoutFileFormatError(QStringLiteral("Arquivo de Lay-Out \"%1\": valor \"%2\" inválido na coluna %3, linha %4.")
                                                .arg(sourceName, v, QString::fromLatin1(name))
                                                .arg(lineNumber));
            return n;
        };
        LayoutItem item;
        item.arqdet = cell("ARQDET", item.arqdet).trimmed();
        item.lin = number("LIN");
        item.col = number("COL");
        item.ord = number("ORD");
        // Codes are trimmed, and TPREG also upper-cased for the exact comparisons in the printer;
        // CONTEUDO alone keeps its leading and trailing blanks.
        item.tpreg = cell("TPREG", item.tpreg).trimmed().toUpper();
        item.tpconteudo = cell("TPCONTEUDO", QString()).trimmed();
        item.conteudo = cell("CONTEUDO", QString());
        item.alinhamento = cell("ALINHAMENTO", item.alinhamento).trimmed();
        item.fonte = cell("FONTE", item.fonte).trimmed();
        item.estilofonte = cell("ESTILOFONTE", QString()).trimmed();
        items.append(item);
    }
    return items;
}

QList<LayoutItem> LayoutFile::read(const QString& path) { return parse(readBytes(path), path); }

QByteArray LayoutFile::serialize(const QList<LayoutItem>& items)
{
    // Lines end in CRLF; numbers are written bare and text through quoteCell, so parse reads the
    // same items back.
    QString out = kColumns.join(u';') + QStringLiteral("\r\n");
    for (const LayoutItem& i : items) {
        out += QStringList{quoteCell(i.arqdet), QString::number(i.lin), QString::number(i.col), QString::number(i.ord),
                           quoteCell(i.tpreg), quoteCell(i.tpconteudo), quoteCell(i.conteudo), quoteCell(i.alinhamento),
                           quoteCell(i.fonte), quoteCell(i.estilofonte)}
                   .join(u';')
            + QStringLiteral("\r\n");
    }
    return out.toUtf8();
}

void LayoutFile::write(const QString& path, const QList<LayoutItem>& items) { writeBytes(path, serialize(items)); }

QList<LayoutRecord> LayoutDataFile::parse(const QByteArray& bytes, const QString& sourceName)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    // Valid JSON whose root is not an object also raises.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw LayoutFileFormatError(QStringLiteral("O arquivo de dados \"%1\" não pôde ser lido: %2").arg(sourceName, error.errorString()));
    const QJsonObject root = doc.object();
    // Only the format tag is checked; version is not read. A missing or non-array records value
    // gives an empty list.
    if (root.value(QLatin1String("format")).toString() != QLatin1String("talvik-dados"))
        throw LayoutFileFormatError(QStringLiteral("O arquivo de dados \"%1\" não é um arquivo de dados do sistema.").arg(sourceName));
    QList<LayoutRecord> records;
    for (const QJsonValue& v : root.value(QLatin1String("records")).toArray()) {
        if (!v.isObject())
            throw LayoutFileFormatError(QStringLiteral("O arquivo de dados \"%1\" tem um registro inválido.").arg(sourceName));
        records.append(fromJson(v.toObject(), sourceName));
    }
    return records;
}

QList<LayoutRecord> LayoutDataFile::read(const QString& path) { return parse(readBytes(path), path); }

QByteArray LayoutDataFile::serialize(const QList<LayoutRecord>& records)
{
    QJsonArray rows;
    for (const LayoutRecord& r : records)
        rows.append(toJson(r));
    QJsonObject root;
    root.insert(QStringLiteral("format"), QStringLiteral("talvik-dados"));
    root.insert(QStringLiteral("version"), 1);
    root.insert(QStringLiteral("records"), rows);
    // Records are written in list order under a version 1 tag.
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

void LayoutDataFile::write(const QString& path, const QList<LayoutRecord>& records)
{
    writeBytes(path, serialize(records));
}

}  // namespace textprinter
