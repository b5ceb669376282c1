// What the canvas's components tell the window: pages learn which components
// link to them as those components come and go, hovering a component with a
// link points at its targets, and interactions follow the components they
// aim at.
#include "RealWindowFixture.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellComLinkSources.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include "common/QtPrinters.h"

#include "LinkSetup.h"
#include "MainWindowProbe.h"
#include "common/InteractionsRegistration.h"

#include <QAction>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <iterator>

namespace {

// Drives a project of two pages through the window and checks what its components report: the link
// sources listed for a page, the arrows shown on hover and the targets of interactions. The
// constructor puts a source and a target button on the home page. Tests link components to the
// other page or aim the source at the target, then reopen, delete or hover and look at the
// document, the indicators or the painted picture. Reopening a page reads its components anew, so
// IDs are kept across that step and components looked up again.
class MainWindowComEventsTest : public TRealWindowTest {
protected:
    MainWindowComEventsTest() : TRealWindowTest(QSize(1100, 700))
    {
        // Comes before the project is made, and the destructor undoes it after the window is gone,
        // so the registration outlives the components that use it.
        RegisterInteractions();
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        home = Tree()->GetCurrentOpenPage();
        other = document.AddPage(document.MainModule(), "Other");
        // The page was added to the document directly, so the tree is loaded again before pages
        // are opened through it.
        Tree()->LoadProject(true);
        Tree()->OpenPage(home);
        target = window->InsertComAtContentPoint("Button", QPointF(300, 200));
        source = window->InsertComAtContentPoint("Button", QPointF(40, 40));
        sourceID = source->ID();
        targetID = target->ID();
        TWorkerData& worker = *AppOption()->Worker();
        // These options belong to the application, not the window, so a test's changes would carry
        // over to the next one; the destructor puts them back.
        saved = {worker.IsShowComInteractiveTargetFlag, AppOption()->IsLeftPanelVisible,
                 AppOption()->IsRightPanelVisible};
        QCoreApplication::processEvents();
    }
    ~MainWindowComEventsTest() override
    {
        AppOption()->Worker()->IsShowComInteractiveTargetFlag = saved.TargetFlag;
        AppOption()->IsLeftPanelVisible = saved.LeftPanel;
        AppOption()->IsRightPanelVisible = saved.RightPanel;
        // Closed here because the base class's destructor runs after this one, when the
        // interactions are already unregistered.
        window.reset();
        UnregisterInteractions();
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }
    TVellLinkDragManager& Manager() const { return *TMainWindowProbe::LinkDragManager(*window); }
    TVellComponent* Com(const QString& id) const { return Root().GetComByID(id, true); }
    // Replaces the whole selection. The actions are refreshed last because a disabled QAction
    // ignores trigger(), and DeleteCom triggers one right after this.
    void SelectOnly(const QString& id)
    {
        Root().SelNone(false);
        Root().AddComToSelItems(Com(id));
        Root().SelCurrentItems();
        window->ActionListUpdate();
    }
    // Deletes through the window's action, so that Act_Undo can bring the component back. A failed
    // assertion here leaves this helper but not the test that called it.
    void DeleteCom(const QString& id)
    {
        SelectOnly(id);
        window->Action("Act_DeleteCom")->trigger();
        ASSERT_EQ(Com(id), nullptr);
    }
    // The components that the page lists as linking to it.
    QStringList LinkSourcesOf(TVellPage* page) const
    {
        QStringList ids;
        // A page without a record gives null, which the loop condition turns into an empty list.
        const TVellComLinkSources* sources = window->ProjectManager()->Document()->FindLinkSources(page);
        for (int i = 0; sources && i < sources->Count(); ++i)
            ids << sources->Item(i)->SourcePageID() + "/" + sources->Item(i)->ComID();
        return ids;
    }
    // Goes to the opposite page first, so the wanted one is really left and read again:
    // Reopen(home) opens other, then home. Component pointers taken before this call must not be
    // used after it.
    void Reopen(TVellPage* page)
    {
        Tree()->OpenPage(page == home ? other : home);
        Tree()->OpenPage(page);
        ASSERT_EQ(Worker().CurrentPage(), page);
    }
    // The first interactive entry, the one the tests fill. The reference cast throws std::bad_cast
    // for another entries type instead of giving null.
    TInteractiveEntry& EntryOf(TVellComponent& com) const
    {
        return *dynamic_cast<TInteractiveEntries&>(*com.InteractiveEntries()).Entry(0);
    }
    // Walks the events, their behaviours and their targets, and stops at the first target with the
    // ID. Entries after the first are not looked at.
    bool Aims(TVellComponent& from, const QString& id) const
    {
        for (const auto& event : EntryOf(from).Data->EventItems.Items)
            for (const auto& behaviour : event->BehaviourItems.Items)
                for (const auto& t : behaviour->TargetItems.Items)
                    if (t->TargetID == id)
                        return true;
        return false;
    }
    // The pointer enters and leaves the link area of a component, as the
    // component reports it.
    void HoverCom(const QString& id)
    {
        TVellComponent* com = Com(id);
        ASSERT_NE(com, nullptr);
        ASSERT_TRUE(com->OnComLinkEnter);
        com->OnComLinkEnter(com, TTriggerRecord{0, 0});
    }
    // Pairs with HoverCom(sourceID): the leave is reported for the source, whatever was hovered.
    void LeaveCom()
    {
        TVellComponent* com = Com(sourceID);
        ASSERT_TRUE(com->OnComLinkLeave);
        com->OnComLinkLeave(com, TTriggerRecord{0, 0});
    }
    // Counts by visibility, since an indicator in the manager's list can be hidden.
    int VisibleIndicators() const
    {
        return int(std::count_if(Manager().Indicators().begin(), Manager().Indicators().end(),
                                 [](const TVellLinkTargetIndicator* i) { return i->Visible(); }));
    }

    TVellPage* home = nullptr;
    TVellPage* other = nullptr;
    // Both pointers hold until the page is reopened or the component deleted; from then on the
    // tests go by sourceID and targetID.
    TVellComponent* target = nullptr;
    TVellComponent* source = nullptr;
    QString sourceID;
    QString targetID;
    struct {
        bool TargetFlag;
        bool LeftPanel;
        bool RightPanel;
    } saved;
};

TEST_F(MainWindowComEventsTest, APageKnowsTheComponentsThatLinkToItAsTheyComeAndGo)
{
    SelectOnly(sourceID);
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    const QStringList linked{home->ID() + "/" + sourceID};

    Reopen(home);
    // The lists are compared whole, so a link registered twice on reopening would fail too.
    EXPECT_EQ(LinkSourcesOf(other), linked) << "a component read from its page registers its link";
    Tree()->OpenPage(other);
    EXPECT_EQ(LinkSourcesOf(other), linked) << "leaving the page takes nothing from the project";
    Tree()->OpenPage(home);

    DeleteCom(sourceID);
    EXPECT_EQ(LinkSourcesOf(other), QStringList()) << "a deleted component no longer links";
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    ASSERT_NE(Com(sourceID), nullptr);
    EXPECT_EQ(LinkSourcesOf(other), linked) << "bringing it back brings its link back";
}

TEST_F(MainWindowComEventsTest, AGroupTakesTheLinksOfItsChildrenAlong)
{
    SelectOnly(sourceID);
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    Root().SelNone(false);
    Root().AddComToSelItems(Com(sourceID));
    Root().AddComToSelItems(Com(targetID));
    Root().SelCurrentItems();
    TVellGroup* group = Worker().Group(true, QString());
    ASSERT_NE(group, nullptr);
    const QString groupID = group->ID();
    Reopen(home);
    // The entry has to name the button inside the group, not the group, and deleting the group
    // must then remove it.
    ASSERT_EQ(LinkSourcesOf(other), QStringList{home->ID() + "/" + sourceID}) << "nested components register too";

    DeleteCom(groupID);
    EXPECT_EQ(LinkSourcesOf(other), QStringList());
}

TEST_F(MainWindowComEventsTest, HoveringALinkedComponentPointsAtItsTargetsWhereBothPanelsShow)
{
    SelectOnly(sourceID);
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    // A second target beside the page link, so one hover has to show two arrows.
    ASSERT_TRUE(window->CompleteInteractiveTarget(source, &EntryOf(*source), targetID, QString(), QVariant()));
    Root().SelNone(false);
    AppOption()->Worker()->IsShowComInteractiveTargetFlag = true;

    HoverCom(sourceID);
    EXPECT_EQ(VisibleIndicators(), 2) << "the page and the target component";
    LeaveCom();
    EXPECT_EQ(VisibleIndicators(), 0) << "leaving the component hides them";

    // Shown again first, so that the zero after zooming comes from the zoom and not from the
    // earlier leave.
    HoverCom(sourceID);
    ASSERT_EQ(VisibleIndicators(), 2);
    window->WorkScrollArea()->SetScaleValue(2);
    EXPECT_EQ(VisibleIndicators(), 0) << "a new zoom hides arrows drawn for the old one";
    window->WorkScrollArea()->SetScaleValue(1);

    // The panel cases each put their panel back before the next check, so each zero has a single
    // cause.
    window->SwitchFuncPanel(TFuncPanelType::fpHelp);
    HoverCom(sourceID);
    EXPECT_EQ(VisibleIndicators(), 0) << "no arrows while the help panel replaces the project panel";
    LeaveCom();
    window->SwitchFuncPanel(TFuncPanelType::fpProject);

    window->CollapseRightPanel(true);
    HoverCom(sourceID);
    EXPECT_EQ(VisibleIndicators(), 0) << "no arrows with the right panel hidden";
    LeaveCom();
    window->CollapseRightPanel(false);

    AppOption()->Worker()->IsShowComInteractiveTargetFlag = false;
    HoverCom(sourceID);
    EXPECT_EQ(VisibleIndicators(), 0) << "the option switched off shows none";
}

// The real pointer crossing a page in the editor: the component with a link
// and an interaction points at its targets as before, and none of the others
// gets links for being crossed, lists and menus among them.
TEST_F(MainWindowComEventsTest, CrossingAPageWithThePointerMakesLinksForNoComponentWithoutAny)
{
    SelectOnly(sourceID);
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    ASSERT_TRUE(window->CompleteInteractiveTarget(source, &EntryOf(*source), targetID, QString(), QVariant()));
    static const char* const kinds[] = {"Menu",  "List",  "Tab",       "Tree",     "ComboBox", "BreadCrumbs",
                                        "Label", "Shape", "TextInput", "CheckBox", "MenuBar",  "RadioButtonGroup"};
    QStringList crossed;
    for (int i = 0; i < int(std::size(kinds)); ++i) {
        // Four to a row: i = 5 lands at (10 + 1 * 120, 260 + 1 * 90), which is (130, 350). Bounds
        // of 100 by 60 then leave gaps of 20 across and 30 down.
        const QPointF at(10 + (i % 4) * 120, 260 + (i / 4) * 90);
        TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(kinds[i]), at);
        ASSERT_NE(com, nullptr) << kinds[i];
        // In view and apart from each other at their top left corners, where
        // the pointer goes (a menu grows down to hold its rows).
        com->SetBounds(at.x(), at.y(), 100, 60);
        crossed << com->ID();
    }
    Root().SelNone(false);
    // The components are read anew and checked for links before the pointer moves, so links found
    // after the crossing were made by it.
    Reopen(home);
    AppOption()->Worker()->IsShowComInteractiveTargetFlag = true;
    for (const QString& id : crossed + QStringList{targetID}) {
        ASSERT_NE(Com(id), nullptr) << qPrintable(id);
        EXPECT_FALSE(Com(id)->HasLinks()) << "read " << qPrintable(Com(id)->TypeID());
    }

    QWindow* screen = window->windowHandle();
    const QPoint away(window->width() - 5, window->height() - 5);
    // Starts from the window's far corner, so that the first move onto a component is a real
    // enter.
    QTest::mouseMove(screen, away);
    // The target is crossed too: being aimed at must not make a component show arrows or gain
    // links.
    for (const QString& id : crossed + QStringList{targetID}) {
        QTest::mouseMove(screen, FormPointOfCom(*Com(id), QPointF(8, 8)));
        EXPECT_TRUE(Com(id)->IsHovered()) << qPrintable(Com(id)->TypeID());
        EXPECT_EQ(VisibleIndicators(), 0) << qPrintable(Com(id)->TypeID());
    }
    QTest::mouseMove(screen, FormPointOfCom(*Com(sourceID)));
    EXPECT_EQ(VisibleIndicators(), 2) << "the page and the target component";
    QTest::mouseMove(screen, away);
    EXPECT_EQ(VisibleIndicators(), 0) << "leaving the component hides them";
    for (const QString& id : crossed + QStringList{targetID})
        EXPECT_FALSE(Com(id)->HasLinks()) << "crossed " << qPrintable(Com(id)->TypeID());
}

// How many pixels of two equal-sized patches differ by more than a little in
// some channel.
static int DifferingPixels(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // One channel is enough, and a difference of exactly 24 does not count: red 200
            // against 224 passes as alike, against 225 it differs.
            if (std::abs(qRed(p) - qRed(q)) > 24 || std::abs(qGreen(p) - qGreen(q)) > 24
                || std::abs(qBlue(p) - qBlue(q)) > 24)
                ++count;
        }
    return count;
}

// Two tables and a row of dots among components of mixed kinds: the pointer
// crossing them makes links for none that holds none, and the table whose
// second row links to a page still marks that row, and that row alone.
TEST_F(MainWindowComEventsTest, HoveringTablesMakesNoLinksAndALinkedRowKeepsItsMark)
{
    static const char* const kinds[] = {"Button",   "Label", "Shape", "TextInput", "CheckBox",    "List",
                                        "ComboBox", "Tab",   "Menu",  "Circle",    "BreadCrumbs", "Tree"};
    // All on the phone page and in view, below the two buttons.
    QStringList crossed;
    for (int i = 0; i < int(std::size(kinds)); ++i) {
        // Five to a row: i = 7 lands at (10 + 2 * 72, 410 + 1 * 50), which is (154, 460). Bounds
        // of 66 by 40 leave gaps of 6 across and 10 down.
        const QPointF at(10 + (i % 5) * 72, 410 + (i / 5) * 50);
        TVellComponent* com = window->InsertComAtContentPoint(QString::fromLatin1(kinds[i]), at);
        ASSERT_NE(com, nullptr) << kinds[i];
        com->SetBounds(at.x(), at.y(), 66, 40);
        crossed << com->ID();
    }
    TVellComponent* plain = window->InsertComAtContentPoint("Table", QPointF(10, 260));
    TVellComponent* linked = window->InsertComAtContentPoint("Table", QPointF(195, 260));
    TVellComponent* dots = window->InsertComAtContentPoint("PageControlEx", QPointF(10, 360));
    ASSERT_TRUE(plain && linked && dots);
    // Both tables get the same size, so that equal offsets in them show the same drawing apart
    // from the mark.
    plain->SetBounds(10, 260, 175, 90);
    linked->SetBounds(195, 260, 175, 90);
    const QString plainID = plain->ID(), linkedID = linked->ID(), dotsID = dots->ID();
    SelectOnly(linkedID);
    // Areas count from zero, so 1 is the second row.
    ASSERT_TRUE(LinkSelectedTo(*window, 1, other));
    Root().SelNone(false);
    Reopen(home);
    ASSERT_TRUE(Com(linkedID)->HasLinks());
    for (const QString& id : crossed + QStringList{plainID, dotsID})
        EXPECT_FALSE(Com(id)->HasLinks()) << "read " << qPrintable(Com(id)->TypeID());

    // The pointer crosses each row of both tables and each dot, then the
    // other components at their top left corners.
    QWindow* screen = window->windowHandle();
    const QPoint away(window->width() - 5, window->height() - 5);
    const auto hover = [&](const QString& id, QPointF at) {
        QTest::mouseMove(screen, FormPointOfCom(*Com(id), at));
        EXPECT_TRUE(Com(id)->IsHovered()) << qPrintable(Com(id)->TypeID());
    };
    // With three rows sharing a height of 90, the heights 15, 45 and 75 are the middles of rows of
    // 30.
    for (const QString& id : {plainID, linkedID})
        for (const qreal y : {15, 45, 75})
            hover(id, {100, y});
    for (const qreal x : {20, 60, 100, 140, 180})
        hover(dotsID, {x, 20});
    for (const QString& id : crossed)
        hover(id, {8, 8});
    // The pointer leaves before the picture is taken, so that no hovered look enters the
    // comparison.
    QTest::mouseMove(screen, away);
    crossed << plainID << dotsID;
    for (const QString& id : crossed)
        EXPECT_FALSE(Com(id)->HasLinks()) << "crossed " << qPrintable(Com(id)->TypeID());

    // The mark sits in the bottom right corner of the row's area; the same
    // corner of the unlinked table, drawn alike, has none.
    const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const auto corner = [&](const QString& id, int row) {
        TVellComponent& com = *Com(id);
        // The linked table gives the area for both, as the plain one has no links to ask. The
        // patch starts 28 in from the row's bottom right corner and is 26 wide, so it stops 2
        // short of the edges.
        const QRectF area = Com(linkedID)->Links()->AreaRect(row);
        return shot.copy(QRect(FormPointOfCom(com, area.bottomRight() - QPointF(28, 28)), QSize(26, 26)));
    };
    // A patch has 26 * 26 = 676 pixels. More than 20 differing ones count as a mark, while up to 2
    // are allowed where the drawing should be alike.
    EXPECT_GT(DifferingPixels(corner(linkedID, 1), corner(plainID, 1)), 20) << "the linked row is marked";
    EXPECT_LE(DifferingPixels(corner(linkedID, 0), corner(plainID, 0)), 2) << "the first row is not";
    EXPECT_LE(DifferingPixels(corner(linkedID, 2), corner(plainID, 2)), 2) << "the last row is not";
    EXPECT_FALSE(Com(plainID)->HasLinks());
}

TEST_F(MainWindowComEventsTest, InteractionsFollowTheComponentTheyAimAt)
{
    ASSERT_TRUE(window->CompleteInteractiveTarget(source, &EntryOf(*source), targetID, QString(), QVariant()));
    // Points into the source's own record, so it is used up to the reopening below and not after.
    TInteractiveCommand* command = source->LastInteractiveRec.Command.get();
    ASSERT_NE(command, nullptr);
    ASSERT_FALSE(command->Params.IsEmpty());
    const QString paramName = command->Params.At(0)->ParamName;

    // The target reports a new value for the command it runs.
    ASSERT_TRUE(target->OnInteractiveParamChanged);
    // The target reports the change, but the value has to arrive in the command that the source
    // holds.
    target->OnInteractiveParamChanged(target, command->CmdName, paramName, QVariant(QStringLiteral("changed")));
    EXPECT_EQ(command->GetValue(paramName), QVariant(QStringLiteral("changed")));

    Reopen(home);
    EXPECT_TRUE(Aims(*Com(sourceID), targetID)) << "emptying the canvas for another page removes nothing";

    // Reopening also took the target off the canvas and the aim stayed; a deletion must remove it
    // from the source.
    DeleteCom(targetID);
    EXPECT_FALSE(Aims(*Com(sourceID), targetID)) << "nothing aims at a deleted component";
}

} // namespace
