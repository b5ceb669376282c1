#pragma once
// "Sync" of the library panel: the cloud list is read first and every cloud
// library missing here is downloaded; then each local library is
// synchronised (one without a cloud id is uploaded), one after another. A
// library the list omits is never deleted here. Each library's outcome is
// its own: one failing never stops the others.
#include "model/userlibs/UVellUserLibSync.h"

#include <QStringList>

#include <functional>

class TVellUserLibGroup;

struct TUserLibSyncAllResult {
    bool ListFailed = false;
    QStringList Synced;  // library names
    QStringList Failed;  // library names (or cloud ids of failed downloads)
    QStringList Removed; // libraries the service no longer has for this account
    QStringList Reasons; // one "name: why" for each failure, in the order they came
    bool IsSuccess() const { return !ListFailed && Failed.isEmpty(); }
};

class TUserLibSyncAll {
public:
    using TOnDone = std::function<void(const TUserLibSyncAllResult& result)>;

    TUserLibSyncAll(TVellUserLibGroup& group, TVellUserLibSync& sync);
    ~TUserLibSyncAll();

    bool IsRunning() const { return FRunning; }
    // Ignored while a run is going on.
    void Run(TOnDone done);

private:
    void OnList(bool ok, const QList<TVellUserLibSync::TCloudLib>& libs);
    void Next();

    TVellUserLibGroup& FGroup;
    TVellUserLibSync& FSync;
    TOnDone FDone;
    bool FRunning = false;
    QList<TVellUserLibSync::TCloudLib> FDownloads; // cloud libraries still to download
    QStringList FPending;   // library guids still to synchronise
    TUserLibSyncAllResult FResult;
    std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};
