#pragma once

#include <QString>

namespace maintenance {

// The kind of drive a file lies on, in the operator's words: "Tipo
// indeterminado", "Drive não existe", "Disco removível", "Disco Fixo",
// "Unidade de rede", "CD-ROM" or "RAM Disk".
class MediaKinds {
public:
    virtual ~MediaKinds() = default;
    virtual QString kindOf(const QString& path) const = 0;

    static inline const QString kUnknown = QStringLiteral("Tipo indeterminado");
    static inline const QString kMissing = QStringLiteral("Drive não existe");
    static inline const QString kRemovable = QStringLiteral("Disco removível");
    static inline const QString kFixed = QStringLiteral("Disco Fixo");
    static inline const QString kNetwork = QStringLiteral("Unidade de rede");
    static inline const QString kCdRom = QStringLiteral("CD-ROM");
    static inline const QString kRamDisk = QStringLiteral("RAM Disk");
};

// Linux: the mount holding the file (the mount table) gives the file system
// and device; /sys/block/<disk>/removable tells a removable disk.
class MountTableMediaKinds : public MediaKinds {
public:
    explicit MountTableMediaKinds(QString mountInfoPath = QStringLiteral("/proc/self/mountinfo"),
                                  QString sysBlockPath = QStringLiteral("/sys/block"))
        : mountInfoPath_(std::move(mountInfoPath)), sysBlockPath_(std::move(sysBlockPath))
    {
    }
    QString kindOf(const QString& path) const override;

private:
    QString mountInfoPath_;
    QString sysBlockPath_;
};

}  // namespace maintenance
