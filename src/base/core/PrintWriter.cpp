#include "base/core/PrintWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TQueuePrintWriter::TQueuePrintWriter(const QString& filename)
    : FFilename(filename)
{
}

TQueuePrintWriter::~TQueuePrintWriter()
{
    {
        std::lock_guard<std::mutex> lock(FLock);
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
    const uint64_t target = FQueuedCount;
    FWritten.wait(lock, [&] { return FDoneCount >= target; });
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
