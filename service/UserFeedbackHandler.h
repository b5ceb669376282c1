#pragma once
// "/feedback/user": a user's problem report or suggestion, with an optional
// contact and at most one attachment, kept beside the error reports.
#include "ErrorReportStore.h"
#include "ServiceReply.h"

namespace PlvService {

class TUserFeedbackHandler {
public:
    // The feedback text's length in characters, both ends included.
    static constexpr int MinLength = 11;
    static constexpr int MaxLength = 999;
    static constexpr int64_t MaxAttachmentBytes = 10 * 1024 * 1024;

    explicit TUserFeedbackHandler(TErrorReportStore& store) : FStore(store) {}

    // Needs "content" of MinLength to MaxLength characters; "contact" is
    // optional. Stored with the field "kind" = "user-feedback" first.
    // Replies {"payload": {"id": n}}.
    TServiceReply Post(const TRequestFields& fields);

private:
    TErrorReportStore& FStore;
};

} // namespace PlvService
