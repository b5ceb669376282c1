/*
 * Drives the mind map editor through real widgets with simulated keys, clicks, drags and drops,
 * then checks both the map and the project document behind it. The fixture builds a small shop
 * project in memory, loads it through the presenter and collects what the presenter reports on
 * closing. Edits change the map's own node tree first, and the document is compared only after a
 * close or a double click has written them back. Texts and map options are global to the process,
 * so they are saved before and restored after. File dialogs and alerts are answered by scripted
 * services, so no test waits for a user.
 */
#include "ui/mindmap/FrameMindMap.h"
#include "ui/mindmap/UMindMapCanvas.h"
#include "ui/mindmap/UMindMapPresenter.h"
#include "ui/mindmap/UMindMapTrashContent.h"

#include "ui/controls/TScriptedAlertService.h"
#include "ui/controls/UFullScreenAlertWindow.h"
#include "base/utils/UFileDialogService.h"
#include "base/options/UOptionSectionsViews.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "model/document/TMemoryDocument.h"
#include "model/document/UVellPage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cmath>

using namespace UMindMapContent;

namespace {

// Registers itself as the file dialog service for as long as it lives. An export then gets Answer
// at once instead of opening a dialog, and the name and filter it asked with are kept for the
// checks.
class TScriptedFiles : public IFileDialogService {
public:
    TScriptedFiles() { SetFileDialogService(this); }
    // Unregisters on the way out, so the global service never points to a destroyed object.
    ~TScriptedFiles() override { SetFileDialogService(nullptr); }
    QString GetOpenFileName(const QString&) override { return {}; }
    QString GetSaveFileName(const QString& proposedName, const QString& filter) override
    {
        Proposed << proposedName;
        Filters << filter;
        return Answer;
    }
    // Returned for each save request until a test changes it, which lets one test export to the
    // same path several times.
    QString Answer;
    QStringList Proposed, Filters;
};

// A project of a realistic size: the shop plus folders of pages.
class MindMapViewTest : public ::testing::Test {
protected:
    // The map starts with 26 nodes: Shop, Home with Login and Cart, About, and three Area folders
    // of six pages each. Old is the one extra page, and it sits in the trash. The texts are set
    // before the view is created and the project loaded, because new nodes and theme names take
    // their captions from them.
    void SetUp() override
    {
        FSavedTexts = MessageTexts;
        MessageTexts[MessageIndex(TVellMessageID::msgPage)] = QStringLiteral("Page");
        MessageTexts[MessageIndex(TVellMessageID::msgModule)] = QStringLiteral("Folder");
        MessageTexts[MessageIndex(TVellMessageID::msgExportCompleted)] = QStringLiteral("Export completed.");
        MessageTexts[MessageIndex(TVellMessageID::msgExportHtmlFileExistToReplace)] = QStringLiteral("%s exists");
        MessageTexts[MessageIndex(TVellMessageID::msgTheme)] = QStringLiteral("Theme");
        const char* colours[] = {"Blue", "Green", "Yellow", "Red", "Grey", "Black"};
        for (int i = 0; i < 6; ++i) {
            // Relies on the six colour messages having consecutive indices from msgColorBlue on.
            // The order also matches the theme box, where the picture test picks 1 for green and 5
            // for black.
            MessageTexts[MessageIndex(TVellMessageID::msgColorBlue) + i] = QString::fromLatin1(colours[i]);
        }
        // The options outlive the test, and closing the map stores the chosen theme in them, so
        // TearDown has to put both values back.
        FSavedTheme = AppOption()->MindMap()->Theme;
        FSavedGradient = AppOption()->MindMap()->IsNodeGradient;
        doc.MainModule()->SetTitle("Shop");
        home = doc.AddModule(doc.MainModule(), "Home");
        doc.AddPage(home, "Login");
        cart = doc.AddPage(home, "Cart");
        about = doc.AddPage(doc.MainModule(), "About");
        for (int f = 1; f <= 3; ++f) {
            TVellAbstractNode* folder = doc.AddModule(doc.MainModule(), QString("Area %1").arg(f));
            for (int p = 1; p <= 6; ++p) {
                doc.AddPage(folder, QString("Screen %1.%2").arg(f).arg(p));
            }
        }
        old = doc.AddPage(doc.MainModule(), "Old");
        // Must happen before LoadProject, so that the trash list already holds one entry when a
        // test begins.
        old->MoveToTrash();
        presenter.CreateView(nullptr);
        frame = dynamic_cast<TFrame_MindMap*>(presenter.ViewControl());
        frame->resize(900, 600);
        frame->show();
        presenter.LoadProject(doc, "Demo", false);
        // Both callbacks append to the same list. A single entry in closed therefore shows that
        // the map ended exactly once, either by a plain close or by opening a page, while openedID
        // is filled only by the latter.
        presenter.OnCloseProc = [this](bool changed) { closed << changed; };
        presenter.OnDbClickProc = [this](bool changed, const QString& id) {
            closed << changed;
            openedID = id;
        };
        canvas = presenter.Canvas();
        // A fatal failure here makes GoogleTest skip the test body, so no simulated input goes to
        // a window that is not on screen.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    }
    void TearDown() override
    {
        AppOption()->MindMap()->Theme = FSavedTheme;
        AppOption()->MindMap()->IsNodeGradient = FSavedGradient;
        MessageTexts = FSavedTexts;
    }

    // Gives the first node with the title in ForEach's order, or nullptr. ForEach runs on after a
    // match, so the check on found is what keeps the first one when titles repeat.
    TMapNode* Find(const QString& title)
    {
        TMapNode* found = nullptr;
        presenter.Model().RootNode()->ForEach([&](TMapNode& node) {
            if (!found && node.Title == title) {
                found = &node;
            }
        });
        return found;
    }
    // Scrolls the node into view and returns its middle in the surface's coordinates. The title
    // must exist, as the node is used unchecked. X, Y and the sizes are taken unscaled, so the
    // point fits only a map at 100 %; the zoom test goes through NodeRect instead.
    QPoint Centre(const QString& title)
    {
        TMapNode* node = Find(title);
        canvas->ensureVisible(int(node->X + node->Width / 2), int(node->Y + node->Height / 2), 60, 60);
        return QPoint(int(node->X + node->Width / 2), int(node->Y + node->Height / 2));
    }
    QWidget* Surface() { return canvas->Surface(); }
    void Click(const QString& title) { QTest::mouseClick(Surface(), Qt::LeftButton, {}, Centre(title)); }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) { QTest::keyClick(Surface(), Qt::Key(key), modifiers); }
    // Reads the document, not the map, and lists direct children only, in their order. A node
    // without children gives an empty string, which is how a test sees that nothing has been
    // written yet.
    QString TitlesUnder(const TVellAbstractNode* node)
    {
        QStringList titles;
        for (const TVellAbstractNode* child : node->AllNodeItems()) {
            titles << child->Title();
        }
        return titles.join(",");
    }

    // Members are destroyed in reverse order, so the presenter goes before the document it was
    // loaded from and before the two services it may call. Keep this order when adding fields.
    QxComsTest::TScriptedAlertService alerts;
    TScriptedFiles files;
    TMemoryDocument doc;
    TMindMapPresenter presenter;
    TFrame_MindMap* frame = nullptr;
    TMindMapCanvas* canvas = nullptr;
    TVellAbstractNode *home, *cart, *about, *old;
    QList<bool> closed;
    QString openedID;

private:
    TVellMessageStrs FSavedTexts;
    QString FSavedTheme;
    bool FSavedGradient = false;
};

} // namespace

TEST_F(MindMapViewTest, KeysAndTheTitleEditorChangeTheProjectWhenClosed)
{
    Click("About");
    EXPECT_EQ(presenter.Model().SelNode(), Find("About"));
    Key(Qt::Key_Tab); // a child page with its title editor open at once
    QLineEdit* editor = canvas->TitleEditor();
    ASSERT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->text(), "Page");
    QTest::keyClicks(editor, "Checkout");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(Find("About")->Item(0)->Title, "Checkout");
    EXPECT_EQ(TitlesUnder(about), ""); // the project waits for the close

    // F2 with a title no file may have: refused, the old title stays.
    Click("Cart");
    // The canvas reuses one title editor for new nodes and for F2, so the pointer taken above
    // still serves.
    Key(Qt::Key_F2);
    ASSERT_TRUE(editor->isVisible());
    editor->setText("Bad?");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Find("Cart")->Title, "Cart");

    Click("Login");
    Key(Qt::Key_Delete);
    // Two entries: Old from SetUp and the Login just deleted. The document's own trash gets Login
    // only at the close below.
    EXPECT_EQ(presenter.Trash()->TrashPageList().size(), 2);
    Key(Qt::Key_Escape);
    EXPECT_EQ(closed, QList<bool>({true}));
    EXPECT_EQ(TitlesUnder(about), "Checkout");
    EXPECT_EQ(TitlesUnder(home), "Cart");
    EXPECT_EQ(TitlesUnder(doc.TrashModule()), "Old,Login");
    // Once closing, the map takes no more input.
    Key(Qt::Key_Escape);
    EXPECT_EQ(closed.size(), 1);
}

// The moves are made in the map alone, and the document is looked at once, after the double click
// at the end has written them all.
TEST_F(MindMapViewTest, DraggingMovesBranchesAndTrashEntriesComeBack)
{
    // Cart dragged onto About becomes its last child.
    const QPoint from = Centre("Cart");
    // Finding the second point may scroll the view, but the first stays valid because both are
    // relative to the surface and not to the visible part.
    const QPoint to = Centre("About");
    QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
    // Built by hand so that it carries the held left button. A move event names no button of its
    // own, and only the buttons argument tells that a drag is going on.
    QMouseEvent move(QEvent::MouseMove, to, Surface()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &move);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, to);
    EXPECT_EQ(Find("Cart")->ParentNode(), Find("About"));

    // Home dragged onto its own child stays where it was.
    const QPoint homeAt = Centre("Home");
    const QPoint loginAt = Centre("Login");
    QTest::mousePress(Surface(), Qt::LeftButton, {}, homeAt);
    QMouseEvent onChild(QEvent::MouseMove, loginAt, Surface()->mapToGlobal(loginAt), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &onChild);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, loginAt);
    // Accepting the drop would put Home below its own child and cut the whole branch off from the
    // root.
    EXPECT_EQ(Find("Home")->ParentNode(), presenter.Model().RootNode());

    // A trash entry dropped on the root.
    QMimeData data;
    // The drag carries nothing but the node's ID as UTF-8, so the entry's title and type have to
    // be found from that ID.
    data.setData(TrashPageMimeType, old->ID().toUtf8());
    const QPoint rootAt = Centre("Shop");
    // Sent before the drop because Qt delivers a drop only to a widget that has seen the drag
    // enter.
    QDragEnterEvent enter(rootAt, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &enter);
    QDropEvent drop(rootAt, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(Surface(), &drop);
    EXPECT_EQ(presenter.Model().RootNode()->Items().back()->Title, "Old");
    // The entry has to leave the list once it is on the map, since an ID present in both places is
    // refused when the project is written.
    EXPECT_TRUE(presenter.Trash()->TrashPageList().isEmpty());

    // Double-clicking a page made in the map writes first and opens it.
    Click("About");
    Key(Qt::Key_Insert);
    // Return accepts the proposed title, so the new node is called "Page", which is the name
    // looked up in the next step.
    QTest::keyClick(canvas->TitleEditor(), Qt::Key_Return);
    QTest::mouseDClick(Surface(), Qt::LeftButton, {}, Centre("Page"));
    // One entry means that only the double click callback ran and the plain close callback did not
    // run as well.
    ASSERT_EQ(closed, QList<bool>({true}));
    ASSERT_FALSE(openedID.isEmpty());
    EXPECT_EQ(doc.FindNodeByID(openedID)->Title(), "Page");
    EXPECT_EQ(doc.FindNodeByID(openedID)->ParentNode(), about);
    EXPECT_EQ(old->ParentNode(), doc.MainModule());
    // Cart was dragged in before the page was made, and the written order keeps that sequence.
    EXPECT_EQ(TitlesUnder(about), "Cart,Page");
}

TEST_F(MindMapViewTest, ThemesTrashListAndPictureExportOnScreen)
{
    QTemporaryDir dir;
    Click("About");
    frame->TrashButton()->click();
    frame->ThemeBox()->setCurrentIndex(1); // green
    const QImage green = frame->grab().toImage();
    green.save(dir.filePath("mindmap-green.png"));
    frame->ThemeBox()->setCurrentIndex(5); // black
    const QImage black = frame->grab().toImage();
    // Keeps copies of both pictures in the directory named by the variable, since the temporary
    // one is deleted when the test ends.
    if (qEnvironmentVariableIsSet("PLV_SCREENSHOTS")) {
        green.save(qEnvironmentVariable("PLV_SCREENSHOTS") + "/mindmap-green.png");
        black.save(qEnvironmentVariable("PLV_SCREENSHOTS") + "/mindmap-black.png");
    }
    // A folder's fill follows the theme: green's main colour, then black.
    const QPoint inFrame = canvas->mapTo(frame, canvas->NodeRect(Find("Area 2")).topLeft() + QPoint(4, 12));
    EXPECT_EQ(QColor(green.pixel(inFrame)).rgb(), QColor(0x73, 0xBF, 0x76).rgb());
    EXPECT_EQ(QColor(black.pixel(inFrame)).rgb(), QColor(0, 0, 0).rgb());
    EXPECT_TRUE(frame->findChild<QWidget*>("Rect_Trash")->isVisible());

    files.Answer = dir.filePath("map.png");
    frame->ExportButton()->click();
    EXPECT_EQ(files.Proposed, QStringList({"Demo.png"}));
    EXPECT_TRUE(files.Filters.value(0).endsWith(" (*.png)")) << files.Filters.value(0).toStdString();
    const QImage written(files.Answer);
    EXPECT_EQ(written.size(), canvas->ContentSize().toSize());
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, "Export completed.");

    // The same name again: the picture is replaced only when the user agrees.
    QFile(files.Answer).remove();
    {
        // The inner scope closes the file, and so flushes it, before the export looks at it. Its
        // four bytes are no picture, so a null QImage later proves that the answer No left the
        // file alone.
        QFile mine(files.Answer);
        ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
        mine.write("mine");
    }
    // Drops the earlier completion message, so the count of one below covers the question alone
    // and shows that no completion message followed it.
    alerts.Messages.clear();
    alerts.MessageAnswers = {mrNo};
    frame->ExportButton()->click();
    ASSERT_EQ(alerts.Messages.size(), 1);
    EXPECT_EQ(alerts.Messages[0].Text, "map.png exists");
    EXPECT_TRUE(QImage(files.Answer).isNull());
    alerts.MessageAnswers = {mrYes};
    frame->ExportButton()->click();
    EXPECT_EQ(QImage(files.Answer).size(), canvas->ContentSize().toSize());

    // Closing without changes: nothing written, the theme remembered.
    presenter.DoCloseEvent();
    // Picking a theme does not count as a change to the project. It is stored in the options,
    // while the close still reports false.
    EXPECT_EQ(closed, QList<bool>({false}));
    EXPECT_EQ(AppOption()->MindMap()->Theme, "wtBlack");
}

TEST_F(MindMapViewTest, DraggedNodeFollowsThePointerAsAPictureAndScrollsNearTheEdge)
{
    // A small window: the map needs its scroll bars.
    frame->resize(420, 260);
    // Lets the resize reach the layout, otherwise the scroll bar would still have the range of the
    // larger window.
    QApplication::processEvents();
    QScrollBar* bar = canvas->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    const QPoint from = Centre("About");
    auto moveTo = [&](QPoint at) {
        QMouseEvent move(QEvent::MouseMove, at, Surface()->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(Surface(), &move);
    };
    QTest::mousePress(Surface(), Qt::LeftButton, {}, from);
    QLabel* thumb = canvas->DragThumb();
    // Six pixels each way is still taken as an unsteady click, while the thirty pixels further on
    // start the drag.
    moveTo(from + QPoint(6, 6));
    EXPECT_FALSE(thumb->isVisible()) << "no picture before the pointer has really moved";
    moveTo(from + QPoint(30, 0));
    ASSERT_TRUE(thumb->isVisible());
    // The picture's top left corner sits right at the pointer, measured on the surface.
    EXPECT_EQ(thumb->pos(), from + QPoint(30, 0));
    EXPECT_EQ(thumb->pixmap().size(), canvas->NodeRect(Find("About")).size());
    EXPECT_FALSE(thumb->pixmap().toImage().allGray()) << "the node's picture, in the theme's colours";

    // Held within 40 pixels of the bottom: the view moves down by itself
    // until its end; near the top it moves back up.
    auto inViewport = [&](QPoint at) { return Surface()->mapFrom(canvas->viewport(), at); };
    const int bottom = canvas->viewport()->height();
    moveTo(inViewport(QPoint(200, bottom - 10)));
    // No further move is sent while waiting. The bar can reach its end only if the view goes on
    // scrolling under a pointer that rests.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->value() == bar->maximum(); })) << "bar->value() == bar->maximum()";
    moveTo(inViewport(QPoint(200, 10)));
    // Waits for 40 pixels of travel and not for the top, so the bar normally has room left to move
    // when the stop is tested.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(bar->value() <= bar->maximum() - 40); }));
    // Away from the edges it stops at once.
    moveTo(inViewport(QPoint(200, bottom / 2)));
    const int held = bar->value();
    // Gives scrolling that had not stopped the time to show itself in the bar's value.
    QTest::qWait(60);
    EXPECT_EQ(bar->value(), held);
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, inViewport(QPoint(200, bottom / 2)));
    EXPECT_FALSE(thumb->isVisible());

    // The root pans instead of dragging: no picture follows it.
    QTest::mousePress(Surface(), Qt::LeftButton, {}, Centre("Shop"));
    moveTo(Centre("Shop") + QPoint(0, 40));
    EXPECT_FALSE(thumb->isVisible());
    QTest::mouseRelease(Surface(), Qt::LeftButton, {}, Centre("Shop") + QPoint(0, 40));
}

TEST_F(MindMapViewTest, ZoomButtonsScaleTheMapItsHitsAndItsPicture)
{
    const QSizeF content = canvas->ContentSize();
    frame->ZoomInButton()->click();
    EXPECT_EQ(frame->ScaleText()->text(), "110%");
    // Rounded up, so that a fraction of a pixel at the right or bottom edge still has room on the
    // surface.
    EXPECT_EQ(Surface()->size(), QSize(int(std::ceil(content.width() * 1.1)), int(std::ceil(content.height() * 1.1))));
    // Clicks land on the node drawn under them, at the new scale.
    TMapNode* cartNode = Find("Cart");
    const QRect shown = canvas->NodeRect(cartNode);
    // NodeRect answers in the canvas's coordinates at the current zoom, while the click needs the
    // surface's, hence the conversion.
    QTest::mouseClick(Surface(), Qt::LeftButton, {}, Surface()->mapFrom(canvas, shown.center()));
    EXPECT_EQ(presenter.Model().SelNode(), cartNode);
    Key(Qt::Key_F2);
    ASSERT_TRUE(canvas->TitleEditor()->isVisible());
    // The editor's geometry is relative to the surface, so it is shifted by the surface's offset
    // before it is compared with the rectangle in the canvas.
    EXPECT_TRUE(shown.contains(canvas->TitleEditor()->geometry().translated(Surface()->mapTo(canvas, QPoint(0, 0))).center()));
    QTest::keyClick(canvas->TitleEditor(), Qt::Key_Escape);

    // The picture is the map as shown.
    QTemporaryDir dir;
    files.Answer = dir.filePath("zoomed.png");
    frame->ExportButton()->click();
    // The picture's size is rounded to the nearest pixel, while the surface is rounded up. A
    // content width of 101 would give a picture of 111 and a surface of 112.
    EXPECT_EQ(QImage(files.Answer).size(), (content * 1.1).toSize());

    // The zoom stops at 300 % and at 10 %.
    for (int i = 0; i < 30; ++i) {
        frame->ZoomInButton()->click();
    }
    EXPECT_EQ(frame->ScaleText()->text(), "300%");
    for (int i = 0; i < 40; ++i) {
        frame->ZoomOutButton()->click();
    }
    EXPECT_EQ(frame->ScaleText()->text(), "10%");
}

// Records the notices laid over the window: how many, and the titles they
// were painted with.
class TNoticeWatch : public QObject {
public:
    // Filters the whole application, because the notice is created and removed inside
    // DoCloseEvent, where the test can get no pointer to it.
    TNoticeWatch() { qApp->installEventFilter(this); }
    ~TNoticeWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* notice = dynamic_cast<TFullScreenAlertWindow*>(watched)) {
            if (event->type() == QEvent::Show) {
                ++Shown;
            }
            // The title is read while painting, so it counts only if it really got drawn. Repeated
            // paints with the same title add one entry.
            if (event->type() == QEvent::Paint && !Titles.contains(notice->InfoTitle()->text())) {
                Titles << notice->InfoTitle()->text();
            }
        }
        // Events are only watched and go on to their receivers.
        return false;
    }
    int Shown = 0;
    QStringList Titles;
};

TEST(MindMapWriteBackNoticeTest, ALargeMapSaysItIsGeneratingTheProjectASmallOneDoesNot)
{
    // There is no fixture here, so the texts are saved by hand. The checks are all EXPECT, which
    // do not leave the function, so the last line gets to restore them.
    const TVellMessageStrs saved = MessageTexts;
    MessageTexts[MessageIndex(TVellMessageID::msgMindMapMapProjectHint)] = QStringLiteral("Generating project...");
    MessageTexts[MessageIndex(TVellMessageID::msgPage)] = QStringLiteral("Page");
    struct TCase {
        int Pages;
        bool Notice;
    };
    // The root, the pages and the page made in the map.
    for (const TCase c : {TCase{198, false}, TCase{199, true}}) {
        TMemoryDocument doc;
        for (int i = 0; i < c.Pages; ++i) {
            doc.AddPage(doc.MainModule(), QString("Page %1").arg(i + 1));
        }
        QWidget window;
        window.resize(800, 500);
        TMindMapPresenter presenter;
        presenter.CreateView(&window);
        presenter.ViewControl()->setGeometry(window.rect());
        window.show();
        presenter.LoadProject(doc, "Big", false);
        // Insert adds a child to the selected node, so selecting the root puts the new page beside
        // the others.
        presenter.Model().SetSel(presenter.Model().RootNode());
        QTest::keyClick(presenter.Canvas()->Surface(), Qt::Key_Insert);
        QTest::keyClick(presenter.Canvas()->TitleEditor(), Qt::Key_Return);
        QList<bool> closed;
        presenter.OnCloseProc = [&](bool changed) { closed << changed; };
        // Created just before the close, so that only notices from the write-back are counted.
        TNoticeWatch watch;
        presenter.DoCloseEvent();
        EXPECT_EQ(closed, QList<bool>({true})) << c.Pages;
        EXPECT_EQ(doc.MainModule()->ChildCount(), c.Pages + 1);
        EXPECT_EQ(watch.Shown, c.Notice ? 1 : 0) << c.Pages;
        EXPECT_EQ(watch.Titles, c.Notice ? QStringList({"Generating project..."}) : QStringList()) << c.Pages;
        bool left = false;
        // Hiding the notice is not enough: it must no longer be a child of the window when
        // DoCloseEvent returns.
        for (QObject* child : window.children()) {
            left = left || dynamic_cast<TFullScreenAlertWindow*>(child);
        }
        EXPECT_FALSE(left) << "the notice goes with the work";
    }
    MessageTexts = saved;
}
