#pragma once
// A cpp-httplib server on 127.0.0.1 and a free port, listening on its own
// thread for the life of a test, and a wait on the Qt event loop with a deadline.
//
// The packaged library is built with these options; the header must see the
// same ones so that both agree on the classes' layout.
#ifndef CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_OPENSSL_SUPPORT
#endif
#ifndef CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#endif
#ifndef CPPHTTPLIB_BROTLI_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#endif
#include <httplib.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <QTimer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace TestSupport {

class TLocalHttpServer {
public:
    // One request per connection: a client that keeps a connection open must
    // not hold up Stop.
    TLocalHttpServer() { FServer.set_keep_alive_max_count(1); }
    TLocalHttpServer(const TLocalHttpServer&) = delete;
    ~TLocalHttpServer() { Stop(); }

    // Add handlers first, then start.
    httplib::Server& Server() { return FServer; }

    void Start()
    {
        FPort = FServer.bind_to_any_port("127.0.0.1");
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        while (!FServer.is_running())
            std::this_thread::yield();
    }

    void Stop()
    {
        ReleaseGate();
        if (FThread.joinable()) {
            FServer.stop();
            FThread.join();
        }
    }

    int Port() const { return FPort; }
    QString Url(const QString& path) const { return QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(path); }

    // For handlers that must hold a reply: waits (on the server thread) until
    // the test releases the gate or the server stops, at most maxMs.
    void WaitAtGate(int maxMs = 10000)
    {
        std::unique_lock<std::mutex> lock(FGateMutex);
        FGateCondition.wait_for(lock, std::chrono::milliseconds(maxMs), [this] { return FGateOpen; });
    }
    void ReleaseGate()
    {
        {
            std::lock_guard<std::mutex> lock(FGateMutex);
            FGateOpen = true;
        }
        FGateCondition.notify_all();
    }

private:
    httplib::Server FServer;
    std::thread FThread;
    int FPort = 0;
    std::mutex FGateMutex;
    std::condition_variable FGateCondition;
    bool FGateOpen = false;
};

// Runs the event loop until done() holds or deadlineMs passed; true when done.
inline bool WaitFor(const std::function<bool()>& done, int deadlineMs = 10000)
{
    if (done())
        return true;
    QElapsedTimer elapsed;
    elapsed.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || elapsed.elapsed() > deadlineMs)
            loop.quit();
    });
    poll.start(5);
    loop.exec();
    return done();
}

// Runs the turns already queued (deferred reports and frees) without waiting
// for anything new.
inline void RunPendingEvents()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace TestSupport
