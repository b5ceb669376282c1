// The picture kinds on a page of mixed components, through the real window:
// pictures fitted and clipped, one whose file is gone, an animated GIF, a
// cover flow, a free drawing and an empty one. Each draws in its own place,
// and the whole page looks as it did when a person checked it.
#include "KindPageWindowTest.h"
#include "ReviewedImage.h"

#include "common/TestSupport.h"
#include "model/components/kinds/pictures/UVellComExtsCoverFlow.h"
#include "model/components/kinds/pictures/UVellComExtsGif.h"
#include "model/components/kinds/pictures/UVellComExtsGraffiti.h"
#include "model/components/kinds/pictures/UVellComExtsImage.h"

#include <QApplication>
#include <QImage>
#include <QTest>

namespace {

const QRgb Quarter[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};

class MainWindowPictureKindsTest : public TKindPageWindowTest {
protected:
    MainWindowPictureKindsTest() : TKindPageWindowTest(QSize(1400, 1000), QSize(900, 700)) {}

    // 80 x 60 in four coloured quarters.
    QString WriteQuarters()
    {
        QImage picture(80, 60, QImage::Format_ARGB32);
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x)
                picture.setPixel(x, y, Quarter[(y >= 30 ? 2 : 0) + (x >= 40 ? 1 : 0)]);
        const QString path = folder + QStringLiteral("/quarters.png");
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    TVellImage* PlaceImage(const QString& url, QRectF bounds)
    {
        auto* image = dynamic_cast<TVellImage*>(Drop("Image", bounds.topLeft()));
        EXPECT_TRUE(image);
        image->SetURL(url);
        image->SetBounds(bounds.x(), bounds.y(), bounds.width(), bounds.height());
        return image;
    }
    QRect OnWindow(TVellComponent& com) const
    {
        return QRect(InWindow(com, {0, 0}), InWindow(com, {com.Width(), com.Height()})).normalized();
    }
};

TEST_F(MainWindowPictureKindsTest, EveryPictureKindDrawsInItsPlaceOnAMixedPage)
{
    FillMixedPage(24);
    const QString quarters = WriteQuarters();
    TVellImage* stretched = PlaceImage(quarters, {440, 20, 160, 120});
    stretched->SetFitMode(TImageFitMode::fmStretch);
    TVellImage* rounded = PlaceImage(quarters, {620, 20, 120, 120});
    rounded->SetFitMode(TImageFitMode::fmFill);
    rounded->SetClipShape(TShapeType::SbEllipse);
    TVellImage* flipped = PlaceImage(quarters, {440, 160, 120, 90});
    flipped->SetFitMode(TImageFitMode::fmStretch);
    flipped->SetFlipHorizontal(true);
    const QString gone = folder + QStringLiteral("/gone.png");
    TVellImage* missing = PlaceImage(gone, {580, 160, 160, 100});

    auto* gif = dynamic_cast<TVellGif*>(Drop("Gif", {440, 280}));
    ASSERT_TRUE(gif);
    gif->SetURL(TestSupport::FixturePath("components/gif/frames50.gif"));
    gif->SetBounds(440, 280, 100, 80);
    auto* cover = dynamic_cast<TVellCoverFlow*>(Drop("CoverFlow", {560, 280}));
    ASSERT_TRUE(cover);
    cover->SetURL(quarters);
    cover->SetBounds(560, 280, 180, 100);
    auto* drawing = dynamic_cast<TVellGraffiti*>(Drop("Graffiti", {440, 400}));
    ASSERT_TRUE(drawing);
    drawing->SetBounds(440, 400, 180, 140);
    drawing->SetPointListContent(QStringLiteral("(20,20,1)|(160,20,2)|(160,120,2)|(90,70,1)"));
    auto* empty = dynamic_cast<TVellGraffiti*>(Drop("Graffiti", {630, 400}));
    ASSERT_TRUE(empty);
    empty->SetBounds(630, 400, 150, 140);
    Root().SelNone(false);
    Worker().UpdateSelection();
    QApplication::processEvents();

    // tests/data/shell/picture_kinds_page.png was rendered here and checked
    // by eye before it was kept: beside the mixed components, the quarters
    // stretched, filled into a circle and mirrored; the placeholder of the
    // missing file with its mark; the GIF's first frame; the cover flow with
    // the quarters in its front slot; a red stroke with a dot, and the empty
    // drawing's frame with its "double click" hint.
    const QImage shot = window->grab().toImage();
    ExpectLooksAsReviewed(shot, QStringLiteral("picture_kinds_page"));

    auto colourAt = [&](TVellComponent& com, QPointF local) { return shot.pixel(InWindow(com, local)); };
    EXPECT_EQ(colourAt(*stretched, {20, 20}), Quarter[0]);
    EXPECT_EQ(colourAt(*stretched, {140, 100}), Quarter[3]);
    EXPECT_EQ(colourAt(*flipped, {20, 20}), Quarter[1]) << "mirrored: green on the left";
    EXPECT_EQ(colourAt(*rounded, {40, 80}), Quarter[2]) << "filled: the picture covers the circle";
    EXPECT_NE(colourAt(*rounded, {3, 3}), Quarter[0]) << "the corner lies outside the circle";
    EXPECT_EQ(missing->URL(), gone) << "a missing file keeps its reference";
    const auto red = [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80; };
    EXPECT_GT(TestSupport::MatchingCount(shot, OnWindow(*drawing), red), 500) << "the drawing's stroke";
    EXPECT_TRUE(red(colourAt(*drawing, {90, 70}))) << "a single click leaves a dot";
    EXPECT_EQ(TestSupport::MatchingCount(shot, OnWindow(*empty), red), 0);
    const auto dark = [](QRgb p) { return qGray(p) < 90; };
    EXPECT_GT(TestSupport::MatchingCount(shot, OnWindow(*empty), dark), 30) << "the empty drawing's hint";
    EXPECT_GT(TestSupport::MatchingCount(shot, OnWindow(*gif), [](QRgb p) { return qGray(p) < 250; }), 100)
            << "the GIF's frame";
    EXPECT_GT(TestSupport::MatchingCount(shot, OnWindow(*cover), [](QRgb p) { return p == Quarter[1]; }), 50)
            << "the picture in the cover flow";
}

// Zoomed in, a tiled picture keeps its tiles' size on the page: at 125 % the
// bitmap is made at twice the pixels, and a picture pixel stays one unit.
TEST_F(MainWindowPictureKindsTest, ATiledPictureKeepsItsTileSizeWhenZoomedIn)
{
    FillMixedPage(24);
    TVellImage* tiled = PlaceImage(WriteQuarters(), {440, 20, 120, 60});
    tiled->SetFitMode(TImageFitMode::fmTile);
    Root().SelNone(false);
    Worker().UpdateSelection();
    window->activateWindow();
    QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_FLOAT_EQ(Worker().GetScaleValue(), 1.25f);

    const QImage shot = window->grab().toImage();
    const struct {
        QPointF At;
        QRgb Colour;
    } probes[] = {
        // Tiles of 80 x 60 units: half as large, each probe would fall
        // in another quarter.
        {{30, 10}, Quarter[0]},  {{50, 10}, Quarter[1]},  {{10, 40}, Quarter[2]},
        {{110, 10}, Quarter[0]}, {{110, 50}, Quarter[2]},
    };
    for (const auto& probe : probes)
        EXPECT_EQ(shot.pixel(InWindow(*tiled, probe.At)), probe.Colour)
                << "at " << probe.At.x() << "," << probe.At.y();
}

} // namespace
