// The crop and split tool through the real window: a picture on a page of
// mixed components is picked with the mouse, the tool opens from its quick
// action or the menu, the crop rectangle is dragged by a handle and confirmed
// on the tool's bar, or the split lines follow the pointer and a click
// splits. Each is one undo step; Escape gives up and changes nothing.
#include "KindPageWindowTest.h"
#include "MainWindowProbe.h"
#include "ReviewedImage.h"
#include "ProgramWindowFixture.h"


#include "base/options/UPlotvaneOptions.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/history/TUndoManager.h"
#include "common/AssistToolbarItems.h"
#include "ui/editor/UAssistToolbar.h"
#include "ui/editor/UCropFrame.h"
#include "ui/editor/UCropToolbars.h"
#include "ui/editor/UImageCropManager.h"
#include "app/UMainEditingTools.h"
#include "model/history/TUndoPage.h"

#include <QApplication>
#include <QImage>
#include <QListWidget>
#include <QScrollBar>

#include <algorithm>
#include <utility>
#include <QTest>
#include <QToolButton>

namespace {

const QRgb CropQuarter[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};

// The image shows a picture of four coloured quarters (saved into `folder`)
// at 160 x 120 px, so every crop shows which quarters it kept.
void ShowQuarters(TVellImage& image, const QString& folder)
{
    QImage picture(80, 60, QImage::Format_ARGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            picture.setPixel(x, y, CropQuarter[(y >= 30 ? 2 : 0) + (x >= 40 ? 1 : 0)]);
    const QString path = folder + QStringLiteral("/quarters.png");
    picture.save(path);
    image.SetURL(path);
    image.SetBounds(440, 150, 160, 120);
}

class MainWindowImageCropTest : public TKindPageWindowTest {
protected:
    MainWindowImageCropTest() : TKindPageWindowTest(QSize(1400, 1000), QSize(900, 700))
    {
        AppOption()->CropSize = QSize(100, 100);
        FillMixedPage(20);
        image = dynamic_cast<TVellImage*>(Drop("Image", QPointF(440, 150)));
        ShowQuarters(*image, folder);
        Worker().UndoManager()->CurrentPage()->Clear();
        imageId = image->ID();
        QApplication::processEvents();
    }

    TImageCropManager& Crop() const { return *TMainWindowProbe::EditingTools(*window)->CropManager(); }
    TCropFrame& Layer() const { return *Crop().CropLayer(); }
    TVellImage* Find() const { return dynamic_cast<TVellImage*>(Root().GetComByID(imageId, true)); }
    QList<TVellImage*> Images() const
    {
        QList<TVellImage*> found;
        for (TVellComponent* com : Root().Items())
            if (auto* each = dynamic_cast<TVellImage*>(com); each && each->SourceBitmap())
                found << each;
        // In reading order, whatever their stacking.
        std::sort(found.begin(), found.end(), [](TVellImage* a, TVellImage* b) {
            return std::make_pair(a->Y(), a->X()) < std::make_pair(b->Y(), b->X());
        });
        return found;
    }
    // Selects the image alone, as a click on it does.
    void ClickImage()
    {
        Root().SelNone(false);
        Root().AddComToSelItems(image);
        Worker().UpdateSelection();
        QApplication::processEvents();
        ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{image});
    }

    TVellImage* image = nullptr;
    QString imageId;
};

TEST_F(MainWindowImageCropTest, TheQuickActionCropsToTheDraggedRectangleAsOneStep)
{
    ClickImage();
    TAssistToolbar* bar = window->WorkScrollArea()->AssistToolbar();
    ASSERT_TRUE(bar && TestSupport::AssistItem(*bar, TVellComAssistActionKind::asCrop));
    QTest::mouseClick(TestSupport::AssistItem(*bar, TVellComAssistActionKind::asCrop), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(Crop().IsRuning());
    ASSERT_TRUE(Layer().isVisible());
    EXPECT_TRUE(Crop().CropBar()->isVisible());
    EXPECT_FALSE(Crop().BreakBar()->isVisible());
    EXPECT_FALSE(window->Action(QStringLiteral("Act_Undo"))->isEnabled()) << "the history rests while the tool runs";

    // The last size used, at the image's top-left corner.
    const QPoint corner = InWindow(*image, {0, 0});
    EXPECT_EQ(Layer().CropRect(), QRectF(corner, QSizeF(100, 100)));
    EXPECT_EQ(Layer().Info(), QStringLiteral("x: 0\ty: 0\r\nw: 100\th: 100"));
    // tests/data/shell/crop_layer.png was rendered here and checked by eye
    // before it was kept: the dashed crop rectangle with its eight handles
    // over the red quarter of the picture beside the mixed components, and
    // the tool's bar of four buttons (crop, clone, copy, close) at the top
    // right of the page view.
    const QImage shot = window->grab().toImage();
    ExpectLooksAsReviewed(shot, "crop_layer");
    // The top-left handle lies light over the picture's red quarter.
    const QRgb handle = shot.pixel(corner + QPoint(1, 1));
    EXPECT_GT(qGreen(handle), 80) << "handle painted over the picture";
    EXPECT_EQ(shot.pixel(corner + QPoint(30, 30)), CropQuarter[0]) << "inside the rectangle the picture shows";

    // The bottom-right handle dragged up and left to 80 x 60.
    QTest::mousePress(&Layer(), Qt::LeftButton, {}, corner + QPoint(103, 103));
    QTest::mouseMove(&Layer(), corner + QPoint(90, 80));
    QTest::mouseMove(&Layer(), corner + QPoint(80, 60));
    QTest::mouseRelease(&Layer(), Qt::LeftButton, {}, corner + QPoint(80, 60));
    EXPECT_EQ(Layer().CropRect(), QRectF(corner, QSizeF(80, 60)));
    EXPECT_EQ(AppOption()->CropSize, QSize(80, 60)) << "the next crop starts with this size";
    // The arrow keys move it, within the image.
    QTest::keyClick(&Layer(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&Layer(), Qt::Key_Up);
    EXPECT_EQ(Layer().CropRect(), QRectF(corner + QPoint(10, 0), QSizeF(80, 60)));

    QTest::mouseClick(Crop().CropBar()->findChild<QToolButton*>(QStringLiteral("Btn_Crop")), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(Crop().IsRuning());
    EXPECT_FALSE(Layer().isVisible());
    EXPECT_EQ(image->BoundsRect(), QRectF(450, 150, 80, 60));
    EXPECT_EQ(image->SourceBitmap()->size(), QSize(40, 30));
    EXPECT_EQ(image->SourceBitmap()->pixel(0, 0), CropQuarter[0]);
    EXPECT_EQ(image->SourceBitmap()->pixel(39, 0), CropQuarter[1]);

    ASSERT_TRUE(window->Action(QStringLiteral("Act_Undo"))->isEnabled());
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    image = Find();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->BoundsRect(), QRectF(440, 150, 160, 120));
    EXPECT_EQ(image->SourceBitmap()->size(), QSize(80, 60));
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "one step";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    image = Find();
    EXPECT_EQ(image->BoundsRect(), QRectF(450, 150, 80, 60));
}

TEST_F(MainWindowImageCropTest, TheMenuSlicesWhereThePointerClicksAndEscapeGivesUp)
{
    ClickImage();
    window->ActionListUpdate();
    ASSERT_TRUE(window->Action(QStringLiteral("Act_BreakImage"))->isEnabled());

    // Escape leaves everything as it was.
    window->Action(QStringLiteral("Act_CropImage"))->trigger();
    ASSERT_TRUE(Crop().IsRuning());
    QTest::keyClick(&Layer(), Qt::Key_Escape);
    EXPECT_FALSE(Crop().IsRuning());
    EXPECT_EQ(Images().size(), 1);
    EXPECT_FALSE(Worker().UndoManager()->CanUndo());
    EXPECT_EQ(Root().SelItems(), QList<TVellComponent*>{image});

    AppOption()->ClipImageBreakMode = int(UImageCropGeometry::TBreakMode::BmH);
    window->Action(QStringLiteral("Act_BreakImage"))->trigger();
    ASSERT_TRUE(Crop().IsRuning());
    EXPECT_EQ(Layer().BreakMode(), UImageCropGeometry::TBreakMode::BmVH) << "slicing starts with four pieces";
    EXPECT_TRUE(Crop().BreakBar()->isVisible());
    const QPoint middle = InWindow(*image, {80, 60});
    QTest::mouseMove(&Layer(), middle);
    EXPECT_EQ(Layer().BreakPoint(), QPointF(middle));
    EXPECT_TRUE(Layer().ShowsHortLine() && Layer().ShowsVertLine());
    QTest::mouseClick(&Layer(), Qt::LeftButton, {}, middle);
    QApplication::processEvents();
    EXPECT_FALSE(Crop().IsRuning());
    const QList<TVellImage*> pieces = Images();
    ASSERT_EQ(pieces.size(), 4);
    EXPECT_FALSE(Find());
    EXPECT_EQ(Root().SelItems().size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(pieces[i]->SourceBitmap()->pixel(0, 0), CropQuarter[i]) << i;

    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(Images().size(), 1);
    ASSERT_TRUE(Find());
    EXPECT_EQ(Find()->BoundsRect(), QRectF(440, 150, 160, 120));
    EXPECT_FALSE(Worker().UndoManager()->CanUndo()) << "one step";
    window->Action(QStringLiteral("Act_Redo"))->trigger();
    EXPECT_EQ(Images().size(), 4);
}

// While the tool runs the page can still be moved: space-drag pans it as
// everywhere in the editor, and a new window size keeps the tool with its
// frame on the same part of the picture.
TEST_F(MainWindowImageCropTest, SpaceDragPansAndAResizeKeepsTheFrameOnThePicture)
{
    window->WorkScrollArea()->SetScaleValue(2);
    QApplication::processEvents();
    QScrollBar* across = window->WorkScrollArea()->horizontalScrollBar();
    QScrollBar* down = window->WorkScrollArea()->verticalScrollBar();
    ASSERT_GT(across->maximum(), 600);
    ASSERT_GT(down->maximum(), 400);
    across->setValue(600);
    down->setValue(200);
    ClickImage();
    window->Action(QStringLiteral("Act_CropImage"))->trigger();
    ASSERT_TRUE(Crop().IsRuning());
    // A frame moved off the picture's corner, so that keeping it in place
    // is told apart from starting again.
    QTest::keyClick(&Layer(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&Layer(), Qt::Key_Down, Qt::ShiftModifier);
    const auto frameOnPicture = [this] {
        return QRectF(InWindow(*image, {5, 5}), QSizeF(200, 200));
    };
    ASSERT_EQ(Layer().CropRect(), frameOnPicture());

    const QPoint scrolled(across->value(), down->value());
    const QPoint grab = InWindow(*image, {20, 20});
    QTest::keyPress(&Layer(), Qt::Key_Space);
    EXPECT_TRUE(Layer().IsPanning());
    QTest::mousePress(&Layer(), Qt::LeftButton, {}, grab);
    QTest::mouseMove(&Layer(), grab - QPoint(60, 20));
    QTest::mouseMove(&Layer(), grab - QPoint(120, 40));
    QTest::mouseRelease(&Layer(), Qt::LeftButton, {}, grab - QPoint(120, 40));
    QTest::keyRelease(&Layer(), Qt::Key_Space);
    EXPECT_FALSE(Layer().IsPanning());
    EXPECT_EQ(QPoint(across->value(), down->value()), scrolled + QPoint(120, 40)) << "the page follows the pointer";
    EXPECT_EQ(InWindow(*image, {20, 20}), grab - QPoint(120, 40));
    EXPECT_TRUE(Crop().IsRuning());
    EXPECT_EQ(Layer().CropRect(), frameOnPicture()) << "the frame moves with the picture, the drag left it alone";

    window->resize(1200, 850);
    QApplication::processEvents();
    ASSERT_TRUE(Crop().IsRuning()) << "a new window size keeps the tool";
    EXPECT_EQ(Layer().geometry(), window->rect());
    EXPECT_EQ(Layer().CropRect(), frameOnPicture());
    const QRect bar = Crop().CropBar()->geometry();
    const QRect view(window->WorkScrollArea()->viewport()->mapTo(window.get(), QPoint(0, 0)),
                     window->WorkScrollArea()->viewport()->size());
    EXPECT_TRUE(view.contains(bar)) << "the bar follows the page view's corner";
    const QImage shot = window->grab().toImage();
    const QPoint corner = frameOnPicture().topLeft().toPoint();
    EXPECT_GT(qGreen(shot.pixel(corner + QPoint(1, 1))), 80) << "the handle is painted where the frame is";

    // The crop still cuts where the frame was put.
    window->resize(1400, 1000);
    QApplication::processEvents();
    QTest::keyClick(&Layer(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_FALSE(Crop().IsRuning());
    EXPECT_EQ(image->BoundsRect(), QRectF(445, 155, 100, 100));
    EXPECT_EQ(image->SourceBitmap()->size(), QSize(50, 50));
    EXPECT_FALSE(window->WorkScrollArea()->ViewportSize().isEmpty());
}

// ---- The readout while a handle is held, for a signed-in user.

class MainWindowCropReadoutTest : public TProgramWindowTest {
protected:
    MainWindowCropReadoutTest() : TProgramWindowTest(QSize(1400, 1000))
    {
        AppOption()->CropSize = QSize(100, 100);
        TVellProjectParams params;
        params.VellPlatform = TVellPlatform::MtDesktop;
        params.FDefaultPageSize = QSize(900, 700);
        window->DoCreateNewProject(params, false, TVellProjectType::ptPersonalProject);
        QApplication::processEvents();
        FillMixedPage(20);
        image = dynamic_cast<TVellImage*>(window->InsertComAtContentPoint(QStringLiteral("Image"), QPointF(440, 150)));
        EXPECT_NE(image, nullptr);
        if (image)
            ShowQuarters(*image, folder);
        QApplication::processEvents();
    }
    TImageCropManager& Crop() const { return *TMainWindowProbe::EditingTools(*window)->CropManager(); }
    TCropFrame& Layer() const { return *Crop().CropLayer(); }
    QPoint InWindow(QPointF local) const
    {
        return window->mapFromGlobal(image->LocalToScreen(local)).toPoint();
    }
    // White letters in a part of the window (the picture has none).
    int WhitePixels(const QRect& area) const
    {
        const QImage shot = window->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        int count = 0;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                count += std::min({qRed(shot.pixel(x, y)), qGreen(shot.pixel(x, y)), qBlue(shot.pixel(x, y))}) > 230 ? 1 : 0;
        return count;
    }

    TVellImage* image = nullptr;
};

// While the user holds a handle, the crop rectangle's place and size in the
// picture's own pixels show in a box at its bottom-right corner, or right
// of a rectangle too narrow for it; released, the box goes.
TEST_F(MainWindowCropReadoutTest, AHeldHandleShowsThePlaceAndSizeInThePicturesPixels)
{
    const QPoint click = window->mapFromGlobal(image->LocalToScreen(QPointF(20, 20))).toPoint();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, click);
    QApplication::processEvents();
    ASSERT_EQ(window->PageWorker()->RootGroup()->SelItems(), QList<TVellComponent*>{image});
    TAssistToolbar* bar = window->WorkScrollArea()->AssistToolbar();
    ASSERT_TRUE(bar && TestSupport::AssistItem(*bar, TVellComAssistActionKind::asCrop));
    QTest::mouseClick(TestSupport::AssistItem(*bar, TVellComAssistActionKind::asCrop), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(Layer().isVisible());
    const QPoint corner = InWindow({0, 0});
    ASSERT_EQ(Layer().CropRect(), QRectF(corner, QSizeF(100, 100)));
    // Where the box goes in a 150 x 110 rectangle: inside its bottom-right
    // corner, over the picture.
    const QRect inside(corner + QPoint(50, 60), QSize(90, 40));
    QTest::mousePress(&Layer(), Qt::LeftButton, {}, corner + QPoint(103, 103));
    QTest::mouseMove(&Layer(), corner + QPoint(150, 110));
    QApplication::processEvents();
    ASSERT_EQ(Layer().CropRect(), QRectF(corner, QSizeF(150, 110)));
    TestSupport::SaveImageForReview(window->grab(QRect(corner - QPoint(20, 20), QSize(260, 170))).toImage(),
                                    QStringLiteral("crop_readout"));
    EXPECT_GT(WhitePixels(inside), 20) << "the readout's letters";
    EXPECT_EQ(Layer().Info(), QStringLiteral("x: 0\ty: 0\r\nw: 150\th: 110"));

    // Narrower than the box and its margins: it moves out to the right.
    QTest::mouseMove(&Layer(), corner + QPoint(70, 110));
    QApplication::processEvents();
    ASSERT_EQ(Layer().CropRect(), QRectF(corner, QSizeF(70, 110)));
    const QRect beside(corner + QPoint(75, 60), QSize(85, 40));
    EXPECT_EQ(WhitePixels(QRect(corner + QPoint(0, 60), QSize(70, 40))), 0) << "not over the narrow rectangle";
    EXPECT_GT(WhitePixels(beside), 20) << "beside it";

    QTest::mouseRelease(&Layer(), Qt::LeftButton, {}, corner + QPoint(70, 110));
    QApplication::processEvents();
    EXPECT_EQ(WhitePixels(beside), 0) << "released, the box goes";
    QTest::keyClick(&Layer(), Qt::Key_Escape);
}

} // namespace

// A quarter turn from the quick actions keeps the picture where components
// may be placed: turned about its centre near the bottom of the area, its
// new height would reach past the area's edge.
TEST_F(MainWindowImageCropTest, AQuarterTurnNearTheEdgeKeepsThePictureInThePageArea)
{
    const QRectF area = Worker().GetComsAvailablePositionArea();
    image->SetBounds(area.left() + 100, area.bottom() - 100, 300, 100);
    ClickImage();
    TAssistToolbar* bar = window->WorkScrollArea()->AssistToolbar();
    ASSERT_TRUE(bar && TestSupport::AssistItem(*bar, TVellComAssistActionKind::asRotation));
    QTest::mouseClick(TestSupport::AssistItem(*bar, TVellComAssistActionKind::asRotation), Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(image->RotationAngle(), TRotationAngle::TdNinety);
    EXPECT_EQ(image->Size(), QSizeF(100, 300));
    EXPECT_TRUE(area.contains(image->BoundsRect()))
            << image->X() << "," << image->Y() << " in " << area.bottom();
    EXPECT_EQ(image->X(), area.left() + 200) << "it turned about its centre's column";
}

// While the crop tool runs, a double click on a component of the library
// adds nothing and the tool goes on; once it is closed the same double click
// adds the component.
TEST_F(MainWindowImageCropTest, TheLibraryAddsNothingWhileTheCropToolRuns)
{
    ClickImage();
    window->Action(QStringLiteral("Act_CropImage"))->trigger();
    ASSERT_TRUE(Crop().IsRuning());
    auto* basic = window->findChild<QWidget*>(QStringLiteral("Pnl_Coms"))->findChild<QListWidget*>(QStringLiteral("Lst_BasicComs"));
    ASSERT_NE(basic, nullptr);
    QListWidgetItem* button = nullptr;
    for (int i = 0; i < basic->count() && !button; ++i)
        if (basic->item(i)->data(Qt::UserRole).toString() == QLatin1String("Button"))
            button = basic->item(i);
    ASSERT_NE(button, nullptr);
    const qsizetype before = Root().Items().size();
    QTest::mouseDClick(basic->viewport(), Qt::LeftButton, {}, basic->visualItemRect(button).center());
    QApplication::processEvents();
    EXPECT_EQ(Root().Items().size(), before);
    EXPECT_TRUE(Crop().IsRuning()) << "the tool goes on";
    EXPECT_TRUE(Layer().isVisible());

    QTest::keyClick(&Layer(), Qt::Key_Escape);
    ASSERT_FALSE(Crop().IsRuning());
    QTest::mouseDClick(basic->viewport(), Qt::LeftButton, {}, basic->visualItemRect(button).center());
    QApplication::processEvents();
    ASSERT_EQ(Root().Items().size(), before + 1);
    EXPECT_EQ(Root().Items().last()->TypeID(), "Button");
}
