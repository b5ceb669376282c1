// The selection of the open page on the real page worker: which group holds
// it as groups are entered and left or the page changes, selecting by IDs,
// and what the page's followers hear.
#include "UndoTestHarness.h"

#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UPageSelection.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;

namespace {

class PageSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // G holds K; the page holds A, B and G.
        H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Image", "B", 100, 40, 50, 20, 1) +
                        Ctl("__group__", "G", 200, 200, 90, 90, 2,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) +
                                Ctl("__group__", "K", 10, 60, 30, 30, 1, Ctl("Image", "K1", 0, 0, 10, 10, 0)))));
        FHeard = W.Events().SelectionChanged.Subscribe([this](const QList<TVellComponent*>* selection) {
            QStringList ids;
            if (selection)
                for (const TVellComponent* com : *selection)
                    ids << com->ID();
            Heard << (selection ? ids.join(',') : QStringLiteral("(none)"));
        });
    }
    QString Entered()
    {
        QStringList ids;
        for (const TVellGroup* group : Sel().EnteredGroups())
            ids << group->ID();
        return ids.join(',');
    }
    QString Items()
    {
        QStringList ids;
        for (const TVellComponent* com : Sel().Items())
            ids << com->ID();
        return ids.join(',');
    }
    TPageSelection& Sel() { return W.Selection(); }

    TRealHarness H;
    TVellPageWorker& W = H.W;
    QStringList Heard;

private:
    TEvent<const QList<TVellComponent*>*>::TSubscription FHeard;
};

TEST_F(PageSelectionTest, LeavingAnOuterGroupLeavesTheGroupsInsideItAndSelectsIt)
{
    W.EditGroup(H.GroupOf("K"), false, nullptr);
    EXPECT_EQ(Entered(), "G,K") << "entering K enters G on the way";
    EXPECT_EQ(Sel().ActiveGroup(), H.GroupOf("K"));
    EXPECT_TRUE(Sel().IsInsideGroup());

    Heard.clear();
    W.EndEditGroup(H.GroupOf("G"), false, false);
    EXPECT_EQ(Entered(), "");
    EXPECT_EQ(Sel().ActiveGroup(), H.Root());
    EXPECT_FALSE(Sel().IsInsideGroup());
    EXPECT_EQ(Items(), "G") << "the group left is selected in the page";
    EXPECT_EQ(Sel().Single(), H.Com("G"));
    ASSERT_FALSE(Heard.isEmpty());
    EXPECT_EQ(Heard.last(), "G");
    EXPECT_FALSE(H.GroupOf("K")->IsEditing());
    EXPECT_FALSE(H.GroupOf("G")->IsEditing());
}

// The groups entered on one page are gone with its components: nothing may
// point at them once another page is on the canvas.
TEST_F(PageSelectionTest, AnotherPageStartsAtItsRootWithNothingEntered)
{
    W.EditGroup(H.GroupOf("K"), false, nullptr);
    H.Load(Controls(Ctl("Button", "P", 10, 10, 50, 20, 0)));
    EXPECT_EQ(Entered(), "");
    EXPECT_EQ(Sel().ActiveGroup(), H.Root());
    EXPECT_FALSE(Sel().IsInsideGroup());
    EXPECT_EQ(Items(), "");
    EXPECT_EQ(Sel().Single(), nullptr);
}

TEST_F(PageSelectionTest, SelectingByIdsReplacesTheSelectionOfTheEditedGroupOnly)
{
    struct {
        const char* Group;
        QStringList Ids;
        bool Selected;
        const char* Items;
    } cases[] = {
        {"", {"B", "A"}, true, "A,B"},         // in stacking order
        {"", {"B", "Nope"}, true, "B"},        // unknown IDs passed over
        {"", {"Nope"}, false, "A"},            // nothing found: kept
        {"", {"G1"}, false, "A"},              // not a child of the edited group
        {"G", {"G1"}, false, "A"},             // G is not being edited
    };
    for (const auto& c : cases) {
        H.Root()->SelOneItem(H.Com("A"));
        TVellGroup* group = *c.Group ? H.GroupOf(c.Group) : H.Root();
        Heard.clear();
        EXPECT_EQ(Sel().SelectByIDs(*group, c.Ids), c.Selected) << c.Ids.join(',').toStdString();
        EXPECT_EQ(Items(), c.Items) << c.Ids.join(',').toStdString();
        if (c.Selected) {
            ASSERT_FALSE(Heard.isEmpty());
            EXPECT_EQ(Heard.last(), c.Items) << "followers hear the new selection";
        } else {
            EXPECT_TRUE(Heard.isEmpty()) << "nothing changed, nothing told";
        }
    }

    W.EditGroup(H.GroupOf("G"), false, nullptr);
    EXPECT_TRUE(Sel().SelectByIDs(*H.GroupOf("G"), {"K", "G1"}));
    EXPECT_EQ(Items(), "G1,K");
    H.GroupOf("G")->SelNone(true);
    EXPECT_EQ(Heard.last(), "(none)") << "an empty selection is told as none";
}

} // namespace
