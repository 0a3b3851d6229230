#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace bankfiles {

// One field of one record kind of a bank's file layout (a LAYOUT_BANCO row).
struct LayoutField {
    QString name;     // CAMPO_LB, for the reader of the layout
    int start = 0;    // POSINI_LB, from 1
    int end = 0;      // POSFIM_LB, inclusive
    int decimals = 0; // DECIMAIS_LB, for the reader only
    QString content;  // CONTEUDO_LB: literal (type C) or a source name
    QString type;     // TIPO_LB: A, N, C, B or D

    int width() const { return end - start + 1; }
};

// The rows of one section, in the order of start and end position.
using LayoutSection = QList<LayoutField>;

// A code and its description, as the layout screen offers them.
struct LayoutCode {
    QString code;
    QString description;
};

// File types (RE remittance, RT return).
const QList<LayoutCode>& FileTypes();
// Sections (record kinds) of a file.
const QList<LayoutCode>& Sections();
// Field types and their padding.
const QList<LayoutCode>& FieldTypes();
QString SectionDescription(const QString& code);

// Problems of one section: gaps, overlaps, an end before its start, a start
// below 1 and unknown field types. Empty when the section is sound.
QStringList CheckSection(const LayoutSection& section);

// Length in characters of the records the section builds (sum of widths).
int RecordLength(const LayoutSection& section);

}  // namespace bankfiles
