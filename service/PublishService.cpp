/*
 * Wires publishing into the running service and serves the published previews to browsers. Install
 * builds one shared set of parts, sets hooks on the project stores and handlers so that deletes,
 * pushes and merges reach the publications, and registers the JSON routes, whose calls go to the
 * personal or the team handler. Revision archives, uploaded images and share pages bypass the JSON
 * router and are answered straight on the HTTP server. A share request passes a fixed chain:
 * published, preview present, password or session, path check, size, content type; the first step
 * that fails answers it.
 */
#include "PublishService.h"

#include "ChildProcess.h"
#include "PreviewBuilder.h"
#include "PublishHandler.h"
#include "PublishStore.h"
#include "SafePath.h"
#include "TeamPublishHandler.h"

#include <QFile>
#include <QFileInfo>

#include <httplib.h>

#include <algorithm>
#include <climits>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace PlvService {

namespace {

const char* const KShareJsonType = "application/json; charset=utf-8";
const char* const KShareCookie = "plv_share";
// No file of a preview is larger; a bigger one is no file the player made.
constexpr qint64 KShareMaxFile = 64 * 1024 * 1024;

// The order of the members is part of the design: C++ initialises them as declared, and each takes
// references to ones before it, so Store must come first and Team last. The route lambdas share
// ownership of the whole object, which keeps these inner references valid for as long as a route
// can be called.
struct TPublishParts {
    TPublishParts(TSqliteDatabase& db, TAccountStore& accounts, TSyncStore& sync, TSyncHandler& syncHandler, TTeamStore& teams,
                  TTeamProjectHandler& teamProjects, const QString& dataFolder, const TPreviewLimits& limits,
                  std::function<QString()> serviceBase)
        : Store(db),
          Previews(sync, syncHandler, Store, dataFolder + QStringLiteral("/previews"), limits),
          Handler(sync, syncHandler, Store, accounts, Previews, std::move(serviceBase), dataFolder + QStringLiteral("/images")),
          Team(teams, teamProjects, accounts, Store, Previews, Handler)
    {
        // The store is opened before the next call works on it, and both clean-up calls run here,
        // before Install has registered any route that could start a new publication.
        Store.Open();
        Store.UnpublishUnprepared();
        Previews.RemoveLeftOvers();
        // Said at start, where whoever started the service looks first.
        if (const std::optional<QString> problem = Previews.ToolProblem())
            std::cerr << "plotvane-service: " << problem->toStdString() << std::endl;
    }
    TPublishStore Store;
    TPreviewBuilder Previews;
    TPublishHandler Handler;
    TTeamPublishHandler Team;
};

QString PublishProgramFolder()
{
    // readlink writes no terminating zero, so its returned length bounds the string. A failed call
    // gives -1 and so an empty folder name.
    char path[PATH_MAX] = {};
    const ssize_t size = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return size > 0 ? QFileInfo(QString::fromLocal8Bit(path, int(size))).absolutePath() : QString();
}

QString ShareHtmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

std::string SharePasswordPage(bool wrong, qint64 waitSeconds = 0)
{
    // The form has no action, so the browser posts back to the address it asked for and the
    // visitor lands on that same path after the password. A wait takes precedence over the
    // wrong-password text, and a first visit shows neither. The inner message is completed and
    // escaped before it goes into the page.
    const QString page = QStringLiteral(
            "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Password protect</title>"
            "<meta name=\"viewport\" content=\"width=device-width\"></head><body>"
            "<form id=\"plv-password\" method=\"post\"><p>This prototype is protected by a password.</p>%1"
            "<p><label>Password <input type=\"password\" name=\"password\" autofocus></label> "
            "<button type=\"submit\">OK</button></p></form></body></html>")
            .arg(waitSeconds > 0 ? QStringLiteral("<p class=\"error\">%1</p>")
                                       .arg(ShareHtmlEscaped(QStringLiteral("Too many wrong passwords. Please try again in %1 seconds.")
                                                                 .arg(waitSeconds)))
                 : wrong ? QStringLiteral("<p class=\"error\">%1</p>").arg(ShareHtmlEscaped(QStringLiteral("The password is not right.")))
                         : QString());
    return page.toStdString();
}

// A picture's type from its first bytes, never from its name: a file named
// ".png" that holds a web page must not reach a browser as anything it runs.
const char* SharePictureType(const QByteArray& bytes)
{
    // The icon signature contains zero bytes, so its length of 4 is given outright; a plain
    // literal would be cut at the first zero, leaving an empty prefix that matches every file.
    static const std::pair<QByteArrayView, const char*> signatures[] = {
        {"\x89PNG\r\n\x1a\n", "image/png"}, {"\xff\xd8\xff", "image/jpeg"}, {"GIF87a", "image/gif"},
        {"GIF89a", "image/gif"}, {"BM", "image/bmp"}, {QByteArrayView("\0\0\1\0", 4), "image/x-icon"}};
    for (const auto& [signature, type] : signatures)
        if (bytes.startsWith(signature))
            return type;
    // WEBP has a variable size field between its two marks: bytes 0 to 3 are "RIFF", 4 to 7 the
    // size, 8 to 11 "WEBP". That is why it cannot be a plain prefix in the table.
    if (bytes.size() > 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP")
        return "image/webp";
    // Null means "not a picture", and the callers here turn it into a 404 instead of sending the
    // bytes under a general type.
    return nullptr;
}

// What the player needs from its package, by kind: its start page, its
// scripts and style sheets (all written by the exporter, never a project
// entry: those all sit below "app/"), and pictures, which are served only
// when their bytes are a picture. Nothing else, so that an ".html" or
// ".svg" entry pushed with a project never runs on the service's origin.
std::string SharePreparingPage()
{
    return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Preparing</title>"
           "<meta http-equiv=\"refresh\" content=\"2\"></head><body>"
           "<p>This prototype is being prepared. The page reloads itself in a moment.</p></body></html>";
}

const char* ShareContentType(const QString& path, const QByteArray& bytes)
{
    // For example "index.html" is sent as a page, but "app/index.html" skips the name rules, fails
    // the picture test and yields null. A picture outside "app/" also falls through to the test of
    // its bytes.
    const bool projectEntry = path.startsWith(QLatin1String("app/"));
    if (!projectEntry) {
        if (path == QLatin1String("index.html"))
            return "text/html; charset=utf-8";
        if (path.endsWith(QLatin1String(".js")))
            return "text/javascript; charset=utf-8";
        if (path.endsWith(QLatin1String(".css")))
            return "text/css; charset=utf-8";
    }
    return SharePictureType(bytes);
}

// The start page runs the player's own scripts and nothing else: no inline
// or foreign script, no requests of its own (so a page cannot read another
// preview the viewer opened), no frames, no plugins. Every other file,
// opened on its own, is a sandboxed document that can do nothing.
void ShareProtect(httplib::Response& response, bool startPage)
{
    // Without nosniff a browser may guess another type from the content, which would undo the
    // choice made by ShareContentType.
    response.set_header("X-Content-Type-Options", "nosniff");
    // Access can end at any time, by unpublishing or by a new password, so the browser must ask
    // again each time rather than show a stored copy.
    response.set_header("Cache-Control", "no-store");
    response.set_header("Referrer-Policy", "no-referrer");
    // The password page is sent with the start page's policy too: it needs form-action 'self' and
    // allow-forms, or the browser would block its submit.
    response.set_header("Content-Security-Policy",
                        startPage ? "default-src 'none'; script-src 'self'; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
                                    "connect-src 'none'; frame-src 'none'; object-src 'none'; base-uri 'none'; form-action 'self'; "
                                    "frame-ancestors 'self'; sandbox allow-scripts allow-same-origin allow-forms allow-popups allow-modals"
                                  : "default-src 'none'; img-src 'self' data:; style-src 'unsafe-inline'; sandbox");
}

void ShareRefuse(httplib::Response& response, int status, const QString& message)
{
    const TRouteResult result = TServiceRouter::Failure(status, TReplyCode::NotFound, message);
    response.status = result.HttpStatus;
    response.set_content(result.Body, KShareJsonType);
}

QString ShareCookieValue(const httplib::Request& request)
{
    // With "a=1; plv_share=abc" the second part is trimmed to "plv_share=abc", and dropping 9
    // letters and the equals sign leaves "abc". Matching the equals sign as well keeps a cookie
    // named "plv_share2" from being taken. No match gives an empty string.
    const QString header = QString::fromStdString(request.get_header_value("Cookie"));
    for (const QString& part : header.split(QLatin1Char(';'))) {
        const QString pair = part.trimmed();
        if (pair.startsWith(QLatin1String(KShareCookie) + QLatin1Char('=')))
            return pair.mid(int(qstrlen(KShareCookie)) + 1);
    }
    return QString();
}

// GET or POST of "/v5/share/<id>/<path>".
void ServeShare(TPublishParts& parts, const httplib::Request& request, httplib::Response& response)
{
    // The second group is optional and starts with a slash: "/app/a.png" becomes "app/a.png",
    // while a missing group or a lone "/" becomes empty and so means the start page.
    const QString shareId = QString::fromStdString(request.matches[1].str());
    QString path = QString::fromStdString(request.matches[2].str()).mid(1);
    if (path.isEmpty())
        path = QStringLiteral("index.html");
    // An unknown id and an unpublished project get the same answer, so the reply does not tell
    // whether the id exists.
    const std::optional<TPublication> publication = parts.Store.ByShareID(shareId);
    if (!publication || !publication->Published)
        return ShareRefuse(response, 404, QStringLiteral("This prototype is not published."));
    // This comes before the password check, so the waiting page is shown without one; it holds
    // nothing of the project. Going on with an empty folder name would look for the file in the
    // wrong place.
    if (publication->PreviewFolder.isEmpty()) {
        // Published a moment ago: its first preview is being made.
        response.status = 503;
        response.set_header("Retry-After", "2");
        ShareProtect(response, true);
        response.set_content(SharePreparingPage(), "text/html; charset=utf-8");
        return;
    }
    const QString base = QStringLiteral("/v5/share/") + shareId + QLatin1Char('/');
    if (publication->HasPassword() && !parts.Handler.HasSession(shareId, ShareCookieValue(request))) {
        // Only a POST counts as a guess. A GET with a password in its query is not tried, so
        // reloading the form costs no attempt.
        const bool posted = request.method == "POST";
        const QString password = posted ? QString::fromStdString(request.get_param_value("password")) : QString();
        // Asked before the password is tried: during a wait even the right password is not looked
        // at, and the visitor learns only how many seconds remain.
        if (const qint64 wait = parts.Handler.PasswordWait(shareId)) {
            response.status = 429;
            response.set_header("Retry-After", std::to_string(wait));
            ShareProtect(response, true);
            response.set_content(SharePasswordPage(false, wait), "text/html; charset=utf-8");
            return;
        }
        if (posted && parts.Handler.TryPassword(*publication, password)) {
            const QString session = parts.Handler.NewSession(shareId);
            // All shares use the same cookie name, and the path keeps them apart: the browser
            // sends each session back only below its own share, so opening a second protected
            // share does not overwrite the first.
            response.set_header("Set-Cookie", (QLatin1String(KShareCookie) + QLatin1Char('=') + session + QStringLiteral("; Path=") + base
                                               + QStringLiteral("; HttpOnly; SameSite=Strict")).toStdString());
            // Status 303 makes the browser fetch the page with a GET, now carrying the cookie, so
            // a later reload does not post the password again.
            response.set_redirect((base + path).toStdString(), 303);
            return;
        }
        // Reached by a first GET as well as by a wrong guess; passing posted shows the error text
        // only after a guess.
        response.status = 401;
        ShareProtect(response, true);
        response.set_content(SharePasswordPage(posted), "text/html; charset=utf-8");
        return;
    }
    // The path comes from the request, so it must pass this check before it is joined to the
    // preview folder below.
    if (!IsSafeRelativePath(path))
        return ShareRefuse(response, 404, QStringLiteral("No such file"));
    QFile file(parts.Previews.FolderPath(publication->PreviewFolder) + QLatin1Char('/') + path);
    // The size is checked before readAll, because the whole file is held in memory; a file of
    // exactly 64 MiB still passes.
    if (!file.open(QIODevice::ReadOnly) || file.size() > KShareMaxFile)
        return ShareRefuse(response, 404, QStringLiteral("No such file"));
    const QByteArray bytes = file.readAll();
    const char* type = ShareContentType(path, bytes);
    if (!type)
        return ShareRefuse(response, 404, QStringLiteral("No such file"));
    ShareProtect(response, path == QLatin1String("index.html"));
    response.set_content(bytes.toStdString(), type);
}

// The program posts every team publishing call.
void AddTeamRoutes(TServiceRouter& router, const std::shared_ptr<TPublishParts>& parts, TTeamProjectHandler& teamProjects,
                   TTeamSyncHandler& teamSync)
{
    using TMethod = TServiceReply (TTeamPublishHandler::*)(const TRequestFields&);
    // The outer lambda captures by reference since it is used only inside this function. The inner
    // one lives on in the router, so it copies the shared pointer and the method pointer.
    const auto add = [&](const char* path, TMethod call) {
        router.Add(QStringLiteral("POST"), QLatin1String(path), [parts, call](const TRequestFields& f) { return (parts->Team.*call)(f); });
    };
    add("/coprojectsync/publish", &TTeamPublishHandler::Publish);
    add("/coprojectsync/unpublish", &TTeamPublishHandler::Unpublish);
    add("/coprojectsync/setpassword", &TTeamPublishHandler::SetPassword);
    add("/coprojectsync/config", &TTeamPublishHandler::Config);
    TTeamPublishHandler* team = &parts->Team;
    teamProjects.PublicationOf = [team](qint64 row) { return team->Listed(row); };
    teamProjects.OnRemoved = [team](qint64 row) { team->Forget(row); };
    teamSync.AfterMerge = [parts](const TTeamProject& project, TServiceReply& reply) { parts->Team.Refresh(project, reply); };
    // The raw pointer is deliberate here: this function object is stored inside parts, and a
    // shared pointer in it would make parts own itself and never be freed.
    parts->Handler.TeamPublicationRow = [team](const TRequestFields& f, qint64 account) { return team->MemberPublicationRow(f, account); };
}

} // namespace

// Expects to run once at start, before the server listens. The parts keep references to the stores
// and handlers passed in, so these must outlive the routes and hooks set here. Each hook is a
// single slot, and assigning it again elsewhere would cut publishing off from those events.
void TPublishService::Install(TServiceRouter& router, httplib::Server& server, TSqliteDatabase& db, TAccountStore& accounts,
                              TSyncStore& sync, TSyncHandler& syncHandler, TTeamStore& teams, TTeamProjectHandler& teamProjects,
                              TTeamSyncHandler& teamSync, const QString& dataFolder, const TServiceOptions& options, std::function<QString()> serviceBase)
{
    TPreviewLimits limits;
    // Without a configured tool, the one beside the running program is taken, whatever the current
    // directory is.
    limits.ToolPath = options.ExportTool.isEmpty() ? PublishProgramFolder() + QStringLiteral("/plotvane-export-html") : options.ExportTool;
    limits.TimeoutMs = options.ExportTimeoutMs;
    // A negative option means "not set" and picks the default; zero is passed on as given.
    limits.MemoryBytes = options.ExportMemoryBytes >= 0 ? options.ExportMemoryBytes : TChildProcess::DefaultMemoryLimit();
    limits.WaitMs = options.PreviewWaitMs;
    limits.LogFolder = dataFolder + QStringLiteral("/export-logs");
    const auto parts = std::make_shared<TPublishParts>(db, accounts, sync, syncHandler, teams, teamProjects, dataFolder, limits,
                                                       std::move(serviceBase));
    TPublishStore* store = &parts->Store;
    // Ties a publication to its project's row. Row numbers can be reused after a delete, so a
    // publication left behind could attach itself to a later project.
    sync.DeleteAlsoHook = [store](qint64 row) { store->DeleteRows(row); };
    syncHandler.AfterPush = [parts](const TSyncProject& project, TServiceReply& reply) { parts->Handler.Refresh(project, reply); };

    const QString get = QStringLiteral("GET");
    const QString post = QStringLiteral("POST");
    using TMethod = TServiceReply (TPublishHandler::*)(const TRequestFields&);
    const auto add = [&](const QString& method, const char* path, TMethod call) {
        router.Add(method, QLatin1String(path), [parts, call](const TRequestFields& f) { return (parts->Handler.*call)(f); });
    };
    add(get, "/sync/list", &TPublishHandler::List);
    add(get, "/sync/publish", &TPublishHandler::Publish);
    add(get, "/sync/unpublish", &TPublishHandler::Unpublish);
    add(post, "/sync/setpassword", &TPublishHandler::SetPassword);
    add(post, "/sync/config", &TPublishHandler::Config);
    add(get, "/sync/delete", &TPublishHandler::Delete);
    add(get, "/sync/revisions2", &TPublishHandler::Revisions);
    add(post, "/project/reviewnotify", &TPublishHandler::ReviewNotify);
    add(post, "/upload/image", &TPublishHandler::UploadImage);
    AddTeamRoutes(router, parts, teamProjects, teamSync);

    // Files, not JSON replies; the unguessable key in the link is the permission.
    server.Get(R"(/v5/sync/revision/([0-9a-f]{32})\.vd)", [parts](const httplib::Request& q, httplib::Response& r) {
        std::shared_ptr<const std::string> archive = parts->Handler.RevisionFile(QString::fromStdString(q.matches[1].str()));
        if (!archive)
            return ShareRefuse(r, 404, QStringLiteral("No such revision"));
        // Sent from the kept archive itself, not from a copy of it.
        const size_t size = archive->size();
        // The server calls this after the handler has returned, perhaps several times. The
        // captured pointer keeps the archive alive until then, even if its link expires meanwhile.
        // The length is cut at the end: with 10 bytes, offset 6 and length 8, 4 bytes are sent.
        r.set_content_provider(size, "application/zip", [archive](size_t offset, size_t length, httplib::DataSink& sink) {
            return sink.write(archive->data() + offset, std::min(length, archive->size() - offset));
        });
    });
    server.Get(R"(/v5/upload/file/([0-9a-f]{32}\.(png|jpg|gif|ico)))", [parts](const httplib::Request& q, httplib::Response& r) {
        const std::optional<std::string> bytes = parts->Handler.ImageFile(QString::fromStdString(q.matches[1].str()));
        if (!bytes)
            return ShareRefuse(r, 404, QStringLiteral("No such image"));
        // The ending in the link only has to fit the route; the type sent follows the bytes, so
        // JPEG data stored under ".png" goes out as image/jpeg.
        const char* type = SharePictureType(QByteArray::fromStdString(*bytes));
        if (!type)
            return ShareRefuse(r, 404, QStringLiteral("No such image"));
        ShareProtect(r, false);
        r.set_content(*bytes, type);
    });
    // One handler serves both methods, as the password form posts to the address of the page it
    // protects. A POST that needs no password simply gets the file.
    const auto share = [parts](const httplib::Request& q, httplib::Response& r) { ServeShare(*parts, q, r); };
    server.Get(R"(/v5/share/([0-9a-f]{32})(/.*)?)", share);
    server.Post(R"(/v5/share/([0-9a-f]{32})(/.*)?)", share);
    teamProjects.ReviewContacts = [parts](qint64 account) { return parts->Store.Contacts(account, 20); };
}

} // namespace PlvService
