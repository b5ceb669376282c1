#pragma once
// The panel's "Sync": synchronises every library of the signed-in account
// with the service, then rebuilds the panel and tells the user the outcome,
// naming the libraries that failed. The button is disabled while it runs.
class QToolButton;
class TVellUserLibManager;

class TUserLibSyncCommand {
public:
    static void SyncAll(TVellUserLibManager& manager, QToolButton* button);
};
