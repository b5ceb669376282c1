/*
 * Decides by text alone, without touching the disk, whether a name has the form of a plain
 * relative path, and cuts a client's file name down to its last segment.
 */
#include "SafePath.h"

#include <QStringList>

namespace PlvService {

namespace {

bool HasControlCharacter(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return true;
    }
    return false;
}

} // namespace

bool IsSafeRelativePath(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\'))
        || HasControlCharacter(path))
        return false;
    // "C:" drive letters and "scheme:" prefixes are never relative here.
    if (path.size() >= 2 && path.at(1) == QLatin1Char(':'))
        return false;
    // split keeps empty parts, so "a//b" and "a/" are refused here.
    for (const QString& segment : path.split(QLatin1Char('/'))) {
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    }
    return true;
}

QString SafeBaseName(const QString& fileName)
{
    QString name = fileName;
    // Backslashes are turned first, so "C:\pics\a.png" ends as "a.png"; a name ending in a slash
    // leaves an empty segment and is refused.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.section(QLatin1Char('/'), -1);
    if (!IsSafeRelativePath(name))
        return QString();
    return name;
}

} // namespace PlvService
