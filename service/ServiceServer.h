#pragma once
// The local web service: its data folder, its endpoints and its HTTP server on
// 127.0.0.1.
#include "ServiceOptions.h"

#include <QString>

#include <memory>

namespace PlvService {

class TServiceServer {
public:
    // Opens (creating when needed) the data folder, the database and the
    // signing secret. Raises std::runtime_error when any of them fails.
    explicit TServiceServer(const TServiceOptions& options);
    ~TServiceServer();
    TServiceServer(const TServiceServer&) = delete;
    TServiceServer& operator=(const TServiceServer&) = delete;

    // Binds to 127.0.0.1 on the configured port (0: a free one); the port, or -1.
    int Bind();
    // "http://127.0.0.1:PORT" after Bind.
    QString Address() const;
    // Serves until Stop; false when the server could not run.
    bool Run();
    // From any thread.
    void Stop();

private:
    struct TImpl;
    std::unique_ptr<TImpl> FImpl;
};

} // namespace PlvService
