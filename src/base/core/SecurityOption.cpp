/*
 * Settings are encrypted here at two levels under separate keys: the whole-file hooks pass any
 * exception on to their caller, while the single-value calls turn an EPlainError into a log entry
 * and an empty text.
 */
#include "base/core/SecurityOption.h"

#include "base/core/EncryptUtils.h"
#include "base/core/Logger.h"

QByteArray TSecurityOptionBase::DecodeFileContent(const QByteArray& bytes) const
{
    return TDesUtil::Decrypt(bytes, FileKey());
}

QByteArray TSecurityOptionBase::EncodeFileContent(const QByteArray& text) const
{
    return TDesUtil::Encrypt(text, FileKey());
}

QString TSecurityOptionBase::EncryptValue(const QString& text) const
{
    try {
        return EncryptTextHex(text, ValueKey());
    } catch (const EPlainError& e) {
        TLogger::GetInstance()->Error(
            QStringLiteral("A value of %1 cannot be encrypted: %2").arg(GetFileName(), e.Message()));
        return QString();
    }
}

QString TSecurityOptionBase::DecryptValue(const QString& text) const
{
    try {
        return DecryptTextHex(text, ValueKey());
    } catch (const EPlainError& e) {
        // The entry names the file and the reason but leaves out the value, which is meant to stay
        // secret.
        TLogger::GetInstance()->Error(
            QStringLiteral("A value of %1 cannot be decrypted: %2").arg(GetFileName(), e.Message()));
        return QString();
    }
}
