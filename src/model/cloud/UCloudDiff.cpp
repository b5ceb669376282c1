/*
 * Reads one side of a cloud comparison from a JSON reply and writes entry lists back as JSON.
 * Parse sends all three lists through ReadEntries, which checks each name, and each digest where
 * one is needed, before anything is returned. One unusable entry therefore rejects the whole
 * reply. ToJson writes the same "index" shape that Parse reads, while IndexJson writes a bare
 * array.
 */
#include "model/cloud/UCloudDiff.h"

#include "base/web/TJsonReply.h"
#include "model/cloud/UCloudSyncError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace {

TCloudEntries ReadEntries(const TJsonReply& array, bool needDigest)
{
    TCloudEntries entries;
    for (int i = 0; i < array.Count(); ++i) {
        const TJsonReply item = array.At(i);
        // Upper-cased before the check below, since IsDigest accepts only upper-case letters; a
        // reply with lower-case digests therefore passes.
        TCloudEntry entry{item.S(QStringLiteral("name")), item.S(QStringLiteral("MD5")).toUpper()};
        if (!TCloudDiff::IsSafeEntryName(entry.Name) || (needDigest && !TCloudDiff::IsDigest(entry.MD5)))
            throw ECloudSyncError(QStringLiteral("The service named an unusable entry: %1").arg(entry.Name.left(80)));
        entries << entry;
    }
    return entries;
}

QJsonArray EntryArray(const TCloudEntries& entries, bool withDigest)
{
    QJsonArray array;
    for (const TCloudEntry& entry : entries) {
        QJsonObject item{{QStringLiteral("name"), entry.Name}};
        if (withDigest)
            item.insert(QStringLiteral("MD5"), entry.MD5);
        array.append(item);
    }
    return array;
}

} // namespace

TCloudDiff TCloudDiff::Parse(const TJsonReply& side)
{
    const TJsonReply index = side.Member(QStringLiteral("index"));
    TCloudDiff diff;
    diff.Added = ReadEntries(index.Member(QStringLiteral("added")), true);
    diff.Updated = ReadEntries(index.Member(QStringLiteral("updated")), true);
    // Removed entries need only a name, so their digests are not checked and are dropped here.
    for (const TCloudEntry& removed : ReadEntries(index.Member(QStringLiteral("removed")), false))
        diff.Removed << removed.Name;
    return diff;
}

QStringList TCloudDiff::ChangedNames() const
{
    QStringList names;
    for (const TCloudEntry& entry : Changed())
        names << entry.Name;
    return names;
}

QString TCloudDiff::ToJson() const
{
    // The names are wrapped as entries just to share EntryArray; the empty digest is left out of
    // the output.
    TCloudEntries removed;
    for (const QString& name : Removed)
        removed << TCloudEntry{name, QString()};
    const QJsonObject index{{QStringLiteral("added"), EntryArray(Added, true)},
                            {QStringLiteral("updated"), EntryArray(Updated, true)},
                            {QStringLiteral("removed"), EntryArray(removed, false)}};
    return QString::fromUtf8(QJsonDocument(QJsonObject{{QStringLiteral("index"), index}}).toJson(QJsonDocument::Compact));
}

QString TCloudDiff::IndexJson(const TCloudEntries& entries)
{
    return QString::fromUtf8(QJsonDocument(EntryArray(entries, true)).toJson(QJsonDocument::Compact));
}

bool TCloudDiff::IsSafeEntryName(const QString& name)
{
    if (name.isEmpty() || name.size() > 400 || name.startsWith(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return false;
    // Refuses drive prefixes such as "C:file", which do not start with a slash and so pass the
    // test above.
    if (name.size() >= 2 && name.at(1) == QLatin1Char(':'))
        return false;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    // split keeps empty parts, so "a//b" and "a/" are refused along with "a/../b". Only whole
    // segments count: "a..b" is accepted.
    for (const QString& segment : name.split(QLatin1Char('/')))
        if (segment.isEmpty() || segment == QLatin1String(".") || segment == QLatin1String(".."))
            return false;
    return true;
}

bool TCloudDiff::IsDigest(const QString& text)
{
    // Static, so the expression is built once and shared by all calls.
    static const QRegularExpression pattern(QStringLiteral("^[0-9A-F]{32}$"));
    return pattern.match(text).hasMatch();
}
