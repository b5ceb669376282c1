#pragma once
// Print writers own the destination of the log text.
#include <QString>
#include <deque>
#include <mutex>

class TAbstractPrintWriter {
public:
    virtual ~TAbstractPrintWriter() = default;
    void Print(const QString& text) { PrintText(text); }
    // The text and its CR LF go out in one piece, so lines of several threads
    // never interleave.
    void Println(const QString& text) { PrintText(text + QStringLiteral("\r\n")); }

protected:
    virtual void PrintText(const QString& text) = 0;
};

// Appends to a file, opening and closing it for every text so that several
// processes of the same day can share the file. A text that cannot be written
// is dropped without a word: logging must never break the caller.
class TQueuePrintWriter : public TAbstractPrintWriter {
public:
    explicit TQueuePrintWriter(const QString& filename);
    ~TQueuePrintWriter() override;

    void Flush();
    QString Filename() const { return FFilename; }

protected:
    void PrintText(const QString& text) override;

private:
    void WriteQueueLocked();

    QString FFilename;
    std::mutex FCriticalSection;
    std::deque<QString> FQueue;
};
