#pragma once
// Cloud publishing inside the service: its store, the preview builder, the
// endpoints and the share pages, installed into the server by one call. A
// published preview is served under "/v5/share/<share id>/"; a protected
// one answers with a password page until the right password was posted
// there (the password travels in the body, never in an address or a log).
#include "AccountStore.h"
#include "ServiceOptions.h"
#include "ServiceRouter.h"
#include "SqliteDatabase.h"
#include "SyncHandler.h"
#include "SyncStore.h"
#include "TeamProjectHandler.h"
#include "TeamStore.h"
#include "TeamSyncHandler.h"

#include <QString>

#include <functional>
#include <memory>

namespace httplib {
class Server;
}

namespace PlvService {

class TPublishService {
public:
    // Replaces the not-yet-served entries of its paths, so it is installed
    // after them. Lives as long as the routes that hold it. Team projects
    // are published through the same store and previews; the addresses the
    // account sent review notices to join the team project handler's one
    // list of recent contacts. A member's merge brings a published team
    // project's preview up to the new revision, as a push does a cloud one's.
    static void Install(TServiceRouter& router, httplib::Server& server, TSqliteDatabase& db, TAccountStore& accounts,
                        TSyncStore& sync, TSyncHandler& syncHandler, TTeamStore& teams, TTeamProjectHandler& teamProjects,
                        TTeamSyncHandler& teamSync, const QString& dataFolder, const TServiceOptions& options, std::function<QString()> serviceBase);
};

} // namespace PlvService
