/*
 * Keeps, for one page, an owned list of records naming a source page and a component that link to
 * it, with lookup by value, removal and weeding out of duplicates. CreateComLinkSource gives each
 * record a plain pointer back to the list, through which its setters report a new ID. Lookups are
 * linear, and two records are equal when both IDs match; the link type plays no part.
 */
#include "model/document/UVellComLinkSources.h"

#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractPage.h"

#include <algorithm>

void TVellComLinkSource::SetSourcePageID(const QString& value)
{
    FSourcePageID = value;
    if (FLinkSources)
        FLinkSources->UpdateComLinkSource(this);
}

void TVellComLinkSource::SetComID(const QString& value)
{
    FComID = value;
    if (FLinkSources)
        FLinkSources->UpdateComLinkSource(this);
}

bool TVellComLinkSource::IsEqual(const TVellComLinkSource* other) const
{
    return other && FSourcePageID == other->FSourcePageID && FComID == other->FComID;
}

bool TVellComLinkSource::IsEqualQuery(const TVellLinkSourceQueryParameter& query) const
{
    return FSourcePageID == query.SourcePageID && FComID == query.ComID;
}

// The list owns the record. The returned pointer stays good until the record is erased or the list
// emptied, since growth of the vector moves the unique_ptr and not the record.
TVellComLinkSource* TVellComLinkSources::CreateComLinkSource()
{
    FComLinkSources.push_back(std::make_unique<TVellComLinkSource>(this));
    return FComLinkSources.back().get();
}

TVellComLinkSource* TVellComLinkSources::FindComLinkSource(const TVellLinkSourceQueryParameter& query) const
{
    for (const auto& source : FComLinkSources) {
        if (source->IsEqualQuery(query))
            return source.get();
    }
    return nullptr;
}

TVellComLinkSource* TVellComLinkSources::FindComLinkSource(const TVellComLinkSource* linkSource) const
{
    if (!linkSource || !linkSource->IsValid())
        return nullptr;
    for (const auto& source : FComLinkSources) {
        if (source->IsEqual(linkSource))
            return source.get();
    }
    return nullptr;
}

TVellComLinkSource* TVellComLinkSources::GetComLinkSource(const TVellLinkSourceQueryParameter& query)
{
    if (TVellComLinkSource* found = FindComLinkSource(query))
        return found;
    return CreateComLinkSource();
}

void TVellComLinkSources::UpdateComLinkSource(const TVellComLinkSource* linkSource)
{
    if (!FindComLinkSource(linkSource))
        MarkPageModified();
}

void TVellComLinkSources::RemoveComLinkSource(const TVellComLinkSource* linkSource)
{
    // Compares addresses, not values, so an equal duplicate stays. Erasing destroys the record:
    // the caller's pointer must not be used afterwards.
    const auto it = std::find_if(FComLinkSources.begin(), FComLinkSources.end(),
                                 [linkSource](const auto& source) { return source.get() == linkSource; });
    if (it == FComLinkSources.end())
        return;
    FComLinkSources.erase(it);
    MarkPageModified();
}

void TVellComLinkSources::CheckAndCleanEqualLinkSource()
{
    // Goes from the back, so erasing item i leaves the lower indexes in place. With A, B, A the
    // turn i = 2 finds item 0 equal and leaves A, B.
    for (int i = Count() - 1; i >= 1; --i) {
        for (int j = i - 1; j >= 0; --j) {
            if (Item(i)->IsEqual(Item(j))) {
                FComLinkSources.erase(FComLinkSources.begin() + i);
                MarkPageModified();
                // Item i is gone; comparing on would read its successor or past the end.
                break;
            }
        }
    }
}

void TVellComLinkSources::MarkPageModified()
{
    // The records are kept with the page the links point at, whose own
    // history never takes them back.
    TVellAbstractDocument::NoteUnrecordedChange(FAbstractPage);
}
