// Dragging a link from the selected component's link point: onto a page of
// the project tree, onto another component, onto nothing; and the arrows
// that show where a link point's link and interactions lead.
#include "RealWindowFixture.h"

#include "base/options/UAppRuntimeOptions.h"
#include "ui/editor/UPageLinkBars.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "model/components/kinds/containers/UVellStackPanel.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "ui/editor/FormSetLinkPrompt.h"
#include "ui/editor/UVellLinkDragButtonBar.h"
#include "ui/editor/UVellLinkDragManager.h"
#include "ui/editor/UVellLinkTargetPageThumbPanel.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/props/ULinkListDragButton.h"
#include "ui/props/UVellPropPanelContainer.h"

#include "common/QtPrinters.h"

#include "LinkSetup.h"
#include "MainWindowProbe.h"
#include "ReviewedImage.h"
#include "common/CommandParams.h"
#include "common/InteractionsRegistration.h"
#include "common/TeamPageLock.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QTest>

#include <sstream>

namespace {

// Drives a whole main window with simulated pointer and key input, then checks the document, the
// undo steps and the drawn picture. The fixture's constructor builds a small project and leaves
// the button in source selected, which puts on the canvas the link point that the tests press. A
// press goes to the canvas host; while the drag runs, moves and the release go to the drag
// manager's sniffer host in window coordinates, so MoveDragTo and ReleaseDrag need a press that
// started a drag. The derived fixture sends the same gestures through the native window instead.
// Application options outlive a test, so the constructor saves those the tests change and the
// destructor puts them back.
class MainWindowLinkDragTest : public TRealWindowTest {
protected:
    // Builds the project shared by the tests: home and Other in the main module, Cart inside the
    // module Shop, and two buttons on home. The property tab is saved before it is changed, and
    // the remaining options are saved at the end, before a test body can touch them.
    MainWindowLinkDragTest() : TRealWindowTest(QSize(1100, 700))
    {
        RegisterInteractions();
        // The property area's tab is kept in the options from test to test:
        // the pictures show the page links tab whatever ran before.
        savedTab = AppOption()->Properties()->ComPropertiesShow;
        AppOption()->Properties()->ComPropertiesShow = UPlotvaneOptionsTypes::TVellComPropPanelType::PtLink;
        // Starts from a new project, so the document, its main module and the open page read below
        // belong to this test alone.
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        home = Tree()->GetCurrentOpenPage();
        other = document.AddPage(document.MainModule(), "Other");
        shop = document.AddModule(document.MainModule(), "Shop");
        cart = document.AddPage(shop, "Cart");
        // Shop is collapsed before the tree is loaded, so Cart has no visible row of its own. The
        // test of a link into a collapsed module depends on this.
        shop->SetIsExpanded(false);
        // The pages and the module were added straight to the document. Loading the tree again
        // gives them items, which FindTreeViewItem needs later.
        Tree()->LoadProject(true);
        Tree()->OpenPage(home);
        // The insertion order counts: the component inserted last is the selected one, so target
        // comes first and source second. Swapping the two lines would put the link point on the
        // wrong button.
        target = window->InsertComAtContentPoint("Button", QPointF(300, 200));
        source = window->InsertComAtContentPoint("Button", QPointF(40, 40));
        TWorkerData& worker = *AppOption()->Worker();
        // The values fill the unnamed struct by position, so they must stay in the order of its
        // members: BadLink, TargetFlag, LeftPanel.
        saved = {worker.IsDisplayBadLinkFrm, worker.IsShowComInteractiveTargetFlag, AppOption()->IsLeftPanelVisible};
        // Lets the window finish its pending layout and painting, so positions read by the test
        // body are the final ones.
        QCoreApplication::processEvents();
    }
    // Puts the options back and takes the window down before the interactions are unregistered, so
    // the registration outlasts the window and the components in it. The property tab is restored
    // after the window is gone, so that nothing the window does while closing can overwrite it.
    ~MainWindowLinkDragTest() override
    {
        TWorkerData& worker = *AppOption()->Worker();
        worker.IsDisplayBadLinkFrm = saved.BadLink;
        worker.IsShowComInteractiveTargetFlag = saved.TargetFlag;
        AppOption()->IsLeftPanelVisible = saved.LeftPanel;
        window.reset();
        AppOption()->Properties()->ComPropertiesShow = savedTab;
        UnregisterInteractions();
    }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellLinkDragManager& Manager() const { return *TMainWindowProbe::LinkDragManager(*window); }
    // The canvas takes simulated mouse events through this host. The cast to a reference throws if
    // the page worker sits on a host of another kind, which ends the test instead of passing on a
    // null.
    Fmx::TControlHost& CanvasHost() const { return dynamic_cast<Fmx::TControlHost&>(*Worker().Host()); }
    // Gives the button of the first link bar, or null when nothing with a link is selected. Bars
    // come and go with the selection, so the pointer should be fetched again after each change of
    // it.
    TVellLinkDragButton* LinkPoint() const
    {
        const auto& bars = Worker().LinkBars().LinkDragButtonbarList();
        return bars.isEmpty() ? nullptr : &bars.first()->DragBtn();
    }
    // Reads the link at each call instead of keeping it, so the same call shows the state before a
    // drop, after it and after undo or redo.
    QString Target() const { return source->Links()->TargetPageID(0); }
    // The first interactive entry of source, the one its link point stands for. Both the cast and
    // the dereference expect that entry to exist.
    TInteractiveEntry& Entry() const
    {
        return *dynamic_cast<TInteractiveEntries&>(*source->InteractiveEntries()).Entry(0);
    }
    // True as soon as one target of one behaviour of one event in the entry carries the
    // component's ID. IDs are compared, not pointers, so the answer depends only on what the
    // interaction stores.
    bool EntryTargets(const TVellComponent& com) const
    {
        for (const auto& event : Entry().Data->EventItems.Items)
            for (const auto& behaviour : event->BehaviourItems.Items)
                for (const auto& t : behaviour->TargetItems.Items)
                    if (t->TargetID == com.ID())
                        return true;
        return false;
    }

    // The pointer on the link point, as the canvas sees it.
    void PressLinkPoint(Fmx::TMouseButton button = Fmx::TMouseButton::Left)
    {
        TVellLinkDragButton* point = LinkPoint();
        ASSERT_NE(point, nullptr);
        const QPointF at = point->LocalToAbsolute(point->LocalRect().center());
        CanvasHost().HandleMouseMove({}, at);
        CanvasHost().HandleMouseDown(button, {}, at);
    }
    // The pointer first goes to a corner of the canvas and then onto the point, so the point sees
    // the pointer enter even if an earlier step had left it there.
    void HoverLinkPoint()
    {
        TVellLinkDragButton* point = LinkPoint();
        ASSERT_NE(point, nullptr);
        CanvasHost().HandleMouseMove({}, QPointF(1, 1));
        CanvasHost().HandleMouseMove({}, point->LocalToAbsolute(point->LocalRect().center()));
    }
    // Takes a node of the tree, so it serves modules as well as pages. The item's rectangle is
    // relative to the tree's viewport and is mapped from there to the window; the item must exist
    // and be laid out, or the point means nothing.
    QPointF FormPointOfTreePage(TVellAbstractNode* page) const
    {
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(page);
        return QPointF(Tree()->viewport()->mapTo(window.get(), Tree()->visualItemRect(item).center()));
    }
    // Goes through screen coordinates, because canvas components and window widgets share no
    // nearer common system. That way scrolling of the canvas is already taken into account.
    QPointF FormPointOfCom(const TVellComponent& com) const
    {
        return window->mapFromGlobal(com.LocalToScreen(com.LocalRect().center()));
    }
    QPointF FormPointOfControl(const Fmx::TControl& control, const QPointF& local) const
    {
        return window->mapFromGlobal(control.LocalToScreen(local));
    }
    // Feeds the drag directly in window coordinates. The sniffer host must exist, so a press has
    // to have started the drag; after a press that failed, the ASSERT reports it here.
    void MoveDragTo(const QPointF& formPoint)
    {
        ASSERT_NE(Manager().SnifferHost(), nullptr);
        Manager().SnifferHost()->HandleMouseMove({}, formPoint);
    }
    // Completes the drop at the given point. Callers move there first, because the target is
    // chosen while moving and the checks on ActiveItem are made between the two calls.
    void ReleaseDrag(const QPointF& formPoint)
    {
        Manager().SnifferHost()->HandleMouseUp(Fmx::TMouseButton::Left, {}, formPoint);
    }
    // The window as the pictures review it. The property area is blanked:
    // its rows depend on what earlier tests of the run loaded, and the
    // pictures are about the arrows and the drag line.
    QImage ReviewShot() const
    {
        QCoreApplication::processEvents();
        QImage shot = window->grab().toImage();
        if (QWidget* props = TMainWindowProbe::PropWindow(*window)) {
            QPainter painter(&shot);
            painter.fillRect(QRect(props->mapTo(window.get(), QPoint()), props->size()), Qt::darkGray);
        }
        return shot;
    }
    // Counts the indicators that are shown, not those that exist: the manager's list may still
    // hold indicators after they are hidden, so its size alone says nothing about what the user
    // sees.
    int VisibleIndicators() const
    {
        return int(std::count_if(Manager().Indicators().begin(), Manager().Indicators().end(),
                                 [](const TVellLinkTargetIndicator* i) { return i->Visible(); }));
    }

    // Nodes and components created by the constructor. Tests that delete a page, or close and open
    // the project, keep the IDs and look the objects up again instead of relying on these
    // pointers.
    TVellPage* home = nullptr;
    TVellPage* other = nullptr;
    TVellModule* shop = nullptr;
    // Lies inside the collapsed module, so its position in the tree is that of shop.
    TVellPage* cart = nullptr;
    // The component that interactions are aimed at. It stands away from source, so a drop on it
    // cannot hit source.
    TVellComponent* target = nullptr;
    // Selected when a test begins. Its first link and first interactive entry are what Target()
    // and Entry() read.
    TVellComponent* source = nullptr;
    // The three options as they were before the test, filled in one go by the constructor.
    struct {
        bool BadLink;
        bool TargetFlag;
        bool LeftPanel;
    } saved;
    UPlotvaneOptionsTypes::TVellComPropPanelType savedTab{};
};

TEST_F(MainWindowLinkDragTest, TheSelectedComponentShowsOneLinkPointPerLink)
{
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{source});
    // Compared with the component's own link count instead of a fixed number, so the check follows
    // whatever links a button has.
    ASSERT_EQ(Worker().LinkBars().LinkDragButtonbarList().size(), source->Links()->Count());
    TVellLinkDragButtonBar* bar = Worker().LinkBars().LinkDragButtonbarList().first();
    EXPECT_TRUE(bar->Visible());
    EXPECT_EQ(bar->Link(), dynamic_cast<TVellLinks&>(*source->Links()).Link(0));
    EXPECT_EQ(bar->InteractiveEntry(), &Entry());
    // A single link's point sits above the component's top right corner.
    const QRectF point = bar->LocalToAbsolute(bar->LocalRect());
    // Both rectangles are in the canvas's absolute coordinates, so they can be compared directly.
    // The extra unit in the next check allows for rounding where the point touches the top edge.
    const QRectF com = source->LocalToAbsolute(source->LocalRect());
    EXPECT_LT(point.bottom(), com.top() + 1);
    EXPECT_GT(point.right(), com.center().x());
    EXPECT_NEAR(point.width(), 13, 0.5) << "screen size at zoom 1";

    // Without a selection the bars are removed, not just hidden, so the list itself has to be
    // empty.
    Worker().ActiveGroup()->SelNone(true);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Worker().LinkBars().LinkDragButtonbarList().isEmpty()) << "no selection, no link points";
}

// A component pasted from elsewhere may be wider than an int counts: its link
// point still sits at its right end, not thrown billions of units to its left.
TEST_F(MainWindowLinkDragTest, APastedComponentBillionsOfUnitsWideKeepsItsLinkPointAtItsRightEnd)
{
    ASSERT_NE(source, nullptr);
    ASSERT_EQ(Worker().ActiveGroup()->SelItems(), QList<TVellComponent*>{source});
    // Copy and paste are sent as keys to the canvas, which needs the focus to take them.
    CanvasHost().setFocus();
    QTest::keyClick(&CanvasHost(), Qt::Key_C, Qt::ControlModifier);
    QString copied = QApplication::clipboard()->text();
    // The leading space keeps the pattern from matching a longer attribute name that ends in w.
    const QRegularExpression width(QStringLiteral(R"( w="\d+")"));
    ASSERT_TRUE(copied.contains(width)) << copied.toStdString();
    // Only the first match is replaced, which is why its position and length are worked out
    // separately. 3000000000 is above 2147483647, the largest 32-bit signed int, so a width forced
    // through an int could not keep its value.
    copied.replace(copied.indexOf(width), width.match(copied).capturedLength(), QStringLiteral(R"( w="3000000000")"));
    QApplication::clipboard()->setText(copied);
    QTest::keyClick(&CanvasHost(), Qt::Key_V, Qt::ControlModifier);
    QCoreApplication::processEvents();

    const QList<TVellComponent*> pasted = Worker().ActiveGroup()->SelItems();
    // The paste has to replace the selection with the new component alone; otherwise the bars
    // checked below could belong to source.
    ASSERT_EQ(pasted.size(), 1);
    TVellComponent* wide = pasted.first();
    ASSERT_NE(wide, source);
    // Proves that the width survived loading before the link point is judged by it. A width cut
    // down while reading would make the later checks pass without testing anything.
    ASSERT_GT(wide->Width(), 2.9e9);
    const auto& bars = Worker().LinkBars().LinkDragButtonbarList();
    ASSERT_EQ(bars.size(), 1);
    // The point's centre is taken into the component's own coordinates, where the right end is
    // simply Width(). At a width of 3000000000 the checks below accept 2970000000 to 3030000000,
    // and a negative y lies above the top edge.
    const QPointF point = wide->AbsoluteToLocal(bars.first()->LocalToAbsolute(bars.first()->LocalRect().center()));
    EXPECT_GT(point.x(), wide->Width() * 0.99) << "at the right end, not " << point.x();
    EXPECT_LT(point.x(), wide->Width() * 1.01);
    EXPECT_LT(point.y(), 0) << "above the component";
    // The clipboard is shared with whatever runs next, so the altered text is not left in it.
    QApplication::clipboard()->clear();
}

TEST_F(MainWindowLinkDragTest, TabsInOneRowGetTheirPointsSideBySideAboveThem)
{
    TVellComponent* tabs = window->InsertComAtContentPoint("Tab", QPointF(20, 400));
    ASSERT_NE(tabs, nullptr);
    const IVellComLinks& links = *tabs->Links();
    // At least two links are needed for "side by side" to mean anything.
    ASSERT_GE(links.Count(), 2);
    const auto& bars = Worker().LinkBars().LinkDragButtonbarList();
    ASSERT_EQ(bars.size(), links.Count());
    EXPECT_TRUE(Worker().LinkBars().IsAllLinkItemsHoriLayout());
    const QRectF com = tabs->LocalToAbsolute(tabs->LocalRect());
    for (int i = 0; i < links.Count(); ++i) {
        const QRectF point = bars.at(i)->LocalToAbsolute(bars.at(i)->LocalRect());
        // AreaRect gives the part of the component that belongs to link i, in the component's
        // coordinates. Mapping it to absolute ones lets each point be compared with its own tab
        // and not with the component as a whole.
        const QRectF area = tabs->LocalToAbsolute(links.AreaRect(i));
        EXPECT_TRUE(bars.at(i)->Visible()) << i;
        EXPECT_LT(point.bottom(), com.top() + 1) << "above the row of tabs";
        EXPECT_NEAR(point.center().x(), area.center().x(), 1) << "centred over its own tab " << i;
    }
}

TEST_F(MainWindowLinkDragTest, DroppingOnATreePageAimsTheLinkAsOneUndoStep)
{
    // Kept so that undo can be compared with the real starting value, whatever target a new
    // button's link has.
    const QString before = Target();
    PressLinkPoint();
    ASSERT_TRUE(Manager().IsDragging());
    // The runtime option is global to the application and must be set for exactly as long as the
    // drag lasts. It is checked again after the release.
    EXPECT_TRUE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));
    MoveDragTo(FormPointOfTreePage(other));
    // The target is already known while hovering, before the release. Checking it here tells a
    // wrongly found target apart from a drop that failed to apply.
    ASSERT_EQ(Manager().LinkSniffer()->ActiveItem().Kind, TLinkDragTarget::TKind::TreeItem);
    EXPECT_EQ(Manager().LinkSniffer()->CurveColor(), 0xCCFF461F) << "a page under the pointer turns the line red";
    ReleaseDrag(FormPointOfTreePage(other));
    EXPECT_FALSE(Manager().IsDragging());
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));
    EXPECT_EQ(Target(), other->ID());
    // The drop also takes over the page's name as the link's title, within the same step as the
    // target.
    EXPECT_EQ(dynamic_cast<TVellLinks&>(*source->Links()).Link(0)->Title, "Other");

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(Target(), before) << "one step takes the whole drag back";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(Target(), other->ID());
}

// On a busy page, a content panel's link point dragged onto a page of the
// tree: the shown layer includes that page and is named after it, in one
// step; the page being edited is never included.
TEST_F(MainWindowLinkDragTest, DroppingAPageOnAContentPanelShowsItInItsLayerAsOneStep)
{
    // The surrounding components make the comparison of the whole page meaningful: a change to a
    // neighbour would show in the XML.
    FillMixedPage(24);
    auto* panel = dynamic_cast<TVellContentPanel*>(window->InsertComAtContentPoint("ContentPanel", QPointF(640, 40)));
    ASSERT_NE(panel, nullptr);
    // Selects the panel alone, so the first link point is the panel's and PressLinkPoint takes
    // hold of the right one.
    Worker().RootGroup()->SelOneItem(panel);
    QCoreApplication::processEvents();
    auto* layer = dynamic_cast<TVellScrollArea*>(panel->SelectedItem());
    ASSERT_NE(layer, nullptr);
    // Writes the whole page into one unindented string. Comparing these strings covers every
    // component that is written, so undo has to restore the neighbours as well as the panel and
    // its layer.
    auto pageXml = [&] {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        Worker().RootGroup()->WriteChildrenXml(controls);
        std::ostringstream out;
        controls.print(out, "", pugi::format_raw);
        return out.str();
    };
    // Cuts the panel's area out of a grab of the window. The fixed pixel format keeps the
    // comparison of two pictures from depending on the format that the grab happens to have.
    auto panelPicture = [&] {
        QCoreApplication::processEvents();
        const QRect area(window->mapFromGlobal(panel->LocalToScreen({0, 0}).toPoint()), panel->Size().toSize());
        return window->grab().toImage().copy(area).convertToFormat(QImage::Format_RGB32);
    };
    const std::string before = pageXml();
    const QImage empty = panelPicture();
    // The ID is kept because undo and redo may build the component anew; it is used to find the
    // panel again further down.
    const QString panelID = panel->ID();

    PressLinkPoint();
    ASSERT_TRUE(Manager().IsDragging());
    MoveDragTo(FormPointOfTreePage(other));
    ReleaseDrag(FormPointOfTreePage(other));
    EXPECT_EQ(layer->Alias(), "Other");
    EXPECT_EQ(layer->PromptTextWhenEmpty(), "Other");
    // The inclusion is stored as a link of the layer's viewport, not of the layer itself.
    TVellLink* included = dynamic_cast<TVellLinks&>(*layer->ViewPort()->Links()).Link(0);
    ASSERT_NE(included, nullptr);
    EXPECT_EQ(included->TargetPageID(), other->ID());
    EXPECT_EQ(included->LinkType, TVellLinkType::ltIncludePage);
    EXPECT_TRUE(included->IsApplyIncludePage);
    EXPECT_NE(panelPicture(), empty) << "the layer shows the page's title";
    const std::string after = pageXml();

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    // A drop touches the panel's link, the layer's name and prompt, and the viewport's link. A
    // single undo must take all of these back, or the XML would differ.
    EXPECT_EQ(pageXml(), before) << "one step takes the panel and its layer back";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(pageXml(), after);

    // The page on the canvas dropped on its own panel changes nothing it shows.
    panel = dynamic_cast<TVellContentPanel*>(Worker().RootGroup()->GetComByID(panelID, true));
    ASSERT_NE(panel, nullptr);
    // Selecting the panel again makes the link point belong to the component that is on the page
    // now, after undo and redo.
    Worker().RootGroup()->SelOneItem(panel);
    QCoreApplication::processEvents();
    PressLinkPoint();
    MoveDragTo(FormPointOfTreePage(home));
    ReleaseDrag(FormPointOfTreePage(home));
    layer = dynamic_cast<TVellScrollArea*>(panel->SelectedItem());
    ASSERT_NE(layer, nullptr);
    // The included page is still Other. A page that included itself would have to show itself
    // inside its own layer without end, so this drop must leave both links and the name alone.
    EXPECT_EQ(dynamic_cast<TVellLinks&>(*layer->ViewPort()->Links()).Link(0)->TargetPageID(), other->ID());
    EXPECT_EQ(panel->Links()->TargetPageID(0), other->ID());
    EXPECT_EQ(layer->Alias(), "Other");
}

// The page a content panel's layer includes shows in the layer on the busy
// page, also after undo and redo and after the project is saved and opened
// again; the saved page holds nothing of it, and saving again writes it
// byte for byte as before.
TEST_F(MainWindowLinkDragTest, ALayerShowsItsIncludedPageWhichNeverGoesIntoTheSavedPage)
{
    Tree()->OpenPage(other);
    TVellComponent* shape = window->InsertComAtContentPoint("Shape", QPointF(40, 40));
    ASSERT_NE(shape, nullptr);
    shape->SetColor(0xFFE02020);
    ASSERT_NE(window->InsertComAtContentPoint("Label", QPointF(40, 200)), nullptr);
    ASSERT_NE(window->InsertComAtContentPoint("Button", QPointF(160, 200)), nullptr);
    // Taken in the page's coordinates. The layer shows the page from its own top left corner, so
    // the same numbers are later used as a point inside the panel.
    const QPointF shapeMiddle(shape->X() + shape->Width() / 2, shape->Y() + shape->Height() / 2);
    // The IDs are kept as text because the project is closed and opened again below, and the page
    // objects are not the same afterwards.
    const QString otherID = other->ID();
    const QString homeID = home->ID();
    Tree()->OpenPage(home);
    // Four rows of mixed kinds on the phone page, the panel below them.
    FillMixedPage(20);
    auto* panel = dynamic_cast<TVellContentPanel*>(window->InsertComAtContentPoint("ContentPanel", QPointF(200, 420)));
    ASSERT_NE(panel, nullptr);
    // The size decides what the picture shows: at a height of 200 the shape at y 40 is inside,
    // while the label and the button at y 200 start at the lower edge and are cut off.
    panel->SetBounds(200, 420, 170, 200);
    const QString panelID = panel->ID();
    // Counted before the page is included, so it is the number of components that belong to this
    // page itself. The saved file is compared with it later.
    const int ownComponents = [&] {
        QList<TVellComponent*> all;
        Worker().RootGroup()->GetAllChildComs(all);
        return int(all.size());
    }();
    // Looks the panel up at each call, so the helpers built on it keep working after undo, redo
    // and opening the project again.
    auto shownPanel = [&] {
        return dynamic_cast<TVellContentPanel*>(Worker().RootGroup()->GetComByID(panelID, true));
    };
    // Whether the included page's shape shows where the page has it.
    auto showsShape = [&] {
        TVellContentPanel* now = shownPanel();
        if (!now)
            return false;
        QCoreApplication::processEvents();
        const QImage shot = window->grab().toImage();
        const QRgb pixel = shot.pixel(window->mapFromGlobal(now->LocalToScreen(shapeMiddle).toPoint()));
        return qRed(pixel) > 200 && qGreen(pixel) < 80 && qBlue(pixel) < 80;
    };
    // Shortcuts reach only the active window, so the window is activated before each key.
    auto key = [&](Qt::Key k) {
        window->activateWindow();
        QTest::keyClick(window.get(), k, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };
    // The page as the project file stores it.
    auto storedHome = [&](const QString& file) {
        TZipFileEx zip;
        zip.Open(file, TZipMode::zmRead);
        QByteArray bytes;
        for (int i = 0; i < zip.FileCount(); ++i)
            if (zip.GetFileName(i) == QStringLiteral("VBX/%1.vbx").arg(homeID))
                bytes = zip.Read(i);
        zip.Close();
        return bytes;
    };
    // The dialog's answer is set before the shortcut, because the save dialog is answered while
    // the key is being handled. The answer has no extension; the file written has .vd added, so
    // that longer name is what gets returned.
    auto saveAs = [&](const QString& name) {
        saveDialog.Answer = folder + QLatin1Char('/') + name;
        window->activateWindow();
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCoreApplication::processEvents();
        return saveDialog.Answer + QStringLiteral(".vd");
    };

    QWidget& canvas = *window->WorkScrollArea()->Host();
    // Selects the panel by a real click, as the user would, and not through the selection's own
    // methods. The point is mapped from the window to the canvas widget that receives the click.
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, canvas.mapFrom(window.get(), FormPointOfCom(*panel).toPoint()));
    ASSERT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>{panel});
    // Shows that the pixel is not red to begin with; otherwise the check after the drop would
    // prove nothing.
    EXPECT_FALSE(showsShape());
    PressLinkPoint();
    MoveDragTo(FormPointOfTreePage(other));
    ReleaseDrag(FormPointOfTreePage(other));
    EXPECT_TRUE(showsShape());
    // tests/data/shell/content_panel_included_page.png, checked by eye: the
    // phone page's mixed rows and the selected panel below them showing the
    // included page's red shape (its label and button lie below the panel's
    // height and are cut off).
    ExpectLooksAsReviewed(canvas.grab().toImage(), "content_panel_included_page");
    auto* layer = dynamic_cast<TVellScrollArea*>(panel->SelectedItem());
    ASSERT_NE(layer, nullptr);
    // The shape, the label and the button are built inside the viewport as live components. This
    // is why the saved file has to be checked for not containing them.
    EXPECT_EQ(layer->ViewPort()->Items().size(), 3);

    key(Qt::Key_Z);
    EXPECT_FALSE(showsShape()) << "undone: the layer shows its prompt";
    key(Qt::Key_Y);
    EXPECT_TRUE(showsShape()) << "redone: the layer shows the page again";
    // What the layer shows is read only: a click on it selects the panel.
    auto click = [&](const QPoint& inWindow) {
        QTest::mouseClick(&canvas, Qt::LeftButton, {}, canvas.mapFrom(window.get(), inWindow));
        QCoreApplication::processEvents();
    };
    // The panel covers x 200 to 370 and y 420 to 620, so the point 100, 640 misses it and clears
    // the selection. Only then does the next click prove that it selects the panel.
    click(window->mapFromGlobal(Worker().RootGroup()->LocalToScreen(QPointF(100, 640)).toPoint()));
    ASSERT_TRUE(Worker().RootGroup()->SelItems().isEmpty()) << "a click on the empty page";
    const QPoint onShape = window->mapFromGlobal(shownPanel()->LocalToScreen(shapeMiddle).toPoint());
    click(onShape);
    // The click lands on the included shape, yet the selection must hold the panel alone and none
    // of the components shown inside it.
    EXPECT_EQ(Worker().RootGroup()->SelItems(), QList<TVellComponent*>{shownPanel()});

    const QString first = saveAs(QStringLiteral("Included"));
    const QByteArray stored = storedHome(first);
    // An empty result would mean that the entry was not found, and the comparison of the two saved
    // versions could then pass on two empty values.
    ASSERT_FALSE(stored.isEmpty());
    // Counts the opening control tags. Had the included page been written too, the count would be
    // higher by its three components.
    EXPECT_EQ(stored.count("<control "), ownComponents) << "the page's own components only";
    EXPECT_TRUE(stored.contains(otherID.toUtf8())) << "the layer's link is kept";

    // From here on the old pages, panel and layer must not be used. The code below goes through
    // homeID and through shownPanel(), which uses panelID.
    ASSERT_TRUE(window->CloseProject(false));
    openDialog.Answer = first;
    window->Action(QStringLiteral("Act_ProjectOpen"))->trigger();
    ASSERT_NE(Tree(), nullptr);
    Tree()->OpenPage(window->ProjectManager()->Document()->FindPageByID(homeID));
    EXPECT_TRUE(showsShape()) << "opened again";
    // Saved under another name, so the first file stays as it was and both versions can be
    // compared.
    const QByteArray again = storedHome(saveAs(QStringLiteral("Again")));
    EXPECT_TRUE(again == stored) << "saved again unchanged";
    // Neither saving, closing nor opening may have raised a message on the way.
    EXPECT_EQ(alerts.Messages.size(), 0);
}

TEST_F(MainWindowLinkDragTest, DroppingOnAModuleOrWithTheTreeHiddenSetsNothing)
{
    // One starting value serves both halves of the test, since the first drop must not change it
    // either.
    const QString before = Target();
    PressLinkPoint();
    MoveDragTo(FormPointOfTreePage(shop));
    EXPECT_TRUE(Manager().LinkSniffer()->ActiveItem().IsNone()) << "a module is no target";
    ReleaseDrag(FormPointOfTreePage(shop));
    EXPECT_EQ(Target(), before);

    // Only the option is switched here. The tree's items can still be located, so the drag goes to
    // the very point that would count as a target if the tree were shown.
    AppOption()->IsLeftPanelVisible = false;
    // Clearing the selection and selecting source again gives the second drag a newly made link
    // point.
    Worker().ActiveGroup()->SelNone(true);
    Worker().ActiveGroup()->AddComToSelItems(source);
    Worker().UpdateSelection();
    PressLinkPoint();
    MoveDragTo(FormPointOfTreePage(other));
    EXPECT_TRUE(Manager().LinkSniffer()->ActiveItem().IsNone()) << "a hidden tree is never a target";
    ReleaseDrag(FormPointOfTreePage(other));
    EXPECT_EQ(Target(), before);
}

// Another member takes the page while the user drags from the link point:
// the drop sets no link and adds no interaction.
TEST_F(MainWindowLinkDragTest, APageTheUserMayNotEditKeepsItsLinksAndInteractions)
{
    // The whole link content is compared, not just the target page, so a change to a title or
    // another detail would be noticed as well.
    const QString links = source->LinkContent();
    PressLinkPoint();
    {
        // The lock is taken after the press and held past the release. The drag thus begins while
        // editing is allowed, and the refusal has to come at the drop. The inner block ends the
        // lock.
        const TestSupport::TTeamPageLock team(*Worker().CurrentPage());
        MoveDragTo(FormPointOfTreePage(other));
        ReleaseDrag(FormPointOfTreePage(other));
    }
    EXPECT_EQ(source->LinkContent(), links) << "the refused edit leaves the link as it was";
    // Taking the page left nothing selected.
    Worker().ActiveGroup()->AddComToSelItems(source);
    // Brings back the link point for source. Without one LinkPoint() is null and the second half
    // could not start a drag.
    Worker().UpdateSelection();
    PressLinkPoint();
    {
        // The same order as above, now with a component as the target, which would add an
        // interaction instead of changing the link.
        const TestSupport::TTeamPageLock team(*Worker().CurrentPage());
        MoveDragTo(FormPointOfCom(*target));
        ReleaseDrag(FormPointOfCom(*target));
    }
    EXPECT_FALSE(EntryTargets(*target));
}

TEST_F(MainWindowLinkDragTest, DroppingOnAComponentAddsAnInteractionAsOneUndoStep)
{
    // The starting state has to be free of this target, or the check after the drop could pass
    // without the drop doing anything.
    ASSERT_FALSE(EntryTargets(*target));
    PressLinkPoint();
    MoveDragTo(FormPointOfCom(*target));
    ASSERT_EQ(Manager().LinkSniffer()->ActiveItem().Kind, TLinkDragTarget::TKind::CanvasCom);
    EXPECT_EQ(Manager().LinkSniffer()->ActiveItem().Com, target);
    ReleaseDrag(FormPointOfCom(*target));
    ASSERT_TRUE(EntryTargets(*target));
    EXPECT_TRUE(Entry().IsValidEntry());
    // The component also remembers the target added last; other tests read the command's
    // parameters from there.
    EXPECT_EQ(source->LastInteractiveRec.Target->TargetID, target->ID());

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_FALSE(EntryTargets(*target)) << "one step takes the interaction back";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_TRUE(EntryTargets(*target));
}

// A link dragged over a stack panel: numbered squares, one per panel, the
// panel of the square under the pointer shown in its place, and a drop on a
// square aims the switch at that panel; the panel shown before comes back.
TEST_F(MainWindowLinkDragTest, ALinkDroppedOnAStackPanelsSquareSwitchesToThatPanel)
{
    FillMixedPage(10);
    auto* stack = dynamic_cast<TVellStackPanel*>(window->InsertComAtContentPoint("StackPanel", QPointF(40, 260)));
    ASSERT_NE(stack, nullptr);
    // Adds panels until there are three. The check after the loop also catches a new stack panel
    // that starts with more than three.
    while (stack->Items().size() < 3)
        stack->AppendItem();
    ASSERT_EQ(stack->Items().size(), 3);
    const int shown = stack->ItemIndex();
    // Picks a panel other than the shown one: shown 1 gives 0, while shown 0 or 2 gives 1.
    // Otherwise neither the change while hovering nor the return afterwards could be seen.
    const int aimed = shown == 1 ? 0 : 1;
    // Inserting the stack panel selected it, so source is selected again to get its own link point
    // back.
    Worker().RootGroup()->SelOneItem(source);
    QCoreApplication::processEvents();
    const QList<QRectF> squares = stack->ChildLaySniffRects();
    ASSERT_EQ(squares.size(), stack->ItemCount());
    const QPointF corner = FormPointOfControl(*stack, QPointF(0, 0));
    // The squares are in the stack panel's coordinates. They are added to its corner in the window
    // without scaling, which holds as long as the canvas is at zoom 1.
    const QPointF onSquare = corner + squares.at(aimed).center();
    const QRect panelOnForm(corner.toPoint(), stack->Size().toSize());

    // Taken before the press, so that the later difference comes from the drag and what it shows.
    const QImage before = ReviewShot().copy(panelOnForm);
    PressLinkPoint();
    MoveDragTo(onSquare);
    // A reference to the manager's current item, so it has to be read before the next move changes
    // it.
    const TLinkDragTarget& item = Manager().LinkSniffer()->ActiveItem();
    ASSERT_EQ(item.Com, stack);
    EXPECT_EQ(item.Squares.size(), stack->ItemCount()) << "a square per panel";
    EXPECT_EQ(item.SniffIndex, aimed);
    EXPECT_EQ(stack->ItemIndex(), aimed) << "the panel under the pointer shows";
    const QImage over = ReviewShot();
    TestSupport::SaveImageForReview(over, "link_drag_over_stack_panel_square");
    int orange = 0;
    const QImage squaresShot = over.copy(panelOnForm);
    for (int y = 0; y < squaresShot.height(); ++y)
        for (int x = 0; x < squaresShot.width(); ++x) {
            const QRgb p = squaresShot.pixel(x, y);
            if (qRed(p) > 200 && qGreen(p) < 140 && qBlue(p) < 110)
                ++orange;
        }
    EXPECT_GT(orange, 40) << "the squares show in the link's colour";
    EXPECT_NE(squaresShot, before);

    // Beside the squares the panel is no target: released there, nothing.
    MoveDragTo(corner + QPointF(stack->Width() - 10, stack->Height() - 10));
    // The pointer is 10 units inside the lower right corner, still over the stack panel but on no
    // square, which is reported as index -1.
    EXPECT_EQ(Manager().LinkSniffer()->ActiveItem().SniffIndex, -1);
    MoveDragTo(onSquare);
    ReleaseDrag(onSquare);
    // Showing the aimed panel is only a preview. The drop stores the index in the interaction and
    // must leave the stack panel itself as it was.
    EXPECT_EQ(stack->ItemIndex(), shown) << "the panel shown before comes back";
    ASSERT_TRUE(EntryTargets(*stack));
    const TInteractiveTarget* aim = source->LastInteractiveRec.Target.get();
    ASSERT_NE(aim, nullptr);
    EXPECT_EQ(aim->TargetID, stack->ID());
    // Reads the stored parameter under the exact key SelecedIndex; the spelling has to match the
    // one used by the command.
    EXPECT_EQ(
        TestSupport::CommandParam(aim->CommandItems, InteractiveCommands::SwitchStackPanel, "SelecedIndex").toInt(),
        aimed)
        << "the switch takes the panel of the square, not the first one";
}

// The same over a content panel: a row per layer, named after it.
TEST_F(MainWindowLinkDragTest, ALinkDroppedOnAContentPanelsRowSwitchesToThatLayer)
{
    auto* panel = dynamic_cast<TVellContentPanel*>(window->InsertComAtContentPoint("ContentPanel", QPointF(40, 260)));
    ASSERT_NE(panel, nullptr);
    // Two layers are the least that can tell a correct choice from one that falls back to the
    // first.
    while (panel->Items().size() < 2)
        panel->AddChildPanel();
    Worker().RootGroup()->SelOneItem(source);
    QCoreApplication::processEvents();
    const QPointF corner = FormPointOfControl(*panel, QPointF(0, 0));
    // The offset is 60 across and 50 down. Counting 10 for the margin and 30 for the first row, y
    // 50 lies 10 below the top of the second row. A change to the margin or the row height moves
    // the rows away from this point.
    const QPointF onSecondRow = corner + QPointF(10 + 50, 10 + 30 + 10);
    PressLinkPoint();
    MoveDragTo(onSecondRow);
    const TLinkDragTarget& item = Manager().LinkSniffer()->ActiveItem();
    ASSERT_EQ(item.Com, panel);
    ASSERT_EQ(item.SquareTitles.size(), panel->Items().size());
    EXPECT_EQ(item.SquareTitles.at(1), panel->Items().at(1)->Alias());
    EXPECT_EQ(item.SniffIndex, 1);
    ReleaseDrag(onSecondRow);
    ASSERT_TRUE(EntryTargets(*panel));
    const TInteractiveTarget* aim = source->LastInteractiveRec.Target.get();
    ASSERT_NE(aim, nullptr);
    // A content panel uses the same switch command as a stack panel, with the layer's index as its
    // parameter.
    EXPECT_EQ(
        TestSupport::CommandParam(aim->CommandItems, InteractiveCommands::SwitchStackPanel, "SelecedIndex").toInt(), 1)
        << "the switch takes the second layer";
}

TEST_F(MainWindowLinkDragTest, DroppingOnNothingChangesNothingAndPromptsWhileAsked)
{
    const QString links = source->LinkContent();
    const bool couldUndo = window->Action(QStringLiteral("Act_Undo"))->isEnabled();
    int prompts = 0;
    // The runner stands in for showing the dialog, so the test does not block. Each dialog is
    // ended with OK even if it is of the wrong type, so a failure is reported instead of hanging
    // the run.
    window->SetDialogRunner([&prompts](QDialog& dialog) {
        auto* prompt = dynamic_cast<TFrmSetLinkPrompt*>(&dialog);
        EXPECT_NE(prompt, nullptr);
        if (prompt) {
            ++prompts;
            EXPECT_EQ(prompt->Lbl_Info->text(), "No target is selected.");
            EXPECT_EQ(prompt->LinkDragType(), TVellLinkDragType::soInteraction);
            // Ticking switches the prompt off before OK is pressed.
            prompt->Chk_DonotShowAgain->setChecked(true);
            EXPECT_FALSE(AppOption()->Worker()->IsDisplayBadLinkFrm);
        }
        dialog.done(mrOk);
        return dialog.result();
    });
    // The option is switched on explicitly, because the first round has to prompt whatever the
    // user's options say. The tick in the dialog then switches it off for the second round.
    AppOption()->Worker()->IsDisplayBadLinkFrm = true;
    // Five pixels inside the lower right corner of the window, a place with neither a tree page
    // nor a canvas component.
    const QPointF nowhere(window->width() - 5, window->height() - 5);
    // Round one prompts and the tick turns the option off; round two makes the same empty drop
    // without a prompt, so the count ends at 1.
    for (int round = 0; round < 2; ++round) {
        PressLinkPoint();
        MoveDragTo(nowhere);
        EXPECT_TRUE(Manager().LinkSniffer()->ActiveItem().IsNone());
        ReleaseDrag(nowhere);
    }
    EXPECT_EQ(prompts, 1) << "the tick keeps the prompt away the second time";
    EXPECT_EQ(source->LinkContent(), links);
    EXPECT_FALSE(EntryTargets(*target));
    EXPECT_EQ(window->Action(QStringLiteral("Act_Undo"))->isEnabled(), couldUndo) << "nothing was recorded";
}

TEST_F(MainWindowLinkDragTest, RightPressStartsNoDrag)
{
    // The same press at the same place as in the other tests, only with the right button, so the
    // button alone makes the difference.
    PressLinkPoint(Fmx::TMouseButton::Right);
    EXPECT_FALSE(Manager().IsDragging());
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));
}

TEST_F(MainWindowLinkDragTest, HoveringALinkPointPointsAtItsTargetsWhileTheOptionIsOn)
{
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    // Adds the interaction without a drag, so the indicators are tested apart from dropping.
    // Together with the link set above, the point then leads to two places.
    ASSERT_TRUE(window->CompleteInteractiveTarget(source, &Entry(), target->ID(), QString(), QVariant()));
    AppOption()->Worker()->IsShowComInteractiveTargetFlag = true;
    HoverLinkPoint();
    ASSERT_EQ(Manager().Indicators().size(), 2);
    EXPECT_EQ(VisibleIndicators(), 2);
    // The link's page comes first in the list and the interaction's component second. The checks
    // below rely on this order.
    const TVellLinkTargetIndicator* page = Manager().Indicators().at(0);
    const TVellLinkTargetIndicator* com = Manager().Indicators().at(1);
    EXPECT_TRUE(page->TargetIsPage());
    EXPECT_EQ(page->TargetInTreeViewMode(), TTargetInTreeViewMode::amContain);
    EXPECT_NEAR(page->LineEndPos().y(), FormPointOfTreePage(other).y(), 1) << "the arrow ends at the page's item";
    EXPECT_FALSE(com->TargetIsPage());
    EXPECT_FALSE(com->InteractiveCmdText().isEmpty());
    EXPECT_NEAR(com->LineEndPos().x(), FormPointOfCom(*target).x(), 1) << "straight down onto the target's middle";

    // Hides them by moving away, not by clearing the selection, so the link point is still there
    // for the second half.
    CanvasHost().HandleMouseMove({}, QPointF(1, 1));
    EXPECT_EQ(VisibleIndicators(), 0) << "leaving the link point hides them";

    // Switched off while the link and the interaction stay in place, so only the option can be the
    // reason that nothing shows.
    AppOption()->Worker()->IsShowComInteractiveTargetFlag = false;
    HoverLinkPoint();
    EXPECT_EQ(VisibleIndicators(), 0) << "the option switched off shows none";
}

TEST_F(MainWindowLinkDragTest, ALinkIntoACollapsedModuleFramesTheModule)
{
    ASSERT_TRUE(LinkSelectedTo(*window, 0, cart));
    AppOption()->Worker()->IsShowComInteractiveTargetFlag = true;
    HoverLinkPoint();
    // Guards the access to the first indicator. More than one is allowed, since only the link's
    // indicator matters here.
    ASSERT_GE(Manager().Indicators().size(), 1);
    const TVellLinkTargetIndicator* page = Manager().Indicators().at(0);
    ASSERT_TRUE(page->TargetIsPage());
    // Cart's own row is not shown while Shop is collapsed, so the frame has to be centred on
    // Shop's row.
    EXPECT_NEAR(page->TargetBound().center().y(), FormPointOfTreePage(shop).y(), 1);
}

TEST_F(MainWindowLinkDragTest, ClickingTheTargetPageCardOpensThePage)
{
    // With no page, no card is created at all, so the getter stays null. This has to run first,
    // because a card made earlier could still be there.
    Worker().LinkBars().ShowLinkTargetPageThumbPanel(nullptr, QPointF(10, 10));
    EXPECT_EQ(Worker().LinkBars().LinkTargetPageThumbPanel(), nullptr) << "no page, no card";
    Worker().LinkBars().ShowLinkTargetPageThumbPanel(other, QPointF(10, 10));
    TVellLinkTargetPageThumbPanel* card = Worker().LinkBars().LinkTargetPageThumbPanel();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->Visible());
    EXPECT_EQ(card->Label().Text(), "Other");
    // Clicks the card directly without simulating the pointer; the tests of the link list fixture
    // go through the window instead.
    card->Click();
    EXPECT_FALSE(card->Visible());
    EXPECT_EQ(Tree()->GetCurrentOpenPage(), other);
}

TEST_F(MainWindowLinkDragTest, IndicatorsAndALinkDraggedOverAPageLookAsReviewed)
{
    // The interaction and the link are both set before hovering, so that the first picture holds
    // an arrow of each kind.
    ASSERT_TRUE(window->CompleteInteractiveTarget(source, &Entry(), target->ID(), QString(), QVariant()));
    ASSERT_TRUE(LinkSelectedTo(*window, 0, cart));
    AppOption()->Worker()->IsShowComInteractiveTargetFlag = true;
    HoverLinkPoint();
    ExpectLooksAsReviewed(ReviewShot(), "link_target_indicators");
    PressLinkPoint();
    MoveDragTo(FormPointOfTreePage(other));
    ExpectLooksAsReviewed(ReviewShot(), "link_drag_over_page");
    // Ends the drag after the picture is taken, so the window is not taken down with a drag still
    // under way.
    ReleaseDrag(FormPointOfTreePage(other));
}

// The same drag begun on the handle of a row of the property panel's link
// list, driven through the window as the pointer would be: the press lands
// on the handle, which keeps the pointer until the release.
class MainWindowLinkListDragTest : public MainWindowLinkDragTest {
protected:
    // Runs after the base constructor, so source is already selected and the links tab has a row
    // for its link. The events are handled so that the handle is laid out before a test asks for
    // its position.
    MainWindowLinkListDragTest()
    {
        TMainWindowProbe::PropWindow(*window)->SwitchComPropChildPanel(TVellComPropPanelType::PtLink);
        QCoreApplication::processEvents();
    }

    // The handle of the first link, or null when the list has no rows. The rows may be built again
    // when a link changes, so it is fetched at each use.
    TLinkListDragButton* Handle() const
    {
        const auto& handles = TMainWindowProbe::PropWindow(*window)->LinkDragBtnItems();
        return handles.isEmpty() ? nullptr : handles.first();
    }
    // Needs a handle to exist; tests check that with PressHandle or an ASSERT first.
    QPoint FormPointOfHandle() const
    {
        return Handle()->mapTo(window.get(), Handle()->rect().center());
    }
    // Events sent to the native window are passed by Qt to the widget under the pointer, with its
    // usual enter, leave and grab handling. Events sent to a widget directly would skip that.
    QWindow* Screen() const { return window->windowHandle(); }
    // A press that starts no link drag is released at once: the handle's
    // own row drag would otherwise wait for a drop that never comes.
    void PressHandle()
    {
        ASSERT_NE(Handle(), nullptr);
        ASSERT_TRUE(Handle()->isVisible());
        QTest::mousePress(Screen(), Qt::LeftButton, {}, FormPointOfHandle());
        if (!Manager().IsDragging()) {
            QTest::mouseRelease(Screen(), Qt::LeftButton, {}, FormPointOfHandle());
            FAIL() << "the press on the handle starts the link drag";
        }
    }
    // The whole gesture in three events. It stops after a failed press, so no stray move or
    // release reaches the window.
    void DragHandleTo(const QPointF& formPoint)
    {
        ASSERT_NO_FATAL_FAILURE(PressHandle());
        QTest::mouseMove(Screen(), formPoint.toPoint());
        QTest::mouseRelease(Screen(), Qt::LeftButton, {}, formPoint.toPoint());
        QCoreApplication::processEvents();
    }
};

TEST_F(MainWindowLinkListDragTest, DroppingAHandleOnATreePageAimsThatLinkAsOneUndoStep)
{
    const QString before = Target();
    ASSERT_NO_FATAL_FAILURE(PressHandle());
    // Both points are in window coordinates, so their difference is the distance between the
    // line's start and the handle's centre. One pixel each way is allowed for rounding.
    const QPointF fromHandle = Manager().LinkSniffer()->StartPos() - QPointF(FormPointOfHandle());
    EXPECT_TRUE(std::abs(fromHandle.x()) <= 1 && std::abs(fromHandle.y()) <= 1) << "the line leaves the handle";
    QTest::mouseMove(Screen(), FormPointOfTreePage(other).toPoint());
    EXPECT_EQ(Manager().LinkSniffer()->ActiveItem().Kind, TLinkDragTarget::TKind::TreeItem);
    // The release is sent over the tree, yet it has to reach the handle, which holds the pointer
    // since the press.
    QTest::mouseRelease(Screen(), Qt::LeftButton, {}, FormPointOfTreePage(other).toPoint());
    QCoreApplication::processEvents();

    EXPECT_FALSE(Manager().IsDragging());
    // Without the drop's step, undo would take the component itself away.
    ASSERT_EQ(Target(), other->ID());
    EXPECT_EQ(dynamic_cast<TVellLinks&>(*source->Links()).Link(0)->Title, "Other");
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(Target(), before) << "one step takes the whole drag back";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(Target(), other->ID());
}

TEST_F(MainWindowLinkListDragTest, DroppingAHandleOnAComponentAddsTheInteractionAsOneUndoStep)
{
    ASSERT_NO_FATAL_FAILURE(DragHandleTo(FormPointOfCom(*target)));
    // Without the interaction the undo below would take back an earlier step, such as inserting
    // the button.
    ASSERT_TRUE(EntryTargets(*target));
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_FALSE(EntryTargets(*target));
}

TEST_F(MainWindowLinkListDragTest, ReleasingAHandleOverNothingChangesNothing)
{
    // With the option on, a drop on nothing opens a dialog. This test is about the drag alone, so
    // the prompt is switched off beforehand.
    AppOption()->Worker()->IsDisplayBadLinkFrm = false;
    const QString links = source->LinkContent();
    const bool couldUndo = window->Action(QStringLiteral("Act_Undo"))->isEnabled();
    DragHandleTo(QPointF(window->width() - 5, window->height() - 5));
    EXPECT_FALSE(Manager().IsDragging());
    EXPECT_FALSE(TAppRuntimeOptions::IsTrue(RuntimeOptionLinkDraging));
    EXPECT_EQ(source->LinkContent(), links);
    EXPECT_FALSE(EntryTargets(*target));
    EXPECT_EQ(window->Action(QStringLiteral("Act_Undo"))->isEnabled(), couldUndo) << "nothing was recorded";

    // The handle is free again: a later press starts a new drag.
    DragHandleTo(FormPointOfTreePage(other));
    // Also shows that the empty drop left no state behind that would keep a later drop from
    // working.
    EXPECT_EQ(Target(), other->ID());
}

TEST_F(MainWindowLinkListDragTest, HoveringAHandlePointsAtTheLinksTargetPage)
{
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    // Setting the link may change the list, so the events are handled before the handle is looked
    // up.
    QCoreApplication::processEvents();
    AppOption()->Worker()->IsShowComInteractiveTargetFlag = true;
    ASSERT_NE(Handle(), nullptr);
    // Starts away from the handle, so the next move counts as entering it.
    QTest::mouseMove(Screen(), QPoint(window->width() - 5, window->height() - 5));
    QTest::mouseMove(Screen(), FormPointOfHandle());
    // Only the link leads somewhere here; no interaction was added, so there is one arrow and not
    // two.
    ASSERT_EQ(VisibleIndicators(), 1);
    EXPECT_TRUE(Manager().Indicators().at(0)->TargetIsPage());
    EXPECT_NEAR(Manager().Indicators().at(0)->LineEndPos().y(), FormPointOfTreePage(other).y(), 1);
    QTest::mouseMove(Screen(), QPoint(window->width() - 5, window->height() - 5));
    EXPECT_EQ(VisibleIndicators(), 0) << "leaving the handle hides the arrow";
}

} // namespace

namespace {

// A link aimed at a page shows that page's card when the pointer rests on
// the link's row in the property area or on its point on the canvas; the
// card goes a moment after the pointer leaves, and a click on it opens the
// page.
TEST_F(MainWindowLinkListDragTest, ALinksTargetPageCardShowsOnItsPointsAndOpensThePage)
{
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    QCoreApplication::processEvents();
    // A corner away from the handle, the link point and the card, used both to prepare an entry
    // and to leave.
    const QPoint away(window->width() - 5, window->height() - 5);
    QTest::mouseMove(Screen(), away);
    ASSERT_NE(Handle(), nullptr);
    QTest::mouseMove(Screen(), FormPointOfHandle());
    TVellLinkTargetPageThumbPanel* card = Worker().LinkBars().LinkTargetPageThumbPanel();
    ASSERT_NE(card, nullptr) << "the row's target page shows as a card";
    EXPECT_TRUE(card->Visible());
    EXPECT_EQ(card->Label().Text(), "Other");
    QTest::mouseMove(Screen(), away);
    // The card does not hide at once, so the check waits while events and timers run. Testing
    // directly after the move would be too early.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(!card->Visible()); })) << "the card goes once the pointer has left";

    TVellLinkDragButton* point = LinkPoint();
    ASSERT_NE(point, nullptr);
    const QPoint onPoint = FormPointOfControl(*point, point->LocalRect().center()).toPoint();
    QTest::mouseMove(Screen(), onPoint);
    // The same card object is shown again, so the pointer taken above is still the one to check.
    ASSERT_TRUE(card->Visible()) << "the link point on the canvas shows it too";
    // The top right corner of the point. The card's left edge has to meet it, so the pointer can
    // cross without a gap.
    const QPointF pointRight = FormPointOfControl(*point, QPointF(point->Width(), 0));
    EXPECT_NEAR(FormPointOfControl(*card, QPointF(0, 0)).x(), pointRight.x(), 1) << "beside the point";
    TestSupport::SaveImageForReview(ReviewShot(), "link_target_page_card");
    // Along the way from the point onto the card, and a click.
    const QPoint onCard = FormPointOfControl(*card, card->LocalRect().center()).toPoint();
    // The point is about 13 units wide at zoom 1, so 8 pixels from its centre is just past its
    // right edge, which lies 6.5 away. The card has to stay while the pointer crosses over.
    QTest::mouseMove(Screen(), onPoint + QPoint(8, 0));
    QTest::mouseMove(Screen(), onCard);
    ASSERT_TRUE(card->Visible());
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, onCard);
    EXPECT_EQ(Tree()->GetCurrentOpenPage(), other) << "a click on the card opens the page";
}

} // namespace

namespace {

// Beside a link point at the page's right edge the card would run off the
// canvas and be cut: it stands left of the point there, whole.
TEST_F(MainWindowLinkListDragTest, ACardBesideAPointAtTheRightEdgeStaysWhole)
{
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    // Measured from the page, so the button ends exactly at its right edge whatever the page's
    // width is.
    const qreal pageWidth = Worker().RootGroup()->Width();
    source->SetPosition(QPointF(pageWidth - source->Width(), 300));
    // The position was set directly on the component. Selecting it anew places the link point at
    // the new position.
    Worker().RootGroup()->SelNone(false);
    Worker().RootGroup()->SelOneItem(source);
    QCoreApplication::processEvents();
    TVellLinkDragButton* point = LinkPoint();
    ASSERT_NE(point, nullptr);
    QTest::mouseMove(Screen(), QPoint(window->width() - 5, window->height() - 5));
    QTest::mouseMove(Screen(), FormPointOfControl(*point, point->LocalRect().center()).toPoint());
    TVellLinkTargetPageThumbPanel* card = Worker().LinkBars().LinkTargetPageThumbPanel();
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->Visible());
    // Built from two mapped corners, so the rectangle has the card's real size and place in the
    // window. The canvas below is measured the same way, and the two can be compared.
    const QRectF onCanvas(FormPointOfControl(*card, QPointF(0, 0)),
                          FormPointOfControl(*card, QPointF(card->Width(), card->Height())));
    const QRectF canvas(FormPointOfControl(Worker(), QPointF(0, 0)),
                        FormPointOfControl(Worker(), QPointF(Worker().Width(), Worker().Height())));
    EXPECT_TRUE(canvas.contains(onCanvas)) << "the whole card lies on the canvas";
    // The mirror image of the usual place: here the card's right edge meets the point's left edge.
    EXPECT_NEAR(onCanvas.right(), FormPointOfControl(*point, QPointF(0, 0)).x(), 1) << "left of the point";
    // The pointer goes on from the point onto the card and opens the page.
    const QPoint onCard = onCanvas.center().toPoint();
    // One jump from the point to the middle of the card. The card must still be shown after it to
    // take the click.
    QTest::mouseMove(Screen(), onCard);
    ASSERT_TRUE(card->Visible());
    QTest::mouseClick(Screen(), Qt::LeftButton, {}, onCard);
    EXPECT_EQ(Tree()->GetCurrentOpenPage(), other);
}

} // namespace

namespace {

// A page deleted from the tree while another page is open: the open page's
// links into it are emptied at once, and the page saves that way.
TEST_F(MainWindowLinkDragTest, DeletingALinksTargetPageEmptiesTheLinkOnTheOpenPage)
{
    ASSERT_TRUE(LinkSelectedTo(*window, 0, other));
    // Both IDs are copied before the deletion, since neither object may be used through its old
    // pointer afterwards.
    const QString otherID = other->ID();
    const QString sourceID = source->ID();
    ASSERT_EQ(Target(), otherID);
    // The page is picked in the tree without opening it.
    Tree()->setFocus();
    Tree()->SetSelected(Tree()->FindTreeViewItem(other));
    // The deletion is only a fair test if home stays open; opening Other would take source off the
    // canvas.
    ASSERT_EQ(Worker().CurrentPage(), home);
    // Queued before the key, because the question is answered while the Delete key is being
    // handled.
    alerts.MessageAnswers.push_back(mrYes);
    QTest::keyClick(Tree(), Qt::Key_Delete);
    ASSERT_EQ(window->ProjectManager()->Document()->FindPageByID(otherID), nullptr) << "in the recycle bin";
    // The page may have been built again on the way: its component anew.
    TVellComponent* shown = Worker().RootGroup()->GetComByID(sourceID, true);
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->Links()->TargetPageID(0).isEmpty()) << "the link leads nowhere now";
    // The emptied link has to count as a change, otherwise the page would not be written and the
    // file would keep the old target.
    EXPECT_TRUE(home->IsModified()) << "the open page is changed and will be saved";
}

} // namespace
