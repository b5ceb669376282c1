#pragma once
// The records the user libraries pass around: one saved component, one
// library as the group index describes it, and what a caller hands over to
// be stored. Plain data; the files they mirror are written by the library
// and group classes.
#include <QDateTime>
#include <QImage>
#include <QString>

struct TVellComponentInfo {
    QString ID;
    QString Name;
    bool IsDeleted = false;
    QDateTime CreateTime;
};

// One "lib" entry of the group index. The cloud fields are kept and written
// back unchanged so that a later synchronisation finds them as it left them.
struct TVellUserLibInfo {
    QString ID;
    QString Name;
    QString Description;
    QString Version = QStringLiteral("1");
    QString OwnerID;
    QString OwnerEmail;
    QString OwnerName;
    bool IsShared = false;
    int ShareCount = 0;
    bool IsMotified = true;
    bool IsShow = true;
    bool IsDeleted = false;
    QString LibID;
    bool IsNeedDownlaod = false;
    bool IsCloudDeleted = false;
    bool IsPublicLib = false;
    bool IsAddPublicLib = false;
    QString PreviewURL;
    bool IsThumbMotified = false;
};

// What the page hands over: a "ComponentLib" sheet and its thumbnail.
struct TUserLibComEntry {
    QString Name;
    QString Source;
    QImage Thumb;
};

// One library the service lists for the signed-in account: its own, one
// shared with it, or a public one it subscribed to. Texts are plain (the
// reader decodes them) but otherwise unchecked.
struct TUserLibCloudEntry {
    QString ID; // the cloud id
    QString Name;
    QString Description;
    qint64 Version = 0;
    QString OwnerEmail;
    int SharedCount = 0;
    bool IsPublic = false;
};

// The signed-in account that owns new libraries.
struct TUserLibOwner {
    QString ID;
    QString Email;
    QString Name;
};
