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
}

} // namespace
