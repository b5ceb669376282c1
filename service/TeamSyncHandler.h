#pragma once
// "/coprojectsync/check", "hasnewerversion", "pull", "merge" and "push", and
// the prepared archives their replies link to ("/coprojectsync/fetch/KEY.zip").
// The README's "Team projects" section gives the model.
#include "AccountStore.h"
#include "InflateBudget.h"
#include "RequestFields.h"
#include "ServiceReply.h"
#include "SyncArchive.h"
#include "TeamAccess.h"
#include "TeamDiff.h"
#include "TeamStore.h"

#include <functional>
#include <optional>
#include <string>

namespace PlvService {

class TTeamSyncHandler {
public:
    // The most an uploaded archive may inflate to.
    static constexpr qint64 MaxInflatedBytes = 512ll * 1024 * 1024;

    // quotaBytes: what the team projects one account owns may cost in all
    // (TStorageCost); every member's commit counts against the owner's.
    // inflate: the service's room for unpacking uploads, shared with the other upload kinds.
    TTeamSyncHandler(TTeamStore& teams, TAccountStore& accounts, std::function<QString()> serviceBase, qint64 quotaBytes,
                     TInflateBudget& inflate)
        : FTeams(teams), FAccounts(accounts), FServiceBase(std::move(serviceBase)), FQuotaBytes(quotaBytes), FInflate(inflate)
    {
    }

    TServiceReply Check(const TRequestFields& fields);
    TServiceReply HasNewerVersion(const TRequestFields& fields);
    TServiceReply Pull(const TRequestFields& fields);
    TServiceReply Merge(const TRequestFields& fields);
    TServiceReply Push(const TRequestFields& fields);
    // The download a link of a reply names, put together now; nothing when
    // the link is unknown, expired, or its member left the project.
    std::optional<std::string> File(const QString& key);

    // Called after a merge made a new revision, with the project at that
    // revision and the merge's reply: what shows the project's current
    // state (its published preview) follows it there, as after a personal push.
    std::function<void(const TTeamProject& project, TServiceReply& reply)> AfterMerge;

private:
    struct TClientDiff {
        TTeamSyncLists PageLocal, PageRemote, MasterLocal, MasterRemote;
    };
    // What the team project is reached as: the account only (a first
    // upload), a project of the member's, or that project at the version the
    // client's diff starts from.
    enum class TScope { Account, Project, ProjectAtBase };
    // What the prologue read for the endpoint's own work.
    struct TCall {
        TTeamAccess Access;
        qint64 BaseVersion = 0; // ProjectAtBase only, as Diff
        TClientDiff Diff;
        const TUploadedFile* File = nullptr; // the upload of the named field
    };
    // Every endpoint's prologue: the access of the scope, then the file
    // uploaded in fileField when one is named. The first refusal, else what
    // work replies.
    TServiceReply Serve(const TRequestFields& fields, TScope scope, const char* fileField,
                        const std::function<TServiceReply(const TCall& call)>& work);
    std::optional<TServiceReply> ReadDiff(const TRequestFields& fields, TClientDiff& diff);
    std::optional<TServiceReply> ReadBaseVersion(const TRequestFields& fields, const TTeamProject& project, qint64& base);
    // The entries the nodes bring that the version holds, each once.
    QStringList NamesOf(const TTeamProject& project, qint64 version, const TTeamIndex& index, const QStringList& ids);
    // The most an upload to the owner's projects may inflate to: the
    // owner's room, at most MaxInflatedBytes.
    qint64 InflateLimit(qint64 owner);
    // The share of the service's unpacking room an upload of the owner holds.
    TInflateBudget::TLease Unpacking(const std::string& archive, qint64 uploader, qint64 owner);
    // Whether the owner's team projects, `project` (0: a new one) in the
    // commit's state, still fit the quota, or take no more than now.
    bool FitsQuota(qint64 owner, qint64 project, const TTeamCommit& commit);
    // Links to a prepared archive, and to an index as it is.
    QString LinkURL(const TTeamFetchLink& link);

    TTeamStore& FTeams;
    TAccountStore& FAccounts;
    std::function<QString()> FServiceBase;
    qint64 FQuotaBytes;
    TInflateBudget& FInflate;
};

} // namespace PlvService
