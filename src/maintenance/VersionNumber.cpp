/*
 * Parses, compares and reads program versions made of three whole numbers. ReadProgramVersion
 * scans a file for the marker built by ProgramVersionMarker and hands the digits and dots after it
 * to parse. An unopenable file, a missing marker or an unparsable number all yield a
 * default-constructed VersionNumber.
 */
#include "maintenance/VersionNumber.h"

#include <QFile>
#include <QStringList>

#include <limits>

namespace maintenance {

namespace {

std::optional<int> wholeNumber(const QString& part)
{
    // At most nine digits are allowed, so toInt cannot overflow: the largest, 999999999, is below
    // the int maximum.
    if (part.isEmpty() || part.size() > 9)
        return std::nullopt;
    for (const QChar c : part)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return part.toInt();
}

}  // namespace

std::optional<VersionNumber> VersionNumber::parse(const QString& text)
{
    QString clean = text;
    clean.remove(u'"');
    const QStringList parts = clean.trimmed().split(u'.');
    if (parts.size() < 3)
        return std::nullopt;
    const auto major = wholeNumber(parts[0]);
    const auto minor = wholeNumber(parts[1]);
    const auto release = wholeNumber(parts[2]);
    if (!major || !minor || !release)
        return std::nullopt;
    return VersionNumber{*major, *minor, *release};
}

QString VersionNumber::text() const
{
    return QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(release);
}

bool IsNewerVersion(const VersionNumber& published, const VersionNumber& local)
{
    // Example: 2.10.3 against 2.9.7 is newer, because minor 10 beats 9; equal versions give false.
    if (published.major != local.major)
        return published.major > local.major;
    if (published.minor != local.minor)
        return published.minor > local.minor;
    return published.release > local.release;
}

QByteArray ProgramVersionMarker(const QString& name)
{
    // For the name "Folha" the marker is "@(#)Folha-versao ", with a trailing space before the
    // number.
    return "@(#)" + name.toUtf8() + "-versao ";
}

VersionNumber ReadProgramVersion(const QString& path, const QString& name)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray marker = ProgramVersionMarker(name);
    // Read in blocks that overlap by the marker's length plus the longest
    // version text, so a marker across two blocks is still found.
    constexpr qint64 kBlock = 1 << 20;
    const qint64 overlap = marker.size() + 32;
    QByteArray carry;
    while (!file.atEnd()) {
        const QByteArray data = carry + file.read(kBlock);
        const qsizetype at = data.indexOf(marker);
        if (at >= 0) {
            qsizetype end = at + marker.size();
            // Only digits and dots are taken, so the version text ends at the first other byte.
            while (end < data.size() && (std::isdigit(static_cast<unsigned char>(data[end])) || data[end] == '.'))
                ++end;
            // If the digits run to the end of this block and more of the file remains, the number
            // may continue; the next pass, which starts with the carried tail, looks again.
            if (end < data.size() || file.atEnd()) {
                const auto version = VersionNumber::parse(QString::fromLatin1(data.mid(at + marker.size(), end - at - marker.size())));
                return version ? *version : VersionNumber{};
            }
        }
        carry = data.right(overlap);
        // A pass no larger than the overlap would carry the same bytes again, so scanning stops
        // there.
        if (data.size() <= overlap)
            break;
    }
    return {};
}

}  // namespace maintenance
