#include "Karvex/LoggingFormat.h"

#include "Karvex/Level.h"
#include "Karvex/LoggingEvent.h"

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
