#pragma once
// The keyed images of a document or of one page. Entries are shared: the
// document's list and the lists of the pages that use an image hold the same
// entry, and it lives as long as any list holds it, so replacing or
// removing it in one list never leaves another with a dangling entry.
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

struct TZipRawEntry;

struct TImageCacheEntity {
    QString Key;
    // Full path of the cached image file; empty for an unread picture.
    QString CachePath;
    // A picture whose archive entry could not be read: the entry as stored,
    // which every save writes back unchanged.
    std::shared_ptr<const TZipRawEntry> Unread;
    // Uses counted in the current counting pass.
    int UseCount = 0;
};

using TImageCacheEntityPtr = std::shared_ptr<TImageCacheEntity>;

class TDocumentImageList {
public:
    using TKeyProc = std::function<void(const QString& key)>;

    TDocumentImageList();

    int Count() const { return int(FHashMap.size()); }
    // Replaces whatever was stored under the key. Key and entry must be given.
    void Add(const QString& key, TImageCacheEntityPtr entity);
    void Remove(const QString& key);
    bool Contain(const QString& key) const { return FHashMap.contains(key); }
    // Null when absent.
    TImageCacheEntityPtr GetItems(const QString& key) const { return FHashMap.value(key); }
    void Clear() { FHashMap.clear(); }
    // Adds the other's entries themselves, not copies.
    void AddRange(const TDocumentImageList& caches);
    // In the dictionary's order, not the order of insertion.
    QList<QString> Keys() const { return FHashMap.keys(); }
    // Enumerating the list yields its keys.
    auto begin() const { return FHashMap.keyBegin(); }
    auto end() const { return FHashMap.keyEnd(); }

    // The start of a counting pass.
    void ResetImageReferenceCount();
    // Removes every entry whose count stayed 0, telling proc each key first.
    void ClearImagesByReferenceCount(const TKeyProc& proc);

private:
    QHash<QString, TImageCacheEntityPtr> FHashMap;
};
