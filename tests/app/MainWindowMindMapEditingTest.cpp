// The mind map opened by a signed-in user from the project panel, worked with
// keys and the mouse as Qt delivers them: the title editor's Enter and
// Escape, and what a node dragged after a click does and does not do.
#include "ProgramWindowFixture.h"

#include "app/UMainPageMaps.h"
#include "ui/mindmap/UMindMapCanvas.h"
#include "ui/mindmap/UMindMapPresenter.h"

#include "MainWindowProbe.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace {

using UMindMapContent::TMapNode;
using UMindMapContent::TMindMapCanvas;

class MainWindowMindMapEditingTest : public TProgramWindowTest {
protected:
    MainWindowMindMapEditingTest() : TProgramWindowTest(QSize(1000, 620)) {}

    // A project of the pages Start, About and Contact, its map opened from
    // the project panel's button in the active window (keys go where the
    // focus is).
    TMindMapCanvas& OpenMap()
    {
        OpenFixturePage(QStringLiteral("Start"));
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        document.AddPage(document.MainModule(), QStringLiteral("About"));
        document.AddPage(document.MainModule(), QStringLiteral("Contact"));
        Tree()->LoadProject(true);
        window->ActionListUpdate();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("Btn_MindMap")), Qt::LeftButton);
        TMindMapPresenter* map = Map();
        EXPECT_TRUE(map);
        map->Canvas()->Now = [this] { return clock; };
        return *map->Canvas();
    }
    TMindMapPresenter* Map() const { return TMainWindowProbe::PageMaps(*window)->MindMap(); }
    TMapNode* Find(const QString& title) const
    {
        TMapNode* found = nullptr;
        Map()->Model().RootNode()->ForEach([&](TMapNode& node) {
            if (!found && node.Title == title)
                found = &node;
        });
        EXPECT_TRUE(found) << qPrintable(title);
        return found;
    }
    int Nodes() const
    {
        int count = 0;
        Map()->Model().RootNode()->ForEach([&count](TMapNode&) { ++count; });
        return count;
    }
    // A node's middle on the drawing surface.
    QPoint At(const TMapNode* node) const
    {
        QWidget* surface = Map()->Canvas()->Surface();
        return surface->mapFrom(Map()->Canvas(), Map()->Canvas()->NodeRect(node).center());
    }
    QWidget* Surface() const { return Map()->Canvas()->Surface(); }
    // Press and release each reach the widget that has the keys at that
    // moment, as they do from the keyboard.
    static void Stroke(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyPress(QApplication::focusWidget(), key, modifiers);
        QTest::keyRelease(QApplication::focusWidget(), key, modifiers);
    }
    void Drag(const TMapNode* node, QPoint to)
    {
        QTest::mousePress(Surface(), Qt::LeftButton, {}, At(node));
        clock += 100;
        QTest::mouseMove(Surface(), to);
        clock += 100;
        QTest::mouseRelease(Surface(), Qt::LeftButton, {}, to);
    }

    qint64 clock = 100000;
};

} // namespace

// Enter and Escape end the title editor and nothing more: the map neither
// gains a page nor closes on the key's release.
TEST_F(MainWindowMindMapEditingTest, EnterAndEscapeEndTheTitleEditorAndReachNothingElse)
{
    TMindMapCanvas& canvas = OpenMap();
    TMapNode* about = Find(QStringLiteral("About"));
    const int nodes = Nodes();
    const struct {
        Qt::Key Key;
        const char* Typed; // an empty text clears the editor
        const char* Title;
    } cases[] = {
        {Qt::Key_Return, "Details", "Details"},
        {Qt::Key_Escape, "Other", "Details"},
        {Qt::Key_Enter, "", "Details"},
        {Qt::Key_Enter, "Prices", "Prices"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(QTest::toString(each.Key));
        QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(about));
        ASSERT_EQ(canvas.Model().SelNode(), about);
        Stroke(Qt::Key_F2);
        ASSERT_TRUE(canvas.TitleEditor()->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), canvas.TitleEditor());
        if (*each.Typed)
            QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(each.Typed));
        else
            Stroke(Qt::Key_Backspace);
        Stroke(each.Key);
        // A new sibling page would open its own editor a moment later.
        QTest::qWait(500);
        ASSERT_EQ(Map(), TMainWindowProbe::PageMaps(*window)->MindMap());
        ASSERT_TRUE(Map()) << "the map stays open";
        EXPECT_FALSE(canvas.TitleEditor()->isVisible());
        EXPECT_EQ(about->Title, QString::fromLatin1(each.Title));
        EXPECT_EQ(Nodes(), nodes) << "no page was added";
        EXPECT_EQ(QApplication::focusWidget(), Surface()) << "the map has the keys again";
    }

    // Escape on the map itself closes it, and the project has the new title
    // and no page the editor's keys made.
    Stroke(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Map() == nullptr; }));
    QStringList titles;
    for (TVellAbstractNode* page : window->ProjectManager()->VellDocument()->MainModule()->AllNodeItems())
        titles << page->Title();
    EXPECT_EQ(titles, QStringList({"Home", "Start", "Prices", "Contact"}));
}

// A click and then a drag of the same page is no slow second click: the
// title editor stays shut after the drop. A drop gives up what was cut, so a
// later paste moves nothing.
TEST_F(MainWindowMindMapEditingTest, ADraggedPageIsNoSecondClickAndItsDropGivesUpTheCut)
{
    TMindMapCanvas& canvas = OpenMap();
    TMapNode* contact = Find(QStringLiteral("Contact"));
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(contact));
    clock += 600;
    // Down and back: the page is dragged, released where it started.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, At(contact));
    clock += 300;
    QTest::mouseMove(Surface(), At(contact) + QPoint(0, 40));
    clock += 300;
    QTest::mouseMove(Surface(), At(contact));
    clock += 200;
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, At(contact));
    QApplication::processEvents();
    EXPECT_FALSE(canvas.TitleEditor()->isVisible()) << "a drag 1.4 s after the click opens no editor";
    EXPECT_EQ(Map()->Model().SelNode(), contact);

    // The slow second click itself still opens it.
    clock += 800;
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(contact));
    ASSERT_TRUE(canvas.TitleEditor()->isVisible());
    // A click on the bare map ends the editor, the title unchanged.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, QPoint(2, 2));
    ASSERT_FALSE(canvas.TitleEditor()->isVisible());
    ASSERT_EQ(contact->Title, "Contact");

    // About cut, then Start dropped on Contact: the cut is given up, the
    // branch is no longer faded and Ctrl+V on Contact moves nothing.
    TMapNode* about = Find(QStringLiteral("About"));
    TMapNode* start = Find(QStringLiteral("Start"));
    clock += 5000;
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(about));
    Stroke(Qt::Key_X, Qt::ControlModifier);
    ASSERT_EQ(Map()->Model().ClipboardType(), UMindMapContent::TClipboardType::CtCut);
    clock += 5000;
    Drag(start, At(contact));
    ASSERT_EQ(start->ParentNode(), contact);
    EXPECT_EQ(Map()->Model().ClipboardType(), UMindMapContent::TClipboardType::CtNone);
    clock += 5000;
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(contact));
    Stroke(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(about->ParentNode(), Map()->Model().RootNode()) << "nothing was left to paste";
    EXPECT_EQ(contact->Count(), 1);
}

// The open page renamed in the map: once the map closes, the status line and
// the property panel's title give the new name, as after a rename in the tree.
TEST_F(MainWindowMindMapEditingTest, TheOpenPageRenamedInTheMapIsNamedSoOnceItCloses)
{
    TMindMapCanvas& canvas = OpenMap();
    auto* status = window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"));
    auto* title = window->findChild<QLabel*>(QStringLiteral("Tx_SelComName"));
    ASSERT_TRUE(status && title);
    ASSERT_TRUE(status->text().contains(QStringLiteral("Start")));
    ASSERT_EQ(title->text(), QStringLiteral("Start"));

    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(Find(QStringLiteral("Start"))));
    Stroke(Qt::Key_F2);
    ASSERT_TRUE(canvas.TitleEditor()->isVisible());
    Stroke(Qt::Key_Backspace);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Welcome"));
    Stroke(Qt::Key_Return);
    Stroke(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Map() == nullptr; }));

    EXPECT_TRUE(status->text().contains(QStringLiteral("Welcome"))) << qPrintable(status->text());
    EXPECT_FALSE(status->text().contains(QStringLiteral("Start"))) << qPrintable(status->text());
    EXPECT_EQ(title->text(), QStringLiteral("Welcome"));
}

// The project panel's buttons, held while the map covered the window, work
// again as soon as it closes, after the open page was deleted in the map too.
TEST_F(MainWindowMindMapEditingTest, TheProjectPanelsButtonsWorkAgainOnceTheMapCloses)
{
    TMindMapCanvas& canvas = OpenMap();
    // A page added beside the open one, which is then deleted.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(Find(QStringLiteral("Start"))));
    Stroke(Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return canvas.TitleEditor()->isVisible(); }));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Second"));
    Stroke(Qt::Key_Return);
    clock += 5000;
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, At(Find(QStringLiteral("Start"))));
    Stroke(Qt::Key_Delete);
    Stroke(Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Map() == nullptr; }));
    for (const char* name : {"Btn_NewPage", "BtnNewFolder"}) {
        auto* button = window->findChild<QToolButton*>(QString::fromLatin1(name));
        ASSERT_TRUE(button) << name;
        EXPECT_TRUE(button->isEnabled()) << name;
    }
    auto* status = window->findChild<QLabel*>(QStringLiteral("Lab_PageWokeStatus"));
    EXPECT_FALSE(status->text().contains(QStringLiteral("Start"))) << qPrintable(status->text());
}
