/*
 * Sorts a library group's icons into tags by title and keeps the list the tag panel offers. FMaps
 * owns the title tags through unique_ptr, so sorting or growing it does not move the tags that
 * FShowTags and FCurrentTag point to.
 */
#include "model/icons/UIconTags.h"

#include "model/icons/UVellBaseIconAsset.h"

#include "base/texts/UMessageID.h"

#include <algorithm>

TIconTags::TIconTags() = default;

TIconTagSource* TIconTags::GetCurrent()
{
    if (!FCurrentTag)
        FCurrentTag = &FAllTag;
    return FCurrentTag;
}

void TIconTags::SetCurrent(TIconTagSource* current)
{
    // Null or a tag not in the show list leaves the choice unchanged; before LoadTags that list is
    // empty.
    if (FShowTags.contains(current))
        FCurrentTag = current;
}

void TIconTags::LoadTags(const QList<TVellBaseIconAsset*>& assets, const std::function<void()>& proc)
{
    FCurrentTag = nullptr;
    for (TVellBaseIconAsset* asset : assets) {
        FAllTag.List().append(asset);
        // Icons with equal titles share one tag, whichever package they come from.
        auto found = std::find_if(FMaps.begin(), FMaps.end(),
                                  [&](const auto& tag) { return tag->Title == asset->ShowTags(); });
        TIconTagSource* tag = nullptr;
        if (found == FMaps.end()) {
            FMaps.push_back(std::make_unique<TIconTagSource>());
            tag = FMaps.back().get();
            tag->Title = asset->ShowTags();
            // Starting from the first icon's priority instead of the default 0 keeps negative
            // values right: -5 and -2 give -2.
            tag->Priority = asset->Priority();
        } else {
            tag = found->get();
        }
        tag->List().append(asset);
        tag->Priority = std::max(tag->Priority, asset->Priority());
    }
    // Higher priority first, then by title in character-code order.
    std::stable_sort(FMaps.begin(), FMaps.end(), [](const auto& a, const auto& b) {
        if (a->Priority != b->Priority)
            return a->Priority > b->Priority;
        // Character-code order puts "Z" (90) before "a" (97).
        return QString::compare(a->Title, b->Title, Qt::CaseSensitive) < 0;
    });
    // Runs before the current tag can be chosen from the new show list, but after the title tags
    // are filled and sorted.
    if (proc)
        proc();
    FShowTags = {&FAllTag, &FRecentTag};
    for (const auto& tag : FMaps)
        FShowTags.append(tag.get());
    FAllTag.Title = MessageText(TVellMessageID::msgAll);
    FRecentTag.Title = MessageText(TVellMessageID::msgRecent);
    FOtherTag.Title = MessageText(TVellMessageID::msgOthers);
}

void TIconTags::AddRecent(TVellBaseIconAsset* asset)
{
    if (!asset)
        return;
    // Removing first prevents duplicates: using C in A, B, C gives C, A, B.
    FRecentTag.List().removeAll(asset);
    FRecentTag.List().prepend(asset);
}
