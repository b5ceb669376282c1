#pragma once
// Whether an update package was made by whoever holds the release key. A
// digest in the same reply as the package's address proves nothing: whoever
// can change the address can change the digest. So the program ships the
// release key's public half and accepts a package only with an Ed25519
// signature, by that key, over the version and the package's SHA-256. The
// version is part of what is signed, so an older signed package cannot be
// passed off as a newer release.
#include <QByteArray>
#include <QString>

#include <optional>

class TUpdateSignature {
public:
    enum class TVerdict {
        Valid,
        // No signature came with the package.
        Unsigned,
        // A signature that does not hold for these bytes, this version and
        // the trusted key (forged, damaged, or made with another key).
        Forged,
        // The package could not be read.
        Unreadable,
    };

    // Where a key installed beside the program is read from; it replaces
    // the built-in one (a build signed with a key of its own).
    static constexpr const char* KeyFileName = "update-key.pem";

    // The exact bytes that are signed.
    static QByteArray SignedText(const QString& version, const QByteArray& sha256Hex);
    // Lower-case hex SHA-256 of the file, read piece by piece.
    static std::optional<QByteArray> FileSha256Hex(const QString& path);
    // signatureBase64: the signature as the service announces it.
    static TVerdict Verify(const QString& path, const QString& version, const QString& signatureBase64,
                           const QByteArray& publicKeyPem = TrustedKey());
    // The public key packages are checked against (PEM).
    static QByteArray TrustedKey();
    // Tests sign with a key of their own; empty goes back to the shipped key.
    static void UseKeyForTesting(const QByteArray& publicKeyPem);
};
