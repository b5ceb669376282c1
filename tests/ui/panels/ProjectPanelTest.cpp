// The project panel around the page tree, the trash strip, the masters
// panel, the rename dialog and the thumbnail pop-up, driven as the user
// drives them.
#include "ui/controls/QxSearchEdit.h"
#include "base/utils/UDialogTypes.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/DocumentTestSupport.h"
#include "ProjectTreeFixture.h"
#include "ui/panels/FormProjectRenameDlg.h"
#include "ui/panels/FrameMasterDisplay.h"
#include "ui/panels/FrameProjectPanel.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/panels/UMasterZoomer.h"
#include "ui/panels/UPageZoomer.h"
#include "ui/panels/UTrashSplitter.h"
#include "ui/panels/UTrashZoomer.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace PanelsTest {
namespace {

// The tree and the trash strip go into the panel's tree area, as the main
// window's panel factory puts them.
class TPanelHostedPanels : public IProjectPanelFactory {
public:
    // Has to be set before the manager creates its displays, since the tree and the trash strip
    // are both built inside this panel's Lay_Tree.
    TFrame_ProjectPanel* Panel = nullptr;
    QWidget* MasterParent = nullptr;
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager& manager, QObject*) override
    {
        auto* tree = new TVellProjectTree(Panel->Lay_Tree, &manager);
        // The cast relies on Lay_Tree having a vertical box layout. The stretch of 3 here against
        // 1 for the trash strip shares out the height.
        static_cast<QVBoxLayout*>(Panel->Lay_Tree->layout())->addWidget(tree, 3);
        return {tree, tree};
    }
    TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager& manager, QObject* parent) override
    {
        // The masters panel goes to the parent the manager passes and not into the project panel.
        // It is put into no layout here, hence the explicit size.
        auto* masters = new TFrame_MasterDisplay(qobject_cast<QWidget*>(parent), &manager);
        masters->resize(250, 300);
        return {masters, masters};
    }
    TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager& manager, QObject*) override
    {
        auto* trash = new TFrame_TrashDisplay(Panel->Lay_Tree, &manager);
        static_cast<QVBoxLayout*>(Panel->Lay_Tree->layout())->addWidget(trash, 1);
        return {trash, trash};
    }
};

// The pointer as the desktop reports it over a widget: entering, moving
// without a button, pressing, leaving.
void PointerEnters(QWidget* widget)
{
    // The three points are the local, window and global positions. sendEvent delivers at once, so
    // the checks can follow directly, and the real mouse pointer plays no part.
    QEnterEvent enter(QPointF(1, 1), QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(widget, &enter);
}
void PointerMoves(QWidget* widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton)
{
    // A move has no button of its own, so that argument stays NoButton; a button held during a
    // drag goes in buttons.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &move);
}
void PointerLeaves(QWidget* widget)
{
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(widget, &leave);
}

// Sets up a panel over a project with the outline Home,Shop[Cart],About, from which each test
// starts. The panel and the masters' host lie side by side in one window, so pop-ups can be placed
// relative to it.
class ProjectPanelTest : public ::testing::Test {
protected:
    ProjectPanelTest()
    {
        QxComsTest::LoadEnglishTexts();
        // The factory registration is global. Whatever was registered before is dropped here, and
        // the destructor drops this one after the manager is gone.
        TProjectManagerFactory::FreeCurrentFactory();
        TProjectManagerFactory::RegisterFactoryClass<TProjectDefaultFactory>();
        // The options are global and outlive a fixture, so what an earlier test may have left is
        // reset.
        AppOption()->Project()->LastOpenPages.clear();
        AppOption()->Project()->IsShowPageQuickSearch = false;
        window.resize(640, 480);
        panel = new TFrame_ProjectPanel(&window);
        panel->setGeometry(0, 0, 260, 480);
        masterHost = new QWidget(&window);
        masterHost->setGeometry(400, 0, 240, 480);
        // Must come before CreateNew, as the factory reaches into the panel when it builds the
        // displays.
        panels->Panel = panel;
        window.show();
        manager = std::make_unique<TProjectManager>(panels);
        TVellProjectParams params;
        manager->CreateNew(&window, masterHost, params);
        TVellDocument& doc = *manager->VellDocument();
        home = doc.GetFirstPage();
        shop = doc.AddModule(doc.MainModule(), "Shop");
        cart = doc.AddPage(shop, "Cart");
        about = doc.AddPage(doc.MainModule(), "About");
        // Set before the tree is loaded, so that Shop comes up open with Cart's row showing.
        shop->SetIsExpanded(true);
        // The nodes were added to the document directly, so the tree is loaded again to get rows
        // for them. The panel receives the manager only after that.
        Tree().LoadProject(true);
        panel->SetProjectManager(manager.get());
        panel->AfterCreateProjectAction();
        QCoreApplication::processEvents();
    }
    ~ProjectPanelTest() override
    {
        // The manager goes first, while the window with the panel and the displays still exists;
        // members are destroyed only after this body has run.
        manager.reset();
        TProjectManagerFactory::FreeCurrentFactory();
    }

    // These casts hold because the factory above creates exactly these classes.
    TVellProjectTree& Tree() { return *static_cast<TVellProjectTree*>(manager->Display()); }
    TFrame_TrashDisplay& Trash() { return *static_cast<TFrame_TrashDisplay*>(manager->TrashDisplay()); }
    TFrame_MasterDisplay& Masters() { return *static_cast<TFrame_MasterDisplay*>(manager->Masters()); }
    void Select(TVellAbstractNode* node)
    {
        Tree().ClearSelection();
        Tree().SetSelected(Tree().FindTreeViewItem(node));
        // Brings the toolbar up to date with the new selection, so that tests can read or click
        // its buttons straight away.
        panel->SetButtonEnabledState();
    }

    QxComsTest::TScriptedAlertService alerts;
    // Delayed work, such as refilling the trash list, runs when a test advances this clock.
    Rtl::TManualClockScope clock;
    QWidget window;
    TFrame_ProjectPanel* panel = nullptr;
    QWidget* masterHost = nullptr;
    std::shared_ptr<TPanelHostedPanels> panels = std::make_shared<TPanelHostedPanels>();
    std::unique_ptr<TProjectManager> manager;
    TVellPage* home = nullptr;
    TVellModule* shop = nullptr;
    TVellPage* cart = nullptr;
    TVellPage* about = nullptr;
};

TEST_F(ProjectPanelTest, ToolbarButtonsFollowTheTreeGuardsAndRunItsActions)
{
    Select(home);
    EXPECT_TRUE(panel->Btn_NewPage->isEnabled());
    EXPECT_FALSE(panel->Btn_ProjectMoveUp->isEnabled()) << "the first page";
    EXPECT_TRUE(panel->Btn_ProjectMoveDown->isEnabled());
    EXPECT_FALSE(panel->Btn_PageTemplate->isEnabled()) << "no template dialog given";

    // Home steps over Shop as a whole and does not go into it.
    panel->Btn_ProjectMoveDown->click();
    EXPECT_EQ(NodeOutline(manager->Document()->MainModule(), false), "Shop[Cart],Home,About");
    EXPECT_TRUE(panel->Btn_ProjectMoveUp->isEnabled());

    // The folder is added at the end of the main module, although Home is the selected page.
    panel->BtnNewFolder->click();
    EXPECT_EQ(NodeOutline(manager->Document()->MainModule(), false), "Shop[Cart],Home,About,Folder");

    Select(cart);
    panel->Btn_ChangePageStatus->click();
    ASSERT_TRUE(panel->Popup_ChangePageStatus->isVisible());
    // The colour buttons are found by object name. Picking one sets the status, closes the pop-up
    // and releases the button that opened it.
    panel->Popup_ChangePageStatus->findChild<QToolButton*>("Rect_PageStatusRed")->click();
    EXPECT_EQ(cart->PageStatus(), TVellPageStatus::psRed);
    EXPECT_FALSE(panel->Popup_ChangePageStatus->isVisible());
    EXPECT_FALSE(panel->Btn_ChangePageStatus->isChecked());

    Select(cart);
    // Selection and click item are kept separately by the tree; both point at Cart before its
    // visibility is switched.
    Tree().SetCurrentClickItem(Tree().FindTreeViewItem(cart));
    panel->Btn_HideNode->click();
    EXPECT_FALSE(cart->IsShowNode());
    // The tip names what the next click will do, so a hidden page offers to be shown.
    EXPECT_EQ(panel->Btn_HideNode->toolTip(), "Show current page");
    panel->Btn_HideNode->click();
    EXPECT_TRUE(cart->IsShowNode());

    // Set to the opposite of the document's present value, so the button's state changes whichever
    // way the document starts.
    panel->Btn_ShowIndexTitle->setChecked(!manager->Document()->IsShowIndexTitle());
    EXPECT_EQ(manager->Document()->IsShowIndexTitle(), panel->Btn_ShowIndexTitle->isChecked());
    EXPECT_TRUE(manager->Document()->IsModified());
}

TEST_F(ProjectPanelTest, TheQuickSearchFindsPagesByTitleAndOpensTheChosenOne)
{
    panel->Btn_Search->setChecked(true);
    EXPECT_TRUE(panel->Edt_Search->isVisibleTo(panel));
    EXPECT_TRUE(AppOption()->Project()->IsShowPageQuickSearch);
    panel->Edt_SearchEnter();
    // The search ignores case and matches inside a title: of Home, Shop, Cart and About only Cart
    // contains these letters.
    panel->Edt_Search->setText("aR");
    panel->Edt_Search->Search();
    ASSERT_EQ(panel->Edt_Search->SearchResults().size(), 1u);
    const ISearchDataPtr found = panel->Edt_Search->SearchResults().front();
    // The result shows the whole path from the project down, which tells apart pages with the same
    // title in different modules.
    EXPECT_EQ(found->GetDisplayName(), "Project/Shop/Cart");
    // Calls the handler for a chosen result directly; it opens the page in the tree.
    panel->Edt_SearchSearchResult(found);
    EXPECT_EQ(Tree().GetCurrentOpenPage(), cart);
    panel->Btn_Search->setChecked(false);
    EXPECT_FALSE(panel->Edt_Search->isVisibleTo(panel));
}

TEST_F(ProjectPanelTest, BackAndForwardWalkTheOpenedPages)
{
    Tree().OpenPage(home);
    Tree().OpenPage(cart);
    // The history now leads back from About to Cart and then Home. Forward is off, because nothing
    // has been stepped back from yet.
    Tree().OpenPage(about);
    panel->SetButtonEnabledState();
    EXPECT_TRUE(panel->Btn_PreviousPage->isEnabled());
    EXPECT_FALSE(panel->Btn_NextPage->isEnabled());
    panel->Btn_PreviousPage->click();
    EXPECT_EQ(Tree().GetCurrentOpenPage(), cart);
    panel->Btn_PreviousPage->click();
    EXPECT_EQ(Tree().GetCurrentOpenPage(), home);
    EXPECT_TRUE(panel->Btn_NextPage->isEnabled());
    panel->Btn_NextPage->click();
    EXPECT_EQ(Tree().GetCurrentOpenPage(), cart);
    Tree().OpenPage(about);
    EXPECT_TRUE(Tree().PageNavigation().CanNext()) << "opening a page keeps the way forward";

    TPageNavigation& history = Tree().PageNavigation();
    // Overfills both lists with IDs that belong to no page. Of the 60 numbers 0 to 59 the first
    // one kept is 10, so a list holds 50 and the real pages opened before have been pushed out.
    for (int i = 0; i < 60; ++i) {
        history.SetLastOpenPage(QString::number(i));
        history.SetNextOpenPage(QString::number(i));
    }
    EXPECT_EQ(history.PreviousPageList().size(), TPageNavigation::MaxEntries);
    EXPECT_EQ(history.NextPageList().size(), TPageNavigation::MaxEntries);
    EXPECT_EQ(history.PreviousPageList().first(), "10") << "the oldest entries go";
    // Tries the newest entry, 59, which no page has. The entry is taken out and the open page
    // stays; the step does not go on to the next entry, so the list is just one shorter.
    panel->PagePrevious();
    EXPECT_EQ(Tree().GetCurrentOpenPage(), about) << "an ID of no page is dropped";
    EXPECT_EQ(history.PreviousPageList().size(), TPageNavigation::MaxEntries - 1);
}

TEST_F(ProjectPanelTest, TheRecycleBinButtonShowsTheStripWhoseCloseButtonUnchecksIt)
{
    EXPECT_TRUE(Trash().isHidden());
    panel->Btn_ShowPageTrash->setChecked(true);
    EXPECT_TRUE(Trash().IsDisplayTrash());
    EXPECT_EQ(panel->Btn_ShowPageTrash->toolTip(), "Hide Recycle Bin");
    // The link works both ways: the button shows the strip, and closing the strip from within
    // releases the button.
    Trash().Btn_Close->click();
    EXPECT_FALSE(panel->Btn_ShowPageTrash->isChecked());
    EXPECT_FALSE(Trash().IsDisplayTrash());

    int changes = 0;
    panel->SetOnLibsExpandChange([&](TLibsExpandState) { ++changes; });
    // Each click switches between the small and the normal state and is reported once, which makes
    // two changes for the two clicks.
    panel->Rect_Layout->click();
    EXPECT_EQ(panel->LibsExpandState(), TLibsExpandState::esMin);
    panel->Rect_Layout->click();
    EXPECT_EQ(panel->LibsExpandState(), TLibsExpandState::esNormal);
    EXPECT_EQ(changes, 2);
}

TEST_F(ProjectPanelTest, TheTrashListsDeletedPagesRebuildsOnceAndRestoresOrDeletesThem)
{
    panel->Btn_ShowPageTrash->setChecked(true);
    const QString cartID = cart->ID();
    for (TVellAbstractNode* node : TVellNodeList{cart, about}) {
        Select(node);
        Tree().SetCurrentClickItem(Tree().FindTreeViewItem(node));
        // Each deletion asks for confirmation, so the scripted answer is given anew every time
        // round.
        alerts.MessageAnswers = {mrYes};
        Tree().ExecuteAction(TProjectAction::paDelete);
    }
    EXPECT_EQ(Trash().Lst_Trash->count(), 0) << "a burst waits for its timer";
    EXPECT_TRUE(Trash().IsRefreshPending());
    // One advance of the delay brings in both pages, which shows that the two deletions share a
    // refresh.
    clock.Advance(TFrame_TrashDisplay::RefreshDelayMs);
    ASSERT_EQ(Trash().Lst_Trash->count(), 2);
    EXPECT_EQ(Trash().Lst_Trash->item(0)->text(), "Cart");
    ASSERT_FALSE(cart->Thumb().isNull()) << "a page without a picture keeps a white one";
    EXPECT_EQ(cart->Thumb().pixelColor(cart->Thumb().rect().center()), QColor(Qt::white));

    Trash().Lst_Trash->setCurrentRow(0);
    // Stands in for the dialog that would ask where to put the page, and answers with Shop.
    Trash().SetTargetChooser([&] { return shop->ID(); });
    Trash().Mem_MoveToClick();
    EXPECT_EQ(cart->ParentNode(), shop);
    EXPECT_EQ(cart->ID(), cartID);
    EXPECT_NE(Tree().FindTreeViewItem(cart), nullptr);
    // The clock was not advanced since the restore, so here the list is up to date at once and not
    // after the delay.
    EXPECT_EQ(Trash().Lst_Trash->count(), 1);

    // Answering No must leave About in the trash; only Yes empties it.
    alerts.MessageAnswers = {mrNo};
    Trash().Mem_DeleteAllClick();
    EXPECT_EQ(manager->Document()->TrashModule()->ChildCount(), 1);
    alerts.MessageAnswers = {mrYes};
    Trash().Mem_DeleteAllClick();
    EXPECT_EQ(manager->Document()->TrashModule()->ChildCount(), 0);
    EXPECT_EQ(Trash().Lst_Trash->count(), 0);
}

TEST_F(ProjectPanelTest, MastersAreRenamedByValidNamesAndDeletedOnlyWhenNoPageUsesThem)
{
    TVellDocument& doc = *manager->VellDocument();
    TVellMasterPage* header = doc.AddMaster("Header");
    TVellMasterPage* footer = doc.AddMaster("Footer");
    // Records that About uses this master, which is what later stops its deletion.
    header->AddPageReference(about->ID(), 1);
    Masters().RefreshMasters();
    EXPECT_EQ(Masters().Lst_Master->count(), 2);

    // The order of the cases matters. The first name is accepted, as a dot inside is allowed; the
    // next two have a dot at the start or the end and are refused, so the title stays a.b from the
    // first.
    for (const auto& [name, kept] : {std::pair{"a.b", "a.b"}, std::pair{".ab", "a.b"}, std::pair{"ab.", "a.b"}}) {
        Masters().RenameMaster(footer, name);
        EXPECT_EQ(footer->Title(), kept) << name;
    }

    // Drops anything the refused names may have raised, so that the count below covers the
    // deletion alone.
    alerts.Messages.clear();
    Masters().DeleteMaster(header);
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Title, "Cannot remove this master.");
    EXPECT_EQ(alerts.Messages[0].Text, "This master is used by the following page(s): \r\n\r\nProject/About");
    EXPECT_NE(doc.FindMasterByID(header->ID()), nullptr);
    // Copied beforehand, because footer must not be used once the master is deleted.
    const QString footerID = footer->ID();
    Masters().DeleteMaster(footer);
    EXPECT_EQ(doc.FindMasterByID(footerID), nullptr);
    EXPECT_EQ(Masters().Lst_Master->count(), 1);
}

// The bar on the strip's top edge drags its height within 150 to 500, the
// strip's bottom staying on the panel's bottom; the height is kept in the
// options and a strip of the next run starts with it.
TEST_F(ProjectPanelTest, TheTrashSplitterResizesTheStripAndTheHeightOutlivesTheProgram)
{
    // A panel tall enough for the tallest strip.
    window.resize(640, 800);
    panel->setGeometry(0, 0, 260, 800);
    // Set before the strip is shown, so that it opens at this height.
    AppOption()->Project()->PageTrashHeight = 275;
    panel->Btn_ShowPageTrash->setChecked(true);
    // Lets the layout settle; the geometry read next would otherwise be out of date.
    QCoreApplication::processEvents();
    TFrame_TrashDisplay& trash = Trash();
    ASSERT_EQ(trash.height(), 275);
    const int bottom = trash.geometry().bottom();
    QWidget* bar = trash.Splitter();
    ASSERT_EQ(bar->geometry(), QRect(0, 0, trash.width(), TTrashSplitter::BarHeight));
    // Plays one whole drag: press on the bar, move with the left button held, release. A positive
    // up raises the top edge and makes the strip taller, while a negative one shrinks it.
    const auto drag = [&](int up) {
        const QPoint at(10, 2);
        QMouseEvent press(QEvent::MouseButtonPress, at, bar->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &press);
        PointerMoves(bar, at - QPoint(0, up), Qt::LeftButton);
        QMouseEvent release(QEvent::MouseButtonRelease, at - QPoint(0, up), bar->mapToGlobal(at - QPoint(0, up)),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &release);
        QCoreApplication::processEvents();
    };
    // Each step starts from the height the last one left. 275 plus 225 gives 500, and one more is
    // refused. Dragging down by 351 would give 149, below the minimum, so the height stays at 500
    // and is not clamped to 150; down by 350 gives exactly 150. The last step takes 150 to 195.
    const struct {
        int up;
        int height;
    } steps[] = {{225, 500}, {1, 500}, {-351, 500}, {-350, 150}, {-1, 150}, {45, 195}};
    for (const auto& step : steps) {
        drag(step.up);
        EXPECT_EQ(trash.height(), step.height) << "dragged up by " << step.up;
        EXPECT_EQ(trash.geometry().bottom(), bottom) << "dragged up by " << step.up;
    }
    PointerMoves(bar, QPoint(10, -40));
    EXPECT_EQ(trash.height(), 195) << "a move without a press resizes nothing";

    panel->Btn_ShowPageTrash->setChecked(false);
    ASSERT_TRUE(AppOption()->Save());
    // Drops the options held in memory, so the next AppOption() has to read them back. Finding 195
    // then proves that the height reached the file.
    FreeAppOption();
    EXPECT_EQ(AppOption()->Project()->PageTrashHeight, 195);
    // A second strip without a parent stands for the next run of the program; it takes its
    // starting height from the options just read.
    TFrame_TrashDisplay next(nullptr, manager.get());
    EXPECT_EQ(next.height(), 195);
    // Removes the saved options, so that later tests do not start from them.
    QFile::remove(AppOptionFileName());
}

// Resting on a trash page shows its picture beside the list's top-right
// corner, lifted on a short panel so that it ends 4 above the window's
// bottom; off the pages, and off the list, it goes.
TEST_F(ProjectPanelTest, TheTrashShowsTheLargerPictureOfThePageUnderThePointer)
{
    QImage thumb(120, 90, QImage::Format_ARGB32);
    thumb.fill(QColor(0x41, 0xC7, 0xD6));
    cart->SetThumb(thumb);
    Select(cart);
    Tree().SetCurrentClickItem(Tree().FindTreeViewItem(cart));
    alerts.MessageAnswers = {mrYes};
    Tree().ExecuteAction(TProjectAction::paDelete);
    // The two heights cover both placements: the tall strip leaves room for the picture below the
    // list's corner, and the short one does not.
    for (const int stripHeight : {275, 150}) {
        SCOPED_TRACE(stripHeight);
        AppOption()->Project()->PageTrashHeight = stripHeight;
        panel->Btn_ShowPageTrash->setChecked(true);
        clock.Advance(TFrame_TrashDisplay::RefreshDelayMs);
        QCoreApplication::processEvents();
        TFrame_TrashDisplay& trash = Trash();
        ASSERT_EQ(trash.Lst_Trash->count(), 1);
        // A list gets its mouse events on the viewport, so the pointer events are sent there and
        // not to the list itself.
        QWidget* list = trash.Lst_Trash->viewport();
        PointerEnters(list);
        TTrashZoomer* zoomer = trash.Zoomer();
        ASSERT_NE(zoomer, nullptr);
        // The pop-up is a child of the window, since a child of the strip would be clipped at the
        // strip's edge.
        EXPECT_EQ(zoomer->parentWidget(), &window);
        EXPECT_TRUE(zoomer->isHidden()) << "nothing under the pointer yet";
        const QPoint corner = trash.Lst_Trash->mapTo(&window, QPoint(trash.Lst_Trash->width(), 0));
        // With the window 480 high and the picture 160, a corner below y 320 leaves too little
        // room. The picture then goes to 480 - 160 - 4 = 316 and ends at 476.
        const int y = corner.y() + TTrashZoomer::Side > window.height() ? window.height() - TTrashZoomer::Side - 4
                                                                         : corner.y();
        EXPECT_EQ(zoomer->pos(), QPoint(corner.x(), y));

        PointerMoves(list, trash.Lst_Trash->visualItemRect(trash.Lst_Trash->item(0)).center());
        EXPECT_TRUE(zoomer->isVisible());
        EXPECT_EQ(zoomer->Bitmap(), cart->Thumb());
        EXPECT_EQ(zoomer->size(), QSize(160, 160));
        // The list's bottom right corner is far from its single page, so this point is over the
        // list but over no item.
        PointerMoves(list, QPoint(list->width() - 2, list->height() - 2));
        EXPECT_TRUE(zoomer->isHidden()) << "beside every page";
        PointerMoves(list, trash.Lst_Trash->visualItemRect(trash.Lst_Trash->item(0)).center());
        EXPECT_TRUE(zoomer->isVisible());
        PointerLeaves(list);
        EXPECT_TRUE(zoomer->isHidden());
        // Closing the strip lets the next round open it again with the other height.
        panel->Btn_ShowPageTrash->setChecked(false);
    }
}

// Resting on a master shows its picture and title beside the list.
TEST_F(ProjectPanelTest, TheMastersPanelShowsTheLargerPictureOfTheMasterUnderThePointer)
{
    TVellMasterPage* header = manager->VellDocument()->AddMaster("Header");
    QImage thumb(200, 100, QImage::Format_ARGB32);
    thumb.fill(QColor(0xD6, 0x41, 0x41));
    header->SetThumb(thumb);
    ASSERT_EQ(header->Thumb().width(), header->Thumb().height()) << "thumbnails are kept square";
    // The master was added to the document directly; the list shows it only after a refresh.
    Masters().RefreshMasters();
    Masters().show();
    QCoreApplication::processEvents();
    QListWidget* items = Masters().Lst_Master;
    ASSERT_EQ(items->count(), 1);
    // The pop-up is placed on entering the list, before any master is under the pointer, so its
    // position can be checked ahead of the move.
    PointerEnters(items->viewport());
    TMasterZoomer* zoomer = Masters().Zoomer();
    ASSERT_NE(zoomer, nullptr);
    EXPECT_EQ(zoomer->pos(), items->mapTo(&window, QPoint(items->width(), 0)));
    PointerMoves(items->viewport(), items->visualItemRect(items->item(0)).center());
    ASSERT_TRUE(zoomer->isVisible());
    EXPECT_EQ(zoomer->size(), QSize(164, 164));
    EXPECT_EQ(zoomer->Title(), "Header");
    EXPECT_EQ(zoomer->Image(), header->Thumb());
    // The picture is centred across the 164 wide pop-up: 28 on the left, 108 for the picture and
    // 28 on the right. The band below it is left for the title.
    EXPECT_EQ(zoomer->PictureRect(), QRectF(28, 5, 108, 108)) << "the square thumbnail fitted in its band";
    PointerMoves(items->viewport(), QPoint(items->viewport()->width() - 2, items->viewport()->height() - 2));
    EXPECT_TRUE(zoomer->isHidden());
    PointerMoves(items->viewport(), items->visualItemRect(items->item(0)).center());
    PointerLeaves(items->viewport());
    EXPECT_TRUE(zoomer->isHidden());
}

TEST(ProjectRenameDialogTest, OkFollowsTheTrimmedName)
{
    QxComsTest::LoadEnglishTexts();
    TFrm_ProjectRenameDlg dialog(nullptr);
    struct TCase {
        const char* Typed;
        bool Ok;
        bool Hint;
    };
    // Blanks around the name are trimmed before it is judged. A lone dot or a colon turns OK off
    // and shows the hint; a name of blanks alone turns OK off without one. A dot inside a name is
    // fine.
    for (const TCase& c : {TCase{"  Shop  ", true, false}, TCase{" . ", false, true}, TCase{"   ", false, false},
                           TCase{"a:b", false, true}, TCase{"a.b", true, false}}) {
        SCOPED_TRACE(c.Typed);
        dialog.Edt_ProjectTitle->setText(c.Typed);
        EXPECT_EQ(dialog.Btn_OK->isEnabled(), c.Ok);
        // The dialog is never shown, so isVisibleTo asks whether the label would be seen if it
        // were.
        EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Lab_Prompt"))->isVisibleTo(&dialog), c.Hint);
    }
    dialog.SetProjectTilte("\tNew name \n");
    EXPECT_EQ(dialog.ProjectTilte(), "New name");
}

TEST_F(ProjectPanelTest, ThePageThumbnailShowsBesideTheTreeForPagesOnly)
{
    QImage thumb(160, 120, QImage::Format_ARGB32);
    thumb.fill(QColor(0x41, 0xC7, 0xD6));
    cart->SetThumb(thumb);
    // The empty rectangle means there is nothing the pop-up has to keep clear of.
    Tree().DisplayThumbInZoomer(cart, {});
    TPageZoomer* zoomer = Tree().PageZoomer();
    ASSERT_NE(zoomer, nullptr);
    EXPECT_TRUE(zoomer->isVisible());
    EXPECT_EQ(zoomer->size(), cart->Thumb().size() + QSize(24, 24));
    EXPECT_EQ(zoomer->Title(), "Cart");
    // The pop-up starts 6 to the right of the tree, level with its top, in the window's
    // coordinates.
    EXPECT_EQ(zoomer->pos(), QPoint(Tree().mapTo(&window, QPoint(0, 0)).x() + Tree().width() + 6,
                                   Tree().mapTo(&window, QPoint(0, 0)).y()));

    // The picture keeps its proportions 34 units less tall than itself.
    for (const bool team : {false, true}) {
        TPageZoomer sized(nullptr);
        sized.SetIsTeamLayout(team);
        sized.SetBitmap(thumb);
        // The 160 by 120 picture adds 24 to each side in the normal layout, giving 184 by 144, and
        // 72 in the team layout. The drawn picture is 120 - 34 = 86 high in both.
        EXPECT_EQ(sized.size(), team ? QSize(232, 192) : QSize(184, 144));
        EXPECT_EQ(sized.PictureRect().height(), 86);
    }

    // Uses the pop-up's own place as the rectangle to keep free, so showing it there again is
    // bound to overlap. It is closed first, so that staying hidden is the result of the second
    // call.
    const QRectF covered(zoomer->geometry());
    Tree().CloseZoomer();
    Tree().DisplayThumbInZoomer(cart, covered);
    EXPECT_FALSE(zoomer->isVisible()) << "never over the rectangle it must leave free";

    Tree().DisplayThumbInZoomer(home, {});
    EXPECT_FALSE(zoomer->isVisible()) << "a page without a picture closes it";
    // Changed since, the page is no longer what its thumbnail shows.
    cart->SetRandomCode(QStringLiteral("changed"));
    Tree().DisplayThumbInZoomer(cart, {});
    EXPECT_FALSE(zoomer->isVisible()) << "a thumbnail older than the page";
    // A fresh thumbnail removes the reason for the last refusal, which leaves the switched off
    // option as the only one.
    cart->SetThumb(thumb);
    AppOption()->Project()->IsShowPageThumb = false;
    Tree().DisplayThumbInZoomer(cart, {});
    EXPECT_FALSE(zoomer->isVisible());
    // The option is global, so it is switched on again for the tests that follow.
    AppOption()->Project()->IsShowPageThumb = true;
}

// The kept image tests/data/panels/project_panel.png was rendered by this
// test offscreen and checked by eye: the toolbar row over the tree with the
// Shop module open on its page, the recycle bin strip at the bottom with the
// deleted page's white thumbnail, and the thumbnail pop-up right of the tree
// with the page's title over its picture. A change of the look must be
// looked at again and the image replaced; small smoothing differences pass.
TEST_F(ProjectPanelTest, ThePanelWithTheTrashOpenAndAThumbnailLooksAsReviewed)
{
    Select(about);
    Tree().SetCurrentClickItem(Tree().FindTreeViewItem(about));
    alerts.MessageAnswers = {mrYes};
    // About goes to the trash so that the strip has a page to show in the picture.
    Tree().ExecuteAction(TProjectAction::paDelete);
    panel->Btn_ShowPageTrash->setChecked(true);
    clock.Advance(TFrame_TrashDisplay::RefreshDelayMs);
    QImage thumb(120, 90, QImage::Format_ARGB32);
    thumb.fill(QColor(0x41, 0xC7, 0xD6));
    QPainter painter(&thumb);
    painter.fillRect(10, 10, 100, 20, Qt::white);
    // The painter has to let go of the image before it is handed to the page.
    painter.end();
    cart->SetThumb(thumb);
    // The pop-up is placed from the tree's geometry, so the layout has to settle first. The second
    // round of events lets the pop-up itself be drawn before the window is grabbed.
    QCoreApplication::processEvents();
    Tree().DisplayThumbInZoomer(cart, {});
    QCoreApplication::processEvents();
    const QImage shot = window.grab().toImage();
    // Written before anything is checked, so the picture is there to look at even when a check
    // below stops the test.
    const QString saved = TestSupport::SaveImageForReview(shot, "project_panel");
    const QImage reviewed(TestSupport::FixturePath("../data/panels/project_panel.png"));
    ASSERT_FALSE(reviewed.isNull()) << "the reviewed image is missing; this run's is " << saved.toStdString();
    // Stops here on a different size, because comparing the two pictures point by point makes
    // sense only when they are equally large.
    ASSERT_EQ(shot.size(), reviewed.size());
    EXPECT_LT(TestSupport::DifferingShare(shot, reviewed, 24), 0.01);
}

} // namespace
} // namespace PanelsTest
