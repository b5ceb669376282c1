/*
 * Joins the library store and its two handlers to the web server. JSON endpoints go through the
 * router, which hands the request fields to the sync or the share handler; archives and thumbnails
 * bypass it with routes of their own, since their replies are bytes. Those replies are sent from
 * memory or streamed from an open file, and their failures still carry the router's JSON error
 * body. Install opens the store before it adds the first route, so a request finds its tables in
 * place.
 */
#include "LibraryService.h"

#include "ServiceReply.h"
#include "ServiceRouter.h"

#include <QByteArray>
#include <QFile>

#include <httplib.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace PlvService {

namespace {

// Pieces an archive is sent in.
constexpr qint64 KSendPiece = 256 * 1024;

void LibAnswerMissing(httplib::Response& response)
{
    const TRouteResult result = TServiceRouter::Failure(404, TReplyCode::NotFound, QStringLiteral("No such file"));
    response.status = result.HttpStatus;
    response.set_content(result.Body, "application/json; charset=utf-8");
}

// For replies small enough to be held in memory; no bytes becomes the same 404 as a missing
// archive.
void LibAnswerFile(httplib::Response& response, const std::optional<std::string>& bytes, const char* type)
{
    if (bytes)
        response.set_content(*bytes, type);
    else
        LibAnswerMissing(response);
}

// Sent from the file a piece at a time, never read whole.
void LibSendFile(httplib::Response& response, std::shared_ptr<QFile> file, const char* type)
{
    if (!file)
        return LibAnswerMissing(response);
    // The lambda's copy of the pointer keeps the file open after this function returns, because
    // the server calls it later, while it sends the body. The size is fixed now as the length
    // promised to the client, so the file must not shrink meanwhile.
    response.set_content_provider(size_t(file->size()), type, [file](size_t offset, size_t length, httplib::DataSink& sink) {
        if (!file->seek(qint64(offset)))
            return false;
        // The server asks again from the new offset until the promised size is sent: 600 KiB goes
        // out as 256, 256 and 88 KiB. An empty read means an error or an early end, and returning
        // false breaks off the reply instead of looping.
        const QByteArray piece = file->read(qMin(qint64(length), KSendPiece));
        return !piece.isEmpty() && sink.write(piece.constData(), size_t(piece.size()));
    });
}

// A link whose archive must be written again while there is no room for it
// stays good: the client is told to come back. One that can never fit is
// not worth coming back for.
void LibSendLinkedFile(httplib::Response& response, const std::function<std::shared_ptr<QFile>()>& open)
{
    // The call to open() stands inside the try because it is what may refuse. The pieces are read
    // after this function has returned, so nothing thrown then would be caught here.
    try {
        LibSendFile(response, open(), "application/zip");
    } catch (const EServiceRefusal& refusal) {
        const bool busy = refusal.Code() == TReplyCode::ServiceBusy;
        // ServiceBusy becomes 503 with a Retry-After of 60 seconds; another refusal code becomes
        // 413 without that header.
        const TRouteResult result = TServiceRouter::Failure(busy ? 503 : 413, refusal.Code(), refusal.Message());
        response.status = result.HttpStatus;
        if (busy)
            response.set_header("Retry-After", "60");
        response.set_content(result.Body, "application/json; charset=utf-8");
    }
}

} // namespace

// Both handlers are given FStore by reference, so it must stay declared before them in the class:
// it is then built first and destroyed last.
TLibraryService::TLibraryService(TSqliteDatabase& db, TAccountStore& accounts, const QString& dataFolder,
                                 std::function<QString()> serviceBase, qint64 quotaBytes, TInflateBudget& inflate, qint64 linkBytes, int syncLinks)
    : FStore(db, dataFolder + QStringLiteral("/libraries")),
      FSync(FStore, accounts, serviceBase, quotaBytes, {dataFolder + QStringLiteral("/library-links"), linkBytes, syncLinks}, inflate),
      FShare(FStore, accounts, serviceBase)
{
}

void TLibraryService::Install(TServiceRouter& router, httplib::Server& server)
{
    FStore.Open();
    // The share handler does not know the sync handler; this callback is the one link between
    // them, and without it the download links of a removed library would not be dropped. Like the
    // routes below, it captures this, so the service must outlive their use and must not move.
    FShare.OnRemoved = [this](const QString& cloudId) { FSync.DropLinks(cloudId); };
    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    router.Add(get, QStringLiteral("/lib/check"), [this](const TRequestFields& f) { return FSync.Check(f); });
    router.Add(post, QStringLiteral("/lib/sync"), [this](const TRequestFields& f) { return FSync.Sync(f); });
    router.Add(post, QStringLiteral("/lib/patch"), [this](const TRequestFields& f) { return FSync.Patch(f); });
    router.Add(get, QStringLiteral("/lib/download"), [this](const TRequestFields& f) { return FSync.Download(f); });
    router.Add(post, QStringLiteral("/lib/upload"), [this](const TRequestFields& f) { return FSync.Upload(f); });
    router.Add(get, QStringLiteral("/lib/list"), [this](const TRequestFields& f) { return FShare.List(f); });
    router.Add(post, QStringLiteral("/lib/remove"), [this](const TRequestFields& f) { return FShare.Remove(f); });
    router.Add(post, QStringLiteral("/lib/share"), [this](const TRequestFields& f) { return FShare.Share(f); });
    router.Add(post, QStringLiteral("/lib/unshare"), [this](const TRequestFields& f) { return FShare.Unshare(f); });
    router.Add(get, QStringLiteral("/lib/sharedusers"), [this](const TRequestFields& f) { return FShare.SharedUsers(f); });
    router.Add(get, QStringLiteral("/lib/publiclibs"), [this](const TRequestFields& f) { return FShare.PublicLibs(f); });
    router.Add(post, QStringLiteral("/lib/addpubliclib"), [this](const TRequestFields& f) { return FShare.AddPublicLib(f); });
    router.Add(post, QStringLiteral("/lib/removepubliclib"), [this](const TRequestFields& f) { return FShare.RemovePublicLib(f); });
    // Archives and pictures are bytes, not JSON replies; the unguessable key
    // of an archive link is its permission, as for the other download links.
    server.Get(R"(/v5/lib/file/([0-9a-f]{32})\.zip)", [this](const httplib::Request& q, httplib::Response& r) {
        // The key is the first capture, 32 lower-case hex digits without the ".zip". The file is
        // opened inside LibSendLinkedFile, so a refusal there gets its proper status.
        LibSendLinkedFile(r, [&] { return FSync.LinkedFile(QString::fromStdString(q.matches[1].str())); });
    });
    // No login is asked here. The path ends as the thumbURL that PublicLibs hands out, with the
    // library's cloud id as the key.
    server.Get(R"(/v5/lib/thumb/([0-9a-f]{32})\.png)", [this](const httplib::Request& q, httplib::Response& r) {
        LibAnswerFile(r, FSync.PublicPicture(QString::fromStdString(q.matches[1].str())), "image/png");
    });
}

} // namespace PlvService
