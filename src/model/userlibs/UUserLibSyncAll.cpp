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

void TUserLibSyncAll::Run(TOnDone done)
{
    if (FRunning)
        return;
    FRunning = true;
    FDone = std::move(done);
    FResult = {};
    const std::weak_ptr<bool> alive = FAlive;
    FSync.GetAllCloudUserLibInfo([this, alive](bool ok, const QStringList& ids) {
        if (!alive.expired())
            OnList(ok, ids);
    });
}

void TUserLibSyncAll::OnList(bool ok, const QStringList& ids)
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
    for (const QString& id : ids)
        if (!local.contains(id))
            FDownloads << id;
    Next();
}

void TUserLibSyncAll::Next()
{
    const std::weak_ptr<bool> alive = FAlive;
    if (!FDownloads.isEmpty()) {
        const QString id = FDownloads.takeFirst();
        FSync.DownloadUserLib(id, [this, alive, id](const TUserLibSyncCallBackInfo& info) {
            if (alive.expired())
                return;
            TVellUserLib* lib = info.Code == 0 ? FGroup.FindLib(info.LibGuid) : nullptr;
            (lib ? FResult.Synced : FResult.Failed) << (lib ? lib->Info.Name : id);
            Next();
        });
        return;
    }
    if (!FPending.isEmpty()) {
        const QString guid = FPending.takeFirst();
        FSync.SyncUserLib(guid, [this, alive](const TUserLibSyncCallBackInfo& info) {
            if (alive.expired())
                return;
            TVellUserLib* lib = FGroup.FindLib(info.LibGuid);
            (info.Code == 0 ? FResult.Synced : FResult.Failed) << (lib ? lib->Info.Name : info.LibGuid);
            Next();
        });
        return;
    }
    FRunning = false;
    if (FDone)
        FDone(FResult);
}
