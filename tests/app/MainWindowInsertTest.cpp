// Putting components onto the page from the main window: the library's
// double click and drag, the single-letter keys, picture files dropped on
// the window, and the clipboard's pictures, text and files. Every insertion
// must be exactly one undo step.
#include "RealWindowFixture.h"

#include "ui/controls/UFormUtils.h"
#include "ui/controls/UToast.h"
#include "base/options/UAppFolders.h"
#include "base/utils/UGlobalTypes.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellNodeDocument.h"
#include "model/document/UVellPage.h"
#include "platform/rtl/TPublished.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorkContainer.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/editor/UVellSelectFrame.h"
#include "model/history/TUndoManager.h"
#include "model/history/TUndoPage.h"
#include "model/icons/UIconManager.h"
#include "model/icons/UIconTags.h"
#include "model/icons/UVellSvgAsset.h"
#include "ui/iconpanel/FrameIconPanel.h"
#include "ui/iconpanel/FrameVectorIcons.h"
#include "ui/iconpanel/UIconPickerBase.h"
#include "ui/controls/TQXListBox.h"
#include "app/UMainLibraryButtonBar.h"

#include "MainWindowProbe.h"
#include "TestPaths.h"
#include "common/TeamPageLock.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDrag>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPointF>
#include <QTest>
#include <QUrl>

namespace {

// Each test starts with a new project, whose page is empty, and with an empty clipboard. The
// clipboard is shared beyond the window, so it is cleared again at the end and hands nothing on to
// the next test.
class MainWindowInsertTest : public TRealWindowTest {
protected:
    MainWindowInsertTest() : TRealWindowTest(QSize(1200, 760))
    {
        window->Action(QStringLiteral("Act_ProjectNew"))->trigger();
        QApplication::clipboard()->clear();
    }
    ~MainWindowInsertTest() override { QApplication::clipboard()->clear(); }

    TVellPageWorker& Worker() const { return *window->PageWorker(); }
    TVellRootGroup& Root() const { return *Worker().RootGroup(); }
    // Counts the items directly under the root group, which is where the insertions in these tests
    // arrive.
    int Count() const { return int(Root().Items().size()); }
    QList<TVellComponent*> Selection() const { return Root().SelItems(); }
    // The lists are found by searching below the library's panel, so a list added there later is
    // covered without a change here.
    QList<QListWidget*> LibraryLists() const { return window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChildren<QListWidget*>(); }

    // Undo takes back exactly what the insertion made, and nothing before.
    void ExpectOneUndoStep(int countBefore, const QString& what)
    {
        // Works for insertions of a single component: with 3 before, the count goes from 4 to 3,
        // back to 4 and to 3 again. The last undo is there for the callers, who go on with the
        // page as it was before the insertion.
        ASSERT_TRUE(Worker().UndoManager()->CanUndo()) << what.toStdString();
        window->Action(QStringLiteral("Act_Undo"))->trigger();
        EXPECT_EQ(Count(), countBefore) << what.toStdString() << ": one undo removes it";
        window->Action(QStringLiteral("Act_Redo"))->trigger();
        EXPECT_EQ(Count(), countBefore + 1) << what.toStdString() << ": redo brings it back";
        window->Action(QStringLiteral("Act_Undo"))->trigger();
    }

    // Plays a drag's arrival and its drop by sending both events straight to the viewport, in
    // whose coordinates the point is given. sendEvent returns when the event has been handled, so
    // the caller can check the page at once. The data stays the caller's and must live until then.
    void DropOnCanvas(const QMimeData& data, const QPoint& viewportPoint)
    {
        QWidget* viewport = window->WorkScrollArea()->viewport();
        QDragEnterEvent enter(viewportPoint, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        // A drop without an accepted enter would not happen in a real drag, so the helper stops
        // here. The ASSERT leaves this helper only, and the caller notices by the missing
        // component.
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(viewportPoint), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
    }

    // The format is given separately and decides what is written, whatever ending the name has. A
    // failed save is reported with EXPECT, because a function that returns a value cannot use
    // ASSERT.
    QString WritePicture(const QString& name, const QSize& size, const char* format)
    {
        QImage picture(size, QImage::Format_ARGB32);
        picture.fill(Qt::darkCyan);
        const QString path = folder + "/" + name;
        EXPECT_TRUE(picture.save(path, format));
        return path;
    }
};

// Goes through the lists row by row and inserts each item twice, once in each way. Each check
// undoes its insertion, so every item meets the same page and the same counts.
TEST_F(MainWindowInsertTest, EveryLibraryItemInsertsByDoubleClickAndByDragAsOneUndoStep)
{
    int items = 0;
    QStringList refused;
    for (QListWidget* list : LibraryLists()) {
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            // The list item carries its component type in the user role, and the inserted
            // component must report the same one.
            const QString typeID = item->data(Qt::UserRole).toString();
            ++items;
            // A double click: at the default place, selected alone.
            int before = Count();
            // The signal is sent directly, without a mouse click, so a row that is scrolled out of
            // view is reached as well.
            Q_EMIT list->itemDoubleClicked(item);
            // A refused item is noted and the loop goes on, so the last check can name all of them
            // together. Its drag is skipped.
            if (Count() != before + 1) {
                refused << typeID;
                continue;
            }
            ASSERT_EQ(Selection().size(), 1) << typeID.toStdString();
            EXPECT_EQ(Selection().first()->TypeID(), typeID);
            ExpectOneUndoStep(before, typeID + " by double click");

            // A drag from the list onto the canvas lands at the drop point.
            before = Count();
            // The data comes from the list's own model, as it would in a real drag. The caller
            // owns what mimeData returns, hence the unique_ptr.
            std::unique_ptr<QMimeData> data(list->model()->mimeData({list->model()->index(row, 0)}));
            DropOnCanvas(*data, QPoint(220, 180));
            ASSERT_EQ(Count(), before + 1) << typeID.toStdString() << " by drag";
            EXPECT_EQ(Selection().first()->TypeID(), typeID);
            ExpectOneUndoStep(before, typeID + " by drag");
        }
    }
    // Without this, empty or missing lists would let the test pass with nothing inserted.
    EXPECT_GT(items, 40) << "the library lists every kind of the catalogue";
    EXPECT_TRUE(refused.isEmpty()) << refused.join(',').toStdString();
}

// The first half drops with the page's own snap settings and compares against the converted mouse
// point. The second half turns the grid on and goes by exact numbers.
TEST_F(MainWindowInsertTest, DropPointAndSnapToGridDecideWhereTheComponentLands)
{
    QListWidget* basic = window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<QListWidget*>("Lst_BasicComs");
    ASSERT_NE(basic, nullptr);
    std::unique_ptr<QMimeData> data(basic->model()->mimeData({basic->model()->index(0, 0)}));
    const QPoint at(300, 200);
    DropOnCanvas(*data, at);
    ASSERT_EQ(Selection().size(), 1);
    // The point passes through two conversions, from the viewport to the container that scrolls in
    // it and from there to the page's units. The checks allow a difference of 1, since positions
    // are rounded.
    const QPointF content = window->WorkContainer()->ContainerToContent(
            window->WorkScrollArea()->viewport()->mapTo(window->WorkContainer(), QPointF(at)));
    EXPECT_NEAR(Selection().first()->Position().x(), content.x(), 1);
    EXPECT_NEAR(Selection().first()->Position().y(), content.y(), 1);

    // The options are changed in a copy, which has no effect until it is handed back.
    TVellSnapOptions snap = Worker().Snapping().SnapOptions();
    snap.IsSnapToGrid = true;
    snap.SnapGridSize = 10;
    Worker().Snapping().SetSnapOptions(snap);
    // The x value tells the two roundings apart: 38 would go to 40 on the nearest grid line but
    // goes down to 30. The y value gives 10 either way.
    TVellComponent* button = window->InsertComAtContentPoint("Button", QPointF(37.9, 12.2));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Position(), QPointF(30, 10)) << "rounded to 38, 12, then down onto the grid";
}

// The test starts at the insertion itself, with the point passed in, and does not press a key or
// move the mouse.
TEST_F(MainWindowInsertTest, SingleLetterKeyInsertsAtTheMouseAsOneUndoStep)
{
    const int before = Count();
    TVellComponent* button = window->InsertComAtContentPoint("Button", QPointF(120, 80));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->Position(), QPointF(120, 80));
    EXPECT_EQ(Selection(), QList<TVellComponent*>({button}));
    ExpectOneUndoStep(before, "letter key");

    // The page is locked for as long as this object lives, here until the test ends. The refusal
    // shows as a null result and an unchanged count, which is back at its first value after the
    // final undo above.
    const TestSupport::TTeamPageLock team(*Worker().CurrentPage());
    EXPECT_EQ(window->InsertComAtContentPoint("Button", QPointF(120, 80)), nullptr) << "a locked page takes nothing";
    EXPECT_EQ(Count(), before);
}

// Another member takes the open page of a team project: nothing stays
// selected and nothing more goes onto it; given back, it takes components.
TEST_F(MainWindowInsertTest, ATeamPageAnotherMemberTakesKeepsNothingSelected)
{
    TVellDocument& document = *window->ProjectManager()->VellDocument();
    TVellPage* page = Worker().CurrentPage();
    ASSERT_NE(page, nullptr);
    // The project type and the user belong to the whole program, so both are noted here and put
    // back at the end.
    const TVellProjectType type = CurrentProjectType();
    const QString user = TVellNodeEnvironment::CurrentUser().ID;
    // The document and the program each keep a project type, and both are set to the team kind.
    document.ProjectParam().ProjectType = TVellProjectType::ptTeamProject;
    SetCurrentProjectType(TVellProjectType::ptTeamProject);
    // The user's number must equal the one in the lock information below. Equal numbers mean that
    // the user holds the page, different ones that somebody else does.
    TVellNodeEnvironment::CurrentUser().ID = QStringLiteral("7");
    page->SetLockEidtorInfo({page->ID(), 7, "Me", "me@example.com", QDateTime::currentDateTime()});
    TVellComponent* button = window->InsertComAtContentPoint("Button", QPointF(120, 80));
    ASSERT_NE(button, nullptr) << "the member holding the page edits it";
    ASSERT_EQ(Selection(), QList<TVellComponent*>({button}));
    const int count = Count();

    // The holder changes from 7 to 4242 while the button is selected. No events are processed
    // before the checks, so the selection must be gone when this call returns.
    page->SetLockEidtorInfo({page->ID(), 4242, "Kim", "kim@example.com", QDateTime::currentDateTime()});
    EXPECT_TRUE(Worker().IsEditLocked());
    EXPECT_TRUE(Selection().isEmpty());
    EXPECT_FALSE(window->Action(QStringLiteral("Act_CutCom"))->isEnabled());
    EXPECT_EQ(window->InsertComAtContentPoint("Button", QPointF(200, 80)), nullptr);
    EXPECT_EQ(Count(), count);

    // With the user's own number back in the lock, the same insertion that was just refused goes
    // through.
    page->SetLockEidtorInfo({page->ID(), 7, "Me", "me@example.com", QDateTime::currentDateTime()});
    EXPECT_FALSE(Worker().IsEditLocked());
    EXPECT_NE(window->InsertComAtContentPoint("Button", QPointF(200, 80)), nullptr);
    document.ProjectParam().ProjectType = TVellProjectType::ptPersonalProject;
    SetCurrentProjectType(type);
    TVellNodeEnvironment::CurrentUser().ID = user;
}

// The team's lock refresh may hand the page to another member while the user
// drags a component on it: the drag ends there, the frame no longer follows
// the mouse, and letting go moves nothing. Given back, the page takes the
// same drag.
TEST_F(MainWindowInsertTest, ADragUnderWayEndsWhenAnotherMemberTakesThePage)
{
    TVellComponent* button = window->InsertComAtContentPoint("Button", QPointF(120, 80));
    ASSERT_NE(button, nullptr);
    const QPointF place = button->Position();
    // The insertion of the button is already in this number, so what matters below is the
    // difference: none for the interrupted drag and one for the finished one.
    const int steps = Worker().UndoManager()->CurrentPage()->CommandCount();
    TVellSelectFrame* frame = Worker().SelectionFrame();
    ASSERT_NE(frame, nullptr);
    QWidget& canvas = *window->WorkScrollArea()->Host();
    // The point on the button comes in window coordinates, and the mouse events go to the canvas.
    const QPoint from = canvas.mapFrom(window.get(), FormPointOfCom(*button));
    // Presses and moves just half of the way, (30, 20) of (60, 40), and leaves the button down, so
    // that something can happen in the middle of the drag.
    auto drag = [&](const QPoint& by) {
        QTest::mousePress(&canvas, Qt::LeftButton, {}, from);
        QTest::mouseMove(&canvas, from + by / 2);
    };
    // Completes the way and lets go at its end. Pending events are processed afterwards, so a late
    // effect of the drag would show before the checks.
    auto release = [&](const QPoint& by) {
        QTest::mouseMove(&canvas, from + by);
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, from + by);
        QCoreApplication::processEvents();
    };
    drag(QPoint(60, 40));
    ASSERT_TRUE(frame->IsDragging());
    {
        // The lock holds inside this block and is given back at its closing brace. The rest of the
        // first drag is played while the page is still taken.
        const TestSupport::TTeamPageLock team(*Worker().CurrentPage());
        EXPECT_FALSE(frame->IsDragging()) << "the drag ends as the page is taken";
        EXPECT_FALSE(frame->Visible());
        release(QPoint(60, 40));
        EXPECT_FALSE(frame->Visible()) << "the rest of the drag shows nothing";
        EXPECT_EQ(button->Position(), place);
        // A move back to the same place would pass the position check, but not this one if it left
        // a step behind.
        EXPECT_EQ(Worker().UndoManager()->CurrentPage()->CommandCount(), steps);
    }
    // The lock left nothing selected: a click picks the button again.
    QTest::mouseClick(&canvas, Qt::LeftButton, {}, from);
    // The same drag is repeated on the returned page. If the interrupted one had left something of
    // its state behind, this one would not move the button in exactly one step.
    drag(QPoint(60, 40));
    release(QPoint(60, 40));
    EXPECT_NE(button->Position(), place);
    EXPECT_EQ(Worker().UndoManager()->CurrentPage()->CommandCount(), steps + 1);
}

TEST_F(MainWindowInsertTest, DroppedPictureFilesBecomeImagesAndOthersAreRefused)
{
    const QString png = WritePicture("a.png", QSize(64, 48), "PNG");
    const QString jpeg = WritePicture("b.jpg", QSize(30, 20), "JPEG");
    const QString bmp = WritePicture("c.bmp", QSize(10, 10), "BMP");
    EXPECT_FALSE(window->CanDropFiles({bmp})) << "a bitmap file alone is refused";
    // One usable file is enough for the drop to be taken. The files that cannot be used are sorted
    // out later, at the insertion.
    EXPECT_TRUE(window->CanDropFiles({bmp, png}));

    const int before = Count();
    // The result counts the images that were made, so the bitmap in the middle is missing from it.
    EXPECT_EQ(window->InsertImageFiles({png, bmp, jpeg}, QPointF(50, 60)), 2);
    ASSERT_EQ(Count(), before + 2);
    const QList<TVellComponent*> images = Selection();
    ASSERT_EQ(images.size(), 2) << "both new images are selected";
    EXPECT_EQ(images[0]->Position(), QPointF(50, 60));
    EXPECT_EQ(images[0]->Size(), QSizeF(64, 48)) << "an image takes its picture's size";
    // The shift goes by the images made and not by the files given. The JPEG is third in the list
    // but second on the page, so it lies at 50 + 12, 60 + 12. Counting the skipped bitmap would
    // put it at (74, 84).
    EXPECT_EQ(images[1]->Position(), QPointF(62, 72)) << "the next one 12 units further";
    // The image's URL names the page's copy, so the page does not depend on the dropped file
    // afterwards.
    const QString copy = images[0]->GetComponentPropValue("URL").toString();
    EXPECT_NE(copy, png) << "the page keeps a copy of its own";
    EXPECT_TRUE(QFileInfo::exists(copy));

    // ExpectOneUndoStep counts on a single component, so the undo of two is checked by hand.
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(Count(), before) << "one drop, one undo step";
}

TEST_F(MainWindowInsertTest, PictureThatCannotBeShownLeavesNothingAndIsTold)
{
    // A file that starts like a PNG but holds no picture.
    const QString broken = folder + "/broken.png";
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The hex escape ends before the P, which is no hex digit, so the file starts with the byte
    // 0x89 and the letters PNG, like a real one. A test of the first bytes accepts it, and the
    // failure comes with the decoding.
    file.write("\x89PNG not really");
    file.close();
    QString message;
    EXPECT_EQ(window->ImportDroppedImageFile(broken, QPointF(10, 10), message), nullptr);
    EXPECT_EQ(message, "Failed to load the image.");
    EXPECT_EQ(Count(), 0);
    // The page must be empty and the history as well. An image that was inserted and then removed
    // again would leave a step.
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());

    // A GIF over 500k is refused before anything is made.
    const QString gif = folder + "/big.gif";
    QFile big(gif);
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    // Together these are 600006 bytes, over the limit whether 500k is read as 500000 or as 512000.
    big.write(QByteArray("GIF89a") + QByteArray(600000, '\0'));
    big.close();
    EXPECT_EQ(window->ImportDroppedImageFile(gif, QPointF(10, 10), message), nullptr);
    // The same string already holds the first failure's text, so this also shows that it is
    // replaced and not added to.
    EXPECT_EQ(message, "GIF file can not exceed 500k.");
    EXPECT_EQ(Count(), 0);
}

TEST_F(MainWindowInsertTest, PastingTextMakesATextAreaCutTo5120Characters)
{
    // 6000 characters are 880 more than the text area takes, and the rest is cut off without
    // refusing the paste.
    QApplication::clipboard()->setText(QString(6000, 'x'));
    window->PasteAt(QPointF(40, 30));
    ASSERT_EQ(Count(), 1);
    TVellComponent* area = Selection().value(0);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->TypeID(), "TextArea");
    EXPECT_EQ(area->GetComponentPropValue("MultilineText").toString().size(), 5120);
    EXPECT_EQ(area->Position(), QPointF(40, 30));
    ExpectOneUndoStep(0, "pasted text");
}

TEST_F(MainWindowInsertTest, PastingAPictureShrinksItIntoThePage)
{
    const QSizeF page = Worker().GetContentSize();
    // Twice the page's width and 100 high: fitting it to the page halves it, which leaves a height
    // of 50. The checks allow 1, because the page's width is cut to a whole number here.
    QImage wide(int(page.width()) * 2, 100, QImage::Format_ARGB32);
    wide.fill(Qt::red);
    QApplication::clipboard()->setImage(wide);
    window->PasteAt(QPointF(0, 1));
    ASSERT_EQ(Count(), 1);
    TVellComponent* image = Selection().value(0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->TypeID(), "Image");
    EXPECT_NEAR(image->Width(), page.width(), 1) << "never wider than the page";
    EXPECT_NEAR(image->Height(), 50, 1) << "with its proportions kept";
    ExpectOneUndoStep(0, "pasted picture");
}

TEST_F(MainWindowInsertTest, PastingSevenPictureFilesTakesFiveAsOneStep)
{
    QList<QUrl> urls;
    // Only the signature matters: the file is never read further.
    QFile gif(folder + "/skip.gif");
    ASSERT_TRUE(gif.open(QIODevice::WriteOnly));
    gif.write("GIF89a");
    gif.close();
    // The GIF comes first on purpose of the count: if it used up one of the five places, just four
    // images would arrive. With it there are eight files, seven of them pictures that can be
    // pasted.
    urls << QUrl::fromLocalFile(gif.fileName());
    for (int i = 0; i < 7; ++i)
        urls << QUrl::fromLocalFile(WritePicture(QString("p%1.png").arg(i), QSize(20, 10), "PNG"));
    // The clipboard takes ownership of the data in setMimeData, so it is made with new and not
    // deleted here.
    auto* data = new QMimeData;
    data->setUrls(urls);
    // The toast shows on the program's active main window.
    SetMainForm(window.get());
    window->activateWindow();
    QApplication::setActiveWindow(window.get());
    QApplication::clipboard()->setMimeData(data);
    window->PasteAt(QPointF(100, 100));
    ASSERT_EQ(Count(), 5) << "a GIF on the clipboard is ignored and at most five are pasted";
    EXPECT_EQ(Selection().size(), 5);
    // Each image lies 12 further than the one before, so the fifth is at 100 + 4 x 12 = 148 in
    // both directions.
    EXPECT_EQ(Root().Items().at(4)->Position(), QPointF(148, 148));
    QStringList toasts;
    // The toast is a child widget of a window, so the children of all top level windows are
    // searched and recognised by their type.
    for (const QWidget* top : QApplication::topLevelWidgets())
        for (const QWidget* child : top->findChildren<QWidget*>())
            if (const auto* toast = dynamic_cast<const TToast*>(child))
                toasts << toast->Text();
    EXPECT_TRUE(toasts.contains("Paste no more than 5 images once.")) << toasts.join('|').toStdString();
    // The window ends with this test, so the program must not keep it as its main form.
    SetMainForm(nullptr);
    // A single undo has to remove all five images. Five steps would leave four of them on the
    // page.
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(Count(), 0);
}

// The paste arrives at another point than the original, and the selection moves to the copy. The
// count before it is 1, so the undo has to stop at the copy and keep the original.
TEST_F(MainWindowInsertTest, CopiedComponentsPasteThroughTheCanvas)
{
    TVellComponent* button = window->InsertComAtContentPoint("Button", QPointF(10, 10));
    ASSERT_NE(button, nullptr);
    window->Action(QStringLiteral("Act_CopyCom"))->trigger();
    window->PasteAt(QPointF(200, 150));
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Selection().size(), 1);
    EXPECT_NE(Selection().first(), button);
    EXPECT_EQ(Selection().first()->TypeID(), "Button");
    ExpectOneUndoStep(1, "pasted components");
}

TEST_F(MainWindowInsertTest, IconFromTheSearchGoesToSelectedIconsOrOntoThePage)
{
    // The asset has no owner and lives on the stack, so it stays valid until the test ends.
    TVellSvgAsset glyph(nullptr);
    TVellComponent* label = window->InsertComAtContentPoint("Label", QPointF(10, 10));
    TVellComponent* icon = window->InsertComAtContentPoint("Icon", QPointF(100, 10));
    ASSERT_NE(label, nullptr);
    ASSERT_NE(icon, nullptr);
    // A mixed selection: the icon could take the new picture but the label cannot, and that alone
    // is enough for a new icon to be inserted.
    Root().SelNone(false);
    Root().AddComToSelItems(label);
    Root().AddComToSelItems(icon);
    TVellComponent* made = window->InsertLibraryIcon(&glyph);
    ASSERT_NE(made, nullptr) << "a label cannot take an icon: a new icon is inserted";
    EXPECT_EQ(made->TypeID(), "Icon");
    EXPECT_EQ(Selection(), QList<TVellComponent*>({made}));
    ExpectOneUndoStep(2, "icon from the search");

    // The undo has removed the new icon, and the selection is now just the old one. A null result
    // is no failure here: it says that nothing was inserted because the selected icon took the
    // asset, and the count stays at 2.
    Root().SelOneItem(icon);
    EXPECT_EQ(window->InsertLibraryIcon(&glyph), nullptr) << "only icons selected: they take it";
    EXPECT_EQ(Count(), 2);
}

// The icon packages this build made, read before the window starts.
struct TIconsOfTheBuild {
    // The root is the folder above the icons folder, so the last part of the path is taken off:
    // /a/icons gives /a.
    TIconsOfTheBuild() { SetIconsRootFolder(QFileInfo(QStringLiteral(PLV_ICONS_FOLDER)).path()); }
    ~TIconsOfTheBuild() { SetIconsRootFolder(QString()); }
};

// The icon panel of the window: its icons reach the page by a drag from the
// list, on a page already full of components.
class MainWindowIconPanelTest : private TIconsOfTheBuild, public MainWindowInsertTest {
protected:
    MainWindowIconPanelTest()
    {
        QCoreApplication::processEvents();
        // A click on the library bar's icon button brings up the panel, as a user would do it. The
        // panel is then found by its type, and stays null if there is none, which the tests check
        // first.
        QTest::mouseClick(TMainWindowProbe::LibsButtonBar(*window)->LibButton(TLibType::LtIcon), Qt::LeftButton);
        for (QWidget* child : window->findChildren<QWidget*>())
            if (auto* found = dynamic_cast<TFrame_IconPanel*>(child))
                panel = found;
    }
    TFrame_IconPanel* panel = nullptr;
};

TEST_F(MainWindowIconPanelTest, AnIconDraggedFromTheListLandsWhereItIsDropped)
{
    FillMixedPage();
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->isVisible());
    TQXListBox* list = panel->VectorIcons()->AllList();
    ASSERT_GT(list->count(), 0) << "the icon packages of the build are read";
    QListWidgetItem* item = list->item(0);
    // Kept for the last check, which looks for this very asset among the recently used icons.
    auto* asset = TIconPickerBase::ItemAsset(item);
    ASSERT_NE(asset, nullptr);

    // The platform's drag loop carries the drag to the page; the press, the
    // move that starts it and what the page makes of it are the program's.
    QWidget* viewport = window->WorkScrollArea()->viewport();
    const QPoint dropAt = viewport->rect().center();
    // The runner is called in place of the system's drag loop and gets the drag that the list has
    // prepared. It passes that drag's own data to the page, so the content is what the program
    // made. A failed ASSERT in it skips the drop, and the count below catches that.
    list->SetDragRunner([&](QDrag& drag) {
        QDragEnterEvent enter(dropAt, Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &enter);
        ASSERT_TRUE(enter.isAccepted()) << "the page takes icons";
        QDropEvent drop(QPointF(dropAt), Qt::CopyAction, drag.mimeData(), Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(viewport, &drop);
    });
    const int before = Count();
    const QPoint press = list->visualItemRect(item).center();
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, press);
    // The move of 12 in both directions is longer than Qt's usual distance for starting a drag.
    // The runner, and with it the drop, runs within this call, and the release afterwards just
    // ends the mouse press.
    QTest::mouseMove(list->viewport(), press + QPoint(12, 12));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, press + QPoint(12, 12));

    ASSERT_EQ(Count(), before + 1);
    ASSERT_EQ(Selection().size(), 1);
    TVellComponent* made = Selection().first();
    EXPECT_EQ(made->TypeID(), "Icon");
    // Both points are taken to screen coordinates, so scrolling and zoom play no part in the
    // comparison. The 2 pixels allow for rounding on the way.
    const QPointF corner = made->LocalToScreen(QPointF(0, 0)) - QPointF(viewport->mapToGlobal(dropAt));
    EXPECT_LE(corner.manhattanLength(), 2) << "its top left corner is where the drag was let go";
    EXPECT_TRUE(GetIconManager()->SvgLibrary()->GetIconTags()->GetRecent()->List().contains(asset));
    // The page was full before the drag, so the undo must take the icon alone and leave the other
    // components.
    ExpectOneUndoStep(before, "icon by drag");
}

// A double click on an icon of the list, with a button selected that cannot
// carry it: the icon goes onto the page as a new, selected icon, one step.
TEST_F(MainWindowIconPanelTest, ADoubleClickedIconGoesOntoThePage)
{
    FillMixedPage();
    ASSERT_NE(panel, nullptr);
    TQXListBox* list = panel->VectorIcons()->AllList();
    ASSERT_GT(list->count(), 0);
    TVellComponent* button = window->InsertComAtContentPoint("Button", QPointF(300, 300));
    ASSERT_NE(button, nullptr);
    Root().SelOneItem(button);
    // Counted after the button went in, so the button is no part of the icon's step.
    const int before = Count();
    // The click goes to the middle of the first row in the list's viewport, the same icon that the
    // drag test uses.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_EQ(Count(), before + 1);
    ASSERT_EQ(Selection().size(), 1);
    EXPECT_EQ(Selection().first()->TypeID(), "Icon");
    ExpectOneUndoStep(before, "icon by double click");
}

} // namespace
