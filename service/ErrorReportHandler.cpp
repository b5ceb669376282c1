/*
 * Stores an upload and answers with its id. Post checks that the required form fields are there
 * and leaves the rest to StoreUpload, which turns the store's refusals of names and quota into
 * failure replies; other exceptions pass on to the caller.
 */
#include "ErrorReportHandler.h"

namespace PlvService {

// The form comes apart from the request, so a caller may store other pairs than the request's own,
// while files and token are still taken from fields.
TServiceReply StoreUpload(TErrorReportStore& store, const TFieldPairs& form, const TRequestFields& fields,
                          const QString& thanks)
{
    int64_t id = 0;
    try {
        id = store.Add(form, fields.Files(), fields.Token());
    } catch (const EUnsafeFileName&) {
        return TServiceReply::Failure(TReplyCode::BadPath, QStringLiteral("Bad file name: absolute paths and \"..\" are not allowed"));
    } catch (const EFileNameTooLong&) {
        return TServiceReply::Failure(TReplyCode::BadPath, QStringLiteral("Bad file name: longer than %1 bytes")
                                                              .arg(TErrorReportStore::MaxFileNameBytes));
    } catch (const EUploadQuotaExceeded&) {
        return TServiceReply::Failure(TReplyCode::QuotaExceeded,
                                      QStringLiteral("The uploads of this account would exceed its quota"));
    }
    TServiceReply reply = TServiceReply::Success(thanks);
    rapidjson::Value payload(rapidjson::kObjectType);
    payload.AddMember("id", id, reply.Allocator());
    reply.Add("payload", std::move(payload));
    return reply;
}

TServiceReply TErrorReportHandler::Post(const TRequestFields& fields)
{
    for (const char* required : {"version", "error"}) {
        bool present = false;
        // Compares names only, so a field sent with an empty value counts as present.
        for (const auto& pair : fields.Form())
            present = present || pair.first == QLatin1String(required);
        if (!present)
            return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: %1").arg(QLatin1String(required)));
    }
    return StoreUpload(FStore, fields.Form(), fields, QStringLiteral("Thank you for the report"));
}

} // namespace PlvService
