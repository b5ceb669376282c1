#pragma once
// A settings document stored encrypted (see EncryptUtils.h): the whole file
// is one encrypted block, readable by its owner only. A file written under
// another install's key, or changed on disk, fails to decrypt and is treated
// like any unreadable settings file: kept aside, defaults written.
//
// Single values that must stay secret inside a plain document go through
// EncryptValue and DecryptValue.
#include "base/core/OptionBase.h"

class TSecurityOptionBase : public TAppOptionBase {
public:
    // Hexadecimal cipher text of the value; "" on any error (logged).
    QString EncryptValue(const QString& text) const;
    // The value back; "" for a wrong key, damaged text or any other error (logged).
    QString DecryptValue(const QString& text) const;

protected:
    TSecurityOptionBase() = default;

    QByteArray DecodeFileContent(const QByteArray& bytes) const override;
    QByteArray EncodeFileContent(const QByteArray& text) const override;
    bool IsPrivateFile() const override { return true; }

    // The key texts separate the uses of the install key; they are no secret.
    virtual QString FileKey() const { return QStringLiteral("secure-option-file"); }
    virtual QString ValueKey() const { return QStringLiteral("secure-option-value"); }
};
