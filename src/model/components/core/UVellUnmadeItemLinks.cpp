/*
 * Changes are noted as a count plus a list of optional values, and ApplyTo replays them on the
 * real lists in one pass. The count leads: the list is never longer but may be shorter, and an
 * item beyond its end has nothing noted. A value that was not noted leaves the real item's own
 * untouched.
 */
#include "model/components/core/UVellUnmadeItemLinks.h"

#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellTextComponent.h"

#include <algorithm>

TVellUnmadeItemLinks::TItem& TVellUnmadeItemLinks::At(int index)
{
    // The index must be below FCount, which callers ensure first; the list grows to the full
    // count, not just to the index.
    if (FItems.size() < FCount)
        FItems.resize(FCount);
    return FItems[index];
}

void TVellUnmadeItemLinks::Rebuild(const QStringList& items, int oldCount, bool trim)
{
    const int count = int(items.size());
    FCount = std::max(FCount, count);
    for (int i = 0; i < count; ++i) {
        TItem& item = At(i);
        item.LinkTitle = items.at(i);
        item.EntryTitle = items.at(i);
    }
    // With 5 noted and 2 items, trimming drops three; with oldCount 0 even an empty list keeps the
    // default item.
    if (oldCount <= 0 || !trim)
        return;
    while (FCount > count)
        DropLast();
}

void TVellUnmadeItemLinks::Match(const QStringList& items)
{
    Rebuild(items, 0, false);
    while (FCount > items.size())
        DropLast();
}

void TVellUnmadeItemLinks::DropLast()
{
    if (FCount == 0)
        return;
    --FCount;
    // Cuts off the dropped item's notes, so that one added later at the same index starts blank.
    if (FItems.size() > FCount)
        FItems.resize(FCount);
    // Stays set when the count grows again, as the new first item is not the default one.
    if (FCount == 0)
        FDefaultDropped = true;
}

void TVellUnmadeItemLinks::GrowTo(int count)
{
    FCount = std::max(FCount, count);
}

void TVellUnmadeItemLinks::SetLinkTitle(int index, const QString& title)
{
    if (index >= 0 && index < FCount)
        At(index).LinkTitle = title;
}

void TVellUnmadeItemLinks::SetEntryTitle(int index, const QString& title)
{
    if (index >= 0 && index < FCount)
        At(index).EntryTitle = title;
}

void TVellUnmadeItemLinks::SetArea(int index, const QRectF& area)
{
    if (index >= 0 && index < FCount)
        At(index).Area = area;
}

namespace {

// Drops every item of the list, as trimming a list of no items would.
template <class TList>
void DropAll(TList* list)
{
    auto* titled = dynamic_cast<IVellTitledItems*>(list);
    if (titled)
        while (list->Count() > 0)
            titled->DeleteItem(list->Count() - 1);
}

} // namespace

void TVellUnmadeItemLinks::ApplyTo(IVellComLinks* links, IVellInteractiveEntries* entries) const
{
    // Comes before the loop, which then adds fresh items instead of reusing the default one with
    // its area.
    if (FDefaultDropped) {
        DropAll(links);
        DropAll(entries);
    }
    auto* linkTitles = dynamic_cast<IVellTitledItems*>(links);
    auto* entryTitles = dynamic_cast<IVellTitledItems*>(entries);
    for (int i = 0; i < FCount; ++i) {
        // value() gives a blank item past the end of the shorter list.
        const TItem item = FItems.value(i);
        // One addition a pass is enough, as the index rises by one: from 1 link to a count of 3,
        // passes 1 and 2 add.
        if (links && i >= links->Count())
            links->AddLink(QString(), QRectF());
        if (entries && i >= entries->Count())
            entries->AddEntry(QRectF());
        if (item.LinkTitle && linkTitles && i < links->Count())
            linkTitles->SetItemTitle(i, *item.LinkTitle);
        if (item.EntryTitle && entryTitles && i < entries->Count())
            entryTitles->SetItemTitle(i, *item.EntryTitle);
        if (!item.Area || !links || i >= links->Count())
            continue;
        links->SetAreaRect(i, *item.Area);
        if (entries && i < entries->Count()) {
            // Read back from the link, so that the entry matches what the link now holds.
            entries->SetAreaRect(i, links->AreaRect(i));
            entries->SetAreaShape(i, links->AreaShape(i));
        }
    }
    // Trimming leaves fewer items than the default list only by dropping
    // them all, handled above; nothing is left over here.
}
