#pragma once
// The user libraries in the cloud ("/lib/..."): their storage and endpoints,
// put into the server by one call so the server only names them.
#include "AccountStore.h"
#include "InflateBudget.h"
#include "LibraryShareHandler.h"
#include "LibraryStore.h"
#include "LibrarySyncHandler.h"

#include <functional>

namespace httplib {
class Server;
}

namespace PlvService {

class TServiceRouter;

class TLibraryService {
public:
    // dataFolder: the service's data folder; the files go to its "libraries",
    // the archives behind download links to its "library-links", where
    // they take at most linkBytes in all; at most syncLinks links to sync
    // patches live at once.
    TLibraryService(TSqliteDatabase& db, TAccountStore& accounts, const QString& dataFolder, std::function<QString()> serviceBase,
                    qint64 quotaBytes, TInflateBudget& inflate, qint64 linkBytes, int syncLinks);

    // Opens the tables and adds the endpoints; after the list of endpoints
    // not served yet, whose "/lib/..." entries these replace.
    void Install(TServiceRouter& router, httplib::Server& server);

    TLibraryStore& Store() { return FStore; }

private:
    TLibraryStore FStore;
    TLibrarySyncHandler FSync;
    TLibraryShareHandler FShare;
};

} // namespace PlvService
