// The procedures between the canvas and the project document: the pages'
// link-source index, links to a deleted page, and the demo projects.
#include "UndoTestHarness.h"
#include "UndoTestInteractions.h"

#include "base/options/UAppFolders.h"
#include "ui/editor/UVellEditorProcs.h"
#include "model/interactions/UVellLinksData.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/QtPrinters.h"


using namespace GroupTest;
using namespace UndoTest;

namespace {

// Builds a page with button A at the top level and button G1 inside group G, plus a second page to
// link to. Tests add links to these two buttons and then look at the targets that remain, or at
// the index of link sources the document keeps for the target page.
class EditorProcsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) +
                        Ctl("__group__", "G", 200, 200, 90, 90, 1, Ctl("Button", "G1", 0, 0, 40, 40, 0))));
        Target = H.Doc.AddPage(H.Doc.MainModule(), "Target");
        // The counts must be taken before a test adds links, because Targets uses them as the
        // index of the first added one.
        for (const char* id : {"A", "G1"})
            Kept[id] = LinksOf(id).Count();
    }
    IVellComLinks& LinksOf(const QString& id) { return *H.Com(id)->Links(); }
    // The targets of the links the test added (a component starts with
    // links of its own), in their order.
    QStringList Targets(const QString& id)
    {
        // If a component started with two links, for example, reading would begin at index 2. This
        // relies on new links being appended behind the existing ones.
        QStringList targets;
        for (int i = Kept.value(id); i < LinksOf(id).Count(); ++i)
            targets << LinksOf(id).TargetPageID(i);
        return targets;
    }

    // Declared before the harness, so it is set up earlier and is destroyed only after the harness
    // is gone.
    TInteractionsScope Interactions;
    TRealHarness H;
    TVellPage* Target = nullptr;
    QHash<QString, int> Kept;
};

} // namespace

TEST_F(EditorProcsTest, LinkSourcesFollowTheLinksAndDanglingLinksAreEmptied)
{
    // The three links cover the three kinds of target: the back command, a page that exists, and
    // an ID that no page has.
    IVellComLinks& links = LinksOf("A");
    links.AddLink(BackCommandPageID, QRectF(0, 0, 5, 5));
    links.AddLink(Target->ID(), QRectF(5, 0, 5, 5));
    links.AddLink("deleted-page", QRectF(10, 0, 5, 5));

    // Besides entering A as a source of Target, the call empties the target of the dangling link.
    // The link itself stays, so the list keeps its three entries, and the back command is left
    // alone although it names no page.
    UpdateComLinkSources(&H.Doc, H.Page, H.Com("A"), true);
    TVellComLinkSources& sources = H.Doc.LinkSources(Target);
    ASSERT_EQ(sources.Count(), 1);
    EXPECT_EQ(sources.Item(0)->SourcePageID(), H.Page->ID());
    EXPECT_EQ(sources.Item(0)->ComID(), "A");
    EXPECT_EQ(Targets("A"), QStringList({BackCommandPageID, Target->ID(), QString()}));

    // Adding again keeps one entry; removing twice is removing once.
    UpdateComLinkSources(&H.Doc, H.Page, H.Com("A"), true);
    EXPECT_EQ(sources.Count(), 1);
    UpdateComLinkSources(&H.Doc, H.Page, H.Com("A"), false);
    UpdateComLinkSources(&H.Doc, H.Page, H.Com("A"), false);
    EXPECT_EQ(sources.Count(), 0);

    // Missing pieces change nothing.
    UpdateComLinkSources(static_cast<TVellAbstractDocument*>(nullptr), H.Page, H.Com("A"), true);
    UpdateComLinkSources(&H.Doc, H.Page, nullptr, true);
    EXPECT_EQ(sources.Count(), 0);
}

TEST_F(EditorProcsTest, ClearingLinksToAPageReachesIntoGroupsButNotTheEditedPageItself)
{
    LinksOf("A").AddLink(Target->ID(), QRectF(0, 0, 5, 5));
    LinksOf("G1").AddLink(Target->ID(), QRectF(0, 0, 5, 5));
    LinksOf("G1").AddLink(H.Page->ID(), QRectF(5, 0, 5, 5));

    // The page named here is the one being edited, so G1's link to it must survive.
    ClearLinksToPage(&H.W, H.Page->ID());
    EXPECT_EQ(Targets("G1"), QStringList({Target->ID(), H.Page->ID()}));

    // Targets are emptied in place: G1 still has two links in the same order, and only the first
    // has lost its page.
    ClearLinksToPage(&H.W, Target->ID());
    EXPECT_EQ(Targets("A"), QStringList({QString()}));
    EXPECT_EQ(Targets("G1"), QStringList({QString(), H.Page->ID()}));
}

TEST_F(EditorProcsTest, ADemoProjectIsOneOfTheTwoOpenedFromTheDemoFolderWithItsPages)
{
    const QString demoId = "4BB2B3FF-785D-4E7B-ABF9-4B71E218CB1C";
    const QString inDemo = GetDemoFolder() + "/Demo.vd";
    struct Case {
        const char* Name;
        QString Id;
        QString File;
        int ExtraPages;
        bool Demo;
    };
    // The first two cases differ only in the ID. Each later case changes one thing about the
    // first: the folder, the ID or the number of pages. The folder case appends "2" to the demo
    // folder's name, so a plain comparison of the path's beginning would wrongly accept it.
    const Case cases[] = {
        {"demo", demoId, inDemo, 0, true},
        {"other demo", "ACBDE9CD-74B0-4614-AAAD-39065A04EE17", inDemo, 0, true},
        {"copy saved elsewhere", demoId, "/tmp/Demo.vd", 0, false},
        {"folder named like the demo folder", demoId, GetDemoFolder() + "2/Demo.vd", 0, false},
        {"another project", "11111111-2222-3333-4444-555555555555", inDemo, 0, false},
        {"grown past its pages", demoId, inDemo, 40, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new document for each case keeps the 40 extra pages of one from counting in another.
        TMemoryDocument doc;
        doc.ProjectParam().ID = c.Id;
        for (int i = 0; i < c.ExtraPages; ++i)
            doc.AddPage(doc.MainModule(), QStringLiteral("P%1").arg(i));
        doc.AddPage(doc.MainModule(), "Home");
        EXPECT_EQ(IsDemoProject(&doc, c.File), c.Demo);
    }
    EXPECT_FALSE(IsDemoProject(static_cast<TVellAbstractDocument*>(nullptr), inDemo));
}
