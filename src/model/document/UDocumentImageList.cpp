/*
 * Maps keys to shared image entries and drops the unused ones by a counting pass. The pass runs in
 * order: reset the counts, let the caller raise UseCount on the entries in use, then clear those
 * still at 0.
 */
#include "model/document/UDocumentImageList.h"

#include <cassert>

TDocumentImageList::TDocumentImageList()
{
    FHashMap.reserve(10);
}

void TDocumentImageList::Add(const QString& key, TImageCacheEntityPtr entity)
{
    assert(!key.isEmpty() && entity);
    FHashMap.insert(key, std::move(entity));
}

void TDocumentImageList::Remove(const QString& key)
{
    FHashMap.remove(key);
}

void TDocumentImageList::AddRange(const TDocumentImageList& caches)
{
    if (&caches == this)
        return;
    for (auto it = caches.FHashMap.cbegin(); it != caches.FHashMap.cend(); ++it)
        Add(it.key(), it.value());
}

void TDocumentImageList::ResetImageReferenceCount()
{
    for (const TImageCacheEntityPtr& entity : std::as_const(FHashMap))
        entity->UseCount = 0;
}

void TDocumentImageList::ClearImagesByReferenceCount(const TKeyProc& proc)
{
    // Keys are gathered first, because removing from the hash while iterating over it would
    // invalidate the iterator.
    QList<QString> unused;
    for (auto it = FHashMap.cbegin(); it != FHashMap.cend(); ++it) {
        if (it.value()->UseCount == 0)
            unused.append(it.key());
    }
    for (const QString& key : unused) {
        if (proc)
            proc(key);
        Remove(key);
    }
}
