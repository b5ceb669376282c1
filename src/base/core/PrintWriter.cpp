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
    Flush();
}

void TQueuePrintWriter::Flush()
{
    std::lock_guard<std::mutex> lock(FCriticalSection);
    WriteQueueLocked();
}

void TQueuePrintWriter::PrintText(const QString& text)
{
    std::lock_guard<std::mutex> lock(FCriticalSection);
    FQueue.push_back(text);
    WriteQueueLocked();
}

void TQueuePrintWriter::WriteQueueLocked()
{
    if (FQueue.empty())
        return;
    const QFileInfo info(FFilename);
    if (!info.exists())
        QDir().mkpath(info.absolutePath());
    QFile file(FFilename);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        FQueue.clear();
        return;
    }
    while (!FQueue.empty()) {
        const QByteArray bytes = FQueue.front().toUtf8();
        FQueue.pop_front();
        if (file.write(bytes) != bytes.size() || !file.flush()) {
            FQueue.clear();
            return;
        }
    }
}
