#include "base/core/Appender.h"

#include <algorithm>

void TAppendersCollection::Add(const IAppenderPtr& appender)
{
    if (!appender || std::find(FItems.begin(), FItems.end(), appender) != FItems.end())
        return;
    FItems.push_back(appender);
}

int TAppendersCollection::IndexOfName(const QString& name) const
{
    for (size_t i = 0; i < FItems.size(); ++i) {
        if (FItems[i]->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

void TAppendersCollection::Delete(const QString& name)
{
    const int index = IndexOfName(name);
    if (index >= 0)
        FItems.erase(FItems.begin() + index);
}

IAppenderPtr TAppendersCollection::FindByName(const QString& name) const
{
    const int index = IndexOfName(name);
    return index >= 0 ? FItems[index] : nullptr;
}

IAppenderPtr TAppendersCollection::GetAppender(int index) const
{
    return FItems.at(static_cast<size_t>(index));
}

void TAppendersCollection::SetAppender(int index, const IAppenderPtr& appender)
{
    FItems.at(static_cast<size_t>(index)) = appender;
}
