#pragma once
// "Sync" of the library panel: the cloud list is read first and every cloud
// library missing here joins the group as one to be downloaded; then each
// library is synchronised in list order, one after another (one without a
// cloud id is uploaded, one to be downloaded is downloaded). A
// library on the cloud that the list omits is marked cloud-deleted, never
// deleted: it stays on disk until the user deletes it. Each library's
// outcome is its own: one failing never stops the others.
#include "model/userlibs/UVellUserLibSync.h"

#include <QStringList>

#include <functional>

class TVellUserLibGroup;

struct TUserLibSyncAllResult {
    bool ListFailed = false;
    QStringList Synced;  // library names
    QStringList Failed;  // library names (or cloud ids of failed downloads)
    QStringList Removed; // libraries the service no longer has for this account
    QStringList RemovedGuids; // the same, by library id, now marked cloud-deleted
    QStringList Reasons; // one "name: why" for each failure, in the order they came
    bool IsSuccess() const { return !ListFailed && Failed.isEmpty(); }
};

class TUserLibSyncAll {
public:
    using TOnDone = std::function<void(const TUserLibSyncAllResult& result)>;

    TUserLibSyncAll(TVellUserLibGroup& group, TVellUserLibSync& sync);
    ~TUserLibSyncAll();

    bool IsRunning() const { return FRunning; }
    // Told the name of each library before its request starts.
    using TOnStep = std::function<void(const QString& libName)>;
    // Ignored while a run is going on.
    void Run(TOnDone done, TOnStep step = {});

private:
    void OnList(bool ok, const QList<TVellUserLibSync::TCloudLib>& libs);
    void Next();

    TVellUserLibGroup& FGroup;
    TVellUserLibSync& FSync;
    TOnDone FDone;
    TOnStep FStep;
    bool FRunning = false;
    QStringList FPending;   // library guids still to synchronise
    TUserLibSyncAllResult FResult;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
