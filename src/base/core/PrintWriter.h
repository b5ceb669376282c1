#pragma once
// Print writers own the destination of the log text.
#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

class TAbstractPrintWriter {
public:
    virtual ~TAbstractPrintWriter() = default;
    void Print(const QString& text) { PrintText(text); }
    // The text and its CR LF go out in one piece, so lines of several threads
    // never interleave.
    void Println(const QString& text) { PrintText(text + QStringLiteral("\r\n")); }
    // Returns once every text printed before is written (or dropped).
    virtual void Flush() {}

protected:
    virtual void PrintText(const QString& text) = 0;
};

// Appends to a file, opening and closing it for every batch so that several
// processes of the same day can share the file. The caller only queues the
// text: a thread of the writer's own writes the queue in order, so that a
// line logged while the user waits (opening a project) costs no file system
// call. A text that cannot be written is dropped without a word: logging
// must never break the caller. The writer's end writes whatever is queued,
// and a crash waits a moment for the queue (TLogCrashGuard).
class TQueuePrintWriter : public TAbstractPrintWriter {
public:
    explicit TQueuePrintWriter(const QString& filename);
    ~TQueuePrintWriter() override;

    void Flush() override;
    QString Filename() const { return FFilename; }
    // Waits, at most until the deadline (CLOCK_MONOTONIC nanoseconds), for
    // the writer's thread to write every text printed before. Takes no lock
    // and allocates nothing, so that a signal handler may call it.
    void WaitWrittenFromSignal(int64_t deadlineNs) const;

protected:
    void PrintText(const QString& text) override;

private:
    void Run();
    // Writes the texts in order; texts the file cannot take are dropped.
    void WriteBatch(const std::deque<QString>& batch);

    QString FFilename;
    std::mutex FLock;
    std::condition_variable FWake;
    std::condition_variable FWritten;
    std::deque<QString> FQueue;
    // Counts of texts queued and handled so far, for Flush and a crash;
    // changed under the lock, read without it from a signal handler.
    std::atomic<uint64_t> FQueuedCount{0};
    std::atomic<uint64_t> FDoneCount{0};
    bool FStopping = false;
    // The writer's own thread, which a crash inside it must not wait for.
    std::atomic<uint64_t> FWriterThreadId{0};
    // Started with the first text, so that a logger never used costs no thread.
    std::thread FThread;
};
