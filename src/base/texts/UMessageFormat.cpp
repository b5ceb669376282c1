/*
 * Fills placeholders from left to right, whichever kind comes next.
 */
#include "base/texts/UMessageFormat.h"

#include <algorithm>

QString FormatPlaceholders(QString text, const QStringList& args)
{
    qsizetype from = 0;
    for (const QString& arg : args) {
        const qsizetype s = text.indexOf(QLatin1String("%s"), from);
        const qsizetype d = text.indexOf(QLatin1String("%d"), from);
        const qsizetype at = s < 0 ? d : (d < 0 ? s : std::min(s, d));
        if (at < 0)
            break;
        text.replace(at, 2, arg);
        // With "%s of %d" and the argument "a%d", from becomes 3, so the search skips the inserted
        // "%d" and finds the text's own.
        from = at + arg.size();
    }
    return text;
}

QString MessageFormat(TVellMessageID id, const QStringList& args)
{
    return FormatPlaceholders(MessageText(id), args);
}
