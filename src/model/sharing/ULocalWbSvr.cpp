#include "model/sharing/ULocalWbSvr.h"

#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "model/sharing/UPreviewServerStopper.h"
#include "platform/net/TDeadlineServer.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRandomGenerator>

#include <httplib.h>

#include <algorithm>
#include <thread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

namespace {

// Each request must arrive whole within the deadline and an idle connection
// closes after the keep-alive time, so a client holds a worker for a bounded
// time; with this many workers a handful of clients trickling their headers
// leaves the phone's requests free.
constexpr std::chrono::seconds RequestDeadline(10);
constexpr std::chrono::seconds KeepAlive(5);
constexpr size_t Workers = 64;
// A phone on the local network that stops reading the project.
constexpr time_t WriteTimeoutSeconds = 5;

QString NewToken()
{
    QByteArray bytes(16, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

TLocalWebServerManager::TLocalWebServerManager(int port, bool isEncryptContent)
    : FPort(port), FIsEncryptContent(isEncryptContent), FServed(std::make_shared<TServed>()),
      FAddressSource(&SystemAddresses)
{
    FServed->Token = NewToken();
}

TLocalWebServerManager::~TLocalWebServerManager()
{
    SetActive(false);
}

std::optional<QStringList> TLocalWebServerManager::SystemAddresses()
{
    QStringList list;
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            list << address.toString();
    return list;
}

QString TLocalWebServerManager::Root() const
{
    return QStringLiteral("http://%1:%2").arg(FIP).arg(FPort);
}

QString TLocalWebServerManager::RunURL() const
{
    return Root() + QLatin1Char('/') + FServed->Token + QStringLiteral("/mobilepreview");
}

void TLocalWebServerManager::SetDownloadPageURL(const QString& url)
{
    std::lock_guard lock(FServed->Lock);
    FServed->DownloadPageURL = url;
}

void TLocalWebServerManager::SetProjectName(const QString& name)
{
    std::lock_guard lock(FServed->Lock);
    FServed->Project.Name = name;
}

void TLocalWebServerManager::SetTeamProject(bool value)
{
    std::lock_guard lock(FServed->Lock);
    FServed->Project.IsTeamProject = value;
}

void TLocalWebServerManager::SetSnapshot(std::shared_ptr<const QByteArray> snapshot)
{
    std::lock_guard lock(FServed->Lock);
    FServed->Project.Snapshot = std::move(snapshot);
}

std::shared_ptr<const QByteArray> TLocalWebServerManager::Snapshot() const
{
    std::lock_guard lock(FServed->Lock);
    return FServed->Project.Snapshot;
}

void TLocalWebServerManager::SetLargeBodySocketOptions(int socket)
{
    int yes = 1;
    setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof(yes));
}

void TLocalWebServerManager::SetActive(bool value)
{
    if (value == FListening)
        return;
    FActiveErrLog.clear();
    if (value)
        Start();
    else
        Stop();
}

void TLocalWebServerManager::ReportError(const QString& line)
{
    if (!FActiveErrLog.isEmpty())
        FActiveErrLog += QStringLiteral("\r\n");
    FActiveErrLog += line;
    Stop();
    TLogger::GetInstance()->Warn(QStringLiteral("Phone preview: %1").arg(line));
    if (FOnError)
        FOnError(MessageText(TVellMessageID::msgWebServerCannotRun));
}

bool TLocalWebServerManager::ChooseAddress()
{
    const std::optional<QStringList> list = FAddressSource ? FAddressSource() : std::nullopt;
    if (!list) {
        FIPList.clear();
        ReportError(QStringLiteral("Can not get IP address list."));
        return false;
    }
    FIPList = *list;
    if (FIPList.isEmpty()) {
        ReportError(QStringLiteral("IP address not found."));
        // Binding goes on with an address chosen before, when there is one.
        return !FIP.isEmpty();
    }
    if (FIP.isEmpty() || !FIPList.contains(FIP)) {
        QStringList sorted = FIPList;
        std::stable_sort(sorted.begin(), sorted.end(), &TPreviewRequestRules::AddressLess);
        FIP = sorted.first();
    }
    return true;
}

void TLocalWebServerManager::Start()
{
    if (!ChooseAddress())
        return;
    FServer = std::make_unique<Net::TDeadlineServer>(RequestDeadline, KeepAlive);
    FServer->new_task_queue = [] { return new httplib::ThreadPool(Workers); };
    FServer->set_write_timeout(WriteTimeoutSeconds, 0);
    // The library's default shares the port with any other socket that asks
    // (SO_REUSEPORT), so a second instance would bind it too and take part of
    // this one's requests. Only a quick restart's lingering port is reused.
    FServer->set_socket_options([](int socket) {
        int yes = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
        SetLargeBodySocketOptions(socket);
    });
    const auto handler = [served = FServed](const httplib::Request& request, httplib::Response& response) {
        Serve(*served, &request, &response);
    };
    FServer->Get(".*", handler);
    FServer->Post(".*", handler);
    if (!FServer->bind_to_port(FIP.toStdString(), FPort)) {
        FServer.reset();
        FActiveErrLog = QStringLiteral("The address %1 port %2 cannot be bound.").arg(FIP).arg(FPort);
        ReportError(QStringLiteral("Can not active service."));
        return;
    }
    FListening = true;
    // The bound socket queues a phone's requests until the loop takes them:
    // the start does not wait for the loop.
    FLoopEnded = std::make_shared<std::atomic<bool>>(false);
    FThread = std::thread([loopEnded = FLoopEnded, server = FServer.get()] {
        server->listen_after_bind();
        *loopEnded = true;
    });
    TLogger::GetInstance()->Info(QStringLiteral("Phone preview serves on %1 port %2.").arg(FIP).arg(FPort));
}

void TLocalWebServerManager::Stop()
{
    FListening = false;
    if (!FServer)
        return;
    // The server ignores a stop that comes before its loop has started. The
    // loop starts at once, so this waits only when a stop follows the start
    // within a moment.
    while (!FServer->is_running() && !*FLoopEnded)
        std::this_thread::yield();
    // Closes the listening socket at once; this runs on the GUI thread, so
    // the workers end on a thread of their own.
    FServer->stop();
    TPreviewServerStopper::Finish(std::move(FServer), std::move(FThread));
}

void TLocalWebServerManager::Serve(TServed& served, const void* rawRequest, void* rawResponse)
{
    const auto& request = *static_cast<const httplib::Request*>(rawRequest);
    auto& response = *static_cast<httplib::Response*>(rawResponse);
    const QString path = QString::fromStdString(request.path);
    const QString prefix = QLatin1Char('/') + served.Token;
    if (path != prefix && !path.startsWith(prefix + QLatin1Char('/'))) {
        response.status = 404;
        return;
    }
    TPreviewRequest query;
    query.Path = path.mid(prefix.size());
    query.HasPageVersion = request.has_param("pageVersion2") && !request.get_param_value("pageVersion2").empty();
    query.PageVersion = QString::fromStdString(request.get_param_value("pageVersion2"));
    query.ProjectVersion = QString::fromStdString(request.get_param_value("projectVersion2"));
    query.Referer = QString::fromStdString(request.get_header_value("Referer"));
    TPreviewProject project;
    QString downloadPageURL;
    {
        std::lock_guard lock(served.Lock);
        project = served.Project;
        downloadPageURL = served.DownloadPageURL;
    }
    const TPreviewReply reply = TPreviewRequestRules::Answer(query, project, downloadPageURL);
    response.status = reply.Status;
    if (!reply.Location.isEmpty()) {
        response.set_redirect(reply.Location.toStdString(), reply.Status);
        return;
    }
    if (reply.Snapshot) {
        const std::shared_ptr<const QByteArray> snapshot = reply.Snapshot;
        response.set_content_provider(
            size_t(snapshot->size()), reply.ContentType.toStdString(),
            [snapshot](size_t offset, size_t length, httplib::DataSink& sink) {
                return sink.write(snapshot->constData() + offset, length);
            });
        return;
    }
    response.set_content(reply.Body.toStdString(), reply.ContentType.toStdString());
}
