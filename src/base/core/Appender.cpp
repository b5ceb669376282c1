/*
 * Keeps appenders in the order they were added, ignoring null.
 */
#include "base/core/Appender.h"

#include <algorithm>

void TAppendersCollection::Add(const IAppenderPtr& appender)
{
    if (!appender || std::find(FItems.begin(), FItems.end(), appender) != FItems.end())
        return;
    FItems.push_back(appender);
}

IAppenderPtr TAppendersCollection::GetAppender(int index) const
{
    // A negative or too large index throws std::out_of_range.
    return FItems.at(static_cast<size_t>(index));
}
