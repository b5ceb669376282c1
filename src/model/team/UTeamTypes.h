#pragma once
// The records the team synchronisation passes around: the outcome of a team
// request, the lists of a check (what to bring in, what to send, and the
// conflicts with their "mine" and "theirs" lists), the dialog's modes and
// whether a synchronisation runs.
#include <QString>
#include <QtGlobal>
#include <QStringList>

enum class TEnterpriseSyncState { ssPush, ssCheck, ssSync };
enum class TEnterpriseProjectSyncOperation { psoNone, psoSync };

struct TEnterpriseCallBackInfo {
    int Code = 0; // 0: success
    QString ServerMessage;
};

struct TSyncInfo {
    QStringList AddPages;
    QStringList UpdatePages;
    QStringList RemovePages;
    bool IsEmpty() const { return AddPages.isEmpty() && UpdatePages.isEmpty() && RemovePages.isEmpty(); }
};

struct TSyncConflictPagesInfo {
    TSyncInfo LocalInfo;
    TSyncInfo RemoteInfo;
};

struct TSyncConflictInfo {
    TSyncConflictPagesInfo MinSyncInfo;
    TSyncConflictPagesInfo TheirsSyncInfo;
    QStringList ServerMessage; // one display line per conflicting item
};

struct TSyncCheckInfo {
    int BaseVersion = 0;
    QStringList Meta;
    QString ShareURL;
    TSyncConflictInfo PageConflictInfo;
    TSyncInfo PageLocalInfo;
    TSyncInfo PageRemoteInfo;
    TSyncConflictInfo MasterConflictInfo;
    TSyncInfo MasterLocalInfo;
    TSyncInfo MasterRemoteInfo;
};

// The placeholder picture of a member without one: a colour picked by the
// length of the name (counted in halves for wide scripts) and the name's
// first letter; no letter for a blank name.
struct TMemberAvatar {
    quint32 Color = 0; // ARGB
    QString Letter;
};
TMemberAvatar GetMemberAvatarInfo(const QString& name);
// Whether the trimmed text holds characters a single-byte code page lacks.
bool HasMultiByteChars(const QString& text);

// Removals alone do not count: they need nothing downloaded.
bool HasLocalUpdates(const TSyncCheckInfo& info);
bool HasPageRemoteChanges(const TSyncCheckInfo& info);
bool HasPageConflict(const TSyncCheckInfo& info);
bool HasMasterConflict(const TSyncCheckInfo& info);
