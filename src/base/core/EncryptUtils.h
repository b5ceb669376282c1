#pragma once
// Encryption of settings and cached data at rest.
//
// Every cipher here is AES-256-CBC keyed from one random secret per install
// (TInstallKey), never from a key written in the program. The key text that
// callers pass is not a secret: it separates uses, so data written for one
// purpose does not decrypt under another. Each encryption draws a fresh IV
// and appends an HMAC-SHA256 over everything before it; a wrong key and
// damaged data both fail the MAC check and raise ECipherError, so garbage is
// never handed back as a result.
//
// Layout of an encrypted block: "PVX1", IV (16 bytes), cipher text (PKCS#7
// padded), MAC (32 bytes).
#include "base/core/Error.h"

#include <QByteArray>
#include <QString>

class ECipherError : public EPlainError {
public:
    using EPlainError::EPlainError;
};

// The install's secret: 32 random bytes in a file that only the user can
// read, created on first use. A key file that is damaged (wrong size) is
// kept aside and replaced, since nothing can be decrypted with it anyway.
class TInstallKey {
public:
    static constexpr int KeySize = 32;
    // The key file is <folder>/install.key; an empty folder restores the
    // default (the data root under the user's data folder). Drops the cached
    // key.
    static void SetFolder(const QString& folder);
    // The key, read once per folder; raises ECipherError when it can be
    // neither read nor created.
    static QByteArray Get();
};

class TDesUtil {
public:
    // Both raise ECipherError.
    static QByteArray Encrypt(const QByteArray& plain, const QString& key);
    static QByteArray Decrypt(const QByteArray& cipher, const QString& key);
};

// Short texts as upper-case hexadecimal cipher text (of the UTF-8 bytes), for
// single values inside otherwise plain files. EncryptTextHex raises
// ECipherError when no key is available. DecryptTextHex gives "" for "",
// raises EPlainError "Error: not a Hex String" for a character that is no
// hexadecimal digit (a last unpaired digit is ignored), and ECipherError for
// a wrong key or damaged text.
QString EncryptTextHex(const QString& text, const QString& key);
QString DecryptTextHex(const QString& hex, const QString& key);
// Whether the text has the form EncryptTextHex gives (the hexadecimal digits
// of a whole encrypted block, with its mark), whatever key it was made with:
// a text without it was never encrypted here.
bool IsEncryptedTextHex(const QString& text);
