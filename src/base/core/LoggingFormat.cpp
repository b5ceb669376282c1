/*
 * Builds one log line from an event, using the time stored in the event and adding no line end.
 */
#include "base/core/LoggingFormat.h"

#include "base/core/Level.h"
#include "base/core/LoggingEvent.h"

QString TNormalFileFormat::Format(const TLoggingEvent* event)
{
    if (!event)
        return {};
    QString line;
    if (event->PID() != 0)
        line = QString::number(event->PID()) + QLatin1Char(' ');
    line += event->StartTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    line += QLatin1Char(' ') + event->Level()->ToString() + QStringLiteral(": ") + event->Msg();
    return line;
}
