/*
 * Derives password digests through OpenSSL and makes login tokens, along with the digests that can
 * be stored in their place. Salts and tokens both draw on RandomBytes, so a failing generator ends
 * either with an exception instead of weak bytes.
 */
#include "PasswordHash.h"

#include <QCryptographicHash>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

namespace PlvService {

QByteArray TPasswordHash::RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw std::runtime_error("the secure random generator failed");
    return bytes;
}

QByteArray TPasswordHash::Derive(const QString& password, const QByteArray& salt, int iterations)
{
    const QByteArray utf8 = password.toUtf8();
    QByteArray out(HashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(utf8.constData(), utf8.size(), reinterpret_cast<const unsigned char*>(salt.constData()),
                          salt.size(), iterations, EVP_sha256(), HashBytes, reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("password hashing failed");
    return out;
}

bool TPasswordHash::SameDigest(const QByteArray& a, const QByteArray& b)
{
    // CRYPTO_memcmp reads a.size() bytes from both sides, so the sizes have to be compared first.
    return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), std::size_t(a.size())) == 0;
}

QString TPasswordHash::NewToken()
{
    return QString::fromLatin1(RandomBytes(32).toHex());
}

QString TPasswordHash::TokenDigest(const QString& token)
{
    // One unsalted hash is enough here, as a token is 256 random bits, and the same token gives
    // the same digest to look up.
    return QString::fromLatin1(QCryptographicHash::hash(token.toUtf8(), QCryptographicHash::Sha256).toHex());
}

} // namespace PlvService
