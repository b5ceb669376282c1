#pragma once
// What every library endpoint checks first: the caller's login, the library
// the request names and what the caller may do with it, and the numbers it
// sends. A check that fails raises TLibRefusal, which the endpoint turns into
// its reply, so no endpoint can go on with a half-checked request.
#include "AccountStore.h"
#include "LibraryStore.h"
#include "RequestFields.h"
#include "ServiceReply.h"

#include <functional>
#include <optional>

namespace PlvService {

// The library endpoints' own reply codes (the README lists them).
namespace LibCode {
// The program reads 404 as "the cloud copy is gone": removed by its owner or
// no longer shared with the caller.
constexpr TReplyCode Gone = TReplyCode(404);
constexpr TReplyCode NoLibrary = TReplyCode(1030);
constexpr TReplyCode Stale = TReplyCode(1031);
constexpr TReplyCode ReadOnly = TReplyCode(1032);
constexpr TReplyCode BadVersion = TReplyCode(1033);
constexpr TReplyCode BadIndex = TReplyCode(1034);
constexpr TReplyCode BadPatch = TReplyCode(1035);
constexpr TReplyCode UnknownAccount = TReplyCode(1036);
constexpr TReplyCode OwnAccount = TReplyCode(1037);
constexpr TReplyCode NotPublic = TReplyCode(1038);
} // namespace LibCode

struct TLibRefusal {
    TReplyCode Code;
    QString Message;
};

struct TLibCall {
    TAccountRecord Account;
    TLibRecord Library;
    TLibAccess Access = TLibAccess::None;
};

class TLibraryAccess {
public:
    TLibraryAccess(TLibraryStore& store, TAccountStore& accounts);

    TAccountRecord Login(const TRequestFields& fields);
    // The library of field "id" as the caller sees it; needWrite refuses a reader.
    TLibCall Open(const TRequestFields& fields, bool needWrite);
    // A decimal number, or nothing for a missing or blank field.
    static std::optional<qint64> Number(const TRequestFields& fields, const char* name);
    static const TUploadedFile& File(const TRequestFields& fields, const char* name);
    static QString Required(const TRequestFields& fields, const char* name);

    // Runs an endpoint's body and answers its refusal, if any.
    static TServiceReply Run(const std::function<TServiceReply()>& body);

private:
    TLibraryStore& FStore;
    TAccountStore& FAccounts;
};

} // namespace PlvService
