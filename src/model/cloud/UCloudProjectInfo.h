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
    int PageCount = 0;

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
