#include "model/userlibs/UUserLibSyncAll.h"

#include "base/texts/UMessageID.h"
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
    // A cloud library missing here joins as one to be downloaded, and is
    // downloaded below in its place of the list like any other library.
    for (const QString& name : FGroup.RecordCloudLibs(libs)) {
        FResult.Failed << name;
        FResult.Reasons << name + QStringLiteral(": ") + MessageText(TVellMessageID::msgUserLibDownloadFailedHint);
    }
    FPending.clear();
    // A public library unsubscribed here waits for a new subscription.
    for (const auto& lib : FGroup.UserLibList())
        if (!lib->Info.IsDeleted && !lib->Info.IsCloudDeleted && !FGroup.IsUnsubscribedPublic(lib->Info))
            FPending << lib->Info.ID;
    Next();
}

void TUserLibSyncAll::Next()
{
    const std::weak_ptr<bool> alive = FAlive;
    if (!FPending.isEmpty()) {
        const QString guid = FPending.takeFirst();
        TVellUserLib* lib = FGroup.FindLib(guid);
        const QString name = lib ? lib->Info.Name : guid;
        if (FStep)
            FStep(name);
        // A library marked to be downloaded is downloaded by its sync.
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
