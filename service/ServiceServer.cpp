#include "ServiceServer.h"

#include "AccountHandler.h"
#include "ArticleHandler.h"
#include "ArticleStore.h"
#include "AccountStore.h"
#include "ErrorReportHandler.h"
#include "InflateBudget.h"
#include "LibraryService.h"
#include "UserFeedbackHandler.h"
#include "NoticeHandler.h"
#include "PhotoSearchHandler.h"
#include "PackageSigner.h"
#include "ReleaseHandler.h"
#include "ProxyTestHandler.h"
#include "PublishService.h"
#include "TemplateHandler.h"
#include "TemplateStore.h"
#include "platform/net/TDeadlineServer.h"
#include "ServiceRouter.h"
#include "ServiceSecret.h"
#include "SyncHandler.h"
#include "SyncStore.h"
#include "TeamLockHandler.h"
#include "TeamMemberStore.h"
#include "TeamProjectHandler.h"
#include "TeamStore.h"
#include "TeamSyncHandler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <httplib.h>
#include <rapidjson/document.h>

#include <chrono>
#include <iostream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

namespace PlvService {

namespace {

const char* const KHost = "127.0.0.1";
const char* const KJsonType = "application/json; charset=utf-8";
// Workers that serve connections; idle ones cost a small stack each. A slow
// client holds one until its deadline: there are enough for a team's
// machines and a crowd of slow clients with workers to spare.
constexpr size_t KWorkers = 256;
// Connections the kernel holds while the server is behind: a whole team's
// machines at once, with room to spare. A stop closes the listening socket
// first, and the kernel then resets what is still queued, so a long queue
// does not delay it.
constexpr int KListenQueue = 1024;
// Accepted connections that wait for a worker: a flood beyond them sheds
// the ones that waited longest instead of growing without bound.
constexpr size_t KMaxWaiting = 1024;

// The program's other endpoints, answered with "not available yet" until the
// service grows them.
const char* const KNotYetServed[] = {
    "/user/resetpassword", "/user/contacts",
    "/user/updatecontractname", "/coproject/list", "/coprojectsync/download", "/coprojectsync/fetch",
    "/coprojectsync/revisions", "/coprojectsync/config", "/coprojectsync/remove", "/coprojectsync/publish",
    "/coprojectsync/unpublish", "/coprojectsync/setpassword", "/coprojectsync/check", "/coprojectsync/hasnewerversion",
    "/coprojectsync/pull", "/coprojectsync/merge", "/coprojectsync/push", "/coprojectsync/contributors",
    "/coprojectsync/addcontributor", "/coprojectsync/removecontributor", "/coprojectlock/getlocks",
    "/coprojectlock/lock", "/coprojectlock/freelock", "/coprojectlock/freeall", "/project/reviewnotify",
    "/project/all", "/upload/image", "/sync/publish",
    "/sync/unpublish", "/sync/revisions2", "/sync/setpassword", "/sync/fetch", "/sync/share", "/lib/list", "/lib/publiclibs",
    "/lib/check", "/lib/download", "/lib/sharedusers", "/lib/sync", "/lib/patch", "/lib/upload", "/lib/remove",
    "/lib/addpubliclib", "/lib/removepubliclib", "/lib/share", "/lib/unshare", "/software/checkUpdateForVellupViewer",
    "/foo/bar", "/info/ad",
};

void Answer(httplib::Response& response, const TRouteResult& result)
{
    response.status = result.HttpStatus;
    response.set_content(result.Body, KJsonType);
}

// The decoded path may hold anything; a log line stays one line.
std::string Printable(const std::string& text)
{
    std::string out;
    for (const char c : text.substr(0, 300))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) ? '?' : c;
    return out;
}

// Method, path (never the query, which holds tokens and signatures) and outcome.
// Workers log at once: each line is built first and written whole, so that
// the lines of concurrent requests never run into each other.
void LogLine(const std::string& line)
{
    static std::mutex logLock;
    const std::lock_guard<std::mutex> hold(logLock);
    std::cerr.write(line.data(), std::streamsize(line.size()));
    std::cerr.flush();
}

// Whether the handler of this worker's request logged it; the server's
// logger writes the line of every other request once it is answered.
thread_local bool tRequestLogged = false;

void LogOutcome(const httplib::Request& request, int httpStatus, int code)
{
    LogLine(Printable(request.method) + ' ' + Printable(request.path) + " -> " + std::to_string(httpStatus) + " code "
            + std::to_string(code) + '\n');
}

void LogRequest(const httplib::Request& request, const TRouteResult& result)
{
    LogOutcome(request, result.HttpStatus, result.Code);
    tRequestLogged = true;
}

// The code of a reply no handler logged: 0 for the bytes of a file, else
// the code its JSON refusal carries.
int ReplyCodeOf(const httplib::Response& response)
{
    if (response.status < 400)
        return 0;
    rapidjson::Document reply;
    reply.Parse(response.body.c_str());
    return reply.IsObject() && reply.HasMember("code") && reply["code"].IsInt() ? reply["code"].GetInt() : 0;
}

// Files sent as bytes (pictures, archives, packages) are logged here, once
// answered; a page view of a published preview fetches dozens of files,
// which are left out.
void LogAnswered(const httplib::Request& request, const httplib::Response& response)
{
    if (std::exchange(tRequestLogged, false) || request.path.rfind("/v5/share/", 0) == 0)
        return;
    LogOutcome(request, response.status, ReplyCodeOf(response));
}

// How full the room for unpacking uploads is once an upload took its share.
void LogUnpackingRoom(qint64 held, qint64 room)
{
    LogLine("unpacking room: " + std::to_string(held) + " of " + std::to_string(room) + " bytes held\n");
}

QString PrepareDataFolder(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot create the data folder " + folder.toStdString());
    return QDir(folder).absolutePath();
}

} // namespace

struct TServiceServer::TImpl {
    explicit TImpl(const TServiceOptions& options)
        : Options(options),
          DataFolder(PrepareDataFolder(options.DataFolder)),
          Signer(TServiceSecret::LoadOrCreate(options.SecretFile.isEmpty() ? TServiceSecret::DefaultFile() : options.SecretFile)),
          Database(DataFolder + QStringLiteral("/service.sqlite")),
          Notices(Database),
          Accounts(Database),
          Reports(Database, DataFolder + QStringLiteral("/reports"), options.UploadQuotaBytes),
          Articles(Database),
          Templates(Database, DataFolder + QStringLiteral("/templates")),
          Releases(Database),
          Sync(Database),
          Teams(Database),
          TeamMembers(Database),
          NoticeHandler(Notices, Accounts),
          AccountHandler(Accounts, [this] { return QStringLiteral("http://%1:%2/v5").arg(QLatin1String(KHost)).arg(Port); }),
          ReportHandler(Reports),
          FeedbackHandler(Reports),
          ArticleHandler(Articles),
          Inflate(options.InflateMemoryBytes, std::chrono::milliseconds(options.InflateWaitMs)),
          TemplateHandler(Templates, Accounts, [this] { return QStringLiteral("http://%1:%2/v5").arg(QLatin1String(KHost)).arg(Port); },
                          options.UploadQuotaBytes, Inflate),
          Photos(options.PhotosFolder),
          PackageSigner(options.ReleaseKeyFile),
          ReleaseHandler(Releases, PackageSigner, DataFolder + QStringLiteral("/releases"),
                         [this] { return QStringLiteral("http://%1:%2/v5").arg(QLatin1String(KHost)).arg(Port); }),
          SyncHandler(Sync, Accounts, [this] { return QStringLiteral("http://%1:%2/v5").arg(QLatin1String(KHost)).arg(Port); },
                      options.UploadQuotaBytes, Inflate),
          TeamSync(Teams, Accounts, [this] { return QStringLiteral("http://%1:%2/v5").arg(QLatin1String(KHost)).arg(Port); },
                   options.UploadQuotaBytes, Inflate),
          TeamLocks(Teams, Accounts),
          TeamProjects(Teams, TeamMembers, Accounts,
                       [this] { return QStringLiteral("http://%1:%2/v5").arg(QLatin1String(KHost)).arg(Port); }),
          Router(Signer, QStringLiteral("/v5"))
    {
        Notices.Open();
        Accounts.Open();
        Reports.Open();
        Articles.Open();
        Templates.Open();
        Releases.Open();
        Sync.Open();
        Teams.Open();
        TeamMembers.Open();
        Inflate.SetOnTaken(&LogUnpackingRoom);
        AddRoutes();
        ConfigureServer();
    }

    void AddRoutes()
    {
        const QString get = QStringLiteral("GET");
        const QString post = QStringLiteral("POST");
        Router.Add(get, QStringLiteral("/message/all"), [this](const TRequestFields& f) { return NoticeHandler.All(f); });
        Router.Add(post, QStringLiteral("/message/setreaded"), [this](const TRequestFields& f) { return NoticeHandler.SetReaded(f); });
        Router.Add(post, QStringLiteral("/feedback/error"), [this](const TRequestFields& f) { return ReportHandler.Post(f); });
        Router.Add(post, QStringLiteral("/feedback/user"), [this](const TRequestFields& f) { return FeedbackHandler.Post(f); });
        // The account calls must be signed: their replies carry tokens.
        Router.Add(post, QStringLiteral("/user/register"), [this](const TRequestFields& f) { return Register(f); }, true);
        Router.Add(post, QStringLiteral("/user/login"), [this](const TRequestFields& f) { return AccountHandler.Login(f); }, true);
        Router.Add(get, QStringLiteral("/user/userinfo"), [this](const TRequestFields& f) { return AccountHandler.UserInfo(f); }, true);
        Router.Add(post, QStringLiteral("/user/logout"), [this](const TRequestFields& f) { return AccountHandler.Logout(f); });
        Router.Add(get, QStringLiteral("/article/random"), [this](const TRequestFields& f) { return ArticleHandler.Random(f); });
        Router.Add(get, QStringLiteral("/software/checkNewerVersionForVellupV2"),
                   [this](const TRequestFields& f) { return ReleaseHandler.Check(f); });
        Router.Add(get, QStringLiteral("/test/proxy"), [this](const TRequestFields& f) { return ProxyTest.Test(f); });
        Router.Add(get, QStringLiteral("/service/secretfile"), [this](const TRequestFields&) { return SecretFileReply(); });
        AddTemplateRoutes();
        AddSyncRoutes();
        for (const char* path : KNotYetServed)
            Router.AddNotAvailable(QLatin1String(path));
        AddTeamRoutes();
        AddTeamProjectRoutes();
        TPublishService::Install(Router, Server, Database, Accounts, Sync, SyncHandler, Teams, TeamProjects, TeamSync, DataFolder, Options,
                                 [this] { return QStringLiteral("http://%1:%2/v5").arg(QLatin1String(KHost)).arg(Port); });
        Libraries.Install(Router, Server);
    }

    // Where the signing secret is kept, so that a program of another data
    // folder of the same user signs with it; the secret itself is never sent,
    // and only the file's owner can read it.
    TServiceReply SecretFileReply() const
    {
        const QString file = Options.SecretFile.isEmpty() ? TServiceSecret::DefaultFile() : Options.SecretFile;
        TServiceReply reply = TServiceReply::Success();
        rapidjson::Value payload(rapidjson::kObjectType);
        payload.AddMember("file", JsonText(QFileInfo(file).absoluteFilePath(), reply.Allocator()), reply.Allocator());
        reply.Add("payload", std::move(payload));
        return reply;
    }

    void AddTeamProjectRoutes()
    {
        const QString get = QStringLiteral("GET");
        const QString post = QStringLiteral("POST");
        Router.Add(get, QStringLiteral("/coproject/list"), [this](const TRequestFields& f) { return TeamProjects.List(f); });
        Router.Add(get, QStringLiteral("/coprojectsync/contributors"), [this](const TRequestFields& f) { return TeamProjects.Contributors(f); });
        Router.Add(post, QStringLiteral("/coprojectsync/addcontributor"), [this](const TRequestFields& f) { return TeamProjects.AddContributor(f); });
        Router.Add(post, QStringLiteral("/coprojectsync/removecontributor"),
                   [this](const TRequestFields& f) { return TeamProjects.RemoveContributor(f); });
        Router.Add(post, QStringLiteral("/user/updatecontractname"), [this](const TRequestFields& f) { return TeamProjects.UpdateName(f); });
        Router.Add(get, QStringLiteral("/user/contacts"), [this](const TRequestFields& f) { return TeamProjects.Contacts(f); });
        Router.Add(get, QStringLiteral("/coprojectsync/revisions"), [this](const TRequestFields& f) { return TeamProjects.Revisions(f); });
        Router.Add(get, QStringLiteral("/coprojectsync/download"), [this](const TRequestFields& f) { return TeamProjects.Download(f); });
        Router.Add(get, QStringLiteral("/coprojectsync/fetch"), [this](const TRequestFields& f) { return TeamProjects.Fetch(f); });
        Router.Add(post, QStringLiteral("/coprojectsync/remove"), [this](const TRequestFields& f) { return TeamProjects.Remove(f); });
    }

    // A team invitation waiting for an e-mail does not become membership
    // when the e-mail registers: whoever registers it first has proven
    // nothing. The owner confirms the new account by adding it again.
    TServiceReply Register(const TRequestFields& fields) { return AccountHandler.Register(fields); }

    // After the list of endpoints not served yet, whose entries these replace.
    void AddTeamRoutes()
    {
        const QString get = QStringLiteral("GET");
        const QString post = QStringLiteral("POST");
        Router.Add(post, QStringLiteral("/coprojectsync/check"), [this](const TRequestFields& f) { return TeamSync.Check(f); });
        Router.Add(get, QStringLiteral("/coprojectsync/hasnewerversion"), [this](const TRequestFields& f) { return TeamSync.HasNewerVersion(f); });
        Router.Add(post, QStringLiteral("/coprojectsync/pull"), [this](const TRequestFields& f) { return TeamSync.Pull(f); });
        Router.Add(post, QStringLiteral("/coprojectsync/merge"), [this](const TRequestFields& f) { return TeamSync.Merge(f); });
        Router.Add(post, QStringLiteral("/coprojectsync/push"), [this](const TRequestFields& f) { return TeamSync.Push(f); });
        Router.Add(get, QStringLiteral("/coprojectlock/getlocks"), [this](const TRequestFields& f) { return TeamLocks.GetLocks(f); });
        Router.Add(post, QStringLiteral("/coprojectlock/lock"), [this](const TRequestFields& f) { return TeamLocks.Lock(f); });
        Router.Add(post, QStringLiteral("/coprojectlock/freelock"), [this](const TRequestFields& f) { return TeamLocks.FreeLock(f); });
        Router.Add(post, QStringLiteral("/coprojectlock/freeall"), [this](const TRequestFields& f) { return TeamLocks.FreeAll(f); });
    }

    void AddTemplateRoutes()
    {
        const QString get = QStringLiteral("GET");
        Router.Add(get, QStringLiteral("/template/categories"), [this](const TRequestFields& f) { return TemplateHandler.Categories(f); });
        Router.Add(get, QStringLiteral("/template/templates"), [this](const TRequestFields& f) { return TemplateHandler.Templates(f); });
        Router.Add(get, QStringLiteral("/template/samples"), [this](const TRequestFields& f) { return TemplateHandler.Samples(f); });
        Router.Add(get, QStringLiteral("/samplepage/pages"), [this](const TRequestFields& f) { return TemplateHandler.Pages(f); });
        Router.Add(get, QStringLiteral("/template/download"), [this](const TRequestFields& f) { return TemplateHandler.Download(f); });
        Router.Add(get, QStringLiteral("/samplepage/download"), [this](const TRequestFields& f) { return TemplateHandler.PageDownload(f); });
        Router.Add(QStringLiteral("POST"), QStringLiteral("/template/upload"), [this](const TRequestFields& f) { return TemplateHandler.Upload(f); });
    }

    // A template's file or thumbnail: bytes, not a JSON reply.
    void ServeTemplateFile(const httplib::Request& request, httplib::Response& response, bool thumbnail)
    {
        const std::optional<QString> path = TemplateHandler.FilePath(QString::fromStdString(request.matches[1].str()), thumbnail);
        QFile file(path.value_or(QString()));
        if (!path || !file.open(QIODevice::ReadOnly)) {
            const TRouteResult result = TServiceRouter::Failure(404, TReplyCode::NotFound, QStringLiteral("No such template"));
            LogRequest(request, result);
            Answer(response, result);
            return;
        }
        response.set_content(file.readAll().toStdString(), thumbnail ? "image/png" : "application/zip");
    }

    void AddSyncRoutes()
    {
        const QString get = QStringLiteral("GET");
        const QString post = QStringLiteral("POST");
        Router.Add(post, QStringLiteral("/sync/exists"), [this](const TRequestFields& f) { return SyncHandler.Exists(f); });
        Router.Add(post, QStringLiteral("/sync/preSync"), [this](const TRequestFields& f) { return SyncHandler.PreSync(f); });
        Router.Add(post, QStringLiteral("/sync/push"), [this](const TRequestFields& f) { return SyncHandler.Push(f); });
        Router.Add(post, QStringLiteral("/sync/pull"), [this](const TRequestFields& f) { return SyncHandler.Pull(f); });
        Router.Add(get, QStringLiteral("/sync/download"), [this](const TRequestFields& f) { return SyncHandler.Download(f); });
    }

    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        const TRequestFields fields = TRequestFields::FromRequest(request);
        const TRouteResult result = Router.Dispatch(QString::fromStdString(request.method),
                                                    QString::fromStdString(request.path), fields);
        LogRequest(request, result);
        Answer(response, result);
    }

    // Requests that never reach a handler: oversized bodies, other methods.
    // The library calls this for every status from 400 on, also for the
    // replies of our own handlers, which already carry their JSON.
    httplib::Server::HandlerResponse AnswerHttpError(const httplib::Request& request, httplib::Response& response)
    {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        TRouteResult result;
        if (Net::TDeadlineServer::RequestTimedOut())
            result = TServiceRouter::Failure(408, TReplyCode::BadBody,
                                             QStringLiteral("The request arrived too slowly: it has %1 ms, then must keep coming at "
                                                            "%2 bytes a second at least, with no pause over %1 ms")
                                                 .arg(Options.RequestDeadlineMs)
                                                 .arg(Options.MinUploadRate));
        else if (response.status == 413)
            result = TServiceRouter::Failure(413, TReplyCode::PayloadTooLarge,
                                             QStringLiteral("The request body is larger than %1 bytes").arg(BodyLimitOf(request)));
        else if (request.method != "GET" && request.method != "POST" && request.method != "HEAD")
            result = TServiceRouter::Failure(405, TReplyCode::UnknownEndpoint, QStringLiteral("Method not allowed"));
        else
            result = TServiceRouter::Failure(response.status, TReplyCode::BadBody, QStringLiteral("Bad request: the request could not be read"));
        LogRequest(request, result);
        Answer(response, result);
        return httplib::Server::HandlerResponse::Handled;
    }

    // The library holds URL-encoded form bodies to a limit of its own.
    qulonglong BodyLimitOf(const httplib::Request& request) const
    {
        const std::string type = request.get_header_value("Content-Type");
        if (type.rfind("application/x-www-form-urlencoded", 0) == 0)
            return qMin<qulonglong>(Options.MaxBodyBytes, CPPHTTPLIB_FORM_URL_ENCODED_PAYLOAD_MAX_LENGTH);
        return Options.MaxBodyBytes;
    }

    void ConfigureServer()
    {
        // Every connection holds a worker while its request arrives (at most
        // the request deadline); with as few workers as cores, a handful of
        // slow clients kept every other request waiting for their deadlines.
        Server.UseWorkers(KWorkers, KMaxWaiting);
        // Connections that send nothing would each hold a worker for the
        // keep-alive time while the ones behind them wait their turn.
        Server.SetFirstByteDeadline(std::chrono::milliseconds(Options.FirstByteDeadlineMs));
        Server.set_payload_max_length(Options.MaxBodyBytes);
        Server.set_write_timeout(5, 0);
        const auto serve = [this](const httplib::Request& q, httplib::Response& r) { Serve(q, r); };
        Server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
            tRequestLogged = false;
            return httplib::Server::HandlerResponse::Unhandled;
        });
        Server.set_logger(&LogAnswered);
        // Avatars are pictures, not JSON replies; registered first so that they win over ".*".
        Server.Get(R"(/v5/user/avatar/(\d{1,18})\.png)", [](const httplib::Request& q, httplib::Response& r) {
            const QByteArray png = TAccountHandler::AvatarPng(std::stoll(q.matches[1].str()));
            r.set_content(png.toStdString(), "image/png");
        });
        Server.Get(R"(/v5/template/file/([0-9a-f]{32}))", [this](const httplib::Request& q, httplib::Response& r) {
            ServeTemplateFile(q, r, false);
        });
        Server.Get(R"(/v5/template/thumb/([0-9a-f]{32}))", [this](const httplib::Request& q, httplib::Response& r) {
            ServeTemplateFile(q, r, true);
        });
        // The photo-search stand-in: its own reply form, and pictures.
        Server.Get("/v5/photos/rest", [this](const httplib::Request& q, httplib::Response& r) {
            const int page = std::atoi(q.get_param_value("page").c_str());
            const int perPage = std::atoi(q.get_param_value("per_page").c_str());
            r.set_content(Photos.Search(QString::fromStdString(q.get_param_value("text")), page, perPage),
                          "application/javascript; charset=utf-8");
        });
        Server.Get(R"(/v5/photos/picture/1/s/(\d{1,9})_([0-9a-f]{8})\.jpg)", [this](const httplib::Request& q, httplib::Response& r) {
            const auto picture = Photos.Picture(std::stoi(q.matches[1].str()), QString::fromStdString(q.matches[2].str()));
            if (!picture) {
                Answer(r, TServiceRouter::Failure(404, TReplyCode::NotFound, QStringLiteral("No such picture")));
                return;
            }
            r.set_content(*picture, "application/octet-stream");
        });
        // Release packages are files, not JSON replies.
        Server.Get(R"(/v5/software/package/([A-Za-z0-9._-]{1,120}))", [this](const httplib::Request& q, httplib::Response& r) {
            const auto bytes = ReleaseHandler.Package(QString::fromStdString(q.matches[1].str()));
            if (!bytes) {
                Answer(r, TServiceRouter::Failure(404, TReplyCode::NotFound, QStringLiteral("No such package")));
                return;
            }
            r.set_content(bytes->toStdString(), "application/octet-stream");
        });
        // Patch archives: the unguessable key in the link is the permission,
        // as for any download link the program opens without its token.
        Server.Get(R"(/v5/sync/patchfile/([0-9a-f]{32})\.zip)", [this](const httplib::Request& q, httplib::Response& r) {
            const std::optional<std::string> bytes = SyncHandler.PatchFile(QString::fromStdString(q.matches[1].str()));
            if (bytes)
                r.set_content(*bytes, "application/zip");
            else
                Answer(r, TServiceRouter::Failure(404, TReplyCode::NotFound, QStringLiteral("No such patch")));
        });
        // Team archives prepared for a reply: the unguessable key is the permission.
        Server.Get(R"(/v5/coprojectsync/fetch/([0-9a-f]{32})\.zip)", [this](const httplib::Request& q, httplib::Response& r) {
            const std::optional<std::string> bytes = TeamSync.File(QString::fromStdString(q.matches[1].str()));
            if (bytes)
                r.set_content(*bytes, "application/zip");
            else
                Answer(r, TServiceRouter::Failure(404, TReplyCode::NotFound, QStringLiteral("No such file")));
        });
        // Revision archives, assembled when fetched: the unguessable key is the permission.
        Server.Get(R"(/v5/coprojectsync/revision/([0-9a-f]{32})\.zip)", [this](const httplib::Request& q, httplib::Response& r) {
            const std::optional<std::string> bytes = TeamProjects.RevisionFile(QString::fromStdString(q.matches[1].str()));
            if (bytes)
                r.set_content(*bytes, "application/zip");
            else
                Answer(r, TServiceRouter::Failure(404, TReplyCode::NotFound, QStringLiteral("No such revision")));
        });
        Server.Get(".*", serve);
        Server.Post(".*", serve);
        Server.set_error_handler([this](const httplib::Request& q, httplib::Response& r) { AnswerHttpError(q, r); });
        Server.set_exception_handler([](const httplib::Request&, httplib::Response& r, std::exception_ptr) {
            Answer(r, TServiceRouter::Failure(500, TReplyCode::InternalError, QStringLiteral("Internal error")));
        });
    }

    TServiceOptions Options;
    QString DataFolder;
    TRequestSignature Signer;
    TSqliteDatabase Database;
    TNoticeStore Notices;
    TAccountStore Accounts;
    TErrorReportStore Reports;
    TArticleStore Articles;
    TTemplateStore Templates;
    TReleaseStore Releases;
    TSyncStore Sync;
    TTeamStore Teams;
    TTeamMemberStore TeamMembers;
    TNoticeHandler NoticeHandler;
    TAccountHandler AccountHandler;
    TErrorReportHandler ReportHandler;
    TUserFeedbackHandler FeedbackHandler;
    TArticleHandler ArticleHandler;
    // Shared by every upload kind that unpacks archives.
    TInflateBudget Inflate;
    TTemplateHandler TemplateHandler;
    TPhotoSearchHandler Photos;
    TPackageSigner PackageSigner;
    TReleaseHandler ReleaseHandler;
    TProxyTestHandler ProxyTest;
    TSyncHandler SyncHandler;
    TTeamSyncHandler TeamSync;
    TTeamLockHandler TeamLocks;
    TTeamProjectHandler TeamProjects;
    TServiceRouter Router;
    TLibraryService Libraries{Database, Accounts, DataFolder, [this] { return QStringLiteral("http://%1:%2/v5").arg(QLatin1String(KHost)).arg(Port); }, Options.UploadQuotaBytes, Inflate, Options.LinkFilesBytes, Options.SyncLinks};
    Net::TDeadlineServer Server{Net::TDeadlineStream::TProgressRule{std::chrono::milliseconds(Options.RequestDeadlineMs),
                                                                    std::chrono::milliseconds(Options.RequestDeadlineMs),
                                                                    double(Options.MinUploadRate)},
                                std::chrono::seconds(5)};
    int Port = -1;
};

TServiceServer::TServiceServer(const TServiceOptions& options) : FImpl(std::make_unique<TImpl>(options))
{
}

TServiceServer::~TServiceServer() = default;

int TServiceServer::Bind()
{
    if (FImpl->Options.Port == 0)
        FImpl->Port = FImpl->Server.bind_to_any_port(KHost);
    else
        FImpl->Port = FImpl->Server.bind_to_port(KHost, FImpl->Options.Port) ? FImpl->Options.Port : -1;
    if (FImpl->Port > 0 && !FImpl->Server.SetListenQueue(KListenQueue))
        FImpl->Port = -1;
    return FImpl->Port;
}

QString TServiceServer::Address() const
{
    return QStringLiteral("http://%1:%2").arg(QLatin1String(KHost)).arg(FImpl->Port);
}

bool TServiceServer::Run()
{
    return FImpl->Port > 0 && FImpl->Server.listen_after_bind();
}

void TServiceServer::Stop()
{
    FImpl->Server.stop();
}

} // namespace PlvService
