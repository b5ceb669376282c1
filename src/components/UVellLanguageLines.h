#pragma once
// Default texts of several lines are kept in the language files with their
// line breaks written as "\r\n"; the kinds that split their text into lines
// turn those back into breaks.
#include <QString>

inline QString LanguageLines(QString text)
{
    text.replace(QLatin1String("\\r\\n"), QLatin1String("\r\n"));
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}
