/*
 * Checks how a group behaves while it is worked on: selection and its listeners, editing, mouse
 * presses, writing to XML, freeing children, screenshots, leaving the page and the limit on
 * nesting. GroupFixture loads a small page for each of its tests and logs the root's selection
 * notices through L into Log. What a group asks of its surroundings is recorded by the fake worker
 * in Calls and Presses, so tests empty those lists before the step they measure. The remaining
 * tests make their own worker, and the colour picker and link flag tests also set up objects
 * reached through global functions.
 */
#include "ComFakeLinks.h"
#include "GroupTestWorker.h"
#include "common/ComPlacement.h"

#include "base/utils/UAppRes.h"

#include "base/core/Error.h"
#include "model/components/core/UVellColorsManagerIntf.h"
#include "base/texts/UMessageID.h"

#include <gtest/gtest.h>

using namespace GroupTest;

namespace {

// Listeners that share one Log show the order in which they were told. Log is a plain pointer, so
// the list must outlive the notifications.
struct Listener {
    QStringList* Log;
    QString Name;
    void Selected() { *Log << Name; }
    void Added(TVellGroup*, const QList<TVellComponent*>& coms) { *Log << Name + QString::number(coms.size()); }
};

class GroupFixture : public ::testing::Test {
protected:
    TFakeGroupWorker W;
    QStringList Log;
    Listener L{&Log, "sel"};

    void SetUp() override
    {
        // A and B are 50 x 20 at 10,10 and 100,10. G is 100 x 100 at 200,200, with G1 over its 0
        // to 40 square and G2 over its 50 to 90 square.
        W.Load(Controls(Ctl("Button", "A", 10, 10, 50, 20, 0) + Ctl("Button", "B", 100, 10, 50, 20, 1) +
                        Ctl("__group__", "G", 200, 200, 100, 100, 2,
                            Ctl("Button", "G1", 0, 0, 40, 40, 0) + Ctl("Label", "G2", 50, 50, 40, 40, 1))));
        // Registered after loading, so selection changes made by the load itself are not logged.
        W.Root->AddComsSelectedChangedNotify(TVellGroupSelectedsChangedEvent(&L, &Listener::Selected));
    }
};

} // namespace

TEST(GroupListeners, AreKeptOnceAndToldNewestFirst)
{
    TFakeGroupWorker w;
    QStringList log;
    Listener first{&log, "first"}, second{&log, "second"};
    TVellRootGroup& root = *w.Root;
    // Each event is a fresh temporary. Spotting the repeat here, and finding the entry to remove
    // further down, therefore rests on the same object and method, not on the same event instance.
    root.AddComsAddNotify(TVellGroupAddChildEvent(&first, &Listener::Added));
    root.AddComsAddNotify(TVellGroupAddChildEvent(&first, &Listener::Added));
    root.AddComsAddNotify(TVellGroupAddChildEvent(&second, &Listener::Added));
    // The null pointers just give the list a length of two; Added reads its size and never touches
    // the items.
    root.NotificationComsAdd({nullptr, nullptr});
    EXPECT_EQ(log, QStringList({"second2", "first2"}));

    log.clear();
    root.RemoveComsAddNotify(TVellGroupAddChildEvent(&first, &Listener::Added));
    // An empty list is still announced, hence the "second0" that follows.
    root.NotificationComsAdd({});
    EXPECT_EQ(log, QStringList({"second0"}));
}

TEST_F(GroupFixture, SelCurrentItemsNotifiesAsManyTimesAsTheSelectionSays)
{
    struct Case {
        QStringList selected;
        int notifications;
    };
    // None: SelNone tells, and the empty result is told again.
    for (const Case& c : {Case{{}, 2}, Case{{"A"}, 1}, Case{{"A", "B"}, 1}}) {
        // Each pass starts from an empty selection, and the log is cleared after this reset so
        // that its own notices are not counted.
        W.Root->SelNone(false);
        Log.clear();
        for (const QString& id : c.selected)
            W.Root->AddComToSelItems(W.Com(id));
        // The components were only gathered until now; this call makes them the selection. Two of
        // them cause one notice, just like one, so the count does not grow with the selection.
        W.Root->SelCurrentItems();
        EXPECT_EQ(Log.size(), c.notifications) << c.selected.join(',').toStdString();
        EXPECT_EQ(W.Root->SelItems().size(), c.selected.size());
        for (TVellComponent* com : W.Root->Items())
            EXPECT_EQ(com->IsSelected(), c.selected.contains(com->ID()));
    }
}

TEST_F(GroupFixture, SelCurrentItemsSortsByStackingOrder)
{
    // G is added first but stands above A, so the sorted result shows that stacking decides and
    // not the order of adding.
    W.Root->AddComToSelItems(W.Com("G"));
    W.Root->AddComToSelItems(W.Com("A"));
    W.Root->SelCurrentItems();
    EXPECT_EQ(W.Root->SelItems(), QList<TVellComponent*>({W.Com("A"), W.Com("G")}));
}

TEST_F(GroupFixture, SelNoneWithoutCurrentPageChangesNothing)
{
    W.Root->SelOneItem(W.Com("A"));
    Log.clear();
    // Without a current page SelNone returns with the selection untouched and tells nobody,
    // although A is selected.
    W.CurrentPage = false;
    W.Root->SelNone(true);
    EXPECT_EQ(W.Root->GetSelOneItem(), W.Com("A"));
    EXPECT_TRUE(Log.isEmpty());
}

TEST_F(GroupFixture, SelAllSkipsLockedAndInvisibleInteractiveChildren)
{
    W.Root->CreateNewCom("Timer", QPointF(0, 0), false, "timer");
    W.Com("B")->SetIsLocked(true, false);
    // The root now holds A, the locked B, G and the timer; B and the timer are left out for
    // different reasons.
    W.Root->SelAll();
    EXPECT_EQ(W.Root->SelItems(), QList<TVellComponent*>({W.Com("A"), W.Com("G")}));
}

TEST(GroupSelection, SelAllOfASingleInvisibleInteractiveChildSelectsIt)
{
    TFakeGroupWorker w;
    TVellComponent* timer = w.Root->CreateNewCom("Timer", QPointF(0, 0), false, "");
    // With nothing else to choose, the rule that skips such a component gives way and the lone
    // timer is selected.
    w.Root->SelAll();
    EXPECT_EQ(w.Root->GetSelOneItem(), timer);
}

TEST_F(GroupFixture, SelectionModeComparesTypeIds)
{
    TVellGroup* g = W.Group("G");
    // No selection and a single component both count as the same type. A Button together with a
    // Label is the first mix.
    EXPECT_EQ(g->GetComSelecionMode(), TComSelectionMode::CsSameType);
    g->AddComToSelItems(W.Com("G1"));
    EXPECT_EQ(g->GetComSelecionMode(), TComSelectionMode::CsSameType);
    g->AddComToSelItems(W.Com("G2"));
    EXPECT_EQ(g->GetComSelecionMode(), TComSelectionMode::CsMultiType);
}

TEST_F(GroupFixture, EditingSwitchesClippingOffUpToTheRootAndRestoresIt)
{
    W.Load(Controls(Ctl("__group__", "O", 0, 300, 200, 200, 3,
                        Ctl("__group__", "M", 0, 0, 100, 100, 0,
                            Ctl("__group__", "I", 0, 0, 50, 50, 0, Ctl("Button", "X", 0, 0, 10, 10, 0))))));
    W.Root->SetClipChildren(true);
    // O starts with clipping off while the others have it on, so restoring by switching everything
    // on would be caught at the end.
    W.Group("O")->SetClipChildren(false);
    W.Group("M")->SetClipChildren(true);
    W.Group("I")->SetClipChildren(true);
    W.Group("I")->SetIsEditing(true);
    for (const char* id : {"O", "M", "I"})
        EXPECT_FALSE(W.Group(id)->ClipChildren()) << id;
    EXPECT_FALSE(W.Root->ClipChildren());
    W.Group("I")->SetIsEditing(false);
    EXPECT_TRUE(W.Root->ClipChildren());
    EXPECT_FALSE(W.Group("O")->ClipChildren());
    EXPECT_TRUE(W.Group("M")->ClipChildren());
    EXPECT_TRUE(W.Group("I")->ClipChildren());
}

TEST_F(GroupFixture, StopEditChangedNotifySuppressesExactlyOneNotification)
{
    TVellGroup* g = W.Group("G");
    QStringList edits;
    Listener edit{&edits, "edit"};
    g->AddGroupEditChangedNotify(TVellGroupEditChangedEvent(&edit, &Listener::Selected));
    QStringList states;
    g->OnEditingStateChange = [&](TVellGroup*, bool value) { states << (value ? "on" : "off"); };
    // The flag uses itself up: of the two changes that follow one is told, so edits holds a single
    // entry. OnEditingStateChange is a separate path that the flag does not silence, and it sees
    // both.
    g->SetIsStopEditChangedNotify(true);
    g->SetIsEditing(true);
    g->SetIsEditing(false);
    EXPECT_EQ(edits.size(), 1);
    EXPECT_EQ(states, QStringList({"on", "off"}));
}

TEST_F(GroupFixture, PressOnEmptySpotOfClosedGroupReachesTheWorkerOnlyForPlainLeftPress)
{
    struct Case {
        Fmx::TMouseButton button;
        Fmx::TShiftState shift;
        bool reaches;
    };
    const Case cases[] = {
        {Fmx::TMouseButton::Left, {}, true},
        {Fmx::TMouseButton::Right, {}, false},
        {Fmx::TMouseButton::Left, Fmx::TShiftState(Fmx::TShiftStateFlag::Shift), false},
        {Fmx::TMouseButton::Left, Fmx::TShiftState(Fmx::TShiftStateFlag::Double), false},
    };
    TVellGroup* g = W.Group("G");
    for (const Case& c : cases) {
        W.Presses.clear();
        // The point 95,5 inside G lies beyond G1 and G2, so it is an empty spot. The worker gets
        // it in page coordinates: 200 + 95 and 200 + 5 give 295,205.
        g->MouseDown(c.button, c.shift, 95, 5);
        EXPECT_EQ(W.Presses.size(), c.reaches ? 1u : 0u);
        if (c.reaches) {
            EXPECT_EQ(W.Presses.front(), QPointF(295, 205));
        }
    }
    // Once the press has picked the closed group, its selection frame takes
    // the drag: no rubber band starts.
    ASSERT_TRUE(g->IsSelected());
    W.Presses.clear();
    g->MouseDown(Fmx::TMouseButton::Left, {}, 5, 5);
    EXPECT_TRUE(W.Presses.empty());
    // A press on a child that takes hits is the child's.
    W.Com("G1")->SetHitTest(true);
    W.Presses.clear();
    g->MouseDown(Fmx::TMouseButton::Left, {}, 5, 5);
    EXPECT_TRUE(W.Presses.empty());
}

TEST_F(GroupFixture, DoubleClickEndsEditingOfTheActiveGroup)
{
    W.Enter(W.Group("G"));
    W.Group("G")->OnSelfDblClick();
    // The group does not close itself but asks the worker, and this is the one call recorded, so
    // entering G left no entry.
    EXPECT_EQ(W.Calls, QStringList({"EndEdit:G"}));
}

TEST_F(GroupFixture, ChildrenAreWrittenInStackingOrderAndNested)
{
    pugi::xml_document doc;
    // The node is a light handle into doc, so what ComPropertyToXML writes through it lands in
    // doc, which must stay alive while the nodes are read.
    pugi::xml_node element = doc.append_child("control");
    W.Group("G")->ComPropertyToXML(element);
    EXPECT_STREQ(element.attribute("controlTypeID").value(), "__group__");
    pugi::xml_node descriptors = element.child("groupChildrenDescriptors");
    ASSERT_TRUE(descriptors);
    QStringList ids;
    for (pugi::xml_node child : descriptors.children())
        ids << QString::fromUtf8(child.name()) + ":" + child.attribute("controlID").value();
    EXPECT_EQ(ids, QStringList({"control:G1", "control:G2"}));
}

TEST_F(GroupFixture, ShownStateReachesEveryDescendant)
{
    // Only G is switched, yet its child reports the change in both directions.
    W.Group("G")->SetIsShow(false);
    EXPECT_FALSE(W.Com("G1")->IsShowInParent());
    W.Group("G")->SetIsShow(true);
    EXPECT_TRUE(W.Com("G1")->IsShowInParent());
}

TEST_F(GroupFixture, DestroyingAGroupFreesItsChildren)
{
    bool freed = false;
    // The notice hangs on G1 while the removal below names G, so it fires only if destroying the
    // group destroys its children too. The lambda keeps a reference to freed, which must still
    // exist then.
    W.Com("G1")->AddFreeNotify([&](Rtl::TFreeNotifier*) { freed = true; });
    W.Root->RemoveChildCom(W.Com("G"), false, false);
    EXPECT_TRUE(freed);
    EXPECT_EQ(TFakeGroupWorker::Ids(W.Root), "A,B");
}

TEST_F(GroupFixture, ScreenshotOfTheSelectionCoversItsChildrenAndClearsTheSelection)
{
    // An empty selection gives a null image, not a picture of the whole page.
    EXPECT_TRUE(W.Root->MakeScreenShotForSelComs().isNull());
    W.Root->AddComToSelItems(W.Com("A"));
    W.Root->AddComToSelItems(W.Com("B"));
    W.Root->SelCurrentItems();
    const QImage image = W.Root->MakeScreenShotForSelComs();
    // A spans 10 to 60 and B 100 to 150 across, both 10 to 30 down, so the picture is 140 x 20
    // with the gap between them included and G left out.
    EXPECT_EQ(image.size(), QSize(140, 20));
    EXPECT_TRUE(W.Root->SelItems().isEmpty());
}

TEST(GroupLayoutMode, IsKeptAsSet)
{
    TFakeGroupWorker w;
    EXPECT_EQ(w.Root->ChildrenLayoutMode(), Fmx::TAlignLayout::None);
    w.Root->SetChildrenLayoutMode(Fmx::TAlignLayout::Client);
    EXPECT_EQ(w.Root->ChildrenLayoutMode(), Fmx::TAlignLayout::Client);
}

// ---- Colour picker

namespace {

// Stands in for the picker store. Close also resets Open, as a real closing would, and Closed
// counts the calls so that a needless or repeated one shows.
class FakeColors : public IVellColorsManager {
public:
    bool Open = false;
    int Closed = 0;
    bool IsPopup() const override { return Open; }
    void Close() override
    {
        ++Closed;
        Open = false;
    }
};

} // namespace

TEST(GroupSelection, SelNoneClosesAnOpenColourPickerEvenWithoutAPage)
{
    struct Case {
        bool open;
        bool currentPage;
        int closed;
    };
    // The picker closes whether or not there is a current page, unlike the selection, which needs
    // one. If it is not open, Close must not be called at all.
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 1}, Case{false, true, 0}}) {
        TFakeGroupWorker w;
        // Held here for the whole pass because SetColorsManager does not keep the object alive, as
        // the check after the loop shows.
        auto colors = std::make_shared<FakeColors>();
        SetColorsManager(colors);
        colors->Open = c.open;
        w.CurrentPage = c.currentPage;
        w.Root->SelNone(true);
        EXPECT_EQ(colors->Closed, c.closed) << c.open << c.currentPage;
    }
    // A store that died is not reached.
    SetColorsManager(std::make_shared<FakeColors>());
    // The temporary was the sole owner and ended with the statement above. ColorsManager then
    // gives null, and the SelNone call below has to cope with it.
    EXPECT_EQ(ColorsManager(), nullptr);
    TFakeGroupWorker w;
    w.Root->SelNone(true);
}

namespace {

// A kind that may hold the user on the page, as a running form would.
class TSkipAskedKind : public TVellComponent {
public:
    using TVellComponent::TVellComponent;
    // False refuses to let the page go. Asked must point to a list before the page is left, since
    // it is used without a check.
    bool Answer = true;
    QStringList* Asked = nullptr;
    bool doBeforeSkipPage() override
    {
        *Asked << ID();
        return Answer;
    }
};

} // namespace

// Every child is asked in order, a plain component as much as a group, and
// the first that refuses keeps the page.
TEST(GroupSkipPage, EveryChildIsAskedUntilOneRefuses)
{
    struct Case {
        const char* Name;
        QString Refusing;
        bool Result;
        QStringList Asked;
    };
    // An empty Refusing matches no id, so all agree. When N1 inside G refuses, P1 has been asked
    // already and P2 is not asked any more.
    const Case cases[] = {{"all agree", "", true, {"P1", "N1", "P2"}},
                          {"a plain component refuses", "P1", false, {"P1"}},
                          {"one inside a group refuses", "N1", false, {"P1", "N1"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TFakeGroupWorker w;
        w.Load(Controls(Ctl("__group__", "G", 100, 100, 100, 100, 0, Ctl("Button", "G1", 0, 0, 40, 40, 0) +
                                                                        Ctl("Label", "G2", 50, 50, 40, 40, 1))));
        QStringList asked;
        const auto add = [&](IVellGroup* parent, const QString& id) {
            auto* com = TestSupport::CreateCom<TSkipAskedKind>(parent, QStringLiteral("Button"), &w, 0);
            com->_ResetID_(id);
            com->Asked = &asked;
            com->Answer = id != c.Refusing;
        };
        add(w.Root, "P1");
        add(w.Group("G"), "N1");
        add(w.Root, "P2");
        // Puts G between the two plain components. Without this the order of the questions could
        // not show that a group's child is asked when the group's turn comes.
        w.Root->MoveItem(0, 2);
        ASSERT_EQ(TFakeGroupWorker::Ids(w.Root), "P1,G,P2");
        EXPECT_EQ(w.Root->doBeforeSkipPage(), c.Result);
        EXPECT_EQ(asked, c.Asked);
    }
}

namespace {

// A chain of depth groups, each holding the next, the last holding a button.
QString NestedBranch(int depth, const QString& prefix = QStringLiteral("N"))
{
    // Built from the inside out: a depth of 2 gives N1 holding N2 holding NLeaf, and a depth of 0
    // gives the bare button. The prefix goes into each id, so branches on one page need different
    // prefixes.
    QString xml = Ctl("Button", prefix + "Leaf", 0, 0, 10, 10, 0);
    for (int level = depth; level > 0; --level)
        xml = Ctl("__group__", prefix + QString::number(level), 0, 0, 100, 100, 0, xml);
    return xml;
}

QString NestedGroups(int depth)
{
    // Renames the button so that a test can look it up simply as "Leaf".
    return Controls(NestedBranch(depth).replace("NLeaf", "Leaf"));
}

} // namespace

// Reading and writing components recurse per group level: a nest far deeper
// than any real page is refused with a message before anything is created.
TEST(GroupNesting, NestsBeyondTheLimitAreRefusedWhole)
{
    TFakeGroupWorker w;
    w.Load(NestedGroups(200));
    EXPECT_NE(w.Com("Leaf"), nullptr);
    pugi::xml_document doc;
    // Writing recurses per level just as reading does, so the accepted nest of 200 is also written
    // out.
    w.Group("N1")->ComPropertyToXML(doc.append_child("control"));

    TFakeGroupWorker deep;
    try {
        deep.Load(NestedGroups(300));
        FAIL() << "no error";
    } catch (const EPlainError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Groups are nested deeper than 256 levels; the components were not created."));
    }
    // The error alone would not show this: a load that failed halfway could have left the outer
    // groups behind.
    EXPECT_TRUE(deep.Root->Items().isEmpty());
}

// The deepest branch decides, wherever it stands among its siblings: side by
// side, branches do not add up.
TEST(GroupNesting, TheDeepestBranchDecides)
{
    struct TCase {
        const char* Name;
        QList<int> Depths;
        bool Refused;
    };
    // The edge lies between 255 groups around a button, which load, and 256, which do not. Two
    // branches of 200 pass, so depths are not summed, and 3 before 256 is refused, so the first
    // branch is not the only one measured.
    const TCase cases[] = {
        {"two branches of 200 side by side", {200, 200}, false},
        {"a shallow branch, then one beyond the limit", {3, 256}, true},
        {"a deep branch, then a shallow one", {255, 3}, false},
        {"just within the limit", {255}, false},
        {"just beyond the limit", {256}, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QString body;
        // The index in the prefix, B0N and B1N, keeps the ids of the branches apart.
        for (int i = 0; i < c.Depths.size(); ++i)
            body += NestedBranch(c.Depths[i], QStringLiteral("B%1N").arg(i));
        TFakeGroupWorker w;
        bool refused = false;
        try {
            w.Load(Controls(body));
        } catch (const EPlainError&) {
            refused = true;
        }
        EXPECT_EQ(refused, c.Refused);
        // Each branch gives one child of the root. In a refused load not even the shallow branch
        // that came first may remain.
        EXPECT_EQ(w.Root->Items().size(), c.Refused ? 0 : c.Depths.size());
    }
}

// A group keeps its children as components, not also as a copy of their XML:
// every level of a deep nest holding its whole subtree made memory grow with
// the square of the depth.
TEST(GroupNesting, AGroupDoesNotKeepItsChildrensXml)
{
    TFakeGroupWorker w;
    w.Load(NestedGroups(3));
    EXPECT_FALSE(w.Group("N1")->StoredXmlNode().child("groupChildrenDescriptors"));
    pugi::xml_document doc;
    pugi::xml_node written = doc.append_child("control");
    w.Group("N1")->ComPropertyToXML(written);
    // The inner descriptors belong to N2, so the nesting is written again from the components
    // themselves. In pugixml a missing child gives an empty node, so a gap anywhere in the chain
    // fails the check instead of crashing.
    EXPECT_TRUE(written.child("groupChildrenDescriptors").child("control").child("groupChildrenDescriptors"));
}

// The picture of a selection, as a library's thumbnail takes it, shows the
// components, not the editor's flag on a linked one; the flag stays on the
// page.
TEST(GroupScreenshot, LeavesTheEditorsLinkFlagOut)
{
    // Declared before w and so destroyed after it, which keeps the links alive as long as the
    // component that uses them.
    ComTest::TListInteractions interactions;
    QImage flag(16, 16, QImage::Format_ARGB32_Premultiplied);
    // Opaque magenta marks the flag. The search below relies on nothing else in the picture having
    // this colour.
    flag.fill(0xFFFF00FF);
    GetResourceManager().AddBitmap(QStringLiteral("linkFlag"), flag);
    TFakeGroupWorker w;
    w.Load(Controls(Ctl("Button", "A", 0, 0, 60, 40, 0)));
    TVellComponent* linked = w.Com("A");
    linked->SetLinkFlagVisible(true);
    // A link with a target is set as well as the flag's visibility, before anything is painted.
    ComTest::TListInteractions::LinksOf(*linked).Items[0].TargetPageID = "PAGE";
    QImage onPage(60, 40, QImage::Format_ARGB32_Premultiplied);
    onPage.fill(0);
    linked->PaintTo(onPage, 1);
    // Proves that the flag is really drawn in this state. Otherwise the search through the
    // screenshot could pass because there was no flag at all.
    ASSERT_EQ(onPage.pixelColor(50, 30).rgba(), 0xFFFF00FFu) << "the page shows the flag";
    w.Root->AddComToSelItems(linked);
    w.Root->SelCurrentItems();
    const QImage shot = w.Root->MakeScreenShotForSelComs();
    // The shot has the component's full 60 x 40, so the search below also covers the spot where
    // the flag was seen on the page.
    ASSERT_EQ(shot.size(), QSize(60, 40));
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            ASSERT_NE(shot.pixelColor(x, y).rgba(), 0xFFFF00FFu) << x << "," << y;
    // Leaving the flag out of the picture must not switch it off on the component itself.
    EXPECT_TRUE(linked->LinkFlagVisible());
    GetResourceManager().Add(QStringLiteral("linkFlag"));
}
