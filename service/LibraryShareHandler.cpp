/*
 * Answers the library endpoints for listing, removing, sharing and public libraries. Each endpoint
 * runs its body inside TLibraryAccess::Run, first establishes the caller through Login or, for one
 * given library, Open, then works on the store and builds a JSON reply. Refusals are thrown as
 * TLibRefusal from wherever they are found, so the code after a check can rely on it. The handler
 * keeps no state between requests; what lasts is in the store, and OnRemoved passes a removal on
 * to whoever set it.
 */
#include "LibraryShareHandler.h"

namespace PlvService {

namespace {

// The value takes its memory from the allocator passed in, so this must be the allocator of the
// reply that the object is added to.
rapidjson::Value LibUserObject(const TLibAccount& account, rapidjson::Document::AllocatorType& a)
{
    rapidjson::Value user(rapidjson::kObjectType);
    user.AddMember("id", rapidjson::Value(int64_t(account.ID)), a);
    user.AddMember("email", JsonText(account.Email, a), a);
    return user;
}

} // namespace

TLibraryShareHandler::TLibraryShareHandler(TLibraryStore& store, TAccountStore& accounts, std::function<QString()> serviceBase)
    : FStore(store), FAccess(store, accounts), FServiceBase(std::move(serviceBase))
{
}

TServiceReply TLibraryShareHandler::List(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TAccountRecord account = FAccess.Login(fields);
        TServiceReply reply = TServiceReply::Success();
        auto& a = reply.Allocator();
        rapidjson::Value libs(rapidjson::kArrayType);
        // The store returns the caller's own libraries, those actively shared with them and the
        // public ones they added, so the owner may be someone else and is looked up for each.
        for (const TLibRecord& library : FStore.List(account.ID)) {
            const std::optional<TLibAccount> owner = FStore.AccountById(library.Owner);
            rapidjson::Value item(rapidjson::kObjectType);
            item.AddMember("id", JsonText(library.CloudID, a), a);
            item.AddMember("name", JsonText(library.Name, a), a);
            item.AddMember("description", JsonText(library.Description, a), a);
            item.AddMember("version", rapidjson::Value(int64_t(library.Version)), a);
            // An owner whose account no longer exists gives an empty address instead of failing
            // the whole list.
            item.AddMember("ownerEmail", JsonText(owner ? owner->Email : QString(), a), a);
            item.AddMember("SharedCount", rapidjson::Value(int64_t(FStore.SharedUsers(library.Row).size())), a);
            item.AddMember("isPublic", rapidjson::Value(library.IsPublic), a);
            libs.PushBack(item, a);
        }
        reply.Add("libs", std::move(libs));
        return reply;
    });
}

TServiceReply TLibraryShareHandler::Remove(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TLibCall call = FAccess.Open(fields, true);
        FStore.Remove(call.Library.Row);
        // Called after the store has removed the library, so a failed removal drops no links. The
        // callback is optional, and calling an empty std::function would throw, hence the test.
        if (OnRemoved)
            OnRemoved(call.Library.CloudID);
        return TServiceReply::Success();
    });
}

// Works in two passes so that a bad id shares nothing: with "12, 15, 99" and no account 99, the
// first pass throws before 12 and 15 are stored. Blanks around ids and empty pieces are accepted,
// and an id given twice ends as one share. A list without ids succeeds and changes nothing.
TServiceReply TLibraryShareHandler::ShareWithIds(const TLibCall& call, const QString& ids)
{
    std::vector<qint64> accounts;
    for (const QString& text : ids.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = text.trimmed().toLongLong(&ok);
        if (!ok || !FStore.AccountById(id))
            throw TLibRefusal{LibCode::UnknownAccount, QStringLiteral("There is no such account.")};
        if (id == call.Account.ID)
            throw TLibRefusal{LibCode::OwnAccount, QStringLiteral("A library cannot be shared with its owner.")};
        accounts.push_back(id);
    }
    for (const qint64 id : accounts)
        FStore.Share(call.Library.Row, id);
    return TServiceReply::Success();
}

TServiceReply TLibraryShareHandler::Share(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TLibCall call = FAccess.Open(fields, true);
        // The presence of toUsers decides the form of the call. With it the e-mail field is not
        // read and the reply names no user; without it the e-mail is required and the account
        // found is returned.
        if (fields.Has(QStringLiteral("toUsers")))
            return ShareWithIds(call, fields.Value(QStringLiteral("toUsers")));
        const std::optional<TLibAccount> user = FStore.AccountByEmail(TLibraryAccess::Required(fields, "email"));
        if (!user)
            throw TLibRefusal{LibCode::UnknownAccount, QStringLiteral("There is no account with this e-mail address.")};
        if (user->ID == call.Account.ID)
            throw TLibRefusal{LibCode::OwnAccount, QStringLiteral("A library cannot be shared with its owner.")};
        FStore.Share(call.Library.Row, user->ID);
        TServiceReply reply = TServiceReply::Success();
        reply.Add("user", LibUserObject(*user, reply.Allocator()));
        return reply;
    });
}

TServiceReply TLibraryShareHandler::Unshare(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TLibCall call = FAccess.Open(fields, true);
        const std::optional<qint64> user = TLibraryAccess::Number(fields, "userID");
        if (!user)
            throw TLibRefusal{TReplyCode::MissingField, QStringLiteral("Missing field: userID")};
        // The store reports whether an active share was ended, so repeating the call for the same
        // account is answered with NotFound rather than success.
        if (!FStore.Unshare(call.Library.Row, *user))
            throw TLibRefusal{TReplyCode::NotFound, QStringLiteral("The library is not shared with this account.")};
        return TServiceReply::Success();
    });
}

TServiceReply TLibraryShareHandler::SharedUsers(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TLibCall call = FAccess.Open(fields, true);
        TServiceReply reply = TServiceReply::Success();
        rapidjson::Value users(rapidjson::kArrayType);
        // Accounts whose share was ended are left out, although the store keeps their rows.
        for (const TLibAccount& user : FStore.SharedUsers(call.Library.Row))
            users.PushBack(LibUserObject(user, reply.Allocator()), reply.Allocator());
        reply.Add("users", std::move(users));
        return reply;
    });
}

TServiceReply TLibraryShareHandler::PublicLibs(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        // The libraries listed are the same for every caller; the account is needed for isAdded,
        // which tells whether this caller has added the library.
        const TAccountRecord account = FAccess.Login(fields);
        TServiceReply reply = TServiceReply::Success();
        auto& a = reply.Allocator();
        rapidjson::Value libs(rapidjson::kArrayType);
        for (const TLibRecord& library : FStore.PublicLibs()) {
            const std::optional<TLibAccount> owner = FStore.AccountById(library.Owner);
            rapidjson::Value item(rapidjson::kObjectType);
            item.AddMember("id", JsonText(library.CloudID, a), a);
            item.AddMember("name", JsonText(library.Name, a), a);
            item.AddMember("description", JsonText(library.Description, a), a);
            item.AddMember("version", rapidjson::Value(int64_t(library.Version)), a);
            item.AddMember("SharedCount", rapidjson::Value(int64_t(FStore.SharedUsers(library.Row).size())), a);
            // The service base is asked for at each use, so an address that changes while the
            // service runs is followed. The cloud id is the key by which the thumbnail route finds
            // the picture.
            item.AddMember("thumbURL", JsonText(FServiceBase() + QStringLiteral("/lib/thumb/") + library.CloudID + QStringLiteral(".png"), a), a);
            item.AddMember("userID", rapidjson::Value(int64_t(library.Owner)), a);
            item.AddMember("userName", JsonText(owner ? owner->Name : QString(), a), a);
            item.AddMember("userEmail", JsonText(owner ? owner->Email : QString(), a), a);
            item.AddMember("isAdded", rapidjson::Value(FStore.IsPublicAdded(library.Row, account.ID)), a);
            item.AddMember("previewURL", JsonText(library.PreviewURL, a), a);
            libs.PushBack(item, a);
        }
        reply.Add("libs", std::move(libs));
        return reply;
    });
}

// Finds the library for adding or dropping it, without asking for ownership or a share. An unknown
// id, a private library and a removed one get the same refusal, so the reply does not reveal which
// private ids exist. Find also returns removed libraries, which is why Removed is tested here.
TLibRecord TLibraryShareHandler::PublicLibrary(const TRequestFields& fields)
{
    const std::optional<TLibRecord> library = FStore.Find(TLibraryAccess::Required(fields, "id"));
    if (!library || !library->IsPublic || library->Removed)
        throw TLibRefusal{LibCode::NotPublic, QStringLiteral("There is no such public library.")};
    return *library;
}

TServiceReply TLibraryShareHandler::AddPublicLib(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TAccountRecord account = FAccess.Login(fields);
        // Login comes first, so a caller who is not logged in learns nothing about the id. Adding
        // a library twice leaves one entry and succeeds again.
        FStore.SetPublicAdded(PublicLibrary(fields).Row, account.ID, true);
        return TServiceReply::Success();
    });
}

TServiceReply TLibraryShareHandler::RemovePublicLib(const TRequestFields& fields)
{
    return TLibraryAccess::Run([&] {
        const TAccountRecord account = FAccess.Login(fields);
        // Dropping goes through the same check as adding, so a library that has stopped being
        // public is refused here. Dropping one that was not added succeeds without effect.
        FStore.SetPublicAdded(PublicLibrary(fields).Row, account.ID, false);
        return TServiceReply::Success();
    });
}

} // namespace PlvService
