#pragma once
// Tests hang appenders of their own on the root logger to see what the code
// under test logs, and take them off again when done.
#include "base/core/Appender.h"
#include "base/core/Logger.h"

#include <QString>
#include <vector>

namespace TestSupport {

// Takes the appenders of that name (any letter case) off the root logger;
// the others stay, in their order.
inline void RemoveRootLogAppender(const QString& name)
{
    TAppendersCollection& appenders = TLogger::GetInstance()->GetAllAppenders();
    std::vector<IAppenderPtr> kept;
    for (int i = 0; i < appenders.GetCount(); ++i) {
        const IAppenderPtr appender = appenders.GetAppender(i);
        if (appender->GetName().compare(name, Qt::CaseInsensitive) != 0)
            kept.push_back(appender);
    }
    appenders.Clear();
    for (const IAppenderPtr& appender : kept)
        appenders.Add(appender);
}

} // namespace TestSupport
