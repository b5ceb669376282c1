/*
 * Checks a package file against an Ed25519 signature by way of OpenSSL. Verify decodes the
 * signature, hashes the file, rebuilds the signed text from the version and that hash, and passes
 * the result to VerifyEd25519 with the public key. When the caller names no key, TrustedKey picks
 * one at each call: the test key, then the key file beside the program, then the built-in key.
 */
#include "base/update/UUpdateSignature.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace {

// The public half of the release key. Its private half is kept by whoever
// publishes releases and is in no repository.
constexpr char KBuiltInKey[] = "-----BEGIN PUBLIC KEY-----\n"
                               "MCowBQYDK2VwAyEA8z+QpgLYwsz2p2YfEvYXddgrpdcN2XFv9eXmzL/hFpk=\n"
                               "-----END PUBLIC KEY-----\n";

// Ed25519 signatures have this one length, so Verify can refuse any other before it reads the
// package.
constexpr int KEd25519SignatureBytes = 64;

// Empty means that no test key is set.
QByteArray& TestKey()
{
    static QByteArray key;
    return key;
}

bool VerifyEd25519(const QByteArray& publicKeyPem, const QByteArray& message, const QByteArray& signature)
{
    // The BIO reads the bytes in place without copying them, so publicKeyPem must outlive it.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())),
                                                  &BIO_free);
    if (!bio)
        return false;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                            &EVP_PKEY_free);
    // Only an Ed25519 key is a release key: any other kind is refused
    // rather than checked with rules it was not meant for.
    if (!key || EVP_PKEY_id(key.get()) != EVP_PKEY_ED25519)
        return false;
    // Ed25519 does its own hashing, so no digest is named here, and the whole message goes in with
    // a single call rather than piece by piece.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1)
        return false;
    // Only 1 means that the signature holds; errors may give other non-zero values, so the result
    // is not tested as a truth value.
    return EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                            size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size()))
           == 1;
}

} // namespace

// The signer has to produce the same bytes: a changed label, line break or letter case in the hash
// would make every existing signature fail.
QByteArray TUpdateSignature::SignedText(const QString& version, const QByteArray& sha256Hex)
{
    return QByteArrayLiteral("Plotvane update package\nversion=") + version.toUtf8() + QByteArrayLiteral("\nsha256=") +
           sha256Hex + QByteArrayLiteral("\n");
}

std::optional<QByteArray> TUpdateSignature::FileSha256Hex(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return std::nullopt;
    return hash.result().toHex();
}

TUpdateSignature::TVerdict TUpdateSignature::Verify(const QString& path, const QString& version,
                                                    const QString& signatureBase64, const QByteArray& publicKeyPem)
{
    // Blank text counts as no signature, while text that fails to decode below counts as Forged.
    if (signatureBase64.trimmed().isEmpty())
        return TVerdict::Unsigned;
    // Without the abort option Qt skips characters outside the Base64 alphabet, and a damaged text
    // could still decode to something.
    const auto decoded = QByteArray::fromBase64Encoding(signatureBase64.toLatin1(),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != KEd25519SignatureBytes)
        return TVerdict::Forged;
    const std::optional<QByteArray> digest = FileSha256Hex(path);
    if (!digest)
        return TVerdict::Unreadable;
    return VerifyEd25519(publicKeyPem, SignedText(version, *digest), decoded.decoded) ? TVerdict::Valid
                                                                                       : TVerdict::Forged;
}

QByteArray TUpdateSignature::TrustedKey()
{
    if (!TestKey().isEmpty())
        return TestKey();
    // The program's folder is known only once an application object exists.
    if (!QCoreApplication::instance())
        return QByteArray(KBuiltInKey);
    QFile beside(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(KeyFileName)));
    // A key file that opens is final: if it is empty or damaged, checks fail instead of falling
    // back to the built-in key.
    if (beside.open(QIODevice::ReadOnly))
        return beside.read(64 * 1024);
    return QByteArray(KBuiltInKey);
}

void TUpdateSignature::UseKeyForTesting(const QByteArray& publicKeyPem)
{
    TestKey() = publicKeyPem;
}
