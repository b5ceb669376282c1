// The page tree as a signed-in user uses it: pages picked together (the
// project panel's Hide/Show button speaks for all of them), and a big page
// opened from it.
#include "ProgramWindowFixture.h"

#include "common/FindWidget.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/controls/UPopInfo.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "model/document/UVellPageDocument.h"
#include "base/options/UPlotvaneOptions.h"
#include "ui/panels/FormProjectPaste.h"
#include "ui/panels/FrameProjectPanel.h"
#include "ui/panels/UPageZoomer.h"
#include "ui/panels/UVellProjectTree.h"
#include "ui/panels/UVellTreeViewItem.h"

#include "MainWindowProbe.h"
#include "common/InteractionsRegistration.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "base/utils/UDialogTypes.h"
#include "ui/controls/TScriptedAlertService.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QBuffer>
#include <QContextMenuEvent>
#include <QRectF>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>
#include <QToolButton>

#include <memory>

namespace {

class MainWindowPageTreeTest : public TProgramWindowTest {
protected:
    MainWindowPageTreeTest() : TProgramWindowTest(QSize(1200, 760)) {}

    void ClickPage(TVellPage* page, Qt::KeyboardModifiers modifiers = {})
    {
        TVellTreeViewItem* item = Tree()->FindTreeViewItem(page);
        ASSERT_NE(item, nullptr);
        const QPoint at = Tree()->visualItemRect(item).center();
        QTest::mouseClick(Tree()->viewport(), Qt::LeftButton, modifiers, at);
        QApplication::processEvents();
    }
    // A new project with the pages "Cart" and "Help", "Cart" open with a
    // shape on it; nil when it could not be set up.
    TVellPage* OpenCartWithAShape()
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        TVellPage* cart = document.AddPage(document.MainModule(), QStringLiteral("Cart"));
        document.AddPage(document.MainModule(), QStringLiteral("Help"));
        Tree()->LoadProject(true);
        ClickPage(cart);
        EXPECT_EQ(window->PageWorker()->CurrentPage(), cart);
        if (window->PageWorker()->CurrentPage() != cart)
            return nullptr;
        EXPECT_NE(window->InsertComAtContentPoint(QStringLiteral("Shape"), QPointF(40, 40)), nullptr);
        return cart;
    }
};

// A right click on a page makes it the page the menu speaks for: the
// entries for a page with children, and "Move to", follow the page under
// the pointer, not the one clicked before.
TEST_F(MainWindowPageTreeTest, TheTreeMenuSpeaksForThePageRightClicked)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* cart = document.AddPage(document.MainModule(), QStringLiteral("Cart"));
    document.AddPage(cart, QStringLiteral("Cart detail"));
    TVellPage* help = document.AddPage(document.MainModule(), QStringLiteral("Help"));
    Tree()->LoadProject(true);
    struct TShown {
        bool CloneSingle = false;
        bool CopySingle = false;
        bool MoveTo = false;
    };
    // The real menu opens; what it offers is read, then it is closed.
    const auto rightClick = [&](TVellTreeViewItem* item) {
        TShown shown;
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* entry : menu->actions()) {
                if (entry->objectName() == QLatin1String("Mu_ProjectCloneSingle"))
                    shown.CloneSingle = entry->isVisible();
                if (entry->objectName() == QLatin1String("Mu_ProjectCopySingle"))
                    shown.CopySingle = entry->isVisible();
                if (entry->objectName() == QLatin1String("Mu_ProjectMoveTo"))
                    shown.MoveTo = entry->isVisible() && entry->isEnabled();
            }
            menu->close();
        });
        QWidget* viewport = Tree()->viewport();
        const QPoint at = Tree()->visualItemRect(item).center();
        QTest::mousePress(viewport, Qt::RightButton, {}, at);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        QTest::mouseRelease(viewport, Qt::RightButton, {}, at);
        QApplication::processEvents();
        return shown;
    };
    TVellTreeViewItem* main = Tree()->FindTreeViewItem(document.MainModule());
    ASSERT_NE(main, nullptr);
    const struct {
        const char* Name;
        TVellPage* Before;
        TVellTreeViewItem* Clicked;
        TShown Offered;
    } cases[] = {
            {"a page with children after a plain page", help, Tree()->FindTreeViewItem(cart), {true, true, true}},
            {"a plain page after a page with children", cart, Tree()->FindTreeViewItem(help), {false, false, true}},
            {"the main module after a page", help, main, {false, false, false}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.Name);
        ClickPage(each.Before);
        const TShown shown = rightClick(each.Clicked);
        EXPECT_EQ(Tree()->MultiSelected(), QList<TVellTreeViewItem*>{each.Clicked});
        EXPECT_EQ(shown.CloneSingle, each.Offered.CloneSingle) << "clone this page only";
        EXPECT_EQ(shown.CopySingle, each.Offered.CopySingle) << "copy this page only";
        EXPECT_EQ(shown.MoveTo, each.Offered.MoveTo) << "move to";
    }
}

// The thumbnail pop-up of the page under the pointer follows that page
// while the pointer rests: renamed with F2 it shows the new title, deleted
// with Del it goes.
TEST_F(MainWindowPageTreeTest, TheHoverThumbnailFollowsARenameAndADelete)
{
    TVellPage* cart = OpenCartWithAShape();
    ASSERT_NE(cart, nullptr);
    // The pointer comes from the canvas onto the page's row and rests there.
    const QPoint onCanvas = window->WorkScrollArea()->mapTo(window.get(), QPoint(200, 200));
    const QPoint onCart =
            Tree()->viewport()->mapTo(window.get(), Tree()->visualItemRect(Tree()->FindTreeViewItem(cart)).center());
    QTest::mouseMove(window->windowHandle(), onCanvas);
    QTest::mouseMove(window->windowHandle(), onCart);
    QApplication::processEvents();
    TPageZoomer* zoomer = Tree()->PageZoomer();
    ASSERT_NE(zoomer, nullptr);
    ASSERT_TRUE(zoomer->isVisible());
    ASSERT_EQ(zoomer->Title(), QStringLiteral("Cart"));

    ASSERT_NO_FATAL_FAILURE(RenameInTree(QStringLiteral("Checkout")));
    ASSERT_EQ(cart->Title(), QStringLiteral("Checkout"));
    EXPECT_TRUE(zoomer->isVisible());
    EXPECT_EQ(zoomer->Title(), QStringLiteral("Checkout")) << "the new title, without leaving the row";

    Boxes.Answer({TBoxAnswer::Yes});
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_EQ(Tree()->FindTreeViewItem(cart), nullptr) << "the page went to the recycle bin";
    EXPECT_TRUE(Boxes.Unexpected.isEmpty());
    EXPECT_FALSE(zoomer->isVisible()) << "no thumbnail of a deleted page";
}

// The pop-up of the page under the pointer goes when the row's menu opens,
// and stays gone through the entry chosen and its question: it never sits
// on the canvas with nothing hovered. The window system may not tell the
// tree the pointer left it for the menu (an X server does not): the tree
// hears no Leave here.
TEST_F(MainWindowPageTreeTest, TheHoverThumbnailGoesWithTheRowMenuAndItsQuestion)
{
    TVellPage* cart = OpenCartWithAShape();
    ASSERT_NE(cart, nullptr);
    ASSERT_NE(window->InsertComAtContentPoint(QStringLiteral("Button"), QPointF(40, 160)), nullptr);
    // The pointer rests on the tree below the rows, then on Cart's row.
    TVellTreeViewItem* cartItem = Tree()->FindTreeViewItem(cart);
    const QPoint belowRows = Tree()->viewport()->mapTo(window.get(), QPoint(20, Tree()->viewport()->height() - 10));
    const QPoint onCart = Tree()->viewport()->mapTo(window.get(), Tree()->visualItemRect(cartItem).center());
    QTest::mouseMove(window->windowHandle(), belowRows);
    QApplication::processEvents();
    TPageZoomer* zoomer = Tree()->PageZoomer();
    ASSERT_TRUE(!zoomer || !zoomer->isVisible());
    const QImage withoutPopup = window->grab().toImage();
    QTest::mouseMove(window->windowHandle(), onCart);
    QApplication::processEvents();
    zoomer = Tree()->PageZoomer();
    ASSERT_TRUE(zoomer && zoomer->isVisible());
    ASSERT_EQ(zoomer->Title(), QStringLiteral("Cart"));
    // The pop-up's place on the window, against the window without it.
    const QRect place = zoomer->geometry();
    const auto popupOnWindow = [&] { return window->grab(place).toImage() != withoutPopup.copy(place); };
    ASSERT_TRUE(popupOnWindow());

    struct THeldLeaves : QObject {
        bool eventFilter(QObject*, QEvent* event) override { return event->type() == QEvent::Leave; }
    } heldLeaves;
    Tree()->installEventFilter(&heldLeaves);
    Tree()->viewport()->installEventFilter(&heldLeaves);
    const auto release = qScopeGuard([&] {
        Tree()->viewport()->removeEventFilter(&heldLeaves);
        Tree()->removeEventFilter(&heldLeaves);
    });

    // "Delete" from the row's menu; "Are you sure?" answered No.
    Boxes.Answer({TBoxAnswer::No});
    bool chosen = false;
    bool popupWithMenu = true;
    QTimer menuWatch;
    QObject::connect(&menuWatch, &QTimer::timeout, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || chosen)
            return;
        popupWithMenu = popupOnWindow();
        for (QAction* action : menu->actions())
            if (action->objectName() == QLatin1String("Mu_ProjectDelete") && action->isEnabled()) {
                chosen = true;
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        menu->close();
    });
    menuWatch.start(20);
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, onCart);
    ASSERT_TRUE(QTest::qWaitFor([&] { return chosen && !QApplication::activePopupWidget(); }, 10000));
    menuWatch.stop();
    QApplication::processEvents();

    ASSERT_EQ(Boxes.Texts.size(), 1) << "the question was asked";
    EXPECT_TRUE(Boxes.Unexpected.isEmpty());
    ASSERT_NE(Tree()->FindTreeViewItem(cart), nullptr) << "the page stays";
    EXPECT_FALSE(popupWithMenu) << "gone once the menu opened";
    EXPECT_FALSE(popupOnWindow()) << "gone after the entry and its question";
    EXPECT_FALSE(zoomer->isVisible());
}

// A hidden page chosen alone offers "Show"; a shown page picked beside it
// with Ctrl offers "Hide" for the two, and Ctrl taking the shown page away
// again offers "Show".
TEST_F(MainWindowPageTreeTest, TheHideShowButtonFollowsPagesPickedWithCtrl)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* cart = document.AddPage(document.MainModule(), QStringLiteral("Cart"));
    TVellPage* help = document.AddPage(document.MainModule(), QStringLiteral("Help"));
    cart->SetIsShowNode(false);
    Tree()->LoadProject(true);
    QToolButton* hide = TMainWindowProbe::ProjectPanel(*window)->Btn_HideNode;
    ASSERT_TRUE(hide->isVisible());

    ClickPage(cart);
    ASSERT_TRUE(hide->isChecked()) << "a hidden page alone can be shown";
    EXPECT_EQ(hide->toolTip(), QStringLiteral("Show current page"));

    ClickPage(help, Qt::ControlModifier);
    ASSERT_EQ(Tree()->MultiSelectedDataSource().size(), 2);
    EXPECT_FALSE(hide->isChecked()) << "one of the two shows: both can be hidden";
    EXPECT_EQ(hide->toolTip(), QStringLiteral("Hide current page"));

    ClickPage(help, Qt::ControlModifier);
    ASSERT_EQ(Tree()->MultiSelectedDataSource().size(), 1);
    EXPECT_TRUE(hide->isChecked());
}

// A page of many components: "Opening page. Please wait..." shows on the
// window while it reaches the canvas, and is gone once it is there; a page
// of a few opens without it.
TEST_F(MainWindowPageTreeTest, APageOfManyComponentsSaysItIsOpening)
{
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    const auto pageOf = [&](const QString& title, int count) {
        QString xml = QStringLiteral("<vellup version=\"5.0\" minAllowVersion=\"5.0\"><controls controlCount=\"%1\">").arg(count);
        for (int i = 0; i < count; ++i)
            xml += QStringLiteral("<control controlID=\"S%1\" controlTypeID=\"Shape\" x=\"%2\" y=\"%3\" w=\"20\" h=\"20\" zOrder=\"%1\"/>")
                       .arg(i).arg((i % 15) * 24).arg((i / 15) * 24);
        xml += QStringLiteral("</controls></vellup>");
        TVellPage* page = document.AddPage(document.MainModule(), title);
        QBuffer buffer;
        buffer.setData(xml.toUtf8());
        buffer.open(QIODevice::ReadOnly);
        page->PageDocument()->LoadFromStream(buffer);
        return page;
    };
    TVellPage* big = pageOf(QStringLiteral("Catalogue"), 201);
    TVellPage* small = pageOf(QStringLiteral("About"), 20);
    Tree()->LoadProject(true);

    // What the window showed while each page opened.
    struct TShownPanels : QObject {
        QStringList Texts;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                if (auto* panel = dynamic_cast<TPopInfo*>(watched))
                    Texts << panel->Lab1->text();
            return false;
        }
    } shown;
    qApp->installEventFilter(&shown);
    ClickPage(small);
    ASSERT_EQ(window->PageWorker()->CurrentPage(), small);
    EXPECT_TRUE(shown.Texts.isEmpty()) << qPrintable(shown.Texts.join(','));
    ClickPage(big);
    qApp->removeEventFilter(&shown);
    ASSERT_EQ(window->PageWorker()->CurrentPage(), big);
    EXPECT_EQ(window->PageWorker()->RootGroup()->Items().size(), 201);
    EXPECT_EQ(shown.Texts, QStringList{QStringLiteral("Opening page. Please wait...")});
    const TPopInfo* notice = TestSupport::FindWidget<TPopInfo>(*window);
    EXPECT_TRUE(!notice || !notice->isVisible()) << "gone once the page is there";
}

// Copy to: the dialog opens on the page being copied, which cannot take
// its own copy, so OK waits; Up picks the page above with the keys, and OK
// follows that choice and copies the page under it.
TEST_F(MainWindowPageTreeTest, CopyToTakesATargetChosenWithTheKeys)
{
    QString& last = AppOption()->Project()->LastMoveToPageID;
    const auto restore = qScopeGuard([&, before = last] { last = before; });
    last.clear();
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* cart = document.AddPage(document.MainModule(), QStringLiteral("Cart"));
    Tree()->LoadProject(true);
    ClickPage(cart);
    ASSERT_EQ(window->PageWorker()->CurrentPage(), cart);
    const TVellNodeList above = document.MainModule()->NodeItems();
    ASSERT_GE(above.size(), 2);
    TVellAbstractNode* target = above[above.indexOf(cart) - 1];
    const int pages = document.GetAllPageCount();

    bool okFirst = true, okAfterUp = false, seen = false;
    QTimer answer;
    answer.setInterval(20);
    QObject::connect(&answer, &QTimer::timeout, [&] {
        auto* dialog = dynamic_cast<TFrmProjectPaste*>(QApplication::activeModalWidget());
        if (!dialog || seen)
            return;
        seen = true;
        okFirst = dialog->ButtonOK()->isEnabled();
        dialog->TreeView()->setFocus();
        QTest::keyClick(dialog->TreeView(), Qt::Key_Up);
        okAfterUp = dialog->ButtonOK()->isEnabled();
        if (okAfterUp)
            QTest::mouseClick(dialog->ButtonOK(), Qt::LeftButton);
        else
            dialog->reject();
    });
    answer.start();
    window->findChild<QAction*>(QStringLiteral("Mu_ProjectCopyTo"))->trigger();
    answer.stop();
    QApplication::processEvents();

    ASSERT_TRUE(seen) << "the Copy to dialog opened";
    EXPECT_FALSE(okFirst) << "a page cannot be copied into itself";
    EXPECT_TRUE(okAfterUp) << "OK follows the page chosen with Up";
    EXPECT_EQ(document.GetAllPageCount(), pages + 1);
    int carts = 0;
    for (TVellPage* page : document.GetAllPages())
        carts += page->Title().startsWith(QLatin1String("Cart"));
    EXPECT_EQ(carts, 2) << "the copy of Cart went to the page chosen";
    EXPECT_EQ(AppOption()->Project()->LastMoveToPageID, target->ID());
}

// A page deleted from the tree takes the links into it off the open page,
// as a step of that page's history: the page counts as changed and Undo
// brings the link back, as it does after any other edit of the page.
TEST_F(MainWindowPageTreeTest, LinksIntoADeletedPageLeaveTheOpenPageAsAStepOfItsHistory)
{
    // Links exist once the program has registered the interactions.
    RegisterInteractions();
    const std::shared_ptr<void> unregister(nullptr, [](void*) { UnregisterInteractions(); });
    window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* cart = document.AddPage(document.MainModule(), QStringLiteral("Cart"));
    TVellPage* help = document.AddPage(document.MainModule(), QStringLiteral("Help"));
    QString xml = QStringLiteral("<vellup version=\"5.0\" minAllowVersion=\"5.0\"><controls controlCount=\"31\">");
    for (int i = 0; i < 30; ++i)
        xml += QStringLiteral("<control controlID=\"S%1\" controlTypeID=\"Shape\" x=\"%2\" y=\"%3\" w=\"20\" h=\"20\" zOrder=\"%1\"/>")
                   .arg(i).arg((i % 10) * 24).arg(60 + (i / 10) * 24);
    xml += QStringLiteral("<control controlID=\"Go\" controlTypeID=\"Button\" x=\"0\" y=\"0\" w=\"80\" h=\"30\" zOrder=\"30\"/>");
    xml += QStringLiteral("</controls></vellup>");
    QBuffer buffer;
    buffer.setData(xml.toUtf8());
    buffer.open(QIODevice::ReadOnly);
    cart->PageDocument()->LoadFromStream(buffer);
    Tree()->LoadProject(true);
    ClickPage(cart);
    TVellPageWorker& worker = *window->PageWorker();
    ASSERT_EQ(worker.CurrentPage(), cart);
    const auto button = [&]() -> TVellComponent* {
        for (TVellComponent* com : worker.RootGroup()->Items())
            if (com->TypeID() == QLatin1String("Button"))
                return com;
        return nullptr;
    };
    TVellComponent* go = button();
    ASSERT_TRUE(go && go->Links());
    go->Links()->AddLink(help->ID(), QRectF(0, 0, 80, 30));
    const QString linked = go->LinkContent();
    ASSERT_TRUE(linked.contains(help->ID()));
    QAction* undo = window->Action(QStringLiteral("Act_Undo"));
    ASSERT_FALSE(undo->isEnabled());

    // Help picked alone with Ctrl, Cart staying open, and deleted from the
    // tree with the Delete key, the confirm box answered Yes.
    ClickPage(help, Qt::ControlModifier);
    ClickPage(cart, Qt::ControlModifier);
    ClickPage(help, Qt::ControlModifier);
    ASSERT_EQ(Tree()->MultiSelectedDataSource().size(), 1);
    ASSERT_EQ(worker.CurrentPage(), cart);
    const QString helpID = help->ID();
    QxComsTest::TScriptedAlertService alerts;
    alerts.MessageAnswers = {mrYes};
    Tree()->setFocus();
    QTest::keyClick(Tree(), Qt::Key_Delete);
    QApplication::processEvents();
    ASSERT_FALSE(document.GetAllPages().contains(help)) << "in the recycle bin";
    ASSERT_EQ(worker.CurrentPage(), cart);

    go = button();
    ASSERT_NE(go, nullptr);
    EXPECT_FALSE(go->LinkContent().contains(helpID)) << "the link leads nowhere now";
    EXPECT_TRUE(cart->IsModified());
    ASSERT_TRUE(undo->isEnabled()) << "the change is a step of the page's history";
    QTest::keyClick(window.get(), Qt::Key_Z, Qt::ControlModifier);
    QApplication::processEvents();
    go = button();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->LinkContent(), linked);
}

} // namespace
