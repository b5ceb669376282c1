#pragma once
// The panel's "Sync": synchronises every library of the signed-in account
// with the service behind a veil over the whole window that names the
// library being synchronised, then rebuilds the panel and tells the user
// the outcome: a short note when all went well, one message naming each
// library that failed, and one naming the libraries the service no longer
// has for the account. Signed out, it asks for a login first.
class QToolButton;
class TVellUserLibManager;

class TUserLibSyncCommand {
public:
    static void SyncAll(TVellUserLibManager& manager, QToolButton* button);
};
