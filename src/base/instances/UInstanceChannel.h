#pragma once
// The local socket on which an instance takes requests of the others: at
// present one, "open this project file", sent by an instance that starts
// with a file that this one holds. The socket lies in the user's own runtime
// folder and is reachable by the user only. A request is a 32-bit big-endian
// length followed by the path in UTF-8; the answer is one byte, 'Y' when the
// path was taken and 'N' when refused.
#include <QString>

#include <functional>
#include <memory>

class QLocalServer;
class QLocalSocket;

class TInstanceChannel {
public:
    static constexpr int MaxPathBytes = 16 * 1024;
    static constexpr int TimeoutMs = 3000;

    TInstanceChannel();
    ~TInstanceChannel();
    TInstanceChannel(const TInstanceChannel&) = delete;
    TInstanceChannel& operator=(const TInstanceChannel&) = delete;

    // Takes over a socket left behind by a dead instance of the same name.
    bool Listen(const QString& socketPath);
    void Close();

    // Called with a path that names an existing regular file; anything else
    // is refused without reaching it.
    std::function<void(const QString& path)> OnOpenRequest;

    // Blocks for at most TimeoutMs per step; true when the other instance took
    // the path.
    static bool SendOpenRequest(const QString& socketPath, const QString& path);
    static bool IsAcceptablePath(const QString& path);

private:
    void Accept();
    void ReadRequest(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> FServer;
};
