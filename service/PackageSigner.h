#pragma once
// Signs the release packages the service announces, with the Ed25519 key
// whoever runs the service gives (--release-key FILE, a PEM private key).
// The service has no key of its own: without one, packages are announced
// unsigned, and the program refuses them.
#include <QByteArray>
#include <QString>

#include <memory>

namespace PlvService {

class TPackageSigner {
public:
    // keyFile empty: no key. Throws std::runtime_error when a key file is
    // given that is not a readable Ed25519 private key.
    explicit TPackageSigner(const QString& keyFile);
    ~TPackageSigner();
    TPackageSigner(const TPackageSigner&) = delete;
    TPackageSigner& operator=(const TPackageSigner&) = delete;

    bool CanSign() const { return FKey != nullptr; }
    // The base64 signature over the version and the package's SHA-256, as
    // the program checks it; empty without a key or when the file cannot be
    // read.
    QString Sign(const QString& version, const QString& packagePath) const;
    // What is signed: it must stay byte for byte what the program builds.
    static QByteArray SignedText(const QString& version, const QByteArray& sha256Hex);

private:
    struct TKeyFree {
        void operator()(void* key) const;
    };
    std::unique_ptr<void, TKeyFree> FKey;
};

} // namespace PlvService
