#pragma once
// The default texts of the kinds that split their text into lines, with any
// line break escape of a language file turned into a break: the message
// texts are filled through the language loader, which decodes them, but a
// text set from a file's line by other means still splits into its lines.
#include "base/texts/UMessageLineBreaks.h"

#include <QString>

#include <utility>

inline QString LanguageLines(QString text)
{
    return DecodeMessageLineBreaks(std::move(text));
}
