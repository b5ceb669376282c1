// Editor presses and hover on components: who gets a press (the selection
// frame, the component beneath, the curve adjuster's handler or the rubber
// band's top layer), the connector's context menu, hover in text selection
// mode and the link-area reports.
#include "ComFakeLinks.h"
#include "GroupTestWorker.h"
#include "common/ComPlacement.h"

#include "model/components/core/UVellComEditorWorkerIntf.h"

#include <gtest/gtest.h>

using namespace GroupTest;
using ComTest::TListInteractions;
using Fmx::TMouseButton;
using Fmx::TShiftState;
using Fmx::TShiftStateFlag;

namespace {

QString Pt(const QPointF& p)
{
    return QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
}

// A control that logs the presses it gets, in its own coordinates.
class TPressLog : public Fmx::TControl {
public:
    TPressLog(QStringList& log, QString name) : FLog(log), FName(std::move(name)) {}
    void MouseDown(TMouseButton, TShiftState, qreal x, qreal y) override
    {
        FLog << FName + ":" + Pt(QPointF(x, y));
    }

private:
    QStringList& FLog;
    QString FName;
};

// The page worker with a selection frame, a top layer, the curve adjuster's
// handler and menus, logging what components ask of them.
class TFakeEditorWorker : public TFakeGroupWorker, public IVellComEditorWorker {
public:
    TFakeEditorWorker()
    {
        Frame.SetBounds(100, 50, 10, 10);
        Layer.SetBounds(0, 0, 10, 10);
    }

    QStringList Log;
    TPressLog Frame{Log, "frame"};
    TPressLog Layer{Log, "top"};
    bool CurveTakesPress = false;

    Fmx::TControl* SelectFrame() override { return &Frame; }
    // Exactly the left or exactly the right button.
    bool SelectFrameHitAvailable(TShiftState shift) const override
    {
        return shift == TShiftStateFlag::Left || shift == TShiftStateFlag::Right;
    }
    void SelectFrameMouseDownFromCom(TMouseButton button, TShiftState shift, const QPointF& point) override
    {
        Log << "fromCom";
        Frame.MouseDown(button, shift, point.x(), point.y());
    }
    Fmx::TControl* TopLayer() override { return &Layer; }
    // Showing moves the layer onto the scroll area, which sits elsewhere.
    void ShowTopLayer() override
    {
        Log << "showTop";
        Layer.SetPosition(QPointF(-20, -30));
    }
    bool CurveAdjusterNotSelfAreaMouseDown(TVellComponent* com, TMouseButton, TShiftState,
                                           const QPointF& point) override
    {
        Log << "curve:" + com->ID() + "@" + Pt(point);
        return CurveTakesPress;
    }
    void ShowPopupMenu(const TVellMenuModelPtr& menu, const QPointF& screenPoint) override
    {
        Log << "menu:" + menu->Item(0).Caption + "@" + Pt(screenPoint);
    }
};

class TFakeAdjuster : public Fmx::TControl, public IVellCurveAdjuster {
public:
    TVellComponent* Connector = nullptr;
    IVellComEditorWorker* Worker = nullptr;
    TVellMenuModelPtr ComMenu = MenuNamed("com");
    TVellMenuModelPtr PageMenu = MenuNamed("page");

    Fmx::TControl& AdjusterControl() override { return *this; }
    TVellComponent* Arrow() const override { return Connector; }
    TVellMenuModelPtr ComPopupMenu() const override { return ComMenu; }
    TVellMenuModelPtr PagePopupMenu() const override { return PageMenu; }
    IVellComEditorWorker* EditorWorker() const override { return Worker; }
    QPointF StartAbsolutePoint() const override { return {}; }
    QPointF EndAbsolutePoint() const override { return {}; }
    QPointF ControlAbsolutePoint() const override { return {}; }
    void SetStartAbsolutePoint(const QPointF&) override {}
    void SetEndAbsolutePoint(const QPointF&) override {}
    void SetControlAbsolutePoint(const QPointF&) override {}
    void SetArrowRect(const QRectF&) override {}
    void SetControlPointVisible(bool) override {}
    void SetOnChanging(TAdjusterEvent) override {}
    void SetOnChanged(TAdjusterEvent) override {}
    void ShowSelf() override {}

private:
    static TVellMenuModelPtr MenuNamed(const QString& caption)
    {
        auto menu = std::make_shared<TVellMenuModel>();
        menu->AddItem(caption, caption, [] {});
        return menu;
    }
};

// A connector-like kind: only the left half of its bounds is its shape.
class THalfKind : public TVellComponent, public IVellCurveAdjustable {
public:
    using TVellComponent::TVellComponent;
    IVellCurveAdjuster* Adjuster = nullptr;
    IVellCurveAdjuster* CurveAdjuster() const override { return Adjuster; }
    void SetCurveAdjuster(IVellCurveAdjuster* adjuster) override { Adjuster = adjuster; }
    bool IsCurved() const override { return false; }

protected:
    bool DoContainSelectionPoint(const QPointF& p) const override
    {
        return p.x() >= 0 && p.x() < Width() / 2 && p.y() >= 0 && p.y() < Height();
    }
};

class ComEditorInputTest : public ::testing::Test {
protected:
    TListInteractions interactions;
    TFakeEditorWorker W;
    // A: (10,10) 60x40, its shape x 10..40. B beneath it: (40,0) 50x50,
    // its shape x 40..65.
    THalfKind* B = Add("B", 40, 0, 50, 50);
    THalfKind* A = Add("A", 10, 10, 60, 40);

    THalfKind* Add(const QString& id, qreal x, qreal y, qreal w, qreal h, TVellGroup* group = nullptr)
    {
        auto* com = TestSupport::CreateCom<THalfKind>(group ? group : W.Root, "TestKind", &W, -1);
        com->_ResetID_(id);
        com->SetBounds(x, y, w, h);
        group = group ? group : W.Root;
        group->ResetComsZOrder();
        return com;
    }
    static QString Ids(const QList<TVellComponent*>& coms)
    {
        QStringList ids;
        for (const TVellComponent* com : coms)
            ids << com->ID();
        return ids.join(',');
    }
};

TEST_F(ComEditorInputTest, PressesGoWhereTheShiftStateAndTheShapeSay)
{
    const TShiftState left = TShiftStateFlag::Left;
    const TShiftState right = TShiftStateFlag::Right;
    struct Case {
        const char* Name;
        TMouseButton Button;
        TShiftState Shift;
        QPointF Point; // on A
        bool CurveTakes;
        bool BLocked;
        QString Selected;
        QStringList Log;
    } cases[] = {
        // A's shape: A alone selected, the frame gets (15,15) - (100,50).
        {"left on the shape", TMouseButton::Left, left, {5, 5}, false, false, "A", {"fromCom", "frame:-85,-35"}},
        {"right on the shape", TMouseButton::Right, right, {5, 5}, false, false, "A", {"fromCom", "frame:-85,-35"}},
        // The frame takes neither of these: nothing happens.
        {"left with Alt", TMouseButton::Left, left | TShiftStateFlag::Alt, {5, 5}, false, false, "pre", {}},
        {"no button state", TMouseButton::Left, {}, {5, 5}, false, false, "pre", {}},
        // Off A's shape, on B's: B takes the press in its own coordinates
        // (15,15) and selects itself; (55,15) - (100,50).
        {"off the shape, B beneath", TMouseButton::Left, left, {45, 5}, false, false, "B",
         {"fromCom", "frame:-45,-35"}},
        // Nothing beneath: the selection is cleared, the curve adjuster's
        // handler asked, and the top layer, once shown at (-20,-30), gets
        // the absolute point less its place: (68,40) and (55,15).
        {"off every shape", TMouseButton::Left, left, {58, 30}, false, false, "",
         {"curve:A@58,30", "showTop", "top:88,70"}},
        {"a locked one beneath", TMouseButton::Left, left, {45, 5}, false, true, "",
         {"curve:A@45,5", "showTop", "top:75,45"}},
        {"the adjuster's handler takes it", TMouseButton::Left, left, {58, 30}, true, false, "", {"curve:A@58,30"}},
    };
    THalfKind* pre = Add("pre", 300, 300, 20, 20);
    for (const Case& c : cases) {
        W.Log.clear();
        W.Layer.SetPosition(QPointF(0, 0));
        W.CurveTakesPress = c.CurveTakes;
        B->SetIsLocked(c.BLocked, false);
        W.Root->SelOneItem(pre);
        A->MouseDown(c.Button, c.Shift, c.Point.x(), c.Point.y());
        EXPECT_EQ(c.Selected, Ids(W.Root->SelItems())) << c.Name;
        EXPECT_EQ(c.Log, W.Log) << c.Name;
    }
}

TEST_F(ComEditorInputTest, OnlyChildrenOfTheActiveGroupAreSelectedByAPress)
{
    W.Load(Controls(Ctl("__group__", "G", 200, 200, 100, 100, 2, Ctl("Button", "G1", 0, 0, 40, 40, 0))));
    TVellGroup* g = W.Group("G");
    TVellComponent* g1 = W.Com("G1");
    g1->MouseDown(TMouseButton::Left, TShiftStateFlag::Left, 5, 5);
    EXPECT_TRUE(g->SelItems().isEmpty());
    EXPECT_TRUE(W.Log.isEmpty());

    W.Enter(g);
    g1->MouseDown(TMouseButton::Left, TShiftStateFlag::Left, 5, 5);
    EXPECT_EQ("G1", Ids(g->SelItems()));
    EXPECT_EQ((QStringList{"fromCom", "frame:105,155"}), W.Log);
}

TEST_F(ComEditorInputTest, ShiftOrCtrlAddsToTheSelectionWithoutTheFrame)
{
    W.Root->SelOneItem(B);
    A->MouseDown(TMouseButton::Left, TShiftStateFlag::Left | TShiftStateFlag::Shift, 5, 5);
    EXPECT_EQ("B,A", Ids(W.Root->SelItems()));
    // Off its shape a component is not added.
    W.Root->SelOneItem(B);
    A->MouseDown(TMouseButton::Left, TShiftStateFlag::Left | TShiftStateFlag::Ctrl, 58, 30);
    EXPECT_EQ("B", Ids(W.Root->SelItems()));
    EXPECT_TRUE(W.Log.isEmpty());
}

class ConnectorMenuTest : public ComEditorInputTest {
protected:
    TFakeAdjuster Adjuster;
    void SetUp() override
    {
        // The adjuster lies over the page with an offset of its own.
        Adjuster.SetBounds(5, 5, 400, 400);
        Adjuster.Connector = A;
        Adjuster.Worker = &W;
        A->Adjuster = &Adjuster;
    }
    QStringList Menus() const { return W.Log.filter("menu:"); }
};

TEST_F(ConnectorMenuTest, RightPressOpensTheAdjustersMenuForWhereItLands)
{
    A->MouseDown(TMouseButton::Right, TShiftStateFlag::Right, 5, 5);
    EXPECT_EQ(QStringList{"menu:com@15,15"}, Menus());

    W.Log.clear();
    A->MouseDown(TMouseButton::Right, TShiftStateFlag::Right, 58, 30);
    EXPECT_EQ(QStringList{"menu:page@68,40"}, Menus());

    W.Log.clear();
    A->MouseDown(TMouseButton::Left, TShiftStateFlag::Left, 5, 5);
    A->Adjuster = nullptr;
    A->MouseDown(TMouseButton::Right, TShiftStateFlag::Right, 5, 5);
    EXPECT_TRUE(Menus().isEmpty());
}

TEST_F(ConnectorMenuTest, AnAdjusterWithoutWorkerOrMenuShowsNothing)
{
    Adjuster.PageMenu = nullptr;
    Adjuster.ShowPopupMenu(QPointF(300, 300));
    Adjuster.Worker = nullptr;
    Adjuster.ShowPopupMenu(QPointF(10, 10));
    EXPECT_TRUE(Menus().isEmpty());
}

// Hover in the editor while a text selection mode is active. C, far away,
// was hovered before each move.
TEST_F(ComEditorInputTest, TextSelectionHoverFollowsTheShape)
{
    THalfKind* C = Add("C", 300, 300, 20, 20);
    // G covers A's right end below y = 30 (absolute x 66..96, y 30..60).
    W.Load(Controls(Ctl("__group__", "G", 66, 30, 30, 30, 3, Ctl("Button", "G1", 0, 0, 30, 30, 0))));
    const QList<TVellComponent*> all{A, B, C, W.Com("G"), W.Com("G1")};
    struct Case {
        const char* Name;
        TSelectionMode Mode;
        QPointF Point; // on A
        bool EditG;
        QString Hovered;
    } cases[] = {
        {"no selection mode", TSelectionMode::None, {5, 5}, false, "C"},
        {"on the shape", TSelectionMode::TextSelection, {5, 5}, false, "A"},
        {"moving the cursor, on the shape", TSelectionMode::CursorPosChanging, {5, 5}, false, "A"},
        {"off the shape, B beneath", TSelectionMode::TextSelection, {45, 5}, false, "B"},
        {"off every shape", TSelectionMode::TextSelection, {56, 5}, false, "C"},
        {"off the shape, G beneath", TSelectionMode::TextSelection, {58, 30}, false, "G"},
        // The active group's child is hovered; its siblings only are cleared.
        {"G edited, its child beneath", TSelectionMode::TextSelection, {58, 30}, true, "C,G1"},
    };
    for (const Case& c : cases) {
        W.Active = c.EditG ? W.Group("G") : W.Root;
        for (TVellComponent* com : all)
            com->SetIsHovered(com == C);
        A->SetSelectionMode(c.Mode);
        A->MouseMove({}, c.Point.x(), c.Point.y());
        QStringList hovered;
        for (TVellComponent* com : all)
            if (com->IsHovered())
                hovered << com->ID();
        EXPECT_EQ(c.Hovered, hovered.join(',')) << c.Name;
    }
}

// With more than one entry, moving over link areas in the editor reports
// them to the link-drag editors.
TEST_F(ComEditorInputTest, LinkAreasAreReportedAsTheMouseCrossesThem)
{
    TListInteractions::LinksOf(*A).Items = {{"P1", QRectF(0, 0, 20, 40)}, {"P2", QRectF(20, 0, 20, 40)}};
    A->AddEntry();
    QStringList reports;
    A->OnComLinkEnter = [&](TVellComponent*, const TTriggerRecord& t) {
        reports << "enter" + QString::number(t.LinkIndex);
    };
    A->OnComLinkLeave = [&](TVellComponent*, const TTriggerRecord& t) {
        reports << "leave" + QString::number(t.LinkIndex);
    };
    // Inside the area last reported nothing is said; the second area's left
    // edge is its own; off every link each move repeats the same trigger.
    for (qreal x : {5, 15, 20, 45, 50})
        A->MouseMove({}, x, 10);
    EXPECT_EQ((QStringList{"enter0", "enter1", "enter-1", "leave-1"}), reports);
}

} // namespace
