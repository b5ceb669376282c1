// Editing inside groups on the real page worker: the rest of the page frozen
// and dimmed, the mask's hole over the edited group, leaving by Escape or by
// a click beside the group, and the command facade's grouping entries. Every
// recorded edit marks the page and its undo gives back the page's XML.
#include "UndoTestHarness.h"
#include "ui/editor/UPageKeyEdits.h"
#include "common/ModifiedMarkAccess.h"

#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UMain.h"
#include "ui/editor/UVellEditGroupMaskLayer.h"
#include "ui/editor/UVellTopLayer.h"

#include <gtest/gtest.h>

#include <ostream>

#include "common/QtPrinters.h"
#include "model/history/TUndoPage.h"


using namespace GroupTest;
using namespace UndoTest;

namespace {

using TFreezeState = UPlotvaneOptionsTypes::TFreezeState;

class GroupEditingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // G holds K; the page holds A, B and G.
        H.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Image", "B", 100, 40, 50, 20, 1) +
                        Ctl("__group__", "G", 200, 200, 90, 90, 2,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) +
                                Ctl("__group__", "K", 10, 60, 30, 30, 1,
                                    Ctl("Image", "K1", 0, 0, 10, 10, 0) + Ctl("Image", "K2", 20, 20, 10, 10, 1)))));
        W.WorkerParams().SetFreezeState(TFreezeState::FsLightVisible);
        SetModifiedMark(H.Page, false);
    }
    void Select(const QStringList& ids)
    {
        TVellGroup* active = H.Active();
        active->SelNone(false);
        for (const QString& id : ids)
            active->AddComToSelItems(active->GetComByID(id, false));
        active->SelCurrentItems();
    }
    // "id:h" for a component that takes the mouse, "id:-" for one that does
    // not, with its opacity.
    std::string State(const QStringList& ids)
    {
        QStringList states;
        for (const QString& id : ids) {
            TVellComponent* com = H.Com(id);
            states << QStringLiteral("%1:%2%3").arg(id, com->HitTest() ? "h" : "-").arg(com->Opacity());
        }
        return states.join(' ').toStdString();
    }
    TVellEditGroupMaskLayer* Mask() { return W.EditGroupMaskLayer(); }
    // The edited group's content in the mask's coordinates, less a pixel.
    QRectF HoleOver(const QString& id)
    {
        return Mask()->AbsoluteToLocal(H.GroupOf(id)->GetContentAbsoluteBounds()).adjusted(1, 1, -1, -1);
    }
    // A click (press and release without a drag) at a point of the page.
    void ClickOnPage(const QPointF& pagePoint)
    {
        const QPointF absolute = H.Root()->LocalToAbsolute(pagePoint);
        static_cast<IVellGroupPageWorker&>(W).WorkerMouseDown(Fmx::TMouseButton::Left, Fmx::TShiftStateFlag::Left, absolute);
        auto* layer = static_cast<TVellTopLayer*>(W.TopLayer());
        const QPointF local = layer->AbsoluteToLocal(absolute);
        layer->MouseUp(Fmx::TMouseButton::Left, {}, local.x(), local.y());
    }

    TRealHarness H;
    TVellPageWorker& W = H.W;
};

} // namespace

TEST_F(GroupEditingTest, NestedEditingFreezesAndDimsEverythingOutsideTheEditedGroup)
{
    const QStringList all{"A", "B", "G", "G1", "K", "K1", "K2"};
    EXPECT_EQ(State(all), "A:h1 B:h1 G:h1 G1:-1 K:-1 K1:-1 K2:-1");

    // Entering K enters G on the way.
    W.EditGroup(H.GroupOf("K"), true, nullptr);
    ASSERT_EQ(W.ActiveGroup(), H.GroupOf("K"));
    EXPECT_EQ(State(all), "A:-0.5 B:-0.5 G:h1 G1:-0.5 K:h1 K1:h1 K2:h1");
    ASSERT_NE(Mask(), nullptr);
    EXPECT_TRUE(Mask()->Visible());
    EXPECT_FALSE(Mask()->HitTest()) << "presses go through the mask to the page";
    EXPECT_EQ(Mask()->MaskRect(), Mask()->LocalRect());
    EXPECT_EQ(Mask()->HollowRect(), HoleOver("K"));

    // The canvas setting changes the dimming of what is frozen, and only that.
    W.WorkerParams().SetFreezeState(TFreezeState::FsInvisible);
    EXPECT_EQ(State({"A", "G1", "K1"}), "A:-0 G1:-0 K1:h1");
    W.WorkerParams().SetFreezeState(TFreezeState::FsVisible);
    EXPECT_EQ(State({"A", "G1", "K1"}), "A:-1 G1:-1 K1:h1");
    W.WorkerParams().SetFreezeState(TFreezeState::FsLightVisible);

    // Leaving K gives back G's other children; the page stays frozen.
    W.EndEditGroup(H.GroupOf("K"), true, false);
    ASSERT_EQ(W.ActiveGroup(), H.GroupOf("G"));
    EXPECT_EQ(State(all), "A:-0.5 B:-0.5 G:h1 G1:h1 K:h1 K1:-1 K2:-1");
    EXPECT_EQ(Mask()->HollowRect(), HoleOver("G"));

    W.EndEditGroup(H.GroupOf("G"), true, false);
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    EXPECT_EQ(State(all), "A:h1 B:h1 G:h1 G1:-1 K:-1 K1:-1 K2:-1");
    EXPECT_FALSE(Mask()->Visible());
    EXPECT_EQ(Mask()->HollowRect(), QRectF());
}

TEST_F(GroupEditingTest, FrozenComponentsKeepTheirOwnOpacityAndLockedOnesStayInert)
{
    H.Com("B")->SetIsLocked(true, false);
    H.Com("A")->SetOpacity(0.3);
    W.EditGroup(H.GroupOf("G"), false, nullptr);
    W.EndEditGroup(H.GroupOf("G"), false, false);
    EXPECT_FALSE(H.Com("B")->HitTest());
    EXPECT_TRUE(H.Com("A")->HitTest());
    // The component's own value comes back, not what the control showed.
    EXPECT_EQ(H.Com("A")->Opacity(), H.Com("A")->Alpha().Value());
    const std::string before = H.PageXml().toStdString();
    W.EditGroup(H.GroupOf("G"), false, nullptr);
    W.Session().SavePageComsData(false);
    EXPECT_EQ(H.PageXml().toStdString(), before) << "dimming never reaches the page's data";
}

TEST_F(GroupEditingTest, EscapeLeavesTheInnermostGroupOneLevelAtATime)
{
    W.EditGroup(H.GroupOf("K"), false, nullptr);
    const int steps = H.Manager().CurrentPage()->Header();
    EXPECT_TRUE(W.KeyEdits().HandleEditKey(Qt::Key_Escape, {}));
    EXPECT_EQ(W.ActiveGroup(), H.GroupOf("G"));
    EXPECT_EQ(H.Selected(), "K") << "the group left is selected in its parent";
    EXPECT_TRUE(W.KeyEdits().HandleEditKey(Qt::Key_Escape, {}));
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    EXPECT_EQ(H.Manager().CurrentPage()->Header(), steps + 2) << "each leave is a step";
    EXPECT_FALSE(W.KeyEdits().HandleEditKey(Qt::Key_Escape, {})) << "nothing to leave at the page";
}

TEST_F(GroupEditingTest, AClickBesideTheEditedGroupWithNothingSelectedLeavesIt)
{
    W.EditGroup(H.GroupOf("G"), false, nullptr);
    // Inside the group's hole: only the selection goes.
    ClickOnPage(QPointF(205, 205));
    EXPECT_EQ(W.ActiveGroup(), H.GroupOf("G"));
    // Beside it, but something was selected: the click only drops it.
    Select({"G1"});
    ClickOnPage(QPointF(600, 500));
    EXPECT_EQ(W.ActiveGroup(), H.GroupOf("G"));
    EXPECT_EQ(H.Selected(), "");
    // Beside it with nothing selected: the editing ends.
    ClickOnPage(QPointF(600, 500));
    EXPECT_EQ(W.ActiveGroup(), H.Root());
    EXPECT_FALSE(Mask()->Visible());
}

TEST_F(GroupEditingTest, EditsMarkThePageAndUndoGivesBackItsXmlExactly)
{
    struct Case {
        const char* Name;
        std::function<void()> Edit;
    };
    const Case cases[] = {
        {"group", [&] { Select({"A", "G"}); ASSERT_NE(W.Group(true, QString()), nullptr); }},
        {"ungroup", [&] { Select({"G"}); W.UnGroup(true, true, nullptr); }},
        {"group inside an edited group",
         [&] {
             W.EditGroup(H.GroupOf("K"), false, nullptr);
             Select({"K1", "K2"});
             ASSERT_NE(W.Group(true, QString()), nullptr);
         }},
        {"assign", [&] { ASSERT_TRUE(W.AssignComPropValue({H.Com("A"), H.Com("B")}, "X", 33)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        SetUp();
        H.Manager().CurrentPage()->Clear();
        const std::string before = H.PageXml().toStdString();
        c.Edit();
        EXPECT_NE(H.PageXml().toStdString(), before);
        EXPECT_TRUE(H.Page->IsModified());
        // Leaving fits each group left to its children, within the steps.
        W.EndEditAllGroup();
        const std::string after = H.PageXml().toStdString();
        while (H.Manager().CanUndo())
            H.Manager().Undo();
        EXPECT_EQ(H.PageXml().toStdString(), before);
        while (H.Manager().CanRedo())
            H.Manager().Redo();
        EXPECT_EQ(H.PageXml().toStdString(), after);
    }
}

TEST_F(GroupEditingTest, FacadeGroupsOnlyWhereItMayAndArrangesTheEditedGroup)
{
    TMain facade;
    // Without a canvas every command is a no-op.
    facade.Edit_Com_AlignLeft();
    facade.EditAction().Group();
    facade.Edit_EnterGroup();

    facade.SetPageWorker(&W);
    EXPECT_EQ(facade.EditAction().PageWorker, &W);
    EXPECT_EQ(facade.ProjectAction().PageWorker, &W);

    // Every child of an edited group selected: grouping them would empty it.
    W.EditGroup(H.GroupOf("G"), false, nullptr);
    Select({"G1", "K"});
    facade.EditAction().Group();
    EXPECT_EQ(TUndoTestWorker::Ids(H.GroupOf("G")), "G1,K");
    H.GroupOf("G")->SetIsAllowEmpty(true);
    facade.EditAction().Group();
    EXPECT_EQ(H.GroupOf("G")->Items().size(), 1);
    facade.Edit_LeaveGroup();
    EXPECT_EQ(W.ActiveGroup(), H.Root());

    // At the page every child may be grouped.
    Select({"A", "B", "G"});
    facade.EditAction().Group();
    EXPECT_EQ(H.Root()->Items().size(), 1);
    facade.EditAction().UnGroup();
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "A,B,G");
    EXPECT_EQ(H.Selected(), "A,B,G");

    // Arranging acts on the active group's selection.
    Select({"A", "B"});
    facade.Edit_Com_AlignRight();
    EXPECT_EQ(H.Com("A")->X(), 100);
    facade.Edit_Com_BringtoFront();
    EXPECT_EQ(TUndoTestWorker::Ids(H.Root()), "G,A,B");

    // Entering needs one selected group.
    Select({"G"});
    facade.Edit_EnterGroup();
    EXPECT_EQ(W.ActiveGroup(), H.GroupOf("G"));
}

TEST_F(GroupEditingTest, TheMaskDimsAroundItsHoleAndPaintsNothingWithoutOne)
{
    TVellEditGroupMaskLayer mask(&W);
    mask.SetBounds(0, 0, 100, 80);
    mask.SetVisible(true);
    mask.SetMaskRect(mask.LocalRect());
    const QImage plain = mask.MakeScreenshot(1);
    EXPECT_EQ(qAlpha(plain.pixel(5, 5)), 0) << "no hole: no group is edited";

    mask.SetHollowRect(QRectF(20, 20, 40, 30));
    const QImage dimmed = mask.MakeScreenshot(1);
    EXPECT_EQ(qAlpha(dimmed.pixel(40, 35)), 0) << "the edited group stays clear";
    // Black at 8 % around it.
    EXPECT_NEAR(qAlpha(dimmed.pixel(5, 5)), 20, 2);
    EXPECT_NEAR(qAlpha(dimmed.pixel(90, 70)), 20, 2);
    EXPECT_EQ(qRed(dimmed.pixel(5, 5)), 0);
}
