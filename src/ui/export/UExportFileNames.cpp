/*
 * Turns titles into single file name parts, tests that a path lies inside a folder, and finds a
 * name not yet taken on disk.
 */
#include "ui/export/UExportFileNames.h"

#include <QDir>
#include <QFileInfo>

// Replacement comes before trimming, so "../a:b" first becomes ".._a_b" and then, without its
// leading dots, "_a_b".
QString TExportFileNames::Sanitise(const QString& title)
{
    static const QString reserved = QStringLiteral("/\\:*?\"<>|");
    QString name;
    name.reserve(title.size());
    for (const QChar c : title)
        name += (c.unicode() < 0x20 || c.unicode() == 0x7F || reserved.contains(c)) ? QChar(u'_') : c;
    // "." and ".." and names ending in dots or spaces are not plain names.
    while (!name.isEmpty() && (name.front() == u'.' || name.front() == u' '))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == u'.' || name.back() == u' '))
        name.chop(1);
    if (name.size() > MaxNameLength) {
        name.truncate(MaxNameLength);
        // Never cut a surrogate pair in two.
        if (name.back().isHighSurrogate())
            name.chop(1);
    }
    return name.isEmpty() ? QStringLiteral("_") : name;
}

bool TExportFileNames::IsInsideFolder(const QString& folder, const QString& path)
{
    const QString root = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    const QString target = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Both paths are absolute with ".." resolved before they are compared. The added slash keeps
    // "/out2/a.png" from passing as inside "/out".
    return target.startsWith(root + u'/') && target.size() > root.size() + 1;
}

QString TExportFileNames::FreeName(const QString& base, const QString& extension)
{
    QString name = base + extension;
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = QStringLiteral("%1(%2)%3").arg(base).arg(n).arg(extension);
    return name;
}
