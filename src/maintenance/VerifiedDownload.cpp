/*
 * Fetches a file to a temporary path and checks it against its manifest entry by existence, size
 * and SHA-256. It later moves that file over the target, with a second check just before the move.
 * InstallVerified takes the temporary file that DownloadAndVerify left, and each of them deletes
 * that file when its check fails.
 */
#include "maintenance/VerifiedDownload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace maintenance {

QString VerifyAgainstManifest(const QString& path, const ManifestFile& entry)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return QStringLiteral("O arquivo %1 não foi recebido.").arg(entry.name);
    // Size is compared before hashing, so a truncated or oversized file is rejected without
    // reading it whole.
    if (info.size() != entry.size)
        return QStringLiteral("O arquivo %1 chegou com %2 bytes; eram esperados %3.")
            .arg(entry.name)
            .arg(info.size())
            .arg(entry.size);
    if (FileSha256(path) != entry.sha256)
        return QStringLiteral("O conteúdo do arquivo %1 não confere com o manifesto da atualização.").arg(entry.name);
    return {};
}

QString DownloadAndVerify(UpdateTransport& transport, const QUrl& url, const ManifestFile& entry,
                          const QString& temporaryPath, const UpdateTransport::Progress& progress,
                          const std::atomic_bool* cancel)
{
    // A leftover from an earlier attempt is removed first, so it cannot be mistaken for the result
    // of this download.
    QFile::remove(temporaryPath);
    const QString folder = QFileInfo(temporaryPath).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(folder);
    const UpdateTransport::Result result = transport.download(url, temporaryPath, progress, cancel);
    QString problem;
    if (!result.ok)
        problem = result.error.isEmpty() ? QStringLiteral("Falha ao baixar o arquivo %1.").arg(entry.name) : result.error;
    else
        problem = VerifyAgainstManifest(temporaryPath, entry);
    if (!problem.isEmpty())
        QFile::remove(temporaryPath);
    return problem;
}

QString InstallVerified(const QString& temporaryPath, const QString& targetPath, const ManifestFile& entry)
{
    const QString folder = QFileInfo(targetPath).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Não foi possível criar a pasta %1.").arg(folder);
    // The file was checked where it lies; check again right before it
    // replaces the old one, so nothing changed it in between.
    const QString problem = VerifyAgainstManifest(temporaryPath, entry);
    if (!problem.isEmpty()) {
        QFile::remove(temporaryPath);
        return problem;
    }
    if (entry.executable) {
        QFile::Permissions p = QFile::permissions(temporaryPath);
        // Adds owner read, write and execute, plus read and execute for group and others, keeping
        // any bits already set.
        p |= QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
            | QFile::ExeUser | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
        if (!QFile::setPermissions(temporaryPath, p))
            return QStringLiteral("Não foi possível tornar executável o arquivo %1.").arg(entry.name);
    }
    // rename(2) replaces the target atomically: either the old or the new
    // file is there, never neither.
    if (std::rename(QFile::encodeName(temporaryPath).constData(), QFile::encodeName(targetPath).constData()) != 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}

}  // namespace maintenance
