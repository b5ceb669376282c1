#include "base/core/FileAppender.h"

#include "base/core/Level.h"
#include "base/core/LoggingEvent.h"

TFileAppender::TFileAppender(const QString& filename)
    : FFilename(filename)
{
}

TFileAppender::~TFileAppender() = default;

std::unique_ptr<TAbstractPrintWriter> TFileAppender::CreatePrintWriter()
{
    return std::make_unique<TQueuePrintWriter>(FFilename);
}

TAbstractPrintWriter& TFileAppender::PrintWriter()
{
    std::call_once(FPrintWriterOnce, [this] { FPrintWriter = CreatePrintWriter(); });
    return *FPrintWriter;
}

void TFileAppender::DoAppend(const TLoggingEvent& event)
{
    const ILoggingFormatPtr format = FFormat;
    if (!format)
        return;
    PrintWriter().Println(format->Format(&event));
    // The program may be about to end without an orderly exit.
    if (event.Level()->IsGreaterOrEqual(*TLevel::Fatal()))
        PrintWriter().Flush();
}

void TFileAppender::Flush()
{
    PrintWriter().Flush();
}
