#include "LibraryMerge.h"

#include <QSet>

#include <optional>

namespace PlvService {

namespace {

using TLibState = std::optional<TLibComponent>;

TLibState LibStateIn(const TLibraryIndex& index, const QString& id)
{
    const auto found = index.Components.constFind(id);
    return found == index.Components.cend() ? TLibState() : TLibState(*found);
}

bool LibIsLive(const TLibState& state)
{
    return state && state->IsLive();
}

// Which side's state the merged index takes for one component.
bool LibLocalWins(const TLibState& local, const TLibState& base, const TLibState& stored, bool mayWrite)
{
    if (!mayWrite)
        return false;
    const bool localChanged = local != base;
    const bool storedChanged = stored != base;
    if (!localChanged)
        return false;
    if (!storedChanged)
        return true;
    // Both changed: a live component beats a deleted one, and between two
    // live ones the client's (the latest writer's) wins.
    return LibIsLive(local);
}

void TLibakeLocal(TLibMerge& merge, const QString& id, const TLibState& local, const TLibState& stored)
{
    if (local) {
        merge.Merged.Components.insert(id, *local);
        if (local->IsLive())
            merge.ToUpload << id;
        return;
    }
    // The client dropped the entry altogether: it counts as deleted.
    TLibComponent gone = *stored;
    gone.Deleted = true;
    merge.Merged.Components.insert(id, gone);
}

void TLibakeStored(TLibMerge& merge, const QString& id, const TLibState& local, const TLibState& stored)
{
    if (!stored)
        return; // only the client has it and may not write: left to the client
    merge.Merged.Components.insert(id, *stored);
    if (stored->IsLive() && local != stored)
        merge.ToDownload << id;
    else if (!stored->IsLive() && LibIsLive(local))
        merge.ToDelete << id;
}

} // namespace

TLibMerge TLibraryMerger::Merge(const TLibraryIndex& local, const TLibraryIndex& base, const TLibraryIndex& stored, bool mayWrite)
{
    TLibMerge merge;
    const TLibraryIndex& root = mayWrite ? local : stored;
    merge.Merged.LibGuid = stored.LibGuid.isEmpty() ? local.LibGuid : stored.LibGuid;
    merge.Merged.Name = root.Name;
    merge.Merged.Description = root.Description;
    QSet<QString> ids;
    for (const TLibraryIndex* index : {&local, &base, &stored})
        for (auto it = index->Components.cbegin(); it != index->Components.cend(); ++it)
            ids.insert(it.key());
    QStringList sorted(ids.cbegin(), ids.cend());
    sorted.sort();
    for (const QString& id : sorted) {
        const TLibState l = LibStateIn(local, id), b = LibStateIn(base, id), c = LibStateIn(stored, id);
        if (LibLocalWins(l, b, c, mayWrite) && l != c)
            TLibakeLocal(merge, id, l, c);
        else
            TLibakeStored(merge, id, l, c);
    }
    merge.ChangesService = merge.Merged.Components != stored.Components || merge.Merged.Name != stored.Name ||
                           merge.Merged.Description != stored.Description;
    return merge;
}

} // namespace PlvService
