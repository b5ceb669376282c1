#pragma once
// Runs the built plotvane-service for a test: on a free port, with its data in
// a fresh folder, stopped (and checked to stop cleanly) at the end.
#include "common/TestSupport.h"
#include "TestPaths.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/prctl.h>

class TServiceProcess {
public:
    // extra: further command-line options, such as {"--max-body", "4096"}.
    explicit TServiceProcess(const QString& dataFolder = TestSupport::NewTempFolder(), const QStringList& extra = {})
        : FDataFolder(dataFolder)
    {
        FProcess.setProcessChannelMode(QProcess::SeparateChannels);
        // A test program that crashes takes its service down with it.
        FProcess.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        FProcess.start(QStringLiteral(PLV_SERVICE_BIN),
                       QStringList{QStringLiteral("--data"), dataFolder, QStringLiteral("--port"), QStringLiteral("0"),
                                   // A publish answers once its preview is made, as the tests read it; a
                                   // test of the queue itself passes "--preview-wait 0".
                                   QStringLiteral("--preview-wait"), QStringLiteral("600000")}
                           + extra);
        if (!FProcess.waitForStarted(10000))
            return;
        // The first line is the address; the process is listening once it is printed.
        const QDeadlineTimer deadline(20000);
        while (!FProcess.canReadLine() && FProcess.state() == QProcess::Running && !deadline.hasExpired())
            FProcess.waitForReadyRead(int(deadline.remainingTime()));
        FAddress = QString::fromUtf8(FProcess.readLine()).trimmed();
    }

    ~TServiceProcess() { Stop(); }

    bool IsRunning() const { return FProcess.state() == QProcess::Running && !FAddress.isEmpty(); }
    // "http://127.0.0.1:PORT"
    const QString& Address() const { return FAddress; }
    qint64 Pid() const { return FProcess.processId(); }
    int Port() const { return FAddress.section(QLatin1Char(':'), -1).toInt(); }
    // The service base the program uses: the address and "/v5".
    QString ServiceBase() const { return FAddress + QStringLiteral("/v5"); }
    const QString& DataFolder() const { return FDataFolder; }

    // A memory figure of the process from /proc/PID/status, in bytes
    // ("VmRSS" resident now, "VmHWM" its peak); -1 when unknown.
    qint64 StatusBytes(const char* field) const
    {
        QFile status(QStringLiteral("/proc/%1/status").arg(Pid()));
        if (!status.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray key = QByteArray(field) + ':';
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith(key))
                return line.mid(key.size()).simplified().split(' ').first().toLongLong() * 1024;
        return -1;
    }
    // Starts the peak ("VmHWM") again from what is resident now.
    bool ResetPeakMemory() const
    {
        QFile clear(QStringLiteral("/proc/%1/clear_refs").arg(Pid()));
        return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
    }

    // Kills with SIGKILL, as a crash would end it.
    void Kill()
    {
        FProcess.kill();
        FProcess.waitForFinished(10000);
    }

    // Stops with SIGTERM; returns the exit code (-1 when it had to be killed).
    int Stop()
    {
        if (FProcess.state() == QProcess::NotRunning)
            return FExitCode;
        FProcess.terminate();
        if (!FProcess.waitForFinished(10000)) {
            FProcess.kill();
            FProcess.waitForFinished(10000);
            ADD_FAILURE() << "plotvane-service did not stop on SIGTERM";
            FExitCode = -1;
        } else {
            FExitCode = FProcess.exitStatus() == QProcess::NormalExit ? FProcess.exitCode() : -1;
        }
        FErrorOutput += QString::fromUtf8(FProcess.readAllStandardError());
        return FExitCode;
    }

    // The service's request log (its standard error) so far.
    QString ErrorOutput()
    {
        FErrorOutput += QString::fromUtf8(FProcess.readAllStandardError());
        return FErrorOutput;
    }

private:
    QProcess FProcess;
    QString FDataFolder;
    QString FAddress;
    QString FErrorOutput;
    int FExitCode = 0;
};
