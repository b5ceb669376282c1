/*
 * Makes the checks that endpoints share and words their refusals. A returned reply is the refusal
 * to send back, while nullopt means the endpoint may go on and use what was handed out through the
 * reference parameter.
 */
#include "EndpointCheck.h"

namespace PlvService {

std::optional<TServiceReply> TEndpointCheck::SignedIn(TAccountStore& accounts, const TRequestFields& fields,
                                                      std::optional<TAccountRecord>& account,
                                                      std::initializer_list<const char*> required)
{
    // The login is checked first, so a request with a dead token hears about that even when fields
    // are missing too.
    account = accounts.AccountOfToken(fields.Token());
    if (!account)
        return NoLogin();
    // Stops at the first blank field, so the reply names just one.
    for (const char* field : required)
        if (fields.Value(QLatin1String(field)).trimmed().isEmpty())
            return Missing(field);
    return std::nullopt;
}

std::optional<TServiceReply> TEndpointCheck::Uploaded(const TRequestFields& fields, const char* field,
                                                      const TUploadedFile*& file)
{
    file = nullptr;
    for (const TUploadedFile& upload : fields.Files())
        if (upload.Field == QLatin1String(field)) {
            // The first upload under that field name is taken; later ones are passed over.
            file = &upload;
            return std::nullopt;
        }
    return Missing(field);
}

TServiceReply TEndpointCheck::NoLogin()
{
    return TServiceReply::Failure(TReplyCode::BadToken, QStringLiteral("Your login has expired. Please log in again."));
}

TServiceReply TEndpointCheck::Missing(const char* field)
{
    return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: %1").arg(QLatin1String(field)));
}

} // namespace PlvService
