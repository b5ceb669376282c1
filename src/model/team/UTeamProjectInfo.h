#pragma once
// What the team service says about team projects, their members and their
// revisions, read from its replies. A reply that cannot be read as a whole
// is a failure; within a readable list, an element that is unusable (no ID,
// no e-mail, a version that is no number, a download address that is no
// web address) is left out and counted, so that the list shows what is
// sound and says how much was not.
#include "base/web/TJsonReply.h"
#include "model/document/UVellDocumentParams.h"
#include "model/team/UTeamProjectEvents.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

struct TProjectInfo {
    QString ID; // the sync ID; empty for a project only on this computer
    QString Title;
    QString Key; // written through SetKey once listed
    int Platform = 0;
    QDateTime UpdateTime;
    QString ShareURL; // written through SetShareURL once listed
    QString Password; // written through SetPassword once listed
    // The service tells whether a password is set, never the password.
    bool HasPassword = false;
    QString QRCodeURL;
    bool IsPublished = false;
    // Published a moment ago: the address shows the preview once it is made.
    bool PreviewBuilding = false;
    bool IsMine = false;
    QString LocalPath;
    qint64 Version = 0;

    // Shared by every copy of the project: the views that show it follow
    // its publication through the Change event, which each setter below
    // triggers when the value is a new one.
    std::shared_ptr<TTeamProjectEvents> Events = std::make_shared<TTeamProjectEvents>();
    void SetKey(const QString& value);
    void SetPassword(const QString& value);
    void SetShareURL(const QString& value);
    void SetIsPublished(bool value);
};

struct TProjectHistoryVersionInfo {
    qint64 Version = 0;
    QDateTime SyncTime;
    QString Owner;
    QString Comments;
    QString DownloadURL;
    QString PreviewURL; // "-": none
};

template <class T>
struct TTeamList {
    QList<T> Items;
    int Skipped = 0; // elements left out as unusable
};

struct TEnterprisePageLockInfo;

class TTeamReplies {
public:
    // Each reads the reply's "payload" array; a reply without one is an
    // empty list, one whose "payload" is no array is nothing.
    static std::optional<TTeamList<TProjectInfo>> Projects(const TJsonReply& reply);
    static std::optional<TTeamList<TEnterpriseMemberInfo>> Members(const TJsonReply& reply);
    // Newest first, as the service sends them; a revision without its own
    // number is numbered by its place (the last one is 1).
    static std::optional<TTeamList<TProjectHistoryVersionInfo>> Revisions(const TJsonReply& reply);
    // The page locks of the reply's "locks" list: those on a page by a member
    // (a holder of 0 is no lock). Nothing when a holder's number is beyond
    // an account number: it would wrap to another member's.
    static std::optional<QList<TEnterprisePageLockInfo>> Locks(const TJsonReply& reply);

    // A time as the service writes it: ISO 8601, or "yyyy-MM-dd HH:mm:ss" (UTC).
    static QDateTime ParseTime(const QString& text);
    // A whole non-negative number, also written as text; nothing otherwise.
    static std::optional<qint64> Number(const TJsonReply& value);
};
