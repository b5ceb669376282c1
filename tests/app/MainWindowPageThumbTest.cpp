// Page thumbnails in the real window: the pointer entering the project tree
// after an edit gives the page on the canvas a thumbnail of what it holds
// now, and the save keeps it in the project file; a save or a change of
// page makes it current without the tree, and it never shows the editing.
#include "KindPageWindowTest.h"
#include "MainWindowProbe.h"
#include "ProgramWindowFixture.h"
#include "ShellTestSupport.h"

#include "base/options/UPlotvaneOptions.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/FrameProjectPanel.h"
#include "model/document/UZipFileEx.h"
#include "ui/panels/UVellProjectTree.h"

#include <QAction>
#include <QApplication>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

const QString ThumbFolder = QStringLiteral("9A5BF20F-8912-4F74-9E2A-3A99ECE6F33E/");

// Pixels of the picture that are neither white nor transparent.
int InkPixels(const QImage& image)
{
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            count += qAlpha(p) > 128 && qGray(p) < 200;
        }
    return count;
}

// Pixels of the pure red the canvas marks a selected repeater's gaps with.
int RedPixels(const QImage& image)
{
    int count = 0;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb p = argb.pixel(x, y);
            count += qRed(p) > 200 && qGreen(p) < 90 && qBlue(p) < 90;
        }
    return count;
}

// The thumbnail of a page as the project file holds it; null without one.
QImage StoredThumb(const QString& file, const QString& pageID)
{
    TZipFileEx zip;
    zip.Open(file, TZipMode::zmRead);
    const QString entry = ThumbFolder + pageID + QStringLiteral(".png");
    if (zip.IndexOf(entry) < 0)
        return {};
    return QImage::fromData(zip.Read(entry));
}

class MainWindowPageThumbTest : public TKindPageWindowTest {
protected:
    explicit MainWindowPageThumbTest(TVellPlatform platform = TVellPlatform::MtDesktop)
        : TKindPageWindowTest(QSize(1400, 1000), QSize(900, 700), platform)
    {
    }

    // The pointer comes from the canvas onto the project tree, as a hand
    // moves it.
    void EnterTree()
    {
        QWidget* tree = Tree();
        ASSERT_NE(tree, nullptr);
        ASSERT_TRUE(tree->isVisible());
        const QPoint onCanvas = window->WorkScrollArea()->mapTo(window.get(), QPoint(200, 200));
        const QPoint onTree = tree->mapTo(window.get(), QPoint(tree->width() / 2, 20));
        QTest::mouseMove(window->windowHandle(), onCanvas);
        QTest::mouseMove(window->windowHandle(), onTree);
        QApplication::processEvents();
    }
};

class MainWindowWebPageThumbTest : public MainWindowPageThumbTest {
protected:
    MainWindowWebPageThumbTest() : MainWindowPageThumbTest(TVellPlatform::MtWeb) {}
};

// A signed-in user's desktop project of two pages, whose pointer stays on
// the canvas.
class MainWindowSavedThumbTest : public TProgramWindowTest {
protected:
    MainWindowSavedThumbTest() : TProgramWindowTest(QSize(1400, 1000))
    {
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtDesktop;
        params.FDefaultPageSize = QSize(900, 700);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        TVellDocument& document = *window->ProjectManager()->VellDocument();
        home = window->PageWorker()->CurrentPage();
        shop = document.AddPage(document.MainModule(), QStringLiteral("Shop"));
        Tree()->LoadProject(true);
        window->activateWindow();
        QApplication::processEvents();
        saveDialog.Answer = folder + QStringLiteral("/Thumbs.vd");
    }

    TVellComponent* DarkShape(QPointF at, qreal side)
    {
        TVellComponent* shape = window->InsertComAtContentPoint(QStringLiteral("Shape"), at);
        EXPECT_NE(shape, nullptr);
        if (!shape)
            return nullptr;
        TVellPageWorker& worker = *window->PageWorker();
        EXPECT_TRUE(worker.AssignComPropValue({shape}, QStringLiteral("Width"), side));
        EXPECT_TRUE(worker.AssignComPropValue({shape}, QStringLiteral("Height"), side));
        EXPECT_TRUE(worker.AssignComPropValue({shape}, QStringLiteral("Color"), QVariant::fromValue(quint32(0xFF202060))));
        return shape;
    }
    void Save()
    {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QApplication::processEvents();
    }
    QImage Stored(const TVellPage* page) const
    {
        return StoredThumb(window->ProjectManager()->FileName(), page->ID());
    }

    TVellPage* home = nullptr;
    TVellPage* shop = nullptr;
};

} // namespace

TEST_F(MainWindowPageThumbTest, AnEditedPageGetsAThumbnailThatTheSaveKeeps)
{
    TVellPage* page = Worker().CurrentPage();
    ASSERT_NE(page, nullptr);
    TVellComponent* shape = Drop("Shape", QPointF(100, 100));
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Worker().AssignComPropValue({shape}, QStringLiteral("Width"), 600));
    ASSERT_TRUE(Worker().AssignComPropValue({shape}, QStringLiteral("Height"), 450));
    ASSERT_TRUE(Worker().AssignComPropValue({shape}, QStringLiteral("Color"), QVariant::fromValue(quint32(0xFF202060))));
    Root().AddComToSelItems(shape);
    Root().SelCurrentItems();

    EnterTree();
    const QImage thumb = page->Thumb();
    ASSERT_FALSE(thumb.isNull()) << "the edited page has a thumbnail";
    EXPECT_EQ(page->ThumbCode(), page->RandomCode()) << "made after the last change";
    EXPECT_GT(InkPixels(thumb), 400) << "it shows the large shape";
    EXPECT_EQ(Root().GetSelOneItem(), shape) << "making it leaves the selection alone";

    saveDialog.Answer = folder + QStringLiteral("/Thumbs.vd");
    window->Action(QStringLiteral("Act_ProjectSave"))->trigger();
    const QString file = window->ProjectManager()->FileName();
    ASSERT_FALSE(file.isEmpty());
    const QImage stored = StoredThumb(file, page->ID());
    ASSERT_FALSE(stored.isNull()) << "the save keeps the thumbnail";
    EXPECT_EQ(stored.size(), thumb.size());
    EXPECT_GT(InkPixels(stored), 400);

    // Made smaller, the shape shows smaller in the next thumbnail.
    ASSERT_TRUE(Worker().AssignComPropValue({shape}, QStringLiteral("Width"), 60));
    ASSERT_TRUE(Worker().AssignComPropValue({shape}, QStringLiteral("Height"), 45));
    EXPECT_TRUE(page->IsNeedMakeThumb());
    EnterTree();
    EXPECT_FALSE(page->IsNeedMakeThumb());
    EXPECT_LT(InkPixels(page->Thumb()), InkPixels(thumb) / 4);
}

TEST_F(MainWindowWebPageThumbTest, AnEmptyWebPageHasNoThumbnailAndAPageWithAComponentHasOne)
{
    TVellPage* page = Worker().CurrentPage();
    ASSERT_NE(page, nullptr);
    EnterTree();
    EXPECT_TRUE(page->Thumb().isNull()) << "an empty web page has nothing to show";
    TVellComponent* shape = Drop("Shape", QPointF(40, 40));
    ASSERT_NE(shape, nullptr);
    ASSERT_TRUE(Worker().AssignComPropValue({shape}, QStringLiteral("Color"), QVariant::fromValue(quint32(0xFF202060))));
    EnterTree();
    EXPECT_FALSE(page->Thumb().isNull());
    EXPECT_GT(InkPixels(page->Thumb()), 40);
}

// Ctrl+S stores the open page as it is at that moment, each time, though the
// pointer never went to the tree; the repeater the user selected shows its
// red gap guides on the canvas but not in the stored picture.
TEST_F(MainWindowSavedThumbTest, EachSaveStoresTheOpenPageAsItIsWithoutTheSelection)
{
    TVellComponent* repeater = window->InsertComAtContentPoint(QStringLiteral("Repeater"), QPointF(40, 40));
    ASSERT_NE(repeater, nullptr);
    window->PageWorker()->RootGroup()->SelNone(true);
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, FormPointOfCom(*repeater, QPointF(3, 3)));
    QApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->RootGroup()->GetSelOneItem(), repeater);
    ASSERT_GT(RedPixels(window->grab().toImage()), 20) << "the canvas shows the gap guides";

    Save();
    ASSERT_FALSE(window->ProjectManager()->FileName().isEmpty());
    const QImage first = Stored(home);
    ASSERT_FALSE(first.isNull()) << "the save stores a picture of the page";
    EXPECT_EQ(RedPixels(first), 0) << "without the selected repeater's guides";
    EXPECT_EQ(window->PageWorker()->RootGroup()->GetSelOneItem(), repeater) << "the selection stays";

    DarkShape(QPointF(300, 200), 500);
    Save();
    EXPECT_GT(InkPixels(Stored(home)), InkPixels(first) + 2000) << "the second save stores the shape added since";
}

// A page the user filled and left for another one with the project panel's
// Back button (the pointer never crosses the tree) is stored as it was left.
TEST_F(MainWindowSavedThumbTest, APageLeftForAnotherIsStoredAsItWasLeft)
{
    Tree()->OpenPage(shop);
    Tree()->OpenPage(home);
    Tree()->OpenPage(shop);
    ASSERT_EQ(window->PageWorker()->CurrentPage(), shop);
    DarkShape(QPointF(100, 100), 400);
    // A left panel wide enough that Back stands in the bar, not behind "more";
    // the width it leaves in the options is put back however the test ends.
    const std::shared_ptr<void> restore(nullptr, [width = AppOption()->LeftPanelExpandWidth](void*) {
        AppOption()->LeftPanelExpandWidth = width;
    });
    DragSideSplitter(*window, true, 300);
    QToolButton* back = TMainWindowProbe::ProjectPanel(*window)->Btn_PreviousPage;
    ASSERT_TRUE(back->isVisible() && back->isEnabled());
    QTest::mouseMove(window->windowHandle(), back->mapTo(window.get(), back->rect().center()));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, back->mapTo(window.get(), back->rect().center()));
    QApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->CurrentPage(), home);
    Save();
    const QImage stored = Stored(shop);
    ASSERT_FALSE(stored.isNull()) << "the page left has a stored picture";
    EXPECT_GT(InkPixels(stored), 2000) << "showing its shape";
}
