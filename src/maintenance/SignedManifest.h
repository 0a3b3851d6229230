#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace maintenance {

// One file a manifest vouches for.
struct ManifestFile {
    QString name;        // plain file name, no folder
    qint64 size = 0;     // length in bytes
    QByteArray sha256;   // 32 bytes
    QString version;     // programs: major.minor.release; may be empty
    bool executable = false;
};

// The list of downloadable files, signed by the maker with Ed25519.
//
// Document: the first line is the Base64 signature; everything after that
// first line feed (the payload) is what was signed, a JSON object
//   {"files": [{"name": "TalvikSQL", "size": 123, "sha256": "<64 hex>",
//               "version": "1.2.0", "executable": true}, ...]}
// scripts/sign-manifest.py writes such documents.
class SignedManifest {
public:
    // The maker's public key built into the program (32 raw bytes).
    static QByteArray builtInPublicKey();

    // Checks the signature with `publicKey` (32 raw bytes) and reads the
    // payload. On any fault returns nothing and sets `error` to a text for
    // the operator. Entries whose name has a folder part, or is "." or "..",
    // or repeats an earlier name, make the whole manifest invalid.
    static std::optional<SignedManifest> verify(const QByteArray& document, const QByteArray& publicKey,
                                                QString* error);

    const QList<ManifestFile>& files() const { return files_; }
    // The entry of that file name (exact match), null when absent.
    const ManifestFile* find(const QString& name) const;

private:
    QList<ManifestFile> files_;
};

// The file-name part of `name` when it is a usable plain name (no folder,
// not "." or "..", no control characters), else an empty text.
QString PlainFileName(const QString& name);

// SHA-256 of a file's bytes, empty when it cannot be read.
QByteArray FileSha256(const QString& path);

}  // namespace maintenance
