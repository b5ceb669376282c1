#pragma once
// The personal cloud: "/sync/exists", "/sync/preSync", "/sync/push",
// "/sync/pull", "/sync/download" (the current state or a revision),
// "/sync/delete" and "/sync/config", and the patch archives their replies
// point to. Every call
// names its user by the query's token; a user only ever sees projects of
// their own account.
#include "AccountStore.h"
#include "ArchiveCache.h"
#include "InflateBudget.h"
#include "RequestFields.h"
#include "ServiceReply.h"
#include "SyncStore.h"

#include <QHash>

#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace PlvService {

class TSyncHandler {
public:
    // serviceBase: the address the patch links start with ("http://127.0.0.1:PORT/v5").
    // inflate: the service's room for unpacking uploads, shared with the other upload kinds.
    TSyncHandler(TSyncStore& store, TAccountStore& accounts, std::function<QString()> serviceBase, qint64 quotaBytes,
                 TInflateBudget& inflate);

    // Entries an index may list, and how long a patch link lives.
    static constexpr int MaxEntries = 100000;
    static constexpr qint64 PatchLifeSeconds = 600;
    // How far back a client without a base is matched against old versions.
    static constexpr qint64 RecentVersions = 50;

    TServiceReply Exists(const TRequestFields& fields);
    TServiceReply PreSync(const TRequestFields& fields);
    TServiceReply Push(const TRequestFields& fields);
    TServiceReply Pull(const TRequestFields& fields);
    TServiceReply Download(const TRequestFields& fields);
    TServiceReply Delete(const TRequestFields& fields);
    TServiceReply Config(const TRequestFields& fields);

    // Called after a push committed, with its reply: what depends on a
    // project's current state (its published preview) follows it there.
    std::function<void(const TSyncProject& project, TServiceReply& reply)> AfterPush;
    // The archive of one stored state, put together from its packed entries
    // and kept for the next request; nothing when an entry is missing.
    std::shared_ptr<const std::string> StateArchive(const TSyncProject& project, qint64 version);
    // How many bytes of assembled archives are kept at most.
    static constexpr size_t KeptArchiveBytes = size_t(64) << 20;

    // The archive behind a patch link's key, while it lives.
    std::optional<std::string> PatchFile(const QString& key);

private:
    // What every endpoint does first: the token names a live account and the
    // required fields are there, else their refusal; then work runs, and the
    // bad input it raises is refused with its code.
    TServiceReply Serve(const TRequestFields& fields, std::initializer_list<const char*> required,
                        const std::function<TServiceReply(const TAccountRecord& account)>& work);
    TServiceReply Offer(const TSyncProject& project, const TSyncIndex& index, const char* member = "URL");
    QString KeepPatch(qint64 projectRow, const TSyncIndex& index);
    // Whether the account's projects, the pushed one in the commit's state,
    // still fit its quota (or take no more than the `used` they take now).
    bool FitsQuota(qint64 account, const std::optional<TSyncProject>& project, const TSyncCommit& commit, qint64 used);
    TSyncIndex BaseOf(const std::optional<TSyncProject>& project, qint64 baseVersion, const TSyncIndex& local);

    TSyncStore& FStore;
    TAccountStore& FAccounts;
    std::function<QString()> FServiceBase;
    qint64 FQuotaBytes;
    TInflateBudget& FInflate;
    std::mutex FPatchLock;
    // An offered archive: the entries it holds, assembled when fetched.
    struct TPendingPatch {
        qint64 ProjectRow = 0;
        TSyncIndex Index;
        qint64 Expires = 0;
    };
    static constexpr int MaxPendingPatches = 10000;
    QHash<QString, TPendingPatch> FPatches;
    TArchiveCache FArchives{KeptArchiveBytes};
};

} // namespace PlvService
