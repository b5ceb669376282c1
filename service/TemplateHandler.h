#pragma once
// The template endpoints: categories, lists (the page templates paged), the
// addresses of template files, the files themselves, and uploads. An upload
// is checked as a project package and stored pending: nobody sees it before
// whoever runs the service approves it.
#include "InflateBudget.h"
#include "ServiceReply.h"
#include "RequestFields.h"
#include "TemplateStore.h"

#include <functional>
#include <optional>

namespace PlvService {

class TAccountStore;

class TTemplateHandler {
public:
    // baseURL: the service base ("http://127.0.0.1:PORT/v5") for file addresses.
    // inflate: the service's room for unpacking uploads, shared with the other upload kinds.
    TTemplateHandler(TTemplateStore& store, TAccountStore& accounts, std::function<QString()> baseURL, qint64 uploadQuota,
                     TInflateBudget& inflate)
        : FStore(store), FAccounts(accounts), FBaseURL(std::move(baseURL)), FUploadQuota(uploadQuota), FInflate(inflate)
    {
    }

    static constexpr int MaxTitleLength = 100;

    TServiceReply Categories(const TRequestFields& fields);
    TServiceReply Templates(const TRequestFields& fields);
    TServiceReply Samples(const TRequestFields& fields);
    TServiceReply Pages(const TRequestFields& fields);
    TServiceReply Download(const TRequestFields& fields);
    TServiceReply PageDownload(const TRequestFields& fields);
    TServiceReply Upload(const TRequestFields& fields);

    // The stored file (or thumbnail) of an approved template; nothing for
    // an unknown id.
    std::optional<QString> FilePath(const QString& id, bool thumbnail);

private:
    TServiceReply List(const QString& kind, const char* member);
    TServiceReply DownloadOf(const TRequestFields& fields, bool page);
    rapidjson::Value Entry(const TTemplateRecord& record, TServiceReply& reply);

    TTemplateStore& FStore;
    TAccountStore& FAccounts;
    std::function<QString()> FBaseURL;
    qint64 FUploadQuota;
    TInflateBudget& FInflate;
};

} // namespace PlvService
