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
    int PageCount = 0;
    // Publishing: the access code of phone and tablet projects, the address
    // (http or https only), the share password the user entered here (the
    // service never sends it back) and whether one protects the address.
    QString Key;
    bool PublishedState = false;
    QString ShareURL;
    QString Password;
    bool HasPassword = false;

    bool IsMobile() const { return Platform == QLatin1String("MtMobile") || Platform == QLatin1String("MtPad"); }
    bool IsShared() const { return PublishedState && !ShareURL.isEmpty(); }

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
