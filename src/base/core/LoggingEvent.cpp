/*
 * Builds a log event stamped with the current time; level and exception are kept as plain pointers
 * and must outlive it.
 */
#include "base/core/LoggingEvent.h"

TLoggingEvent::TLoggingEvent(const TLevel* level, const QString& message)
    : TLoggingEvent(level, nullptr, message)
{
}

TLoggingEvent::TLoggingEvent(const TLevel* level, const std::exception* e, const QString& message)
    : FLevel(level), FMsg(message), FStartTime(QDateTime::currentDateTime()), FE(e)
{
    Q_ASSERT_X(level, "TLoggingEvent", "an event needs a level");
}
