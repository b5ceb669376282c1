/*
 * Finds the signing secret of a service on this computer by asking it for a file path and then
 * reading that file directly. For checks the address, takes the lock and looks in a table of
 * answers kept per address; only when the entry is new or has run out does it ask again. The path
 * that comes back must pass the ownership and permission test before the file is opened. A failure
 * after the address check gives an empty secret, which is stored just like a found one.
 */
#include "base/web/ULocalServiceSecret.h"

#include "base/core/Logger.h"
#include "base/core/MemIniFile.h"
#include "base/web/ServiceSettings.h"
#include "base/web/TJsonReply.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QNetworkProxy>
#include <QTcpSocket>
#include <QUrl>

#include <mutex>

#include <unistd.h>

namespace {

// As long as a request's own connection may take: a service just started on
// a busy computer can be slow to answer its first question.
constexpr int AskTimeoutMs = 8000;
constexpr qint64 AskAgainAfterMs = 5000;

struct TAnswer {
    QString Secret;
    // Zero marks an entry that was never asked; For stores at least 1.
    qint64 AskedAtMs = 0;
};

std::mutex& Lock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, TAnswer>& Answers()
{
    static QHash<QString, TAnswer> answers;
    return answers;
}

qint64 NowMs()
{
    // The first call starts the clock and so returns about 0. For calls this with the lock held,
    // which also guards the check and start.
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// A plain HTTP/1.0 GET straight to the service (never through a proxy: the
// address is this computer), answered with the file's path.
QString AskSecretFile(const QUrl& base)
{
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    socket.connectToHost(base.host(), quint16(base.port(80)));
    // One deadline covers connecting and reading together, so the steps share the 8000 ms.
    const QDeadlineTimer deadline(AskTimeoutMs);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return QString();
    const QByteArray request = "GET " + base.path().toUtf8() + "/service/secretfile HTTP/1.0\r\nHost: " + base.host().toUtf8()
                               + "\r\nConnection: close\r\n\r\n";
    socket.write(request);
    QByteArray reply;
    while (!deadline.hasExpired() && socket.state() == QAbstractSocket::ConnectedState) {
        if (socket.waitForReadyRead(int(deadline.remainingTime())))
            reply += socket.readAll();
        else
            break;
        if (reply.size() > 64 * 1024)
            return QString();
    }
    // The service may close the connection with bytes still buffered; this picks up what the loop
    // left.
    reply += socket.readAll();
    const qsizetype bodyAt = reply.indexOf("\r\n\r\n");
    if (!reply.startsWith("HTTP/1.") || !reply.mid(0, reply.indexOf("\r\n")).contains(" 200") || bodyAt < 0)
        return QString();
    try {
        // The 4 skips the CR LF CR LF that ends the headers.
        const TJsonReply json = TJsonReply::Parse(reply.mid(bodyAt + 4));
        if (!json.IsObject() || json.I(QStringLiteral("code"), -1) != 0)
            return QString();
        return json[QStringLiteral("payload")].S(QStringLiteral("file"));
    } catch (const std::exception&) {
        return QString();
    }
}

QString ReadSecretOf(const QString& file)
{
    if (!TLocalServiceSecret::IsPrivateFileOfThisUser(file)) {
        TLogger::GetInstance()->Warn(QStringLiteral("The local service's secret file is not this user's own private file: %1").arg(file));
        return QString();
    }
    try {
        TMemoryIniFile ini;
        ini.LoadFromFile(file);
        return ini.ReadString(QStringLiteral("Service"), QStringLiteral("signSecret"), QString()).trimmed();
    } catch (const std::exception& error) {
        TLogger::GetInstance()->Warn(QStringLiteral("Cannot read %1: %2").arg(file, QString::fromUtf8(error.what())));
        return QString();
    }
}

} // namespace

bool TLocalServiceSecret::IsPrivateFileOfThisUser(const QString& path)
{
    const QFileInfo info(path);
    // isFile follows a link to its target, so a link needs its own test.
    if (path.isEmpty() || !info.isAbsolute() || !info.isFile() || info.isSymLink())
        return false;
    // Mode 0600 passes, while 0640 fails on ReadGroup; execute bits are not looked at.
    const QFile::Permissions open = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    return info.ownerId() == uint(::getuid()) && (info.permissions() & open) == 0;
}

QString TLocalServiceSecret::For(const QString& serviceBase)
{
    const QUrl base(serviceBase);
    if (!base.isValid() || base.scheme() != QLatin1String("http") || !IsLoopbackHost(base.host()))
        return QString();
    // Held while the service is asked, so other callers wait that long; in return nobody can
    // insert into the table and invalidate the reference taken below.
    std::lock_guard<std::mutex> guard(Lock());
    TAnswer& answer = Answers()[serviceBase];
    // Kept a few seconds only: a service may stop and another take its port.
    if (answer.AskedAtMs > 0 && NowMs() - answer.AskedAtMs < AskAgainAfterMs)
        return answer.Secret;
    answer.Secret.clear();
    answer.AskedAtMs = std::max<qint64>(1, NowMs());
    const QString file = AskSecretFile(base);
    if (!file.isEmpty())
        answer.Secret = ReadSecretOf(file);
    return answer.Secret;
}
