#pragma once
// Stands between the program and the local service for GET requests: one
// whose path starts with the held prefix waits until Release (or the proxy
// stops) and then gets the service's own reply, so a test can act while the
// reply is on its way - as on a link that has gone quiet.
#include <QString>

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class THeldProxy {
public:
    THeldProxy(int servicePort, std::string heldPrefix) : FServicePort(servicePort), FHeldPrefix(std::move(heldPrefix))
    {
        FServer.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
    }
    ~THeldProxy()
    {
        Release();
        FServer.stop();
        FThread.join();
    }
    THeldProxy(const THeldProxy&) = delete;
    THeldProxy& operator=(const THeldProxy&) = delete;

    // "http://127.0.0.1:PORT"
    QString Address() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }
    // The requests held now.
    int Waiting() const
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FWaiting;
    }
    // Every held request (and every later one) goes on to the service.
    void Release()
    {
        std::lock_guard<std::mutex> lock(FLock);
        FReleased = true;
        FGate.notify_all();
    }

private:
    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        if (request.path.rfind(FHeldPrefix, 0) == 0) {
            std::unique_lock<std::mutex> lock(FLock);
            ++FWaiting;
            FGate.wait(lock, [this] { return FReleased; });
            --FWaiting;
        }
        httplib::Client service("127.0.0.1", FServicePort);
        const httplib::Result reply = service.Get(request.target.c_str());
        if (!reply) {
            response.status = 502;
            return;
        }
        response.status = reply->status;
        response.set_content(reply->body, reply->get_header_value("Content-Type").c_str());
    }

    int FServicePort;
    std::string FHeldPrefix;
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
    mutable std::mutex FLock;
    std::condition_variable FGate;
    int FWaiting = 0;
    bool FReleased = false;
};
