#include "base/core/FileAppender.h"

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
}
