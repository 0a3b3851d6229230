#pragma once

#include "maintenance/SignedManifest.h"
#include "maintenance/UpdateTransport.h"

#include <QString>
#include <QUrl>

namespace maintenance {

// Downloads one file the manifest vouches for, beside its target under a
// temporary name, and checks its length and SHA-256. Returns an empty text
// when the temporary file is good, else the reason (and no temporary file
// is left). The target is not touched.
QString DownloadAndVerify(UpdateTransport& transport, const QUrl& url, const ManifestFile& entry,
                          const QString& temporaryPath, const UpdateTransport::Progress& progress = {},
                          const std::atomic_bool* cancel = nullptr);

// Checks a file on disk against its manifest entry; empty text when it matches.
QString VerifyAgainstManifest(const QString& path, const ManifestFile& entry);

// Puts a verified temporary file in place of `targetPath` in one atomic
// rename (an existing target is replaced only then), after making it
// executable when the entry says so. Creates the target's folder when
// needed. Empty text on success; on failure the old target is untouched.
QString InstallVerified(const QString& temporaryPath, const QString& targetPath, const ManifestFile& entry);

}  // namespace maintenance
