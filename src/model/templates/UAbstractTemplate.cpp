/*
 * Works out where a catalogue entry's file and thumbnail lie on disk, from a folder per kind, the
 * ID and a cleaned title. An empty path is the shared answer for an entry without files, and
 * IsDownload reads it as not downloaded.
 */
#include "model/templates/UAbstractTemplate.h"

#include <QFileInfo>
#include <QRegularExpression>

QString TAbstractTemplate::KindFolder(TVellTemplateType type)
{
    switch (type) {
    case TVellTemplateType::ttPageTemplate:
        return QStringLiteral("page");
    case TVellTemplateType::ttProjectTemplate:
        return QStringLiteral("project");
    default:
        return QStringLiteral("sample");
    }
}

bool TAbstractTemplate::IsPlainID(const QString& id)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return plain.match(id).hasMatch();
}

QString TAbstractTemplate::FileNameOfTitle(const QString& title)
{
    QString name;
    for (const QChar c : title)
        if (c.unicode() >= 0x20 && c != QLatin1Char('/') && c != QLatin1Char('\\') && c.unicode() != 0x7F)
            name += c;
    // Dots and spaces may alternate, so one loop strips both: "../a" has lost its slash above, is
    // "..a" here and ends as "a".
    while (name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char(' ')))
        name.remove(0, 1);
    // Cut first, then trimmed, so a space left at the cut goes too.
    name = name.left(100).trimmed();
    return name.isEmpty() ? QStringLiteral("template") : name;
}

QString TAbstractTemplate::LocalFilePath(const QString& templatesFolder) const
{
    if (IsEmpty || !IsPlainID(ID) || templatesFolder.isEmpty())
        return {};
    const QString ext = FTemplateType == TVellTemplateType::ttPageTemplate ? QStringLiteral(".vx") : QStringLiteral(".vd");
    // The title is part of the path, so the file must be deleted or moved before Title changes, or
    // the entry no longer leads to it.
    return templatesFolder + QLatin1Char('/') + KindFolder(FTemplateType) + QLatin1Char('/') + ID + QLatin1Char('/') +
           FileNameOfTitle(Title) + ext;
}

QString TAbstractTemplate::LocalThumbPath(const QString& templatesFolder) const
{
    if (IsEmpty || !IsPlainID(ID) || templatesFolder.isEmpty())
        return {};
    return templatesFolder + QLatin1Char('/') + KindFolder(FTemplateType) + QStringLiteral("/thumb/") + ID +
           QStringLiteral(".png");
}

bool TAbstractTemplate::IsDownload(const QString& templatesFolder) const
{
    const QString path = LocalFilePath(templatesFolder);
    return !path.isEmpty() && QFileInfo(path).isFile();
}
