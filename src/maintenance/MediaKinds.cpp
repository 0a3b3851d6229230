/*
 * Classifies where a path is stored by reading a mountinfo-style table. For each line, field 4 is
 * the mount point, and the two fields after the "-" separator are the file-system type and the
 * source. The deepest mount point that holds the file decides. Network, optical and RAM types are
 * recognised by type name. For a /dev source, the disk's "removable" flag under sysBlockPath_
 * chooses Removable or Fixed.
 */
#include "maintenance/MediaKinds.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace maintenance {

namespace {

// "\040" and friends in mount points.
QString unescape(const QString& text)
{
    // A backslash followed by three octal digits becomes that character: "\040" is octal 40,
    // decimal 32, a space. Anything else is copied as it is.
    QString out;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] == u'\\' && i + 3 < text.size()) {
            bool ok = false;
            const int code = text.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += QChar(code);
                i += 3;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

QString MountTableMediaKinds::kindOf(const QString& path) const
{
    const QFileInfo info(path);
    if (!info.exists())
        return kMissing;
    // The canonical path resolves symlinks, so the comparisons below use the real location.
    const QString file = info.canonicalFilePath();
    QFile table(mountInfoPath_);
    if (!table.open(QIODevice::ReadOnly))
        return kUnknown;
    // The longest mount point that holds the file.
    QString bestPoint;
    QString type;
    QString source;
    for (const QByteArray& raw : table.readAll().split('\n')) {
        const QStringList fields = QString::fromUtf8(raw).split(u' ');
        const int dash = fields.indexOf(QStringLiteral("-"));
        // Skips lines without enough fields or without the separator, such as the empty piece
        // after the final newline.
        if (fields.size() < 5 || dash < 0 || dash + 2 >= fields.size())
            continue;
        const QString point = unescape(fields[4]);
        // "/" holds every path. Requiring a '/' after the point keeps "/mnt/data" from holding
        // "/mnt/database".
        const bool holds = point == u'/' || file == point || file.startsWith(point + u'/');
        // Equal lengths still replace, so a later mount over the same point wins.
        if (!holds || point.size() < bestPoint.size())
            continue;
        bestPoint = point;
        type = fields[dash + 1];
        source = fields[dash + 2];
    }
    if (bestPoint.isEmpty())
        return kUnknown;
    static const QSet<QString> network = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "9p", "fuse.sshfs", "afs", "ceph",
                                          "glusterfs", "davfs", "fuse.davfs"};
    if (network.contains(type))
        return kNetwork;
    if (type == u"iso9660" || type == u"udf")
        return kCdRom;
    if (type == u"tmpfs" || type == u"ramfs")
        return kRamDisk;
    // A source outside /dev, such as a virtual file system, cannot be checked for removability.
    if (!source.startsWith(u"/dev/"))
        return kUnknown;
    QString device = source.mid(5);
    if (device.startsWith(u"sr"))
        return kCdRom;
    // The disk of a partition: sdb1 -> sdb, nvme0n1p2 -> nvme0n1, mmcblk0p1 -> mmcblk0.
    QString disk = device;
    // Tries the name as a whole disk first, then strips "p" plus digits (nvme0n1p2 -> nvme0n1,
    // sdb1 -> sdb). If neither exists, it strips only the trailing digits of the original name.
    if (!QFileInfo::exists(sysBlockPath_ + u'/' + disk)) {
        disk.remove(QRegularExpression(QStringLiteral("p?\\d+$")));
        if (!QFileInfo::exists(sysBlockPath_ + u'/' + disk))
            disk = device.remove(QRegularExpression(QStringLiteral("\\d+$")));
    }
    QFile removable(sysBlockPath_ + u'/' + disk + QStringLiteral("/removable"));
    // A disk whose flag cannot be read counts as fixed.
    if (!removable.open(QIODevice::ReadOnly))
        return kFixed;
    return removable.readAll().trimmed() == "1" ? kRemovable : kFixed;
}

}  // namespace maintenance
