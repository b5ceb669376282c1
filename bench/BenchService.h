#pragma once
// The built local service for a benchmark: started on a free port beside the
// benchmark, with its data in a folder the benchmark filled, and read from
// /proc for the memory figures.
#include "AccountStore.h"

#include "BenchPaths.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

namespace BenchService {

// Starts the service on `process`; its address ("http://127.0.0.1:PORT"),
// empty when it did not start. extra: further options, as {"--upload-quota", "4000000000"}.
inline QString Start(QProcess& process, const QString& data, const QStringList& extra = {})
{
    process.start(QStringLiteral(PLV_SERVICE_BIN),
                  QStringList{QStringLiteral("--data"), data, QStringLiteral("--port"), QStringLiteral("0")} + extra);
    if (!process.waitForStarted(10000))
        return {};
    // The first line is the address; the service listens once it is printed.
    const QDeadlineTimer deadline(20000);
    while (!process.canReadLine() && process.state() == QProcess::Running && !deadline.hasExpired())
        process.waitForReadyRead(500);
    return QString::fromUtf8(process.readLine()).trimmed();
}

inline int PortOf(const QString& address)
{
    return address.section(QLatin1Char(':'), -1).toInt();
}

// An account the benchmark signs in with, written straight into the store.
inline std::optional<PlvService::TAccountRecord> Register(PlvService::TAccountStore& accounts,
                                                          const QString& email = QStringLiteral("bench@example.com"),
                                                          const QString& name = {})
{
    PlvService::TAccountRecord account;
    account.Email = email;
    account.Name = name;
    return accounts.Register(account, QStringLiteral("password"));
}

// A memory figure of a process from /proc/PID/status, in bytes ("VmRSS"
// resident now, "VmHWM" its peak); -1 when unknown.
inline qint64 StatusBytes(qint64 pid, const char* field)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(key))
            return line.mid(key.size()).simplified().split(' ').first().toLongLong() * 1024;
    return -1;
}

// Starts the peak ("VmHWM") again from what is resident now.
inline void ResetPeak(qint64 pid)
{
    QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(pid));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

} // namespace BenchService
