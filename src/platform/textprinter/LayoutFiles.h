#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

namespace textprinter {

// A layout or data file that cannot be read or written.
class LayoutFileFormatError : public std::runtime_error {
public:
    explicit LayoutFileFormatError(const QString& message) : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// One row of a layout file (".MLO"): see LAYOUT_FILES.md.
struct LayoutItem {
    QString arqdet = QStringLiteral("PRINCIPAL");  // ARQDET
    int lin = 0;                                    // LIN
    int col = 0;                                    // COL
    int ord = 0;                                    // ORD
    QString tpreg = QStringLiteral("CP");           // TPREG: CP, TL, LP
    QString tpconteudo;                             // TPCONTEUDO: "C" = field
    QString conteudo;                               // CONTEUDO
    QString alinhamento = QStringLiteral("E");      // ALINHAMENTO: E, D, other = centred
    QString fonte = QStringLiteral("N");            // FONTE: D, C, N, other = expanded
    QString estilofonte;                            // ESTILOFONTE: B = bold
};

// The layout file: a UTF-8 text table, ";"-separated, whose first line names
// the columns (any order; missing columns take their defaults).
namespace LayoutFile {
QList<LayoutItem> read(const QString& path);  // raises LayoutFileFormatError
QList<LayoutItem> parse(const QByteArray& bytes, const QString& sourceName = QString());
QByteArray serialize(const QList<LayoutItem>& items);
void write(const QString& path, const QList<LayoutItem>& items);
}  // namespace LayoutFile

// One record of a data file (".MOR"): field texts and nested lists.
struct LayoutRecord {
    QStringList fieldOrder;
    QHash<QString, QString> values;                 // upper-case field name -> text
    QHash<QString, QList<LayoutRecord>> lists;      // upper-case list name -> rows

    void set(const QString& field, const QString& value);
    void setList(const QString& name, const QList<LayoutRecord>& rows);
    bool has(const QString& field) const { return values.contains(field.toUpper()); }
    QString value(const QString& field) const { return values.value(field.toUpper()); }
    bool hasList(const QString& name) const { return lists.contains(name.toUpper()); }
    QList<LayoutRecord> list(const QString& name) const { return lists.value(name.toUpper()); }
};

// The data file: JSON {"format": "talvik-dados", "version": 1, "records": [...]}
// where each record is an object of field texts and arrays (nested lists).
namespace LayoutDataFile {
QList<LayoutRecord> read(const QString& path);  // raises LayoutFileFormatError
QList<LayoutRecord> parse(const QByteArray& bytes, const QString& sourceName = QString());
QByteArray serialize(const QList<LayoutRecord>& records);
void write(const QString& path, const QList<LayoutRecord>& records);  // all or nothing
}  // namespace LayoutDataFile

}  // namespace textprinter
