/*
 * Passes a file path from one process to another over a local socket, one request and one answer
 * per connection. The receiving side is driven by Qt signals and so needs a running event loop:
 * Listen leads to Accept, which ties each socket to ReadRequest. The sending side blocks and needs
 * no channel object.
 */
#include "base/instances/UInstanceChannel.h"

#include "base/core/Logger.h"

#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <QtEndian>

TInstanceChannel::TInstanceChannel() = default;

TInstanceChannel::~TInstanceChannel()
{
    Close();
}

bool TInstanceChannel::Listen(const QString& socketPath)
{
    Close();
    FServer = std::make_unique<QLocalServer>();
    FServer->setSocketOptions(QLocalServer::UserAccessOption);
    // On Unix a leftover socket file would make listen fail because the address is in use. A live
    // server's file would go too, so the path must belong to this instance alone.
    QLocalServer::removeServer(socketPath);
    if (!FServer->listen(socketPath)) {
        TLogger::GetInstance()->Warn(
            QStringLiteral("The instance socket cannot listen: %1").arg(FServer->errorString()));
        FServer.reset();
        return false;
    }
    QObject::connect(FServer.get(), &QLocalServer::newConnection, FServer.get(), [this] { Accept(); });
    return true;
}

void TInstanceChannel::Close()
{
    if (!FServer)
        return;
    // Read before close, which clears the name.
    const QString path = FServer->fullServerName();
    FServer->close();
    FServer.reset();
    QLocalServer::removeServer(path);
}

void TInstanceChannel::Accept()
{
    while (QLocalSocket* socket = FServer->nextPendingConnection()) {
        QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] { ReadRequest(socket); });
        // A peer that never finishes its request does not keep a socket open.
        QTimer::singleShot(TimeoutMs, socket, [socket] { socket->abort(); });
        // Bytes that came before the connection to readyRead would not be signalled again.
        if (socket->bytesAvailable() > 0)
            ReadRequest(socket);
    }
}

void TInstanceChannel::ReadRequest(QLocalSocket* socket)
{
    // readyRead can fire several times for one request; the property keeps it from being answered
    // twice.
    if (socket->property("answered").toBool() || socket->bytesAvailable() < 4)
        return;
    // Peeking leaves the length in the buffer until the whole request is there: a path of 10 bytes
    // waits for 14, and each earlier call starts afresh.
    const QByteArray head = socket->peek(4);
    const quint32 length = qFromBigEndian<quint32>(head.constData());
    if (length == 0 || length > quint32(MaxPathBytes)) {
        socket->abort();
        return;
    }
    if (socket->bytesAvailable() < qint64(4 + length))
        return;
    socket->read(4);
    const QString path = QString::fromUtf8(socket->read(length));
    const bool accepted = IsAcceptablePath(path);
    socket->setProperty("answered", true);
    socket->write(accepted ? "Y" : "N");
    // The answer leaves before the handler runs, so a slow handler does not use up the sender's
    // timeout.
    socket->flush();
    if (!accepted) {
        TLogger::GetInstance()->Warn(QStringLiteral("An open request for a path that is no file was refused."));
        return;
    }
    if (OnOpenRequest)
        OnOpenRequest(path);
}

bool TInstanceChannel::IsAcceptablePath(const QString& path)
{
    const QFileInfo info(path);
    return !path.contains(QChar(0)) && info.isAbsolute() && info.exists() && info.isFile();
}

bool TInstanceChannel::SendOpenRequest(const QString& socketPath, const QString& path)
{
    const QByteArray data = path.toUtf8();
    // The limit counts UTF-8 bytes, not characters, as the receiver does.
    if (data.isEmpty() || data.size() > MaxPathBytes)
        return false;
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(TimeoutMs))
        return false;
    char head[4];
    qToBigEndian<quint32>(quint32(data.size()), head);
    socket.write(head, 4);
    socket.write(data);
    if (!socket.waitForBytesWritten(TimeoutMs))
        return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(TimeoutMs))
            return false;
    const bool accepted = socket.read(1) == "Y";
    socket.disconnectFromServer();
    return accepted;
}
