#pragma once
// The small HTTP server through which a phone on the same network fetches the
// open project. It binds one local address on the port it was given and
// answers under a random path prefix made for this run: a request without it
// gets 404, so another machine on the network cannot fetch the project
// without the address the QR code shows. The prefix never reaches the log.
//
// What it serves is a snapshot of the project's bytes, replaced as a whole by
// SetSnapshot; a request being answered keeps the snapshot it started with.
//
// Anyone on the network can connect: each request must arrive whole within a
// deadline, and every wait of a worker ends soon after a stop, so clients
// that trickle their bytes neither keep the phone waiting for long nor hold
// up the stop on the main thread.
#include "model/sharing/UPreviewRequest.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace httplib {
class Server;
}

class TLocalWebServerManager {
public:
    // The machine's local IPv4 addresses; nullopt when they cannot be read.
    using TAddressSource = std::function<std::optional<QStringList>()>;
    using TErrorEvent = std::function<void(const QString& message)>;

    TLocalWebServerManager(int port, bool isEncryptContent = false);
    ~TLocalWebServerManager();
    TLocalWebServerManager(const TLocalWebServerManager&) = delete;
    TLocalWebServerManager& operator=(const TLocalWebServerManager&) = delete;

    static std::optional<QStringList> SystemAddresses();
    // What the server sets on its listening socket (the sockets it accepts
    // take it over) for the one large body it serves, the snapshot:
    // TCP_NODELAY, so that the headers and the body's last short segment
    // leave at once. The send buffer is left to the kernel's tuning: a fixed
    // one of megabytes carried the snapshot no faster over loopback and
    // would stop the tuning for a slower link.
    static void SetLargeBodySocketOptions(int socket);
    void SetAddressSource(TAddressSource source) { FAddressSource = std::move(source); }

    bool Active() const { return FListening; }
    void SetActive(bool value);

    int Port() const { return FPort; }
    QString IP() const { return FIP; }
    void SetIP(const QString& ip) { FIP = ip; }
    QStringList IPList() const { return FIPList; }
    QString Root() const;
    // The address the phone opens: the root, the run's prefix and "mobilepreview".
    QString RunURL() const;
    QString ActiveErrLog() const { return FActiveErrLog; }
    bool IsEncryptContent() const { return FIsEncryptContent; }
    void SetOnError(TErrorEvent event) { FOnError = std::move(event); }
    void SetDownloadPageURL(const QString& url);

    QString ProjectID() const { return FProjectID; }
    void SetProjectID(const QString& id) { FProjectID = id; }
    void SetProjectName(const QString& name);
    void SetTeamProject(bool value);
    // nullptr: nothing to serve (the project file is answered with 404).
    void SetSnapshot(std::shared_ptr<const QByteArray> snapshot);
    std::shared_ptr<const QByteArray> Snapshot() const;

private:
    void Start();
    void Stop();
    void ReportError(const QString& line);
    bool ChooseAddress();
    // What the workers read. They share it, so that a server still ending
    // after the manager is gone never reads the manager.
    struct TServed {
        QString Token;
        std::mutex Lock;
        TPreviewProject Project;
        QString DownloadPageURL;
    };
    static void Serve(TServed& served, const void* request, void* response);

    int FPort;
    bool FIsEncryptContent;
    QString FIP;
    QStringList FIPList;
    QString FActiveErrLog;
    QString FProjectID;
    const std::shared_ptr<TServed> FServed;
    TAddressSource FAddressSource;
    TErrorEvent FOnError;
    bool FListening = false;

    std::unique_ptr<httplib::Server> FServer;
    std::thread FThread;
    // Set by the server's thread when its loop has returned.
    std::shared_ptr<std::atomic<bool>> FLoopEnded;
};
