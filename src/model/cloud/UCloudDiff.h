#pragma once
// The project archive's entry index as the personal cloud exchanges it, and
// one side of a preSync reply ("push" or "pull"): the entries added and
// updated with their digests, and the names removed.
#include <QList>
#include <QString>
#include <QStringList>

class TJsonReply;

struct TCloudEntry {
    QString Name;
    QString MD5; // 32 upper-case hexadecimal digits of the uncompressed bytes
    bool operator==(const TCloudEntry&) const = default;
};

using TCloudEntries = QList<TCloudEntry>;

class TCloudDiff {
public:
    TCloudEntries Added;
    TCloudEntries Updated;
    QStringList Removed;

    // A "push" or "pull" member: {"index":{"added":[…],"updated":[…],"removed":[…]}}.
    // Raises ECloudSyncError for names that could leave the archive's folders
    // or digests that are no MD5.
    static TCloudDiff Parse(const TJsonReply& side);
    // Added, then updated: the entries a patch carries.
    TCloudEntries Changed() const { return Added + Updated; }
    QStringList ChangedNames() const;
    bool HasAddedOrUpdated() const { return !Added.isEmpty() || !Updated.isEmpty(); }
    QString ToJson() const;

    static QString IndexJson(const TCloudEntries& entries);
    // A name a patch may carry: relative, no "..", no backslash, no control characters.
    static bool IsSafeEntryName(const QString& name);
    static bool IsDigest(const QString& text);
};
