/*
 * Converts a sort text to field names plus a descending flag and back. "NOME; CODIGO @desc" parses
 * to NOME, CODIGO, descending, and compose gives "NOME;CODIGO @DESC".
 */
#include "reports/SortText.h"

namespace reports {

SortText SortText::parse(const QString& text)
{
    SortText s;
    QString rest = text;
    s.descending = rest.contains(QLatin1String("@DESC"), Qt::CaseInsensitive);
    // The spaced form is removed first so no space is left where the mark stood.
    rest.remove(QStringLiteral(" @DESC"), Qt::CaseInsensitive);
    rest.remove(QStringLiteral("@DESC"), Qt::CaseInsensitive);
    for (const QString& f : rest.trimmed().split(u';', Qt::SkipEmptyParts))
        if (!f.trimmed().isEmpty())
            s.fields << f.trimmed();
    return s;
}

QString SortText::compose(const QStringList& fields, bool descending)
{
    QString text = fields.join(u';');
    if (descending)
        text += QStringLiteral(" @DESC");
    return text;
}

}  // namespace reports
