/*
 * Formats the collected pairs as lines and lays them out through caller-supplied write and
 * new-page callbacks.
 */
#include "calculation/ComplementaryInfo.h"

namespace calculation {

QStringList ComplementaryInfo::Lines() const
{
    QStringList lines{QStringLiteral("Informações Complementares: ")};
    for (const auto& [label, value] : pairs_)
        lines << label + QStringLiteral(": ") + value;
    return lines;
}

int ComplementaryInfo::Print(int currentLine, int pageLines, const WriteText& write, const NewPage& newPage) const
{
    const QStringList lines = Lines();
    int line = currentLine + 2;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (line > pageLines - kBottomMargin)
            line = newPage();
        write(line, i == 0 ? kHeaderColumn : kPairColumn, lines[i]);
        if (i + 1 < lines.size())
            ++line;
    }
    return line;
}

}  // namespace calculation
