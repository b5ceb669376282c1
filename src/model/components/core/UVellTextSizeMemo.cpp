#include "model/components/core/UVellTextSizeMemo.h"

#include <QHashFunctions>

#include <deque>
#include <utility>

size_t qHash(const TVellTextSizeMemo::TKey& key, size_t seed)
{
    // A page's texts share a family or two, and every text looked up would
    // hash it again: the family is left to the comparison of equal hashes.
    return qHashMulti(seed, key.Text, key.Font.Size, key.Font.Style.toInt(), key.Font.Weight);
}

QSizeF TVellTextSizeMemo::SizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure)
{
    if (!FLast.Holds(font, text))
        FLast = {font, text, SharedSizeOf(font, text, measure)};
    return FLast.Size;
}

QSizeF TVellTextSizeMemo::SharedSizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure)
{
    TShared& shared = SharedFor(measure);
    if (shared.Last.Holds(font, text))
        return shared.Last.Size;
    TKey key{font, text};
    auto found = shared.Sizes.constFind(key);
    if (found == shared.Sizes.cend()) {
        const QSizeF size = measure(font, text);
        if (shared.Sizes.size() >= MaxSharedPairs)
            shared.Sizes.clear();
        found = shared.Sizes.insert(std::move(key), size);
    }
    shared.Last = {found.key().Font, found.key().Text, *found};
    return shared.Last.Size;
}

TVellTextSizeMemo::TShared& TVellTextSizeMemo::SharedFor(TMeasure measure)
{
    // Per thread: pages are also read off the GUI thread. A handful of
    // measuring functions use memos, so a list does; a deque keeps the
    // tables in place as it grows.
    thread_local std::deque<std::pair<TMeasure, TShared>> tables;
    for (auto& [owner, shared] : tables)
        if (owner == measure)
            return shared;
    tables.emplace_back(measure, TShared());
    return tables.back().second;
}
