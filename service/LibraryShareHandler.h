#pragma once
// The library endpoints that are no sync: the list of the caller's cloud
// libraries, removal, sharing with other accounts and the public libraries.
// Only a library's owner removes or shares it; a shared account reads it.
#include "LibraryAccess.h"
#include "LibraryStore.h"

namespace PlvService {

class TLibraryShareHandler {
public:
    TLibraryShareHandler(TLibraryStore& store, TAccountStore& accounts, std::function<QString()> serviceBase);

    TServiceReply List(const TRequestFields& fields);
    TServiceReply Remove(const TRequestFields& fields);
    TServiceReply Share(const TRequestFields& fields);
    TServiceReply Unshare(const TRequestFields& fields);
    TServiceReply SharedUsers(const TRequestFields& fields);
    TServiceReply PublicLibs(const TRequestFields& fields);
    TServiceReply AddPublicLib(const TRequestFields& fields);
    TServiceReply RemovePublicLib(const TRequestFields& fields);

    // Told the cloud id of each library removed, after its files went.
    std::function<void(const QString& cloudId)> OnRemoved;

private:
    TLibRecord PublicLibrary(const TRequestFields& fields);
    TServiceReply ShareWithIds(const TLibCall& call, const QString& ids);

    TLibraryStore& FStore;
    TLibraryAccess FAccess;
    std::function<QString()> FServiceBase;
};

} // namespace PlvService
