/*
 * Turns a request's fields into checked values and stops at the first bad one by throwing
 * TLibRefusal. Run catches that refusal around an endpoint's body, so the checks can be called in
 * a row without testing their results. Open builds on Login and Required: a caller without a live
 * login is refused before the library is looked up, and the write check comes last.
 */
#include "LibraryAccess.h"

namespace PlvService {

TLibraryAccess::TLibraryAccess(TLibraryStore& store, TAccountStore& accounts) : FStore(store), FAccounts(accounts)
{
}

TAccountRecord TLibraryAccess::Login(const TRequestFields& fields)
{
    const std::optional<TAccountRecord> account = FAccounts.AccountOfToken(fields.Token());
    if (!account)
        throw TLibRefusal{TReplyCode::BadToken, QStringLiteral("Your login has expired. Please log in again.")};
    return *account;
}

TLibCall TLibraryAccess::Open(const TRequestFields& fields, bool needWrite)
{
    TLibCall call;
    call.Account = Login(fields);
    const std::optional<TLibRecord> library = FStore.Find(Required(fields, "id"));
    call.Access = library ? FStore.AccessOf(*library, call.Account.ID) : TLibAccess::None;
    // Another account's library is answered as unknown, so ids cannot be probed.
    if (call.Access == TLibAccess::None)
        throw TLibRefusal{LibCode::NoLibrary, QStringLiteral("There is no such library.")};
    if (call.Access == TLibAccess::Gone)
        throw TLibRefusal{LibCode::Gone, QStringLiteral("The library was removed or is no longer shared with you.")};
    if (needWrite && call.Access != TLibAccess::Owner)
        throw TLibRefusal{LibCode::ReadOnly, QStringLiteral("Only the owner of this library can change it.")};
    // The optional holds a library here: without one the access is None, which was refused above.
    call.Library = *library;
    return call;
}

std::optional<qint64> TLibraryAccess::Number(const TRequestFields& fields, const char* name)
{
    const QString text = fields.Value(QLatin1String(name)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // " 12 " gives 12, while "-1", "1.5" and a number beyond 64 bits are refused, with BadVersion
    // whatever field was asked for.
    if (!ok || value < 0)
        throw TLibRefusal{LibCode::BadVersion, QStringLiteral("The field %1 is no number.").arg(QLatin1String(name))};
    return value;
}

const TUploadedFile& TLibraryAccess::File(const TRequestFields& fields, const char* name)
{
    // The first file of that field counts, and the returned reference must not outlive the
    // request's fields.
    for (const TUploadedFile& file : fields.Files())
        if (file.Field == QLatin1String(name))
            return file;
    throw TLibRefusal{TReplyCode::MissingField, QStringLiteral("Missing field: %1").arg(QLatin1String(name))};
}

QString TLibraryAccess::Required(const TRequestFields& fields, const char* name)
{
    const QString value = fields.Value(QLatin1String(name)).trimmed();
    if (value.isEmpty())
        throw TLibRefusal{TReplyCode::MissingField, QStringLiteral("Missing field: %1").arg(QLatin1String(name))};
    return value;
}

TServiceReply TLibraryAccess::Run(const std::function<TServiceReply()>& body)
{
    // Exceptions of other types pass through to the caller.
    try {
        return body();
    } catch (const TLibRefusal& refusal) {
        return TServiceReply::Failure(refusal.Code, refusal.Message);
    }
}

} // namespace PlvService
