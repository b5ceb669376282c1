#include "model/userlibs/UUserLibSyncAll.h"

#include "model/userlibs/UVellUserLibGroup.h"

#include <QDir>
#include <QSet>

TUserLibSyncAll::TUserLibSyncAll(TVellUserLibGroup& group, TVellUserLibSync& sync) : FGroup(group), FSync(sync)
{
}

TUserLibSyncAll::~TUserLibSyncAll()
{
    *FAlive = false;
}

void TUserLibSyncAll::Run(TOnDone done)
{
    if (FRunning)
        return;
    FRunning = true;
    FDone = std::move(done);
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
        FSync.SyncUserLib(guid, [this, alive, name](const TUserLibSyncCallBackInfo& info) {
            if (alive.expired())
                return;
            if (info.Code == TVellUserLibSync::CloudGoneCode && !FGroup.FindLib(info.LibGuid))
                FResult.Removed << name;
            else
                (info.Code == 0 ? FResult.Synced : FResult.Failed) << name;
            if (info.Code != 0 && info.Code != TVellUserLibSync::CloudGoneCode)
                FResult.Reasons << name + QStringLiteral(": ") + info.ServerMessage;
            Next();
        });
        return;
    }
    FRunning = false;
    // Copies of removed libraries are kept until a whole run succeeds.
    if (FResult.IsSuccess() && FResult.Removed.isEmpty())
        QDir(FSync.TrashFolder()).removeRecursively();
    if (FDone)
        FDone(FResult);
}
