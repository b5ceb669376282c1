/*
 * Picks sample pictures at random from one category folder. Both public methods get their
 * candidates from CategoryFiles, where an unusable category name and a missing folder alike end in
 * an empty list, and so in an empty result.
 */
#include "ui/editor/UAutoFitImageResourceBuilder.h"

#include "base/options/UAppFolders.h"

#include <QDir>
#include <QSet>

TAutoFitImageResourceBuilder::TAutoFitImageResourceBuilder(std::shared_ptr<const TAutoFitCategorySet> categories,
                                                           TRandom random)
    : TAutoFitResourceBuilder(std::move(categories), std::move(random)),
      FSourceDirectory(GetAutoFitResourceFolder() + QStringLiteral("/image"))
{
}

// The category comes from a configuration file in the user's folder: only a
// plain folder name below the picture folder is read.
QStringList TAutoFitImageResourceBuilder::CategoryFiles(const QString& category) const
{
    if (category.isEmpty() || category == QLatin1String(".") || category == QLatin1String("..") ||
        category.contains(QLatin1Char('/')) || category.contains(QLatin1Char('\\')))
        return {};
    const QDir folder(FSourceDirectory + QLatin1Char('/') + category);
    QStringList files;
    // Sorting by name makes the outcome depend on the random numbers alone, not on the order in
    // which the file system lists files.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name))
        files << folder.absoluteFilePath(name);
    return files;
}

QString TAutoFitImageResourceBuilder::GetResource(const TAutoFitParams& params)
{
    const QStringList files = CategoryFiles(params.ImageCategory);
    // The random result is used as an index, so it must lie between 0 and the file count less one.
    return files.isEmpty() ? QString() : files.at(Random(int(files.size())));
}

QStringList TAutoFitImageResourceBuilder::GetResources(const TAutoFitParams& params, int count)
{
    const QStringList files = CategoryFiles(params.ImageCategory);
    QStringList values;
    if (files.isEmpty())
        return values;
    // Unused files are drawn first; once all were taken, any file may repeat.
    while (values.size() < count) {
        // With 3 files and a count of 5, the first three draws come from pools of 3, 2 and 1
        // files, and the last two from all 3 again.
        QStringList unused;
        if (values.size() < files.size())
            for (const QString& file : files)
                if (!values.contains(file))
                    unused << file;
        const QStringList& pool = unused.isEmpty() ? files : unused;
        values << pool.at(Random(int(pool.size())));
    }
    return values;
}
