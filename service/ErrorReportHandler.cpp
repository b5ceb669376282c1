#include "ErrorReportHandler.h"

namespace PlvService {

TServiceReply TErrorReportHandler::Post(const TRequestFields& fields)
{
    for (const char* required : {"version", "error"}) {
        bool present = false;
        for (const auto& pair : fields.Form())
            present = present || pair.first == QLatin1String(required);
        if (!present)
            return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: %1").arg(QLatin1String(required)));
    }
    int64_t id = 0;
    try {
        id = FStore.Add(fields.Form(), fields.Files());
    } catch (const EUnsafeFileName&) {
        return TServiceReply::Failure(TReplyCode::BadPath, QStringLiteral("Bad file name: absolute paths and \"..\" are not allowed"));
    }
    TServiceReply reply = TServiceReply::Success(QStringLiteral("Thank you for the report"));
    rapidjson::Value payload(rapidjson::kObjectType);
    payload.AddMember("id", id, reply.Allocator());
    reply.Add("payload", std::move(payload));
    return reply;
}

} // namespace PlvService
