#include "model/userlibs/UUserLibSyncAll.h"

#include "model/userlibs/UVellUserLibGroup.h"

#include <QSet>

TUserLibSyncAll::TUserLibSyncAll(TVellUserLibGroup& group, TVellUserLibSync& sync) : FGroup(group), FSync(sync)
{
}

TUserLibSyncAll::~TUserLibSyncAll()
{
    *FAlive = false;
}

void TUserLibSyncAll::Run(TOnDone done, TOnStep step)
{
    if (FRunning)
        return;
    FRunning = true;
    FDone = std::move(done);
    FStep = std::move(step);
    FResult = {};
    const std::weak_ptr<bool> alive = FAlive;
    FSync.GetAllCloudUserLibInfo([this, alive](bool ok, const QList<TVellUserLibSync::TCloudLib>& libs) {
        if (!alive.expired())
            OnList(ok, libs);
    });
}

void TUserLibSyncAll::OnList(bool ok, const QList<TVellUserLibSync::TCloudLib>& libs)
{
    FResult.ListFailed = !ok;
    QSet<QString> listed;
    for (const TVellUserLibSync::TCloudLib& lib : libs)
        listed.insert(lib.ID);
    // Only a list that was read says what the service no longer has.
    if (ok)
        for (const QString& guid : FGroup.MarkUnlisted(listed)) {
            FResult.Removed << FGroup.FindLib(guid)->Info.Name;
            FResult.RemovedGuids << guid;
        }
    QSet<QString> local;
    FPending.clear();
    for (const auto& lib : FGroup.UserLibList()) {
        if (lib->Info.IsDeleted || lib->Info.IsCloudDeleted)
            continue;
        FPending << lib->Info.ID;
        if (!lib->Info.LibID.isEmpty())
            local.insert(lib->Info.LibID);
    }
    FDownloads.clear();
    for (const TVellUserLibSync::TCloudLib& lib : libs)
        if (!local.contains(lib.ID))
            FDownloads << lib;
    Next();
}

void TUserLibSyncAll::Next()
{
    const std::weak_ptr<bool> alive = FAlive;
    if (!FDownloads.isEmpty()) {
        const TVellUserLibSync::TCloudLib cloud = FDownloads.takeFirst();
        const QString id = cloud.ID;
        FSync.DownloadUserLib(
            id,
            [this, alive, id](const TUserLibSyncCallBackInfo& info) {
                if (alive.expired())
                    return;
                TVellUserLib* lib = info.Code == 0 ? FGroup.FindLib(info.LibGuid) : nullptr;
                (lib ? FResult.Synced : FResult.Failed) << (lib ? lib->Info.Name : id);
                if (!lib)
                    FResult.Reasons << id + QStringLiteral(": ") + info.ServerMessage;
                Next();
            },
            cloud.OwnerEmail);
        return;
    }
    if (!FPending.isEmpty()) {
        const QString guid = FPending.takeFirst();
        TVellUserLib* lib = FGroup.FindLib(guid);
        const QString name = lib ? lib->Info.Name : guid;
        if (FStep)
            FStep(name);
        FSync.SyncUserLib(guid, [this, alive, name](const TUserLibSyncCallBackInfo& info) {
            if (alive.expired())
                return;
            const TVellUserLib* lib = FGroup.FindLib(info.LibGuid);
            if (info.Code == TVellUserLibSync::CloudGoneCode && lib && lib->Info.IsCloudDeleted) {
                FResult.Removed << name;
                FResult.RemovedGuids << info.LibGuid;
            } else
                (info.Code == 0 ? FResult.Synced : FResult.Failed) << name;
            if (info.Code != 0 && info.Code != TVellUserLibSync::CloudGoneCode)
                FResult.Reasons << name + QStringLiteral(": ") + info.ServerMessage;
            Next();
        });
        return;
    }
    FRunning = false;
    if (FDone)
        FDone(FResult);
}
