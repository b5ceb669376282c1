#pragma once
// The personal-cloud record a synchronisation carries a project in, and the
// local side shown next to it.
#include <QDateTime>
#include <QString>

struct TCloudProjectInfo {
    QString ID; // cloud ID
    QString Name;
    QString Path;
    QString LastDate;
    QString IndexJson;
    QString Platform;
    qint64 Version = 0; // the cloud copy's version number
    qint64 PageVersion = 0;
    // The formats the cloud copy was written in ("2.9", "5.0"), as the
    // service read them from its index; empty when it could not tell.
    QString FormatVersion;
    QString PageFormatVersion;
    int PageCount = 0;
    // Publishing: the access code of phone and tablet projects, the address
    // (http or https only), the share password the user entered here (the
    // service never sends it back) and whether one protects the address.
    QString Key;
    bool PublishedState = false;
    QString ShareURL;
    QString Password;
    bool HasPassword = false;
    // The published preview as the publishing reply told it: still being
    // made (the address shows it once it is ready) or ready.
    bool PreviewBuilding = false;

    bool IsMobile() const { return Platform == QLatin1String("MtMobile") || Platform == QLatin1String("MtPad"); }
    bool IsShared() const { return PublishedState && !ShareURL.isEmpty(); }
    // A copy written by a much older program, whose web preview may differ:
    // worth opening and uploading again before it is first published.
    // The texts compare as texts, as they always have ("10.0" < "2.0").
    bool IsTooOldToPublish() const
    {
        return !PublishedState && !FormatVersion.isEmpty() && !PageFormatVersion.isEmpty() &&
               FormatVersion <= QLatin1String("2.0") && PageFormatVersion <= QLatin1String("4.1");
    }

    QDateTime LatestVersionTime() const { return FLatestVersionTime; }
    // Also renders LastDate ("MM/dd/yyyy hh:mm", the time left out at midnight).
    void SetLatestVersionTime(const QDateTime& time);

private:
    QDateTime FLatestVersionTime;
};

struct TLocalProjectInfo {
    QString Name;
    int PageCount = 0;
    QDateTime LastUpdateTime;
};
