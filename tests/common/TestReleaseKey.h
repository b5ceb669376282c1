#pragma once
// A release key made afresh for one test. Tests sign packages as whoever
// publishes releases does, but never with the program's release key: its
// private half is in no repository. The private key is written to a file
// for the service (--release-key); the public one is what the program is
// told to trust (TUpdateSignature::UseKeyForTesting).
#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace TestSupport {

struct TTestReleaseKey {
    QByteArray PrivatePem;
    QByteArray PublicPem;

    static TTestReleaseKey Make()
    {
        TTestReleaseKey made;
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"),
                                                                &EVP_PKEY_free);
        if (!key)
            return made;
        made.PrivatePem = Pem(key.get(), true);
        made.PublicPem = Pem(key.get(), false);
        return made;
    }

    // The base64 signature of message.
    QString Sign(const QByteArray& message) const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(PrivatePem.constData(), int(PrivatePem.size())),
                                                      &BIO_free);
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
                PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr), &EVP_PKEY_free);
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        size_t length = size_t(signature.size());
        if (!key || EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, key.get()) != 1
            || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                              reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()))
                       != 1)
            return {};
        return QString::fromLatin1(signature.left(qsizetype(length)).toBase64());
    }

    // Whether signatureBase64 is this key's signature of message.
    bool Holds(const QByteArray& message, const QString& signatureBase64) const
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(PublicPem.constData(), int(PublicPem.size())),
                                                      &BIO_free);
        std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr),
                                                                &EVP_PKEY_free);
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
        const QByteArray signature = QByteArray::fromBase64(signatureBase64.toLatin1());
        return key && EVP_DigestVerifyInit(context.get(), nullptr, nullptr, nullptr, key.get()) == 1
               && EVP_DigestVerify(context.get(), reinterpret_cast<const unsigned char*>(signature.constData()),
                                   size_t(signature.size()), reinterpret_cast<const unsigned char*>(message.constData()),
                                   size_t(message.size()))
                          == 1;
    }

    // The private key as a file for the service; its path.
    QString WritePrivate(const QString& folder) const
    {
        const QString path = folder + QStringLiteral("/test-release-key.pem");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(PrivatePem);
        return path;
    }

private:
    static QByteArray Pem(EVP_PKEY* key, bool isPrivate)
    {
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        const int written = isPrivate ? PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr)
                                      : PEM_write_bio_PUBKEY(bio.get(), key);
        if (written != 1)
            return {};
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        return QByteArray(data, qsizetype(size));
    }
};

} // namespace TestSupport
