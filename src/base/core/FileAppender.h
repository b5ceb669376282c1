#pragma once
// Writes formatted events as lines of a text file, off the caller's thread;
// a warning, an error or a fatal line is in the file before Append returns,
// with every line before it.
#include "base/core/Appender.h"
#include "base/core/PrintWriter.h"

#include <memory>
#include <mutex>

class TFileAppender : public TAppender {
public:
    explicit TFileAppender(const QString& filename);
    ~TFileAppender() override;

    QString Filename() const { return FFilename; }
    void Flush() override;

protected:
    void DoAppend(const TLoggingEvent& event) override;
    // Derived appenders may write elsewhere. Called once, on the first line,
    // since a constructor cannot reach an override.
    virtual std::unique_ptr<TAbstractPrintWriter> CreatePrintWriter();

private:
    TAbstractPrintWriter& PrintWriter();

    QString FFilename;
    std::unique_ptr<TAbstractPrintWriter> FPrintWriter;
    std::once_flag FPrintWriterOnce;
};
