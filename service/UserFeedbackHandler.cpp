/*
 * Checks a feedback form step by step and passes it to the shared report store only when every
 * check holds. Each refusal returns at once, before the store is reached, so a refused request
 * leaves nothing behind.
 */
#include "UserFeedbackHandler.h"

#include "ErrorReportHandler.h"

namespace PlvService {

namespace {

// The first field of that name wins and later duplicates are ignored. The flag tells a field sent
// empty from one not sent.
QString FeedbackField(const TRequestFields& fields, const char* name, bool* present)
{
    for (const auto& pair : fields.Form()) {
        if (pair.first == QLatin1String(name)) {
            *present = true;
            return pair.second;
        }
    }
    *present = false;
    return {};
}

} // namespace

TServiceReply TUserFeedbackHandler::Post(const TRequestFields& fields)
{
    bool present = false;
    const QString content = FeedbackField(fields, "content", &present);
    if (!present || content.trimmed().isEmpty())
        return TServiceReply::Failure(TReplyCode::MissingField, QStringLiteral("Missing field: content"));
    // The length counts the text untrimmed, in UTF-16 units: ten letters and a trailing space make
    // 11 and pass.
    if (content.size() < MinLength || content.size() > MaxLength)
        return TServiceReply::Failure(TReplyCode::MissingField,
                                      QStringLiteral("The field content must be %1 to %2 characters long")
                                          .arg(MinLength)
                                          .arg(MaxLength));
    if (fields.Files().size() > 1)
        return TServiceReply::Failure(TReplyCode::BadBody, QStringLiteral("At most one attachment"));
    if (!fields.Files().empty() && int64_t(fields.Files().front().Content.size()) > MaxAttachmentBytes)
        return TServiceReply::Failure(TReplyCode::PayloadTooLarge,
                                      QStringLiteral("The attachment is larger than %1 bytes").arg(MaxAttachmentBytes));
    // The kind goes in front of the form's own fields, which are all copied in their order.
    TFieldPairs stored{{QStringLiteral("kind"), QStringLiteral("user-feedback")}};
    stored.insert(stored.end(), fields.Form().begin(), fields.Form().end());
    return StoreUpload(FStore, stored, fields, QStringLiteral("Thank you for your feedback"));
}

} // namespace PlvService
