#pragma once
// A language file keeps each text on one line: a text of several lines has
// its breaks written as the escape "\r\n" (a few older texts use "\n").
// Whatever fills the message texts from such a file turns the escapes back
// into line breaks here, so that the texts are the same however they came.
#include <QLatin1String>
#include <QString>

inline QString DecodeMessageLineBreaks(QString text)
{
    text.replace(QLatin1String("\\r\\n"), QLatin1String("\r\n"));
    text.replace(QLatin1String("\\n"), QLatin1String("\n"));
    return text;
}
