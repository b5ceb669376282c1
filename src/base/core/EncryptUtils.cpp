/*
 * Turns plain bytes into sealed blocks and back, with hexadecimal wrappers for texts. Both
 * directions start in DeriveKeys, which asks TInstallKey::Get for the install's secret and makes
 * one key for the cipher and one for the MAC. Get keeps the secret in a process-wide cache behind
 * a mutex, and reads or creates the key file when the cache does not match the current path.
 * Decrypt compares the MAC before it runs the cipher. SetFolder has to come before the first
 * encryption meant for that folder's key, since data made under one key file does not open under
 * another.
 */
#include "base/core/EncryptUtils.h"

#include "base/core/FileUtils.h"
#include "base/core/Logger.h"
#include "base/core/OptionBase.h"
#include "base/core/TextCoding.h"
#include "platform/rtl/TSafeFile.h"

#include <QFile>
#include <QMutex>
#include <QStandardPaths>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace {

constexpr char kMagic[] = "PVX1";
// The array has five bytes with its terminator; only these four are written and compared.
constexpr int kMagicSize = 4;
constexpr int kIvSize = 16;
constexpr int kBlockSize = 16;
constexpr int kMacSize = 32;

// Raised when a block has the wrong form or the cipher rejects it; a MAC mismatch raises
// kWrongKeyText instead.
const QString kDamagedText = QStringLiteral("The encrypted data is damaged or was not written by this program.");
const QString kWrongKeyText =
    QStringLiteral("The encrypted data was written with another key or has been changed.");

// ---- the install key ---------------------------------------------------------

struct TKeyCache {
    // Guards the other fields. Get holds it while the file is read or created, so threads of one
    // process cannot each make a key.
    QMutex Lock;
    QString Folder;
    // The path Key was read from; Get loads again when the path it works out differs.
    QString LoadedFrom;
    QByteArray Key;
};

TKeyCache& KeyCache()
{
    // Built on the first call, and the language makes that thread-safe, so static initialisers
    // elsewhere may use it too.
    static TKeyCache cache;
    return cache;
}

QString DefaultKeyFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Plotvane2");
}

QString KeyFolderLocked(TKeyCache& cache)
{
    // The caller must hold cache.Lock, because SetFolder may change Folder from another thread.
    return cache.Folder.isEmpty() ? DefaultKeyFolder() : cache.Folder;
}

QString KeyFileIn(const QString& folder)
{
    return folder + QStringLiteral("/install.key");
}

QByteArray RandomBytes(int count)
{
    QByteArray bytes(count, '\0');
    // Any result but 1 must throw, or the buffer of zeros would be used as a key or an IV.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        throw ECipherError(QStringLiteral("No random bytes are available for encryption."));
    return bytes;
}

void TightenKeyFile(const QString& path)
{
    // A file with mode 0644 has ReadGroup and ReadOther in this mask, so it is set to 0600; one
    // that already has 0600 is left alone without a warning.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
        | QFile::WriteOther | QFile::ExeOther;
    if ((QFile::permissions(path) & others) == 0)
        return;
    TLogger::GetInstance()->Warn(
        QStringLiteral("The key file %1 was readable by others; access is now limited to its owner.").arg(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
}

// The key of an existing file; empty when the file is missing or damaged
// (a damaged one is moved out of the way).
QByteArray ReadKeyFile(const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    // A file that exists but cannot be opened is an error and not a missing key: an empty result
    // would send LoadOrCreateKey on to make a new one.
    if (!file.open(QIODevice::ReadOnly))
        throw ECipherError(QStringLiteral("The key file %1 cannot be read: %2").arg(path, file.errorString()));
    // One byte more than a key is asked for, so that a longer file shows: a file of 40 bytes gives
    // 33 here and fails the size test.
    const QByteArray key = file.read(TInstallKey::KeySize + 1);
    file.close();
    if (key.size() == TInstallKey::KeySize) {
        TightenKeyFile(path);
        return key;
    }
    // Moving the file away also frees the path, which the exclusive commit in CreateKeyFile needs.
    const QString aside = KeepFileAside(path);
    TLogger::GetInstance()->Error(QStringLiteral("The key file %1 is damaged; it was kept as %2 and a new key is made.")
                                      .arg(path, aside));
    return QByteArray();
}

// Writes a new key without ever replacing a file, so that two processes
// starting together agree on one key: the second commit fails and that
// process reads the first one's file.
QByteArray CreateKeyFile(const QString& path)
{
    ForceFileDirectory(path);
    const QByteArray key = RandomBytes(TInstallKey::KeySize);
    Rtl::TSafeWriteOptions options;
    options.Permissions = QFile::ReadOwner | QFile::WriteOwner;
    options.Exclusive = true;
    Rtl::TSafeFile file(path, options);
    if (!file.Open())
        throw ECipherError(QStringLiteral("The key file %1 cannot be created: %2").arg(path, file.ErrorString()));
    const bool written = file.Write(key);
    if (written && file.Commit())
        return key;
    // EEXIST after a complete write means that another process committed first. Its key is used
    // and ours is dropped; if its file proves damaged, the throw below is reached.
    if (written && file.SystemError() == EEXIST) {
        const QByteArray other = ReadKeyFile(path);
        if (!other.isEmpty())
            return other;
    }
    throw ECipherError(QStringLiteral("The key file %1 cannot be created.").arg(path));
}

QByteArray LoadOrCreateKey(const QString& path)
{
    const QByteArray existing = ReadKeyFile(path);
    return existing.isEmpty() ? CreateKeyFile(path) : existing;
}

// ---- the cipher --------------------------------------------------------------

struct TDerivedKeys {
    QByteArray Cipher;
    QByteArray Mac;
};

QByteArray HmacSha256(const QByteArray& key, const QByteArray& data)
{
    // EVP_MAX_MD_SIZE has room for the longest digest; SHA-256 fills 32 bytes and reports that in
    // length.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!HMAC(EVP_sha256(), key.constData(), int(key.size()), reinterpret_cast<const unsigned char*>(data.constData()),
              size_t(data.size()), out, &length))
        throw ECipherError(QStringLiteral("The message digest failed."));
    return QByteArray(reinterpret_cast<const char*>(out), int(length));
}

TDerivedKeys DeriveKeys(const QString& purpose)
{
    const QByteArray secret = TInstallKey::Get();
    const QByteArray label = purpose.toUtf8();
    // The two labels give different keys from one secret and purpose, and each result has the 32
    // bytes AES-256 takes. Changing a label makes all data written before unreadable.
    return {HmacSha256(secret, QByteArrayLiteral("plotvane.cipher\n") + label),
            HmacSha256(secret, QByteArrayLiteral("plotvane.mac\n") + label)};
}

using TCipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

QByteArray RunCipher(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& input)
{
    // The smart pointer frees the context on the throwing paths as well.
    TCipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    const auto* k = reinterpret_cast<const unsigned char*>(key.constData());
    const auto* v = reinterpret_cast<const unsigned char*>(iv.constData());
    if (!ctx || EVP_CipherInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, k, v, encrypt ? 1 : 0) != 1)
        throw ECipherError(QStringLiteral("The cipher cannot be set up."));
    // Padding adds 1 to 16 bytes, so one spare block is enough. Encrypting 20 bytes reserves 36;
    // the update writes 16, the final step 16 more, and 32 are kept.
    QByteArray out(input.size() + kBlockSize, '\0');
    auto* o = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int last = 0;
    if (EVP_CipherUpdate(ctx.get(), o, &written, reinterpret_cast<const unsigned char*>(input.constData()),
                         int(input.size()))
            != 1
        || EVP_CipherFinal_ex(ctx.get(), o + written, &last) != 1)
        throw ECipherError(encrypt ? QStringLiteral("The encryption failed.") : kDamagedText);
    out.truncate(written + last);
    return out;
}

} // namespace

// ---- TInstallKey -----------------------------------------------------------------

void TInstallKey::SetFolder(const QString& folder)
{
    TKeyCache& cache = KeyCache();
    QMutexLocker lock(&cache.Lock);
    cache.Folder = folder;
    // Cleared even when the folder is the same, so the next Get reads the file again.
    cache.Key.clear();
    cache.LoadedFrom.clear();
}

QByteArray TInstallKey::Get()
{
    TKeyCache& cache = KeyCache();
    QMutexLocker lock(&cache.Lock);
    const QString path = KeyFileIn(KeyFolderLocked(cache));
    // When loading throws, neither field has been changed, so the next call tries again.
    if (cache.Key.isEmpty() || cache.LoadedFrom != path) {
        cache.Key = LoadOrCreateKey(path);
        cache.LoadedFrom = path;
    }
    return cache.Key;
}

// ---- TDesUtil --------------------------------------------------------------------

QByteArray TDesUtil::Encrypt(const QByteArray& plain, const QString& key)
{
    const TDerivedKeys keys = DeriveKeys(key);
    const QByteArray iv = RandomBytes(kIvSize);
    QByteArray out = QByteArray(kMagic, kMagicSize) + iv + RunCipher(true, keys.Cipher, iv, plain);
    // The MAC covers the mark, the IV and the cipher text, so a change to any of them is noticed.
    // Empty input still gives 4 + 16 + 16 + 32 = 68 bytes, because padding fills a whole block.
    out += HmacSha256(keys.Mac, out);
    return out;
}

QByteArray TDesUtil::Decrypt(const QByteArray& cipher, const QString& key)
{
    // No block is shorter than 68 bytes; the test also keeps the offsets below inside the data.
    if (cipher.size() < kMagicSize + kIvSize + kBlockSize + kMacSize || !cipher.startsWith(kMagic))
        throw ECipherError(kDamagedText);
    const TDerivedKeys keys = DeriveKeys(key);
    const qsizetype bodySize = cipher.size() - kMacSize;
    const QByteArray expected = HmacSha256(keys.Mac, cipher.left(bodySize));
    // CRYPTO_memcmp takes the same time wherever the bytes differ. It reads 32 bytes from both
    // sides, which the size test above guarantees.
    if (CRYPTO_memcmp(expected.constData(), cipher.constData() + bodySize, kMacSize) != 0)
        throw ECipherError(kWrongKeyText);
    const QByteArray iv = cipher.mid(kMagicSize, kIvSize);
    // For the smallest block bodySize is 36, which leaves 36 - 4 - 16 = 16 bytes of cipher text.
    return RunCipher(false, keys.Cipher, iv, cipher.mid(kMagicSize + kIvSize, bodySize - kMagicSize - kIvSize));
}

// ---- hexadecimal texts ---------------------------------------------------------------

QString EncryptTextHex(const QString& text, const QString& key)
{
    return QString::fromLatin1(TDesUtil::Encrypt(text.toUtf8(), key).toHex().toUpper());
}

QString DecryptTextHex(const QString& hex, const QString& key)
{
    if (hex.isEmpty())
        return QString();
    // QByteArray::fromHex skips characters that are no digits, so they have to be refused before
    // it is called.
    for (const QChar c : hex) {
        if (!IsHexDigit(c))
            throw EPlainError(QStringLiteral("Error: not a Hex String"));
    }
    // fromHex pairs digits from the end, so an odd count would shift every byte: "ABC" would
    // become 0A BC. Cutting the last digit gives AB.
    const QString paired = hex.left(hex.size() - hex.size() % 2);
    return QString::fromUtf8(TDesUtil::Decrypt(QByteArray::fromHex(paired.toLatin1()), key));
}

bool IsEncryptedTextHex(const QString& text)
{
    // Two digits a byte, so at least 136 characters.
    const qsizetype smallest = 2 * (kMagicSize + kIvSize + kBlockSize + kMacSize);
    if (text.size() < smallest || text.size() % 2 != 0)
        return false;
    for (const QChar c : text) {
        if (!IsHexDigit(c))
            return false;
    }
    // Only the first eight digits are decoded, 50565831 for the mark. The MAC is not checked, so a
    // true result does not promise that DecryptTextHex succeeds.
    return QByteArray::fromHex(text.left(2 * kMagicSize).toLatin1()) == QByteArray(kMagic, kMagicSize);
}
