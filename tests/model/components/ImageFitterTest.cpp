// The fitted copy of a picture: where each fit mode puts which part of the
// picture, turned, mirrored and clipped. Pictures are made of coloured bands
// or quarters so that a probe at a point names the part of the picture shown
// there (or nothing).
#include "model/components/core/UVellFittedBitmapCache.h"
#include "model/components/core/UVellImageFitter.h"
#include "common/TestSupport.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// 300 x 100: red, green and blue bands of 100 px from the left.
QImage Bands()
{
    QImage image(300, 100, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 100, 100, Qt::red);
    painter.fillRect(100, 0, 100, 100, Qt::green);
    painter.fillRect(200, 0, 100, 100, Qt::blue);
    return image;
}

// 50 x 50: red, green / blue, yellow quarters.
QImage Quarters()
{
    QImage image(50, 50, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, 25, 25, Qt::red);
    painter.fillRect(25, 0, 25, 25, Qt::green);
    painter.fillRect(0, 25, 25, 25, Qt::blue);
    painter.fillRect(25, 25, 25, 25, Qt::yellow);
    return image;
}

// "none" for a (nearly) transparent pixel, else the nearest of the colours used.
std::string ColourAt(const QImage& image, QPoint point)
{
    if (!image.rect().contains(point))
        return "outside";
    const QColor c = image.pixelColor(point);
    if (c.alpha() < 128)
        return "none";
    const struct {
        const char* name;
        QColor colour;
    } named[] = {{"red", Qt::red}, {"green", Qt::green}, {"blue", Qt::blue}, {"yellow", Qt::yellow}};
    const char* best = "?";
    int bestDistance = 1 << 30;
    for (const auto& n : named) {
        const int d = std::abs(c.red() - n.colour.red()) + std::abs(c.green() - n.colour.green()) +
                      std::abs(c.blue() - n.colour.blue());
        if (d < bestDistance) {
            bestDistance = d;
            best = n.name;
        }
    }
    return best;
}

struct TProbe {
    QPoint At;
    std::string Colour;
};

// The bitmap against its reviewed image: colours may differ a little
// (smoothing), a changed layout fails.
void ExpectReviewedFit(const QImage& bitmap, const QString& name)
{
    const QString candidate = TestSupport::SaveImageForReview(bitmap, QStringLiteral("fit_") + name);
    const QImage reviewed(TestSupport::FixturePath(QStringLiteral("../data/components/fit/%1.png").arg(name)));
    ASSERT_FALSE(reviewed.isNull()) << "no reviewed image for " << name.toStdString() << "; candidate "
                                    << candidate.toStdString();
    EXPECT_LT(TestSupport::DifferingShare(bitmap, reviewed, 24), 0.005)
            << name.toStdString() << "; candidate " << candidate.toStdString();
}

} // namespace

// Each case is checked twice: probes name the part of the picture shown at
// a few points, and the whole bitmap is compared with its reviewed image
// tests/data/components/fit/<name>.png. Those images were rendered by this
// table when it was written and each was checked by eye against its
// description and probes (laid out on a checkerboard so that transparency
// shows) before it was kept. A change of the fitting must be looked at again
// and the image replaced; the candidates are written beside the test program.
TEST(ImageFitter, EachCaseMatchesItsProbesAndItsReviewedImage)
{
    const struct {
        const char* name;
        const char* what;
        QImage picture;
        TImageFitInput input;
        QSize bitmap;
        std::vector<TProbe> probes;
    } cases[] = {
        {"bands_fit", "fit: 150 x 50 centred", Bands(), {.FitMode = TImageFitMode::fmFit, .Size = {150, 150}},
         {150, 150},
         {{{75, 45}, "none"}, {{25, 75}, "red"}, {{75, 52}, "green"}, {{125, 75}, "blue"}, {{75, 97}, "green"},
          {{75, 104}, "none"}}},
        {"bands_fill", "fill: the middle 100 x 100", Bands(), {.FitMode = TImageFitMode::fmFill, .Size = {150, 150}},
         {150, 150}, {{{2, 2}, "green"}, {{147, 147}, "green"}, {{2, 147}, "green"}}},
        {"bands_stretch", "stretch: distorted to the whole", Bands(),
         {.FitMode = TImageFitMode::fmStretch, .Size = {150, 150}}, {150, 150},
         {{{20, 2}, "red"}, {{75, 147}, "green"}, {{130, 75}, "blue"}}},
        {"bands_center", "center: the middle 150 x 100, centred", Bands(),
         {.FitMode = TImageFitMode::fmCenter, .Size = {150, 150}}, {150, 150},
         {{{10, 50}, "red"}, {{30, 50}, "green"}, {{120, 50}, "green"}, {{140, 50}, "blue"}, {{75, 20}, "none"},
          {{75, 130}, "none"}}},
        {"bands_tile", "tile: the top-left block, a second row cut", Bands(),
         {.FitMode = TImageFitMode::fmTile, .Size = {150, 150}}, {150, 150},
         {{{50, 50}, "red"}, {{125, 50}, "green"}, {{50, 125}, "red"}, {{125, 140}, "green"}}},
        {"quarters_fit", "fit: the square grows to the square", Quarters(),
         {.FitMode = TImageFitMode::fmFit, .Size = {120, 120}}, {120, 120},
         {{{10, 10}, "red"}, {{110, 10}, "green"}, {{10, 110}, "blue"}, {{110, 110}, "yellow"}}},
        {"quarters_fit_wide", "fit into a wide target: 60 x 60 centred", Quarters(),
         {.FitMode = TImageFitMode::fmFit, .Size = {120, 60}}, {120, 60},
         {{{20, 30}, "none"}, {{35, 10}, "red"}, {{85, 50}, "yellow"}, {{100, 30}, "none"}}},
        {"quarters_fill_wide", "fill a wide target: the middle band of the square", Quarters(),
         {.FitMode = TImageFitMode::fmFill, .Size = {120, 60}}, {120, 60},
         {{{5, 5}, "red"}, {{115, 5}, "green"}, {{5, 55}, "blue"}, {{115, 55}, "yellow"}}},
        {"quarters_stretch", "stretch to a wide target", Quarters(),
         {.FitMode = TImageFitMode::fmStretch, .Size = {120, 60}}, {120, 60},
         {{{50, 20}, "red"}, {{70, 20}, "green"}, {{50, 40}, "blue"}, {{70, 40}, "yellow"}}},
        {"quarters_center", "center: the whole square, a frame around it", Quarters(),
         {.FitMode = TImageFitMode::fmCenter, .Size = {120, 120}}, {120, 120},
         {{{30, 30}, "none"}, {{40, 40}, "red"}, {{80, 40}, "green"}, {{40, 80}, "blue"}, {{80, 80}, "yellow"},
          {{90, 90}, "none"}}},
        {"quarters_tile", "tile: three by three, the last cut", Quarters(),
         {.FitMode = TImageFitMode::fmTile, .Size = {120, 120}}, {120, 120},
         {{{10, 10}, "red"}, {{35, 10}, "green"}, {{60, 10}, "red"}, {{110, 10}, "red"}, {{115, 115}, "red"},
          {{10, 35}, "blue"}, {{85, 85}, "yellow"}, {{119, 119}, "red"}}},
        {"bands_flip_horizontal", "flipped left-right before fitting", Bands(),
         {.FitMode = TImageFitMode::fmStretch, .FlipHorizontal = true, .Size = {150, 150}}, {150, 150},
         {{{20, 75}, "blue"}, {{130, 75}, "red"}}},
        {"quarters_flip_vertical", "flipped top-bottom", Quarters(),
         {.FitMode = TImageFitMode::fmStretch, .FlipVertical = true, .Size = {50, 50}}, {50, 50},
         {{{10, 10}, "blue"}, {{40, 40}, "green"}}},
        {"bands_quarter_turn", "a quarter turn fits into the turned target", Bands(),
         {.FitMode = TImageFitMode::fmStretch, .Rotation = TRotationAngle::TdNinety, .Size = {200, 100}}, {100, 200},
         {{{10, 100}, "red"}, {{50, 100}, "green"}, {{90, 100}, "blue"}}},
        {"quarters_turn_fit", "a three-quarter turn fits the square into the turned wide target", Quarters(),
         {.FitMode = TImageFitMode::fmFit, .Rotation = TRotationAngle::TdTwoHundredSeventy, .Size = {120, 60}},
         {60, 120}, {{{15, 35}, "red"}, {{45, 85}, "yellow"}, {{30, 20}, "none"}, {{30, 100}, "none"}}},
        {"bands_rounded", "rounded corners clip", Bands(),
         {.FitMode = TImageFitMode::fmStretch, .Radius = 40, .Size = {150, 150}}, {150, 150},
         {{{1, 1}, "none"}, {{148, 148}, "none"}, {{2, 75}, "red"}, {{75, 1}, "green"}}},
        {"bands_ellipse_flipped", "an ellipse clips, then mirrors", Bands(),
         {.FitMode = TImageFitMode::fmStretch, .FlipHorizontal = true, .ClipShape = TShapeType::SbEllipse,
          .Size = {150, 150}},
         {150, 150}, {{{5, 5}, "none"}, {{144, 144}, "none"}, {{20, 75}, "blue"}, {{130, 75}, "red"}}},
        {"quarters_scale_two", "a scale of 2 doubles the bitmap", Quarters(),
         {.FitMode = TImageFitMode::fmStretch, .Size = {100, 50}, .Scale = 2}, {200, 100},
         {{{10, 10}, "red"}, {{190, 90}, "yellow"}}},
        {"quarters_center_scale_two", "center at a scale of 2: the picture doubles, its middle shows", Quarters(),
         {.FitMode = TImageFitMode::fmCenter, .Size = {40, 40}, .Scale = 2}, {80, 80},
         {{{2, 2}, "red"}, {{77, 2}, "green"}, {{2, 77}, "blue"}, {{77, 77}, "yellow"}}},
        {"quarters_tile_scale_two", "tile at a scale of 2: tiles of 100 px, the second cut", Quarters(),
         {.FitMode = TImageFitMode::fmTile, .Size = {60, 60}, .Scale = 2}, {120, 120},
         {{{10, 10}, "red"}, {{60, 10}, "green"}, {{110, 10}, "red"}, {{10, 60}, "blue"}, {{110, 110}, "red"}}},
        {"quarters_scale_stepped_down", "a scale that would pass the limit drops a step", Quarters(),
         {.FitMode = TImageFitMode::fmStretch, .Size = {100, 50}, .Scale = 2, .MaxBitmapSide = 150}, {100, 50},
         {{{10, 10}, "red"}, {{90, 40}, "yellow"}}},
    };
    for (const auto& c : cases) {
        const TImageFitResult result = BuildDrawingBitmap(c.picture, c.input);
        ASSERT_EQ(c.bitmap, result.Bitmap.size()) << c.what;
        for (const TProbe& probe : c.probes)
            EXPECT_EQ(probe.Colour, ColourAt(result.Bitmap, probe.At))
                    << c.what << " at " << probe.At.x() << "," << probe.At.y();
        const bool plain = IsPlainRectangleClip(c.input.ClipShape, c.input.Radius);
        EXPECT_EQ(plain, result.ClipPath.IsEmpty()) << c.what;
        ExpectReviewedFit(result.Bitmap, QLatin1String(c.name));
    }
}

TEST(ImageFitter, NothingToFitGivesNoBitmapAndNoFault)
{
    EXPECT_TRUE(BuildDrawingBitmap(QImage(), {.Size = {100, 100}}).Bitmap.isNull());
    EXPECT_TRUE(BuildDrawingBitmap(Bands(), {.Size = {0, 100}}).Bitmap.isNull());
    // An empty picture in fit and fill modes must not divide by zero.
    QRectF source, destination;
    FitRects(TImageFitMode::fmFit, QSizeF(0, 0), QSizeF(50, 50), source, destination);
    EXPECT_EQ(QRectF(0, 0, 50, 50), destination);
    FitRects(TImageFitMode::fmFill, QSizeF(10, 10), QSizeF(0, 0), source, destination);
    EXPECT_EQ(QRectF(0, 0, 10, 10), source);
}

TEST(ImageFitter, ScaleStepsDownInWholeStepsThenBelowOne)
{
    EXPECT_EQ(2.f, LoweredScale(QSizeF(100, 50), 2, MaxCanvasBitmapSide));
    EXPECT_EQ(1.f, LoweredScale(QSizeF(9000, 50), 2, MaxCanvasBitmapSide));
    EXPECT_EQ(2.f, LoweredScale(QSizeF(3000, 10), 3, 8000));
    EXPECT_EQ(1.f, LoweredScale(QSizeF(16384, 10), 1, MaxCanvasBitmapSide));
    EXPECT_FLOAT_EQ(0.8192f, LoweredScale(QSizeF(20000, 10), 1, MaxCanvasBitmapSide));
    EXPECT_FLOAT_EQ(16384.f / 30000, LoweredScale(QSizeF(10, 30000), 2, MaxCanvasBitmapSide));
    // Scales that nested zooms multiply: past 2^24 a float no longer changes
    // by a step of 1, and the scale is still lowered at once.
    EXPECT_EQ(819.f, LoweredScale(QSizeF(20, 20), 1e8f, MaxCanvasBitmapSide));
    EXPECT_EQ(819.f, LoweredScale(QSizeF(20, 20), 1e30f, MaxCanvasBitmapSide));
    EXPECT_FLOAT_EQ(16384.f / 20, LoweredScale(QSizeF(20, 20), std::numeric_limits<float>::infinity(),
                                               MaxCanvasBitmapSide));
}

// A part of the frame builds a bitmap of that part only, with the pixels
// the whole bitmap has there: plain, mirrored, clipped and mirrored,
// turned, and tiled with tiles smaller than a pixel.
TEST(ImageFitter, APartIsBuiltAsThatPartOfTheWhole)
{
    struct TCase {
        const char* What;
        TImageFitInput Input;
    };
    const TCase cases[] = {
            {"stretch", {.FitMode = TImageFitMode::fmStretch, .Size = {300, 200}, .Scale = 2}},
            {"flipped", {.FitMode = TImageFitMode::fmStretch, .FlipHorizontal = true, .FlipVertical = true,
                         .Size = {300, 200}}},
            {"ellipse flipped", {.FitMode = TImageFitMode::fmStretch, .FlipHorizontal = true,
                                 .ClipShape = TShapeType::SbEllipse, .Size = {300, 200}}},
            {"quarter turn", {.FitMode = TImageFitMode::fmFit, .Rotation = TRotationAngle::TdNinety, .Size = {300, 200}}},
            {"tile", {.FitMode = TImageFitMode::fmTile, .Size = {300, 200}, .Scale = 1}},
            {"tiny tiles", {.FitMode = TImageFitMode::fmTile, .Size = {3000, 2000}, .MaxBitmapSide = 300}},
    };
    for (const TCase& c : cases) {
        const TImageFitResult whole = BuildDrawingBitmap(Quarters(), c.Input);
        ASSERT_FALSE(whole.Bitmap.isNull()) << c.What;
        const bool quarter = c.Input.Rotation == TRotationAngle::TdNinety;
        const QSizeF frame = quarter ? c.Input.Size.transposed() : c.Input.Size;
        const qreal k = whole.Bitmap.width() / frame.width();
        TImageFitInput partInput = c.Input;
        partInput.Part = QRectF(QPointF(frame.width() * 0.4, frame.height() * 0.3), frame * 0.5);
        // The part alone is within the limit, so it may be built finer.
        partInput.MaxBitmapSide = int(std::ceil(std::max(frame.width(), frame.height()) * 0.5 * k));
        const TImageFitResult part = BuildDrawingBitmap(Quarters(), partInput);
        ASSERT_FALSE(part.Bitmap.isNull()) << c.What;
        // Whole pixels of the bitmap: within one of them.
        EXPECT_NEAR(part.Part.x(), partInput.Part.x(), 1 / k) << c.What;
        EXPECT_NEAR(part.Part.y(), partInput.Part.y(), 1 / k) << c.What;
        EXPECT_LE(part.Bitmap.width(), int(std::ceil(frame.width() * 0.5 * k)) + 1) << c.What;
        const QPoint origin = (part.Part.topLeft() * k).toPoint();
        for (const QPoint p : {QPoint(3, 3), QPoint(part.Bitmap.width() / 2, part.Bitmap.height() / 3),
                               QPoint(part.Bitmap.width() - 4, part.Bitmap.height() - 4)})
            EXPECT_EQ(ColourAt(whole.Bitmap, origin + p), ColourAt(part.Bitmap, p))
                    << c.What << " at " << p.x() << "," << p.y();
    }
}

// A component from a file may be larger than any pixel count: the part of
// it that shows is still built where it lies, with the picture's part there,
// mirrored or not, clipped or not; so is the size its picture is decoded at.
TEST(ImageFitter, APartOfAComponentOfBillionsOfUnitsShowsThePictureThere)
{
    const struct {
        const char* What;
        TImageFitInput Input;
        const char* Left;
        const char* Right;
    } cases[] = {
        {"stretch", {.FitMode = TImageFitMode::fmStretch, .Size = {3e9, 100}, .Scale = 2, .Part = {3e9 - 200, 0, 200, 100}},
         "yellow", "yellow"},
        {"flipped", {.FitMode = TImageFitMode::fmStretch, .FlipHorizontal = true, .Size = {3e9, 100},
                     .Part = {3e9 - 200, 0, 200, 100}},
         "blue", "blue"},
        {"ellipse", {.FitMode = TImageFitMode::fmStretch, .ClipShape = TShapeType::SbEllipse, .Size = {3e9, 100},
                     .Part = {2.2e9, 0, 200, 100}},
         "yellow", "yellow"},
        {"tall", {.FitMode = TImageFitMode::fmStretch, .Size = {100, 5e9}, .Part = {0, 5e9 - 200, 100, 200}},
         "blue", "yellow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const TImageFitResult part = BuildDrawingBitmap(Quarters(), c.Input);
        ASSERT_FALSE(part.Bitmap.isNull());
        EXPECT_NEAR(part.Part.center().x(), c.Input.Part.center().x(), 20);
        EXPECT_NEAR(part.Part.center().y(), c.Input.Part.center().y(), 20);
        const int y = part.Bitmap.height() * 3 / 4;
        EXPECT_EQ(c.Left, ColourAt(part.Bitmap, {2, y}));
        EXPECT_EQ(c.Right, ColourAt(part.Bitmap, {part.Bitmap.width() - 3, y}));
        const QSize decoded = ShownPictureSize(QSize(50, 50), c.Input);
        EXPECT_GT(decoded.width(), 0);
        EXPECT_GT(decoded.height(), 0);
    }
}

// A picture larger than the largest bitmap, even at a scale of 1, gets a
// bitmap within it, drawn scaled over the component.
TEST(ImageFitter, APictureBeyondTheLargestBitmapIsBuiltSmallerWhole)
{
    const TImageFitResult result = BuildDrawingBitmap(
        Quarters(), {.FitMode = TImageFitMode::fmStretch, .Size = {300, 100}, .Scale = 1, .MaxBitmapSide = 150});
    ASSERT_EQ(QSize(150, 50), result.Bitmap.size());
    EXPECT_EQ("red", ColourAt(result.Bitmap, {5, 5}));
    EXPECT_EQ("yellow", ColourAt(result.Bitmap, {145, 45})) << "the whole picture, not a cut of it";
    const TImageFitResult round = BuildDrawingBitmap(
        Quarters(), {.FitMode = TImageFitMode::fmStretch, .ClipShape = TShapeType::SbEllipse, .Size = {300, 100},
                     .Scale = 2, .MaxBitmapSide = 150});
    EXPECT_EQ(QSize(150, 50), round.Bitmap.size()) << "a clip shape too";
}

// Components showing one picture the same way share one fitted bitmap; any
// difference in the fitting, or another picture, builds its own, and a
// bitmap nobody holds any more is dropped at the next build.
TEST(ImageFitter, EqualFittingsShareOneBitmapWhileHeld)
{
    TVellFittedBitmapCache& cache = TVellFittedBitmapCache::Instance();
    QImage picture(40, 30, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    TImageFitInput input;
    input.Size = QSizeF(20, 15);
    cache.DropUnused();
    const int before = cache.Count();
    TImageFitResult first = cache.Get(picture, input);
    TImageFitResult second = cache.Get(picture, input);
    ASSERT_FALSE(first.Bitmap.isNull());
    EXPECT_EQ(first.Bitmap.constBits(), second.Bitmap.constBits());
    EXPECT_EQ(cache.Count(), before + 1);

    input.FlipHorizontal = true;
    TImageFitResult flipped = cache.Get(picture, input);
    EXPECT_NE(flipped.Bitmap.constBits(), first.Bitmap.constBits());
    QImage other = picture.copy();
    other.fill(Qt::blue);
    input.FlipHorizontal = false;
    TImageFitResult otherPicture = cache.Get(other, input);
    EXPECT_EQ(otherPicture.Bitmap.pixelColor(5, 5), QColor(Qt::blue)) << "another picture is never taken for this one";
    EXPECT_EQ(cache.Count(), before + 3);

    first = second = flipped = otherPicture = {};
    input.Size = QSizeF(10, 10);
    TImageFitResult last = cache.Get(picture, input);
    EXPECT_EQ(cache.Count(), before + 1) << "only the bitmap still held stays";
}
