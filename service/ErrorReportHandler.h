#pragma once
// "/feedback/error": stores the report's form fields and files.
#include "ErrorReportStore.h"
#include "ServiceReply.h"

namespace PlvService {

// Stores an upload's form and files for the request's account; the reply
// names the stored id, or refuses a bad file name or an exceeded quota.
TServiceReply StoreUpload(TErrorReportStore& store, const TFieldPairs& form, const TRequestFields& fields,
                          const QString& thanks);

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
