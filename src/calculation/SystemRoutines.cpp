/*
 * Reads an executable's version stamp and updates a form layout row. FileVersion loads the whole
 * file, scans the raw bytes for the fixed-file-info signature and decodes the two version words
 * that follow it. UpdateFormLayout writes one row through the given connection. The two functions
 * share no state.
 */
#include "calculation/SystemRoutines.h"

#include "platform/firebird/Connection.h"

#include <QFile>

namespace calculation {

namespace {

// Builds a 32-bit value from four bytes, least significant first. The caller must ensure that
// bytes at, at+1, at+2 and at+3 exist.
quint32 readLe32(const QByteArray& bytes, qsizetype at)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + at);
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

}  // namespace

QString FileVersion(const QString& path, bool withBuild)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    const QByteArray bytes = file.readAll();
    // VS_FIXEDFILEINFO: signature 0xFEEF04BD, structure version, then the
    // file version as two 32-bit words (major.minor, release.build), little
    // endian and 4-byte aligned inside the resource.
    static const QByteArray signature("\xBD\x04\xEF\xFE", 4);
    // Each hit is tried in file order, and the search resumes one byte after a rejected hit. The
    // first hit that is 4-byte aligned and has 16 bytes available decides the result.
    for (qsizetype at = bytes.indexOf(signature); at >= 0; at = bytes.indexOf(signature, at + 1)) {
        if (at % 4 != 0 || at + 16 > bytes.size())
            continue;
        const quint32 high = readLe32(bytes, at + 8);
        const quint32 low = readLe32(bytes, at + 12);
        const QString major = QString::number(high >> 16);
        const QString minor = QString::number(high & 0xFFFF);
        const QString release = QString::number(low >> 16);
        const QString build = QString::number(low & 0xFFFF);
        return withBuild ? QStringLiteral("%1.%2.%3.%4").arg(major, minor, release, build)
                         : QStringLiteral("%1.%2.%3").arg(major, minor, release);
    }
    return QString();
}

void UpdateFormLayout(fb::Connection& connection, int code, const QString& form)
{
    // Only the row whose codigo_lf equals code is changed; a code with no row changes nothing.
    connection.execute(QStringLiteral("update layout_formularios set formulario_lf = :form where codigo_lf = :codigo"),
                       {{QStringLiteral("form"), form}, {QStringLiteral("codigo"), code}});
}

}  // namespace calculation
