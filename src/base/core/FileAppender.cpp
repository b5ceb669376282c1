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
    // A warning or an error may be the last thing the program says before
    // it ends without an orderly exit: it is in the file, with every line
    // before it, when the call returns. Lower lines wait for the writer's
    // thread, the end of the program or a crash (TLogCrashGuard).
    if (event.Level()->IsGreaterOrEqual(*TLevel::Warn()))
        PrintWriter().Flush();
}

void TFileAppender::Flush()
{
    PrintWriter().Flush();
}
