#pragma once
// Stands between the program and the local service for GET and POST
// requests: one whose path starts with the held prefix waits until Release
// (or the proxy stops) and then gets the service's own reply, so a test can
// act while the reply is on its way - as on a link that has gone quiet. Set
// as the program's HTTP proxy it passes each request on to the address the
// request names, and lists the paths it passed.
#include <QString>

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class THeldProxy {
public:
    THeldProxy(int servicePort, std::string heldPrefix) : FServicePort(servicePort), FHeldPrefix(std::move(heldPrefix))
    {
        FServer.Get(".*", [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
        FServer.Post(".*", [this](const httplib::Request& request, httplib::Response& response) { Serve(request, response); });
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
    int Port() const { return FPort; }
    // The requests held now.
    int Waiting() const
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FWaiting;
    }
    // The paths of the requests seen so far, in order of arrival.
    std::vector<std::string> Seen() const
    {
        std::lock_guard<std::mutex> lock(FLock);
        return FSeen;
    }
    // Every held request (and every later one) goes on to the service.
    void Release()
    {
        std::lock_guard<std::mutex> lock(FLock);
        FReleased = true;
        FGate.notify_all();
    }

private:
    // A proxy's request names the whole address; a plain one only the path.
    struct TTarget {
        int Port;
        std::string PathAndQuery;
        std::string Path;
    };
    TTarget TargetOf(const httplib::Request& request) const
    {
        TTarget target{FServicePort, request.target, request.path};
        const std::string scheme = "http://";
        if (request.target.rfind(scheme, 0) != 0)
            return target;
        const std::size_t slash = request.target.find('/', scheme.size());
        const std::string host = request.target.substr(scheme.size(), slash - scheme.size());
        const std::size_t colon = host.rfind(':');
        target.Port = colon == std::string::npos ? 80 : std::stoi(host.substr(colon + 1));
        target.PathAndQuery = slash == std::string::npos ? "/" : request.target.substr(slash);
        target.Path = target.PathAndQuery.substr(0, target.PathAndQuery.find('?'));
        return target;
    }

    void Serve(const httplib::Request& request, httplib::Response& response)
    {
        const TTarget target = TargetOf(request);
        {
            std::lock_guard<std::mutex> lock(FLock);
            FSeen.push_back(target.Path);
        }
        if (target.Path.rfind(FHeldPrefix, 0) == 0) {
            std::unique_lock<std::mutex> lock(FLock);
            ++FWaiting;
            FGate.wait(lock, [this] { return FReleased; });
            --FWaiting;
        }
        httplib::Client service("127.0.0.1", target.Port);
        const httplib::Result reply = request.method == "POST" ? Post(service, request, target.PathAndQuery)
                                                               : service.Get(target.PathAndQuery.c_str());
        if (!reply) {
            response.status = 502;
            return;
        }
        response.status = reply->status;
        response.set_content(reply->body, reply->get_header_value("Content-Type").c_str());
    }

    // The form as the program sent it (the server has taken it apart).
    static httplib::Result Post(httplib::Client& service, const httplib::Request& request, const std::string& target)
    {
        if (!request.is_multipart_form_data())
            return service.Post(target.c_str(), request.body, request.get_header_value("Content-Type").c_str());
        httplib::MultipartFormDataItems items;
        for (const auto& [name, field] : request.files)
            items.push_back({name, field.content, field.filename, field.content_type});
        return service.Post(target.c_str(), items);
    }

    int FServicePort;
    std::string FHeldPrefix;
    std::vector<std::string> FSeen;
    httplib::Server FServer;
    int FPort = 0;
    std::thread FThread;
    mutable std::mutex FLock;
    std::condition_variable FGate;
    int FWaiting = 0;
    bool FReleased = false;
};
