/*
 * Keeps the record of loaded pages and trims it when the outermost begin/end bracket closes.
 * Adding a page opens a bracket of its own, so a lone addition is checked at once, while one made
 * inside a wider bracket waits for that bracket's end. Trimming hands the oldest page to the
 * registered handler until the count fits.
 */
#include "model/document/UVellDocumentPageDataManagement.h"

#include "model/document/UVellAbstractPage.h"

#include <cassert>

TVellDocumentPageDataManagement::~TVellDocumentPageDataManagement()
{
    assert(FCacheCounter == 0);
}

void TVellDocumentPageDataManagement::BeginLoadPageData()
{
    std::lock_guard<std::recursive_mutex> guard(FLock);
    ++FCacheCounter;
}

void TVellDocumentPageDataManagement::EndLoadPageData()
{
    // The lock must be recursive: it stays held while the handler runs, and the handler's nested
    // brackets take it again on the same thread.
    std::lock_guard<std::recursive_mutex> guard(FLock);
    --FCacheCounter;
    // The handler recycles pages through nested brackets; those must not
    // start a second check inside this one.
    if (FCacheCounter == 0 && !FIsCleaning) {
        FIsCleaning = true;
        CleanPageData();
        FIsCleaning = false;
    }
}

void TVellDocumentPageDataManagement::AddLoadedPage(TVellAbstractPage* page)
{
    if (!page) {
        return;
    }
    TLoadPageDataScope scope(this);
    // Removing before appending keeps a page listed once and makes a repeated load the newest: A,
    // B, C with A added again becomes B, C, A.
    FLoadPageList.removeAll(page);
    FLoadPageList.append(page);
}

void TVellDocumentPageDataManagement::RemoveLoadedPage(TVellAbstractPage* page)
{
    FLoadPageList.removeAll(page);
}

void TVellDocumentPageDataManagement::CleanPageData()
{
    if (!FOnCleanPageEvent || FWorkerMode != TPageDataManagementWorkerMode::wmAutoManagement) {
        return;
    }
    assert(FMaxAllowPageCount >= 1);
    while (FLoadPageList.size() > FMaxAllowPageCount) {
        TVellAbstractPage* oldest = FLoadPageList.first();
        try {
            FOnCleanPageEvent(oldest);
        } catch (...) {
            // Emptying the record stops the next check from retrying the same page. Swallowing the
            // exception also matters because TLoadPageDataScope reaches this from its destructor,
            // where an escaping exception would terminate the program.
            FLoadPageList.clear();
            return;
        }
        if (oldest->IsLoaded()) {
            FLoadPageList.clear();
            return;
        }
        FLoadPageList.removeAll(oldest);
    }
}

TLoadPageDataScope::TLoadPageDataScope(IDocumentPageDataManagement* management) : FManagement(management)
{
    if (FManagement) {
        FManagement->BeginLoadPageData();
    }
}

TLoadPageDataScope::~TLoadPageDataScope()
{
    if (FManagement) {
        FManagement->EndLoadPageData();
    }
}
