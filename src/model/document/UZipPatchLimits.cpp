/*
 * Judges a patch by the sizes and names its directory declares, in one pass that stops at the
 * first entry to break a rule and returns the reason as text.
 */
#include "model/document/UZipPatchLimits.h"

#include "model/document/UZipEntryLimits.h"
#include "model/document/UZipFileEx.h"

#include <QSet>

#include <algorithm>

qint64 TZipPatchLimits::CapFor(qint64 carriedBytes)
{
    // Clamping before the multiplication bounds the product however large the carried size is;
    // with 0 carried bytes the 16 MiB floor still applies.
    return std::max(Floor, std::min(carriedBytes, TZipEntryLimits::ArchiveCap) * TZipEntryLimits::ArchiveRatio);
}

QString TZipPatchLimits::Problem(const TZipFileEx& patch, qint64 carriedBytes)
{
    const qint64 cap = CapFor(carriedBytes);
    QSet<QString> seen;
    qint64 total = 0;
    for (int i = 0; i < patch.FileCount(); ++i) {
        const QString name = patch.GetFileName(i);
        const qint64 declared = qint64(patch.GetFileInfo(i).UncompressedSize);
        const TZipEntryKind kind = TZipEntryLimits::KindOf(name);
        if (declared > TZipEntryLimits::CapOf(kind))
            return QStringLiteral("The entry %1 declares %2 bytes, more than a %3 entry may hold.")
                .arg(name.left(80))
                .arg(declared)
                .arg(TZipEntryLimits::KindName(kind));
        // Folded as IndexOf folds names, so "Main.vdk" followed by "MAIN.VDK" counts as a repeat.
        const QString key = TZipFileEx::NameKey(name);
        if (seen.contains(key))
            return QStringLiteral("The entry %1 is named twice.").arg(name.left(80));
        seen.insert(key);
        total += declared;
        // The 64-bit sum does not wrap as 32-bit sizes add up; a total equal to the cap still
        // passes.
        if (total > cap)
            return QStringLiteral("Its entries would unpack to more than %1 bytes from the %2 bytes it carries.").arg(cap).arg(carriedBytes);
    }
    return {};
}
