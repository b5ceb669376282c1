#pragma once
// The service's answer to "is there a newer version": the version offered,
// its notes, the package's address, size and digest. The answer decides
// what the program downloads, so it is taken only whole and well formed:
// a signed reply, three-number versions, an importance of 1 to 5, a digest
// of 32 hex digits and web addresses over http or https. Anything else is
// refused as a whole and nothing of it is kept.
#include "base/update/UUpdateVersion.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>

struct TVersionEntity {
    QString Version;
    QDateTime UpdateTime;
    QString UpdateRecord;
};

class TUpdateEntity {
public:
    // Checks a reply's signature; by default the service's shared one.
    using TSignatureCheck = std::function<bool(const QString& json)>;

    QString Version;
    QString Message;
    QString DownloadURL;
    QString DownloadX64URL;
    bool IsAutoUpdate = false;
    QString DownloadWebURL;
    int Stars = 1;
    // Lower case.
    QString MD5;
    qint64 Size = 0;
    // Base64 Ed25519 signature of the package by the release key (see
    // TUpdateSignature); empty when the reply carries none.
    QString Signature;
    QList<TVersionEntity> VersionList;

    // True when the reply was taken; otherwise the entity is left as it was
    // and error says why (for the log: the user is told the reply was bad).
    // A reply with a code other than 0 is no update: false, with its message
    // in serviceMessage. A reply without "value" says there is no newer
    // version: true, with an empty Version.
    bool ParseWebSource(const QString& json, QString& error, QString* serviceMessage = nullptr,
                        const TSignatureCheck& signature = {});
    void Clear();

    // Whether the reply carries a signature that holds, by the given check
    // or else the service's shared one.
    static bool SignatureHolds(const QString& json, const TSignatureCheck& signature = {});

    // Only a version above the running one is offered.
    bool IsNewerThan(const QString& running) const;
    static bool IsWebAddress(const QString& url);
};
