/*
 * Sorts zip entries into kinds by name alone and gives each kind its size cap, plus a cap for the
 * archive as a whole. KindOf feeds CapOf and KindName, so a refusal can name both the limit and
 * the kind.
 */
#include "model/document/UZipEntryLimits.h"

#include <QStringList>

#include <algorithm>
#include <limits>

TZipEntryKind TZipEntryLimits::KindOf(const QString& entryName)
{
    // Pictures of every format the program stores, and the archives that
    // template and library packages carry inside them.
    static const QStringList large = {
        QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
        QStringLiteral("bmp"), QStringLiteral("webp"), QStringLiteral("ico"), QStringLiteral("svg"),
        QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("vd"), QStringLiteral("zip"),
    };
    if (entryName.compare(QLatin1String("Main.vdk"), Qt::CaseInsensitive) == 0)
        return TZipEntryKind::Index;
    const qsizetype dot = entryName.lastIndexOf(QLatin1Char('.'));
    const qsizetype slash = entryName.lastIndexOf(QLatin1Char('/'));
    // A dot before the last slash belongs to a folder: in "v1.2/readme" the dot is at 2 and the
    // slash at 4, so the entry has no extension.
    if (dot < 0 || dot < slash)
        return TZipEntryKind::Document;
    const QString suffix = entryName.mid(dot + 1).toLower();
    return large.contains(suffix) ? TZipEntryKind::Picture : TZipEntryKind::Document;
}

qint64 TZipEntryLimits::CapOf(TZipEntryKind kind)
{
    switch (kind) {
    case TZipEntryKind::Picture:
        return PictureCap;
    case TZipEntryKind::Index:
        return IndexCap;
    case TZipEntryKind::Document:
        break;
    }
    return DocumentCap;
}

QString TZipEntryLimits::KindName(TZipEntryKind kind)
{
    switch (kind) {
    case TZipEntryKind::Picture:
        return QStringLiteral("picture or archive");
    case TZipEntryKind::Index:
        return QStringLiteral("project index");
    case TZipEntryKind::Document:
        break;
    }
    return QStringLiteral("document");
}

qint64 TZipEntryLimits::ArchiveCapFor(qint64 archiveBytes)
{
    // Limiting archiveBytes before the multiplication keeps the product from overflowing. An
    // archive of 10 MiB would get 320 MiB and so falls back to the 1024 MiB floor; one of 100 MiB
    // gets 3200 MiB.
    return std::max(ArchiveCap, std::min(archiveBytes, std::numeric_limits<qint64>::max() / ArchiveRatio) * ArchiveRatio);
}
