/*
 * Signs update packages with an Ed25519 key through OpenSSL. The constructor loads the key once;
 * Sign hashes a package, puts version and digest into a short text with SignedText and signs that
 * text. Without a key, or when a step fails, Sign returns an empty string, whereas a key file that
 * cannot be used makes the constructor throw.
 */
#include "PackageSigner.h"

#include <QCryptographicHash>
#include <QFile>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <stdexcept>

namespace PlvService {

void TPackageSigner::TKeyFree::operator()(void* key) const
{
    EVP_PKEY_free(static_cast<EVP_PKEY*>(key));
}

TPackageSigner::TPackageSigner(const QString& keyFile)
{
    if (keyFile.isEmpty())
        return;
    QFile file(keyFile);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read the release key " + keyFile.toStdString());
    // BIO_new_mem_buf does not copy, so pem has to live as long as bio. The 64 KiB limit also
    // keeps the size within int.
    const QByteArray pem = file.read(64 * 1024);
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), &BIO_free);
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr;
    if (!key || EVP_PKEY_id(key) != EVP_PKEY_ED25519) {
        EVP_PKEY_free(key);
        throw std::runtime_error("the release key is not an Ed25519 private key: " + keyFile.toStdString());
    }
    FKey.reset(key);
}

TPackageSigner::~TPackageSigner() = default;

// A verifier has to rebuild these bytes exactly, down to the final newline; Sign passes the digest
// as 64 lowercase hex digits.
QByteArray TPackageSigner::SignedText(const QString& version, const QByteArray& sha256Hex)
{
    return QByteArrayLiteral("Plotvane update package\nversion=") + version.toUtf8() + QByteArrayLiteral("\nsha256=") +
           sha256Hex + QByteArrayLiteral("\n");
}

QString TPackageSigner::Sign(const QString& version, const QString& packagePath) const
{
    if (!FKey)
        return {};
    QFile file(packagePath);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
        return {};
    const QByteArray message = SignedText(version, hash.result().toHex());
    // A context per call: requests are answered on several threads.
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    // Ed25519 hashes internally, so no digest is named here and the message is signed in one call.
    if (!context
        || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, static_cast<EVP_PKEY*>(FKey.get())) != 1)
        return {};
    // An Ed25519 signature is 64 bytes, which become 88 characters of base64.
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    if (EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
        != 1)
        return {};
    signature.truncate(qsizetype(length));
    return QString::fromLatin1(signature.toBase64());
}

} // namespace PlvService
