#pragma once
// The one entry point of the user libraries: it owns the signed-in user's
// library group and the event hub, loads and clears them as users sign in
// and out, and rebuilds the side panel through IUserLibDisplay. The cloud
// client, when there is one, plugs in through the same group and events.
#include "model/userlibs/IUserLibDisplay.h"
#include "model/userlibs/UVellUserLibEvent.h"
#include "model/userlibs/UUserLibSyncAll.h"
#include "model/userlibs/UVellUserLibGroup.h"
#include "model/userlibs/UVellUserLibSync.h"

class TVellUserLibManager {
public:
    // Loads the libraries of this account from root/<group folder>; false
    // when nobody is signed in or they are loaded already.
    bool Load(const TUserLibOwner& owner, const QString& root);
    void Clear();
    const QString& CurrentEmail() const { return FEmail; }

    void SetDisplay(IUserLibDisplay* display) { FDisplay = display; }
    IUserLibDisplay* Display() const { return FDisplay; }
    void BuildLibrary(bool isRefreshDrawerInfo, const QString& showLibGuid);
    void SetSearchFocus();
    // Whether the account may change the library.
    bool CheckPermission(const TVellUserLib& lib) const { return lib.CheckPermission(FEmail); }

    TVellUserLibGroup& Group() { return FGroup; }
    TVellUserLibEvent& Event() { return FEvent; }
    // The cloud client of the group, and the panel's "Sync" of all libraries.
    TVellUserLibSync& UserLibSync() { return FSync; }
    TUserLibSyncAll& SyncAll() { return FSyncAll; }

    bool IsNeedBuildLibrary = false;

private:
    TVellUserLibGroup FGroup;
    TVellUserLibEvent FEvent;
    TVellUserLibSync FSync{FGroup};
    TUserLibSyncAll FSyncAll{FGroup, FSync};
    IUserLibDisplay* FDisplay = nullptr;
    QString FEmail;
};

// The program's manager, made on first use.
TVellUserLibManager& GetUserLibManager();
