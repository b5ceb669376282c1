/*
 * Tests how page data management keeps a record of loaded pages, oldest first, and hands the
 * oldest to a handler once the record grows past a cap. Loading a page, or adding it by hand, puts
 * it at the end of the record, and in automatic mode that step may set off the handler. The
 * handler has to save the page into the store before unloading it, since a later load reads it
 * back from there.
 */
#include "TFakeNodeDocument.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using TPages = QList<TVellAbstractPage*>;

class LoadedPagesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Doc.Management->SetWorkerMode(TPageDataManagementWorkerMode::wmAutoManagement);
        // With a cap of 2 and three pages, the third load is the first one that can overflow the
        // record.
        Doc.Management->SetMaxAllowLoadPageCount(2);
        for (const char* title : {"A", "B", "C"}) {
            Pages << Doc.Add<TVellPage>(Doc.MainModule(), title);
        }
    }

    // Writes the page back and unloads it, as a document's handler must.
    void RecycleHandler(TVellAbstractPage* page)
    {
        ++HandlerCalls;
        QBuffer buffer;
        buffer.open(QIODevice::ReadWrite);
        page->SaveToStream(buffer);
        Doc.Store.AddResource(page->GetPath(), buffer.data());
        page->RecyclePage();
    }

    TFakeNodeDocument Doc;
    TPages Pages;
    // Reset by hand when one test runs several cases, because the fixture is rebuilt per test and
    // not per case.
    int HandlerCalls = 0;
};

TEST_F(LoadedPagesTest, OldestPagesAreUnloadedAboveTheCap)
{
    Doc.Management->RegisterCleanPageDataEvent([this](TVellAbstractPage* page) { RecycleHandler(page); });
    for (TVellAbstractPage* page : Pages) {
        page->LoadPage();
    }
    // Loading C makes three entries, one above the cap, so A goes to the handler while B and C
    // stay.
    EXPECT_FALSE(Pages[0]->IsLoaded());
    EXPECT_TRUE(Pages[1]->IsLoaded());
    EXPECT_TRUE(Pages[2]->IsLoaded());
    EXPECT_EQ(Doc.Management->LoadedPages(), TPages({Pages[1], Pages[2]}));
    EXPECT_TRUE(Doc.Store.IsExist(Pages[0]->GetPath()));

    Pages[0]->LoadPage(); // back from the store; B is now the oldest
    EXPECT_TRUE(Pages[0]->IsLoaded());
    EXPECT_FALSE(Pages[1]->IsLoaded());
    EXPECT_EQ(HandlerCalls, 2);
}

TEST_F(LoadedPagesTest, ReAddingMovesToTheEndOnce)
{
    // A cap of 5 keeps unloading from disturbing the order checked here.
    Doc.Management->SetMaxAllowLoadPageCount(5);
    Doc.Management->AddLoadedPage(Pages[0]);
    Doc.Management->AddLoadedPage(Pages[1]);
    // A moves behind B instead of being listed twice, and the null below is ignored, which leaves
    // B, A.
    Doc.Management->AddLoadedPage(Pages[0]);
    Doc.Management->AddLoadedPage(nullptr);
    EXPECT_EQ(Doc.Management->LoadedPages(), TPages({Pages[1], Pages[0]}));
    Doc.Management->RemoveLoadedPage(Pages[2]); // absent: nothing
    EXPECT_EQ(Doc.Management->LoadedPages().size(), 2);
}

TEST_F(LoadedPagesTest, NestedBracketsCheckOnlyWhenTheOutermostCloses)
{
    Doc.Management->RegisterCleanPageDataEvent([this](TVellAbstractPage* page) { RecycleHandler(page); });
    Doc.Management->BeginLoadPageData();
    for (TVellAbstractPage* page : Pages) {
        page->LoadPage();
    }
    // Three pages already exceed the cap, but the check waits for the bracket to close and then
    // unloads just A.
    EXPECT_EQ(HandlerCalls, 0);
    EXPECT_EQ(Doc.Management->LoadedPages().size(), 3);
    Doc.Management->EndLoadPageData();
    EXPECT_EQ(HandlerCalls, 1);
    EXPECT_EQ(Doc.Management->LoadedPages(), TPages({Pages[1], Pages[2]}));
}

TEST_F(LoadedPagesTest, AFailingHandlerEmptiesTheRecord)
{
    struct Case {
        const char* name;
        std::function<void(TVellAbstractPage*)> handler;
    };
    const QList<Case> cases = {
        {"leaves the page loaded", [this](TVellAbstractPage*) { ++HandlerCalls; }},
        {"raises", [this](TVellAbstractPage*) {
             ++HandlerCalls;
             throw std::runtime_error("disk full");
         }},
    };
    // Manual mode lets three pages load with no unloading, so the cases below start from pages
    // that are really loaded.
    Doc.Management->SetWorkerMode(TPageDataManagementWorkerMode::wmManualManagement);
    for (TVellAbstractPage* page : Pages) {
        page->LoadPage();
    }
    Doc.Management->SetWorkerMode(TPageDataManagementWorkerMode::wmAutoManagement);
    for (const Case& c : cases) {
        HandlerCalls = 0;
        // Emptying the record gives both cases the same start: the third add overflows it and
        // calls the handler once.
        for (TVellAbstractPage* page : Pages) {
            Doc.Management->RemoveLoadedPage(page);
        }
        Doc.Management->RegisterCleanPageDataEvent(c.handler);
        for (TVellAbstractPage* page : Pages) {
            Doc.Management->AddLoadedPage(page);
        }
        EXPECT_EQ(HandlerCalls, 1) << c.name;
        // A failed unload drops the whole record, not just the oldest entry, and the exception
        // must not escape AddLoadedPage.
        EXPECT_TRUE(Doc.Management->LoadedPages().isEmpty()) << c.name;
    }
}

TEST_F(LoadedPagesTest, ManualModeKeepsEveryPageLoaded)
{
    Doc.Management->SetWorkerMode(TPageDataManagementWorkerMode::wmManualManagement);
    Doc.Management->RegisterCleanPageDataEvent([this](TVellAbstractPage* page) { RecycleHandler(page); });
    for (TVellAbstractPage* page : Pages) {
        page->LoadPage();
    }
    EXPECT_EQ(HandlerCalls, 0);
    EXPECT_EQ(Doc.Management->LoadedPages(), Pages);
}

TEST_F(LoadedPagesTest, FreedPagesLeaveTheRecord)
{
    auto* folder = Doc.Add<TVellModule>(Doc.MainModule(), "F");
    auto* inside = Doc.Add<TVellPage>(folder, "Inside");
    inside->LoadPage();
    Pages[0]->LoadPage();
    // Two loaded pages fit the cap, so the missing entry comes from the removal and not from
    // unloading. The pointer to the inner page must not be used after this.
    Doc.MainModule()->RemoveNode(folder, true);
    EXPECT_EQ(Doc.Management->LoadedPages(), TPages({Pages[0]}));
}

TEST_F(LoadedPagesTest, NoHandlerMeansNoUnloading)
{
    for (TVellAbstractPage* page : Pages) {
        page->LoadPage();
    }
    // Automatic mode is on and the cap is 2, yet the record grows to 3 because no handler can
    // unload a page.
    EXPECT_EQ(Doc.Management->LoadedPages().size(), 3);
}

} // namespace
