/*
 * Keeps one undo history per page and at most one project step beside them. Pages are found by a
 * linear search on their ID and added at the end when missing. The project step moves between
 * ready to undo and ready to redo by a single flag, and is destroyed when running it fails.
 */
#include "model/history/TPageHistories.h"

#include "model/document/UVellAbstractDocument.h"

TPageHistories& TPageHistories::Of(TVellAbstractDocument& document)
{
    if (auto* own = dynamic_cast<TPageHistories*>(document.Histories()))
        return *own;
    auto made = std::make_unique<TPageHistories>();
    // The reference is taken before ownership moves to the document, as made is null afterwards.
    TPageHistories& histories = *made;
    document.AttachHistories(std::move(made));
    return histories;
}

TUndoPage& TPageHistories::PageHistory(const QString& pageID)
{
    if (TUndoPage* found = FindPageHistory(pageID))
        return *found;
    // Each history is allocated on its own, so pointers such as the manager's current page stay
    // valid when the vector grows.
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

void TPageHistories::SetProjectStep(std::unique_ptr<TProjectStep> step)
{
    FProjectStep = std::move(step);
    FProjectStepUndone = false;
}

bool TPageHistories::RunProjectStep(bool undo)
{
    if (!ProjectStepIsNext(undo))
        return false;
    // The step may end the histories' interest in it while it runs: it is
    // held here until it returns.
    std::unique_ptr<TProjectStep> step = std::move(FProjectStep);
    // On false the local pointer destroys the step. On success it is put back with the flag
    // turned: after an undo, only redo finds it next.
    if (!(undo ? step->Undo() : step->Redo()))
        return false;
    FProjectStep = std::move(step);
    FProjectStepUndone = undo;
    return true;
}
