// Page thumbnails in the real window: the pointer entering the project tree
// after an edit gives the page on the canvas a thumbnail of what it holds
// now, and the save keeps it in the project file.
#include "KindPageWindowTest.h"

#include "model/document/UVellPage.h"
#include "model/document/UZipFileEx.h"
#include "ui/panels/UVellProjectTree.h"

#include <QAction>
#include <QApplication>
#include <QTest>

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

    QImage StoredThumb(const QString& file, const QString& pageID)
    {
        TZipFileEx zip;
        zip.Open(file, TZipMode::zmRead);
        const QString entry = ThumbFolder + pageID + QStringLiteral(".png");
        if (zip.IndexOf(entry) < 0)
            return {};
        return QImage::fromData(zip.Read(entry));
    }
};

class MainWindowWebPageThumbTest : public MainWindowPageThumbTest {
protected:
    MainWindowWebPageThumbTest() : MainWindowPageThumbTest(TVellPlatform::MtWeb) {}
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
