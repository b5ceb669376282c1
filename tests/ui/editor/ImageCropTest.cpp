// Cropping and splitting image components: which pixels a rectangle of a
// turned or mirrored image shows, the pieces a split point makes, and the
// page work itself on the editor's page worker: each crop, clone or split is
// one step that undo and redo take back and make again, copying leaves the
// page alone, and a failure midway leaves the page exactly as it was.
#include "UndoTestHarness.h"

#include "base/core/Error.h"
#include "common/TestSupport.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UImageCropGeometry.h"
#include "ui/editor/UImageCropWork.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <utility>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace GroupTest;
using namespace UndoTest;
using namespace UImageCropGeometry;
using UVellComGraphics::TRotationAngle;

namespace {

// ---- Geometry.

struct TCropRegionCase {
    const char* Name;
    // In the component's own units, as the user sees it on the canvas, with turn and mirror
    // already applied; Expected below is in pixels of the unturned bitmap.
    QRectF Local;
    TPictureView View;
    QRect Expected;
};

// The defaults describe an upright, unmirrored picture, so a case names only what it changes.
TPictureView CropView(QSizeF com, QSize bitmap, TRotationAngle turn = TRotationAngle::TdZero, bool h = false,
                  bool v = false)
{
    return TPictureView{com, bitmap, turn, h, v};
}

TEST(ImageCropGeometryTest, RegionOfALocalRectangleFollowsScaleTurnAndMirror)
{
    // Two pixels to a unit on both axes, so 100 x 50 units at the origin become 200 x 100 pixels.
    // The quarter-turn cases swap the component's sides to 300 x 400, which keeps this scale once
    // the 800 x 600 picture lies on its side.
    const QSizeF com(400, 300);
    const QSize bmp(800, 600);
    // The rectangle at (350, 250) would reach pixel 900 across and 700 down, and is cut at 800 and
    // 600, leaving 100 x 100. Mirrored sideways, the left 100 units shown are the last 200
    // columns, from 600 on. After a half turn the top-left corner shown is the picture's
    // bottom-right one, at (600, 400).
    const TCropRegionCase cases[] = {
        {"half scale", QRectF(0, 0, 100, 50), CropView(com, bmp), QRect(0, 0, 200, 100)},
        {"whole image", QRectF(0, 0, 400, 300), CropView(com, bmp), QRect(0, 0, 800, 600)},
        {"beyond the picture is cut", QRectF(350, 250, 100, 100), CropView(com, bmp), QRect(700, 500, 100, 100)},
        {"mirrored sideways", QRectF(0, 0, 100, 300), CropView(com, bmp, TRotationAngle::TdZero, true),
         QRect(600, 0, 200, 600)},
        {"mirrored upside down", QRectF(0, 0, 400, 100), CropView(com, bmp, TRotationAngle::TdZero, false, true),
         QRect(0, 400, 800, 200)},
        // A quarter turn clockwise shows the picture's left column along the top,
        // three quarters its right column.
        {"quarter turn", QRectF(0, 0, 300, 100), CropView(QSizeF(300, 400), bmp, TRotationAngle::TdNinety),
         QRect(0, 0, 200, 600)},
        {"half turn", QRectF(0, 0, 100, 100), CropView(com, bmp, TRotationAngle::TdOneHundredEighty),
         QRect(600, 400, 200, 200)},
        {"three quarter turn", QRectF(0, 0, 300, 100), CropView(QSizeF(300, 400), bmp, TRotationAngle::TdTwoHundredSeventy),
         QRect(600, 0, 200, 600)},
    };
    for (const TCropRegionCase& c : cases)
        EXPECT_EQ(SourceRegionOf(c.Local, c.View), c.Expected) << c.Name;
}

TEST(ImageCropGeometryTest, RectanglesAreClampedToTheImageOrRefused)
{
    // Cutting moves only the sides that stick out: -10 to 40 across becomes 0 to 40, so the width
    // falls from 50 to 40 and the opposite side stays put.
    EXPECT_EQ(ClampToCom(QRectF(-10, -5, 50, 40), QSizeF(100, 80)), QRectF(0, 0, 40, 35));
    EXPECT_EQ(ClampToCom(QRectF(90, 70, 50, 40), QSizeF(100, 80)), QRectF(90, 70, 10, 10));
    // This rectangle starts exactly on the right border. Touching leaves no width, so it is
    // refused just like one that lies wholly outside.
    EXPECT_FALSE(ClampToCom(QRectF(100, 0, 20, 20), QSizeF(100, 80)));
    EXPECT_FALSE(ClampToCom(QRectF(-30, -30, 20, 20), QSizeF(100, 80)));
}

TEST(ImageCropGeometryTest, SplitPiecesByModeAndPoint)
{
    const QSizeF com(100, 80);
    // A cut at (30, 20) divides 100 x 80 into widths 30 and 70 and heights 20 and 60. A cut that
    // falls on a border would leave an empty piece, so it is dropped: the four-way mode then falls
    // back to its other cut, and at a corner nothing is left.
    const struct {
        const char* Name;
        TBreakMode Mode;
        QPoint At;
        // Order counts, as the vectors are compared element by element: left to right within a
        // row, the upper row first.
        std::vector<QRectF> Pieces;
    } cases[] = {
        {"four", TBreakMode::BmVH, QPoint(30, 20),
         {QRectF(0, 0, 30, 20), QRectF(30, 0, 70, 20), QRectF(0, 20, 30, 60), QRectF(30, 20, 70, 60)}},
        {"top and bottom", TBreakMode::BmV, QPoint(30, 20), {QRectF(0, 0, 100, 20), QRectF(0, 20, 100, 60)}},
        {"left and right", TBreakMode::BmH, QPoint(30, 20), {QRectF(0, 0, 30, 80), QRectF(30, 0, 70, 80)}},
        {"four on the top border gives left and right", TBreakMode::BmVH, QPoint(30, 0),
         {QRectF(0, 0, 30, 80), QRectF(30, 0, 70, 80)}},
        {"four on the left border gives top and bottom", TBreakMode::BmVH, QPoint(0, 20),
         {QRectF(0, 0, 100, 20), QRectF(0, 20, 100, 60)}},
        {"four at a corner splits nothing", TBreakMode::BmVH, QPoint(100, 80), {}},
        {"left and right on the right border", TBreakMode::BmH, QPoint(100, 20), {}},
        {"top and bottom above the image", TBreakMode::BmV, QPoint(30, -4), {}},
        {"cancel", TBreakMode::BmCancel, QPoint(30, 20), {}},
    };
    for (const auto& c : cases) {
        std::vector<QRectF> got;
        // The plain rectangles are gathered first so that one comparison covers both the number of
        // pieces and their order.
        for (const TBreakPiece& piece : BreakPieces(c.Mode, c.At, com))
            got.push_back(piece.LocalRect);
        EXPECT_EQ(got, c.Pieces) << c.Name;
    }
}

// ---- The page work.

// Four coloured quarters, so that every piece shows which part it holds.
const QRgb CropQuarter[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};

// The tests compare exact colours, so the picture is saved as PNG, which loses none. The row adds
// 2 and the column 1 to the index: pixel (50, 10) takes quarter 1 and pixel (10, 40) quarter 2.
QString WriteCropQuarters(const QString& folder)
{
    QImage picture(80, 60, QImage::Format_ARGB32);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x)
            picture.setPixel(x, y, CropQuarter[(y >= 30 ? 2 : 0) + (x >= 40 ? 1 : 0)]);
    const QString path = folder + QStringLiteral("/quarters.png");
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a path. A failed save therefore only marks the test as failed and goes on.
    EXPECT_TRUE(picture.save(path));
    return path;
}

// A page with one image between two shapes. Each test changes the image through Work and then
// compares the page's whole XML with Before, so a lost neighbour or a changed property shows up as
// well.
class ImageCropWorkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The image is 160 x 120 units and its picture 80 x 60 pixels, so two units make one
        // pixel. Its place at (100, 50) is what turns local rectangles into the page bounds
        // expected below.
        H.Load(Controls(Ctl("Shape", "S", 10, 10, 40, 40, 0) + Ctl("Image", "I", 100, 50, 160, 120, 1) +
                        Ctl("Shape", "T", 300, 10, 40, 40, 2)));
        Image()->SetURL(WriteCropQuarters(Folder));
        ASSERT_TRUE(Image()->SourceBitmap());
        // Taken after the picture is set, so undo has to bring back this URL too. A test that
        // changes the image itself before its work must take it again.
        Before = H.PageXml();
    }

    TVellImage* Image() { return dynamic_cast<TVellImage*>(H.Com("I")); }
    // Looks only at the active group's direct children.
    QList<TVellImage*> Images()
    {
        QList<TVellImage*> found;
        for (TVellComponent* com : H.Active()->Items())
            if (auto* image = dynamic_cast<TVellImage*>(com))
                found << image;
        // In reading order, whatever their stacking.
        std::sort(found.begin(), found.end(), [](TVellImage* a, TVellImage* b) {
            // Y decides before X, so the piece at (180, 50) comes before the one at (100, 110).
            return std::make_pair(a->Y(), a->X()) < std::make_pair(b->Y(), b->X());
        });
        return found;
    }
    bool CanUndo() { return H.Manager().CanUndo(); }

    QString Folder = TestSupport::NewTempFolder();
    TRealHarness H;
    // Must stay below H: members are built in the order they are declared, and this one is given
    // H.W.
    TImageCropWork Work{H.W};
    QString Before;
};

TEST_F(ImageCropWorkTest, CropReplacesThePictureAsOneStep)
{
    const QString oldUrl = Image()->URL();
    // The top-left 80 x 60 units of a 160 x 120 image are 40 x 30 pixels.
    ASSERT_TRUE(Work.Crop(*Image(), QRectF(10, 20, 80, 60), TCropMode::cmCrop));
    // The local offset (10, 20) is added to the image's place (100, 50), so the part kept stays
    // where it was seen on the page.
    EXPECT_EQ(Image()->BoundsRect(), QRectF(110, 70, 80, 60));
    EXPECT_NE(Image()->URL(), oldUrl);
    ASSERT_TRUE(Image()->SourceBitmap());
    EXPECT_EQ(Image()->SourceBitmap()->size(), QSize(40, 30));
    // The crop covers picture columns 5 to 44 and rows 10 to 39. It therefore crosses the middle
    // at (40, 30), and its first and last pixels lie in opposite quarters.
    EXPECT_EQ(Image()->SourceBitmap()->pixel(0, 0), CropQuarter[0]);
    EXPECT_EQ(Image()->SourceBitmap()->pixel(39, 29), CropQuarter[3]);
    EXPECT_TRUE(QFileInfo(Image()->URL()).fileName().endsWith(QStringLiteral(".png")));

    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), Before);
    // One undo was enough to empty the history, which proves that bounds and picture changed in a
    // single step.
    EXPECT_FALSE(CanUndo());
    H.Manager().Redo();
    EXPECT_EQ(Image()->BoundsRect(), QRectF(110, 70, 80, 60));
    EXPECT_EQ(Image()->SourceBitmap()->size(), QSize(40, 30));
}

TEST_F(ImageCropWorkTest, CropOfTheWholeImageKeepsPlaceAndFullPicture)
{
    // The rectangle sticks out on all four sides and is cut to 160 x 120, so a crop of everything
    // still succeeds and returns true.
    ASSERT_TRUE(Work.Crop(*Image(), QRectF(-20, -20, 400, 400), TCropMode::cmCrop));
    EXPECT_EQ(Image()->BoundsRect(), QRectF(100, 50, 160, 120));
    EXPECT_EQ(Image()->SourceBitmap()->size(), QSize(80, 60));
}

TEST_F(ImageCropWorkTest, CropMissingTheImageDoesNothing)
{
    // The image is 160 units wide, so a rectangle starting at 170 shares nothing with it.
    EXPECT_FALSE(Work.Crop(*Image(), QRectF(170, 0, 30, 30), TCropMode::cmCrop));
    EXPECT_EQ(H.PageXml(), Before);
    EXPECT_FALSE(CanUndo());
}

TEST_F(ImageCropWorkTest, CloneAddsAnImageBesideTheOldOne)
{
    Image()->SetFlipHorizontal(true);
    // The flip was set after SetUp took its XML, and undo has to return to the mirrored page.
    Before = H.PageXml();
    ASSERT_TRUE(Work.Crop(*Image(), QRectF(0, 0, 80, 60), TCropMode::cmClone));
    ASSERT_EQ(Images().size(), 2);
    TVellImage* clone = Images().last();
    EXPECT_NE(clone, Image());
    EXPECT_EQ(clone->BoundsRect(), QRectF(100, 50, 80, 60));
    EXPECT_TRUE(clone->FlipHorizontal());
    // Mirrored, the left half shown is the picture's right half.
    EXPECT_EQ(clone->SourceBitmap()->pixel(0, 0), CropQuarter[1]);
    EXPECT_EQ(H.Selected(), clone->ID());
    H.Manager().Undo();
    EXPECT_EQ(H.PageXml(), Before);
}

TEST_F(ImageCropWorkTest, CopyPutsAnImageOnTheClipboardAndLeavesThePage)
{
    // Emptied first, so that something left by an earlier test cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Work.Crop(*Image(), QRectF(0, 0, 80, 60), TCropMode::cmCopy));
    EXPECT_EQ(H.PageXml(), Before);
    EXPECT_FALSE(CanUndo());
    EXPECT_FALSE(H.SpecialModified());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_FALSE(data->formats().isEmpty());
    EXPECT_EQ(H.Selected(), QStringLiteral("I"));
}

TEST_F(ImageCropWorkTest, EachSplitModeIsOneStepOfPiecesShowingTheirPart)
{
    // The split point is local to the image while the bounds are on the page: the piece at local
    // (80, 0) is expected at (180, 50). The colour of each piece's first pixel tells which quarter
    // its picture starts in.
    const struct {
        const char* Name;
        TBreakMode Mode;
        QPointF At;
        QList<QRectF> Bounds;
        QList<QRgb> TopLeftColours;
    } cases[] = {
        {"four", TBreakMode::BmVH, QPointF(80, 60),
         {QRectF(100, 50, 80, 60), QRectF(180, 50, 80, 60), QRectF(100, 110, 80, 60), QRectF(180, 110, 80, 60)},
         {CropQuarter[0], CropQuarter[1], CropQuarter[2], CropQuarter[3]}},
        {"top and bottom", TBreakMode::BmV, QPointF(80, 60),
         {QRectF(100, 50, 160, 60), QRectF(100, 110, 160, 60)}, {CropQuarter[0], CropQuarter[2]}},
        {"left and right", TBreakMode::BmH, QPointF(80, 60),
         {QRectF(100, 50, 80, 120), QRectF(180, 50, 80, 120)}, {CropQuarter[0], CropQuarter[1]}},
        {"four on the top border", TBreakMode::BmVH, QPointF(80, 0),
         {QRectF(100, 50, 80, 120), QRectF(180, 50, 80, 120)}, {CropQuarter[0], CropQuarter[1]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ASSERT_TRUE(Work.Split(*Image(), c.At, c.Mode));
        EXPECT_FALSE(H.Com("I"));
        const QList<TVellImage*> pieces = Images();
        // Fatal, because the loop below indexes the expected lists by piece.
        ASSERT_EQ(pieces.size(), c.Bounds.size());
        for (qsizetype i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i]->BoundsRect(), c.Bounds[i]) << i;
            EXPECT_EQ(pieces[i]->SourceBitmap()->pixel(0, 0), c.TopLeftColours[i]) << i;
        }
        EXPECT_EQ(H.Active()->SelItems().size(), pieces.size());
        H.Manager().Undo();
        EXPECT_EQ(H.PageXml(), Before);
        H.Manager().Redo();
        EXPECT_EQ(Images().size(), c.Bounds.size());
        // The second undo also puts the image back for the next case, which starts from the same
        // page and an empty undo history.
        H.Manager().Undo();
        EXPECT_EQ(H.PageXml(), Before);
        EXPECT_FALSE(CanUndo());
    }
}

TEST_F(ImageCropWorkTest, SplittingAMirroredImageKeepsWhatEachPieceShows)
{
    Image()->SetFlipHorizontal(true);
    ASSERT_TRUE(Work.Split(*Image(), QPointF(80, 60), TBreakMode::BmVH));
    const QList<TVellImage*> pieces = Images();
    ASSERT_EQ(pieces.size(), 4);
    // Shown mirrored, the top-left piece holds the picture's top-right quarter.
    const QRgb shown[4] = {CropQuarter[1], CropQuarter[0], CropQuarter[3], CropQuarter[2]};
    // Each piece stays mirrored itself, so its own picture has to hold the opposite side of the
    // original for the page to look unchanged.
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(pieces[i]->FlipHorizontal()) << i;
        EXPECT_EQ(pieces[i]->SourceBitmap()->pixel(0, 0), shown[i]) << i;
    }
}

TEST_F(ImageCropWorkTest, SplitOutsideTheImageMakesNothing)
{
    // Beyond both the width of 160 and the height of 120, so neither cut falls inside the image.
    EXPECT_FALSE(Work.Split(*Image(), QPointF(170, 130), TBreakMode::BmVH));
    EXPECT_EQ(H.PageXml(), Before);
    EXPECT_FALSE(CanUndo());
}

// A failure midway leaves the page as it was, and the picture folder too:
// the pieces already kept go again, but a piece the folder held before
// stays, as other components may show it.
TEST_F(ImageCropWorkTest, AFailureMidwayLeavesThePageAsItWas)
{
    int stored = 0;
    QStringList kept;
    // The store stands between the work and the disk: it returns the path of the kept picture, or
    // sets the error, and reports through created whether the file is new. It holds references to
    // the locals above, so Work must not call it after this test ends.
    Work.SetPictureStore([&stored, &kept](const QImage& picture, QString& error, bool& created) {
        // A four-way split stores four pictures, so failing at the third leaves two already
        // written that have to be taken back.
        if (++stored >= 3) {
            error = QStringLiteral("disk full");
            return QString();
        }
        // Earlier splits of the same image kept the same pieces: each is
        // made anew, so that this split is the one that writes it.
        kept << TImageCropWork::StorePng(picture, error, created);
        if (!created && QFile::remove(kept.last()))
            kept.last() = TImageCropWork::StorePng(picture, error, created);
        EXPECT_TRUE(created);
        return kept.last();
    });
    EXPECT_THROW(Work.Split(*Image(), QPointF(80, 60), TBreakMode::BmVH), EKarvexError);
    // The work stops at the first failure and does not ask for the fourth piece.
    EXPECT_EQ(stored, 3);
    EXPECT_EQ(H.PageXml(), Before);
    EXPECT_FALSE(CanUndo());
    ASSERT_EQ(kept.size(), 2);
    for (const QString& piece : kept)
        EXPECT_FALSE(QFile::exists(piece)) << piece.toStdString();

    // The first piece already kept, as for another component: it stays.
    stored = 0;
    kept.clear();
    Work.SetPictureStore([&stored, &kept](const QImage& picture, QString& error, bool& created) {
        if (++stored >= 3) {
            error = QStringLiteral("disk full");
            return QString();
        }
        // Storing the first piece beforehand makes the second call below report it as not created.
        // That report is what tells the clean-up to leave the file alone.
        if (stored == 1)
            TImageCropWork::StorePng(picture, error, created);
        kept << TImageCropWork::StorePng(picture, error, created);
        return kept.last();
    });
    EXPECT_THROW(Work.Split(*Image(), QPointF(80, 60), TBreakMode::BmVH), EKarvexError);
    ASSERT_EQ(kept.size(), 2);
    EXPECT_TRUE(QFile::exists(kept.first()));
    EXPECT_FALSE(QFile::exists(kept.last()));
    // The split rightly left this file, so the test removes it itself.
    QFile::remove(kept.first());

    // The counter already stands at 3, so the store refuses the very first picture asked for: crop
    // and clone each fail on their only one.
    EXPECT_THROW(Work.Crop(*Image(), QRectF(0, 0, 50, 50), TCropMode::cmCrop), EKarvexError);
    EXPECT_THROW(Work.Crop(*Image(), QRectF(0, 0, 50, 50), TCropMode::cmClone), EKarvexError);
    EXPECT_EQ(H.PageXml(), Before);
    EXPECT_FALSE(CanUndo());
}

} // namespace
