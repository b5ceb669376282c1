#pragma once
// "/feedback/error": stores the report's form fields and files.
#include "ErrorReportStore.h"
#include "ServiceReply.h"

namespace PlvService {

class TErrorReportHandler {
public:
    explicit TErrorReportHandler(TErrorReportStore& store) : FStore(store) {}

    // Needs "version" and "error" (which may be empty: a report without a
    // recorded stack is still a report). Replies {"payload": {"id": n}}.
    TServiceReply Post(const TRequestFields& fields);

private:
    TErrorReportStore& FStore;
};

} // namespace PlvService
