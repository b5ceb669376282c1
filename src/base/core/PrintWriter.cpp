/*
 * Appends texts to a file from one background thread, which the first PrintText starts. Callers
 * only queue under FLock; the thread takes the whole queue at once and writes it unlocked. Two
 * running counts, queued and done, tell Flush and the signal-side wait when the texts they found
 * are dealt with.
 */
#include "base/core/PrintWriter.h"

#include "base/core/LogCrashGuard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <pthread.h>
#include <time.h>

TQueuePrintWriter::TQueuePrintWriter(const QString& filename)
    : FFilename(filename)
{
    TLogCrashGuard::Register(this);
}

TQueuePrintWriter::~TQueuePrintWriter()
{
    TLogCrashGuard::Unregister(this);
    {
        std::lock_guard<std::mutex> lock(FLock);
        // Set under the lock, so the thread cannot miss it between testing its condition and
        // falling asleep.
        FStopping = true;
    }
    FWake.notify_one();
    // The thread writes what is still queued before it ends.
    if (FThread.joinable())
        FThread.join();
}

void TQueuePrintWriter::Flush()
{
    std::unique_lock<std::mutex> lock(FLock);
    // Texts queued after this point do not prolong the wait.
    const uint64_t target = FQueuedCount;
    FWritten.wait(lock, [&] { return FDoneCount >= target; });
}

// Polls the counts without FLock, which the interrupted thread may hold. The writer thread returns
// at once, as it would wait for itself; deadlineNs is an absolute CLOCK_MONOTONIC time.
void TQueuePrintWriter::WaitWrittenFromSignal(int64_t deadlineNs) const
{
    if (uint64_t(pthread_self()) == FWriterThreadId.load())
        return;
    const uint64_t target = FQueuedCount.load();
    for (;;) {
        if (FDoneCount.load() >= target)
            return;
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        if (int64_t(now.tv_sec) * 1000000000 + now.tv_nsec >= deadlineNs)
            return;
        const timespec pause{0, 1000000};
        nanosleep(&pause, nullptr);
    }
}

void TQueuePrintWriter::PrintText(const QString& text)
{
    {
        std::lock_guard<std::mutex> lock(FLock);
        FQueue.push_back(text);
        ++FQueuedCount;
        if (!FThread.joinable())
            FThread = std::thread([this] { Run(); });
    }
    FWake.notify_one();
}

void TQueuePrintWriter::Run()
{
    FWriterThreadId = uint64_t(pthread_self());
    std::unique_lock<std::mutex> lock(FLock);
    for (;;) {
        FWake.wait(lock, [&] { return FStopping || !FQueue.empty(); });
        if (FQueue.empty())
            return; // stopping, and everything is written
        std::deque<QString> batch;
        batch.swap(FQueue);
        lock.unlock();
        WriteBatch(batch);
        lock.lock();
        // Counted even when WriteBatch could not open the file; otherwise Flush would never
        // return.
        FDoneCount += batch.size();
        FWritten.notify_all();
    }
}

void TQueuePrintWriter::WriteBatch(const std::deque<QString>& batch)
{
    const QFileInfo info(FFilename);
    if (!info.exists())
        QDir().mkpath(info.absolutePath());
    QFile file(FFilename);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QByteArray bytes;
    for (const QString& text : batch)
        bytes += text.toUtf8();
    file.write(bytes);
}
