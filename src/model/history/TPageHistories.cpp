#include "model/history/TPageHistories.h"

#include "model/document/UVellAbstractDocument.h"

TPageHistories& TPageHistories::Of(TVellAbstractDocument& document)
{
    if (auto* own = dynamic_cast<TPageHistories*>(document.Histories()))
        return *own;
    auto made = std::make_unique<TPageHistories>();
    TPageHistories& histories = *made;
    document.AttachHistories(std::move(made));
    return histories;
}

TUndoPage& TPageHistories::PageHistory(const QString& pageID)
{
    if (TUndoPage* found = FindPageHistory(pageID))
        return *found;
    FPages.push_back(std::make_unique<TUndoPage>(pageID));
    return *FPages.back();
}

TUndoPage* TPageHistories::FindPageHistory(const QString& pageID) const
{
    for (const auto& page : FPages)
        if (page->PageID() == pageID)
            return page.get();
    return nullptr;
}

void TPageHistories::MarkAllSaved()
{
    for (const auto& page : FPages)
        page->MarkSavedState();
}
