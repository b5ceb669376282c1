/*
 * Answers the four page-lock requests. Each endpoint hands Serve a lambda; Serve first checks the
 * caller's access to the project, then, for locking and freeing named pages, reads the page list,
 * and runs the lambda only when both succeed. The lambdas call the team store and turn its answer
 * into a reply. No lock state is kept here, so whatever one request leaves for the next lives in
 * the store.
 */
#include "TeamLockHandler.h"

#include "EndpointCheck.h"
#include "TeamAccess.h"
#include "TeamIndex.h"

#include <QDateTime>
#include <QSet>
#include <QTimeZone>

namespace PlvService {

std::optional<QStringList> TTeamLockHandler::PageIDs(const TRequestFields& fields, std::optional<TServiceReply>& refusal)
{
    // Empty parts are gone before the count, so "a,,b" counts as two. A part of blanks still
    // counts towards the limit and is skipped further down.
    const QStringList parts = fields.Value(QStringLiteral("pageIDs")).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // The limit counts what was sent, before any work per item: the program
    // never names a page twice, and a long list of repeats costs as much.
    if (parts.size() > MaxPages) {
        refusal = TServiceReply::Failure(TReplyCode::TeamBadIndex, QStringLiteral("Too many pages in one request (at most %1)").arg(MaxPages));
        return std::nullopt;
    }
    QStringList ids;
    QSet<QString> seen;
    for (const QString& part : parts) {
        const QString id = part.trimmed();
        if (id.isEmpty())
            continue;
        // One malformed ID refuses the whole request, so the store never gets a partly valid list.
        if (!TTeamIndex::IsNodeID(id)) {
            refusal = TServiceReply::Failure(TReplyCode::TeamBadIndex, QStringLiteral("A page ID is no GUID"));
            return std::nullopt;
        }
        // The set only makes the duplicate test quick; ids keeps the order in which the client
        // sent them, so "A,B,A" becomes A, B.
        if (!seen.contains(id)) {
            seen.insert(id);
            ids << id;
        }
    }
    if (ids.isEmpty()) {
        refusal = TEndpointCheck::Missing("pageIDs");
        return std::nullopt;
    }
    return ids;
}

TServiceReply TTeamLockHandler::Serve(const TRequestFields& fields, bool withPages, const TWork& work)
{
    // Access comes before the page list, so a caller without access gets that refusal whatever the
    // list holds.
    TTeamAccess access = TTeamAccess::Check(FTeams, FAccounts, fields);
    if (access.Refusal)
        return std::move(*access.Refusal);
    if (!withPages)
        return work(access, {});
    std::optional<TServiceReply> refusal;
    const std::optional<QStringList> ids = PageIDs(fields, refusal);
    if (!ids)
        return std::move(*refusal);
    return work(access, *ids);
}

TServiceReply TTeamLockHandler::GetLocks(const TRequestFields& fields)
{
    // Capturing by reference is fine because Serve runs the lambda before it returns and keeps no
    // copy.
    return Serve(fields, false, [&](const TTeamAccess& access, const QStringList&) {
        TServiceReply reply = TServiceReply::Success();
        auto& a = reply.Allocator();
        rapidjson::Value locks(rapidjson::kArrayType);
        for (const TTeamLock& lock : FTeams.Locks(access.Project.Row)) {
            rapidjson::Value item(rapidjson::kObjectType);
            item.AddMember("pageID", JsonText(lock.PageID, a), a);
            item.AddMember("userID", int64_t(lock.Account), a);
            item.AddMember("name", JsonText(lock.Name, a), a);
            item.AddMember("email", JsonText(lock.Email, a), a);
            item.AddMember("lockTime", JsonText(QDateTime::fromSecsSinceEpoch(lock.LockedAt, Qt::UTC).toString(Qt::ISODate), a), a);
            locks.PushBack(item, a);
        }
        reply.Add("locks", std::move(locks));
        return reply;
    });
}

TServiceReply TTeamLockHandler::Lock(const TRequestFields& fields)
{
    return Serve(fields, true, [&](const TTeamAccess& access, const QStringList& ids) {
        QString held;
        // The lock is asked for all pages in one call; held carries the page named in the refusal,
        // and every other outcome counts as success.
        if (FTeams.Lock(access.Project.Row, access.Account.ID, ids, held) == TTeamLockOutcome::HeldByOther)
            return TServiceReply::Failure(TReplyCode::TeamPageLocked, QStringLiteral("The page %1 is being edited by another member").arg(held));
        return TServiceReply::Success();
    });
}

TServiceReply TTeamLockHandler::FreeLock(const TRequestFields& fields)
{
    return Serve(fields, true, [&](const TTeamAccess& access, const QStringList& ids) {
        FTeams.Free(access.Project.Row, access.Account.ID, ids);
        return TServiceReply::Success();
    });
}

TServiceReply TTeamLockHandler::FreeAll(const TRequestFields& fields)
{
    return Serve(fields, false, [&](const TTeamAccess& access, const QStringList&) {
        FTeams.FreeAll(access.Project.Row, access.Account.ID);
        return TServiceReply::Success();
    });
}

} // namespace PlvService
