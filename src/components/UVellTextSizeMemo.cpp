#include "components/UVellTextSizeMemo.h"

#include <QHashFunctions>

#include <deque>
#include <utility>

size_t qHash(const TVellTextSizeMemo::TKey& key, size_t seed)
{
    return qHashMulti(seed, key.Text, key.Font.Family, key.Font.Size, key.Font.Style.toInt(), key.Font.Weight);
}

QSizeF TVellTextSizeMemo::SizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure)
{
    if (!FLast.Holds(font, text))
        FLast = {font, text, SharedSizeOf(font, text, measure)};
    return FLast.Size;
}

QSizeF TVellTextSizeMemo::SharedSizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure)
{
    TSizes& sizes = SharedFor(measure);
    TKey key{font, text};
    if (const auto found = sizes.constFind(key); found != sizes.cend())
        return *found;
    const QSizeF size = measure(font, text);
    if (sizes.size() >= MaxSharedPairs)
        sizes.clear();
    sizes.insert(std::move(key), size);
    return size;
}

TVellTextSizeMemo::TSizes& TVellTextSizeMemo::SharedFor(TMeasure measure)
{
    // Per thread: pages are also read off the GUI thread. A handful of
    // measuring functions use memos, so a list does; a deque keeps the
    // tables in place as it grows.
    thread_local std::deque<std::pair<TMeasure, TSizes>> tables;
    for (auto& [owner, sizes] : tables)
        if (owner == measure)
            return sizes;
    tables.emplace_back(measure, TSizes());
    return tables.back().second;
}
