#include "components/UVellTextSizeMemo.h"

#include <algorithm>
#include <utility>
#include <deque>

QSizeF TVellTextSizeMemo::SizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure)
{
    if (!FLast.Holds(font, text))
        FLast = SharedEntry(font, text, measure);
    return FLast.Size;
}

QSizeF TVellTextSizeMemo::SharedSizeOf(const Fmx::TFont& font, const QString& text, TMeasure measure)
{
    return SharedEntry(font, text, measure).Size;
}

const TVellTextSizeMemo::TEntry& TVellTextSizeMemo::SharedEntry(const Fmx::TFont& font, const QString& text,
                                                               TMeasure measure)
{
    TSharedEntries& shared = SharedFor(measure);
    const auto found = std::find_if(shared.begin(), shared.end(),
                                    [&](const TEntry& entry) { return entry.Holds(font, text); });
    if (found != shared.end()) {
        // The latest first, so that the pair every new component starts
        // with stays while others come and go.
        std::rotate(shared.begin(), found, found + 1);
        return shared.front();
    }
    TEntry measured{font, text, measure(font, text)};
    std::move_backward(shared.begin(), shared.end() - 1, shared.end());
    shared.front() = std::move(measured);
    return shared.front();
}

TVellTextSizeMemo::TSharedEntries& TVellTextSizeMemo::SharedFor(TMeasure measure)
{
    // Per thread: pages are also read off the GUI thread. A handful of
    // measuring functions use memos, so a list does; a deque keeps the
    // tables in place as it grows.
    thread_local std::deque<std::pair<TMeasure, TSharedEntries>> tables;
    for (auto& [owner, entries] : tables)
        if (owner == measure)
            return entries;
    tables.emplace_back(measure, TSharedEntries());
    return tables.back().second;
}
