/*
 * Answers questions about package paths the same way for carried files and files on disk. The
 * carried files are asked first, so a carried package hides one on disk at the same path.
 */
#include "model/icons/UIconPackageFiles.h"

#include "base/core/Error.h"
#include "model/document/UCarriedFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString PackageSuffix = QStringLiteral(".vki2");

} // namespace

bool TIconPackageFiles::IsCarried(const QString& folder)
{
    return !CarriedFilesIn(folder).isEmpty();
}

bool TIconPackageFiles::IsFolder(const QString& folder)
{
    // A carried folder need not exist on disk, so isDir alone would miss it.
    return QFileInfo(folder).isDir() || IsCarried(folder);
}

bool TIconPackageFiles::Exists(const QString& path)
{
    return CarriedFileAt(path) || QFileInfo::exists(path);
}

QStringList TIconPackageFiles::PackagesIn(const QString& folder)
{
    QStringList paths;
    // One carried file of any kind is enough to settle the source: the disk is then not searched,
    // even if no carried path ends in the suffix and the list stays empty.
    if (IsCarried(folder)) {
        for (const QString& path : CarriedFilesIn(folder))
            if (path.endsWith(PackageSuffix, Qt::CaseInsensitive))
                paths << path;
        return paths;
    }
    for (const QFileInfo& file : QDir(folder).entryInfoList({QLatin1Char('*') + PackageSuffix}, QDir::Files, QDir::Name))
        paths << file.filePath();
    return paths;
}

QByteArray TIconPackageFiles::Read(const QString& path, qint64 maxSize)
{
    if (const std::optional<TCarriedFile> carried = CarriedFileAt(path)) {
        if (carried->Size > maxSize)
            throw EKarvexError(QStringLiteral("Icon package %1 is too large.").arg(path));
        return ReadCarriedFile(*carried);
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EKarvexError(QStringLiteral("Cannot open icon package %1.").arg(path));
    // Compared before readAll, so an oversized file is refused without being loaded; exactly
    // maxSize still passes.
    if (file.size() > maxSize)
        throw EKarvexError(QStringLiteral("Icon package %1 is too large.").arg(path));
    return file.readAll();
}
