/*
 * Works out which page a history move leads to and shifts the two lists to match. Navigate sends
 * each kind of move to Back, Forward or Step. The lists are used as stacks whose last entry is the
 * nearest page: Back and Forward take that entry off one list and put the page being left on the
 * other. FLastOpenPage, set through PageChanged, steers only Playback.
 */
#include "ui/preview/UVellPreviewHistory.h"

TVellPreviewHistory::TStep TVellPreviewHistory::Step(TVellPage* target, TVellPage* current) const
{
    if (!target)
        return {TOutcome::Nothing, nullptr};
    if (current && FPageID(target) == FPageID(current))
        return {TOutcome::Stay, target};
    return {TOutcome::Load, target};
}

TVellPreviewHistory::TStep TVellPreviewHistory::Back(TVellPage* current)
{
    if (FBackPageList.isEmpty())
        return {TOutcome::NoPrevious, nullptr};
    TVellPage* target = FBackPageList.last();
    if (target == current)
        return {TOutcome::Stay, target};
    // With A and B on the back list and C shown, Back leaves A there, puts C on the forward list
    // and returns B to load.
    FNextPageList.append(current);
    FBackPageList.removeLast();
    return Step(target, current);
}

TVellPreviewHistory::TStep TVellPreviewHistory::Forward(TVellPage* current)
{
    if (FNextPageList.isEmpty())
        return {TOutcome::NoNext, nullptr};
    TVellPage* target = FNextPageList.last();
    if (target == current)
        return {TOutcome::Stay, target};
    FBackPageList.append(current);
    FNextPageList.removeLast();
    return Step(target, current);
}

TVellPreviewHistory::TStep TVellPreviewHistory::Navigate(TNavigateType type, TVellPage* current, TVellPage* first)
{
    switch (type) {
    case TNavigateType::stHome:
        if (first && first != current) {
            FBackPageList.append(current);
            FNextPageList.clear();
        }
        return Step(first, current);
    case TNavigateType::stBack:
        return Back(current);
    case TNavigateType::stForward:
        return Forward(current);
    case TNavigateType::stPlayback:
        if (!FLastOpenPage)
            return {TOutcome::Nothing, nullptr};
        // Playback runs as a plain Back or Forward when its page is next on a list, so going to
        // and fro between two pages doesn't make the lists grow.
        if (!FBackPageList.isEmpty() && FBackPageList.last() == FLastOpenPage)
            return Back(current);
        if (!FNextPageList.isEmpty() && FNextPageList.last() == FLastOpenPage)
            return Forward(current);
        return Step(FLastOpenPage, current);
    }
    return {};
}

void TVellPreviewHistory::FollowLink(TVellPage* current, TVellPage* target)
{
    if (!target || target == current)
        return;
    if (FBackPageList.isEmpty() || FBackPageList.last() != current)
        FBackPageList.append(current);
    FNextPageList.clear();
}
