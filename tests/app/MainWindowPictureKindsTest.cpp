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
#include "model/components/core/UVellImageCache.h"
#include "model/components/core/UVellImageFitter.h"

#include "base/options/UAppFolders.h"
#include "ui/editor/FrameAutoFitImage.h"
#include "common/FindWidget.h"
#include "ui/editor/FrameAutoFitSetting.h"
#include "ui/editor/UAutoFitCategoryItem.h"
#include "ui/editor/UAutoFitCategorys.h"
#include "ui/editor/UAutoFitManager.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTabBar>
#include <QToolButton>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    // 640 x 480, as a photo: smooth light and colour, the hard edges of a few
    // shapes and stripes 8 px wide that a blown-up decode would blur.
    QString WritePhoto()
    {
        const QSize size(640, 480);
        QImage picture(size, QImage::Format_RGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                picture.setPixel(x, y, qRgb(40 + 180 * x / size.width(), 60 + 150 * y / size.height(),
                                            120 + int(60 * std::sin((x + y) / 40.0))));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(250, 240, 200));
        painter.drawEllipse(QRectF(64, 72, 192, 192));
        painter.setBrush(QColor(30, 50, 40));
        painter.drawRect(QRectF(352, 240, 224, 192));
        for (int i = 0; i < 6; ++i)
            painter.fillRect(QRectF(384 + i * 16, 48, 8, 144), QColor(200, 30, 30));
        painter.end();
        const QString path = folder + QStringLiteral("/photo.png");
        EXPECT_TRUE(picture.save(path));
        return path;
    }
    // The mean difference of a channel, and the share of pixels off by more
    // than 24 in a channel.
    static std::pair<double, double> Difference(const QImage& a, const QImage& b)
    {
        const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
        qint64 sum = 0, off = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
                const int r = std::abs(qRed(p) - qRed(q)), g = std::abs(qGreen(p) - qGreen(q)),
                          bl = std::abs(qBlue(p) - qBlue(q));
                sum += r + g + bl;
                off += std::max({r, g, bl}) > 24;
            }
        const double pixels = double(x.width()) * x.height();
        return {double(sum) / (3 * pixels), double(off) / pixels};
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

// The data fill panel's sample pictures fill a selected cover flow's front
// slot, as one undo step.
TEST_F(MainWindowPictureKindsTest, ACoverFlowTakesASamplePictureFromTheDataFillPanel)
{
    QDir().mkpath(GetAutoFitResourceFolder() + QStringLiteral("/image/fruit"));
    {
        QFile config(GetAutoFitResourceFolder() + QStringLiteral("/resource.cfg"));
        ASSERT_TRUE(config.open(QIODevice::WriteOnly));
        config.write(R"({"version": 4, "categorys": {"ftImage": {"title": {"en": "Picture"},
                       "items": {"fruit": {"title": {"en": "Fruit"}}}}}})");
    }
    QImage orange(40, 30, QImage::Format_RGB32);
    orange.fill(QColor(250, 120, 0));
    ASSERT_TRUE(orange.save(GetAutoFitResourceFolder() + QStringLiteral("/image/fruit/orange.png")));
    TAutoFitCategorys::I().Reload();
    const auto cleanUp = qScopeGuard([] {
        QDir(GetAutoFitResourceFolder()).removeRecursively();
        TAutoFitCategorys::I().Reload();
    });
    FillMixedPage(24);
    auto* cover = dynamic_cast<TVellCoverFlow*>(Drop("CoverFlow", {440, 280}));
    ASSERT_TRUE(cover);
    const QString id = cover->ID();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, InWindow(*cover, {30, 30}));
    QApplication::processEvents();
    ASSERT_EQ(Root().SelItems(), QList<TVellComponent*>{cover});
    window->ActionListUpdate();
    auto* fill = window->findChild<QToolButton*>(QStringLiteral("Btn_AutoFit"));
    ASSERT_TRUE(fill && fill->isVisibleTo(window.get()));
    QTest::mouseClick(fill, Qt::LeftButton);
    auto* panel = TestSupport::FindWidget<TFrame_AutoFitSetting>(*window);
    ASSERT_TRUE(panel && TAutoFitManager::I().IsPanelVisible());
    QTabBar* tabs = panel->TabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tabs->count() - 1).center());
    ASSERT_EQ(panel->ImagePage()->CategoryItems().size(), 1);
    ASSERT_TRUE(panel->ImagePage()->CategoryItems().first()->isEnabled()) << "offered for the cover flow";
    QTest::mouseClick(panel->ImagePage()->CategoryItems().first(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_FALSE(cover->URL().isEmpty()) << "the sample was placed";
    const auto orangeShown = [&] {
        QApplication::processEvents();
        const QImage shot = window->grab().toImage();
        auto* now = dynamic_cast<TVellCoverFlow*>(Root().GetComByID(id, true));
        return now ? TestSupport::MatchingCount(shot, OnWindow(*now), [](QRgb p) {
            return std::abs(qRed(p) - 250) < 12 && std::abs(qGreen(p) - 120) < 12 && qBlue(p) < 12;
        }) : 0;
    };
    EXPECT_GT(orangeShown(), 1000) << "in the front slot";
    window->Action(QStringLiteral("Act_Undo"))->trigger();
    EXPECT_EQ(orangeShown(), 0) << "undone in one step";
}

// A cover flow's horizontal scroll bar runs under the middle two thirds of
// it, with the art above it.
TEST_F(MainWindowPictureKindsTest, ACoverFlowsScrollBarSpansItsMiddleTwoThirds)
{
    FillMixedPage(24);
    auto* cover = dynamic_cast<TVellCoverFlow*>(Drop("CoverFlow", {440, 280}));
    ASSERT_TRUE(cover);
    cover->SetBounds(440, 280, 360, 180);
    cover->SetShowHorizontalScrollBar(true);
    Root().SelNone(false);
    Worker().UpdateSelection();
    QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    TestSupport::SaveImageForReview(shot, "cover_flow_scroll_bar");
    const auto thumb = [](QRgb p) { return qRed(p) == 0xC1 && qGreen(p) == 0xC1 && qBlue(p) == 0xC1; };
    const auto row = [&](float x0, float x1) {
        return TestSupport::MatchingCount(shot, QRect(InWindow(*cover, {x0, 180 - 7}), InWindow(*cover, {x1, 180 - 6})),
                                          thumb);
    };
    EXPECT_EQ(row(1, 58), 0) << "nothing of the bar in the first sixth";
    EXPECT_GT(row(62, 138), 40) << "the thumb starts a sixth in";
    EXPECT_EQ(row(302, 359), 0) << "nor in the last sixth";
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

// Photos are decoded when the canvas first draws them, at the size drawn: the
// page looks as it does with each photo decoded whole, and zoomed in each is
// decoded again at the larger size, never blown up from the small one.
TEST_F(MainWindowPictureKindsTest, PhotosDecodedAtTheirDrawnSizeLookAsIfDecodedWhole)
{
    FillMixedPage(24);
    const QString photo = WritePhoto();
    const QImage whole(photo);
    const struct {
        TImageFitMode Mode;
        QRectF Bounds;
    } placed[] = {
        {TImageFitMode::fmStretch, {440, 20, 160, 120}},
        {TImageFitMode::fmFill, {440, 160, 120, 160}},
        {TImageFitMode::fmStretch, {440, 340, 320, 240}},
    };
    std::vector<TVellImage*> images;
    for (const auto& p : placed) {
        images.push_back(PlaceImage(photo, p.Bounds));
        images.back()->SetFitMode(p.Mode);
    }
    Root().SelNone(false);
    Worker().UpdateSelection();
    QApplication::processEvents();

    TVellImageCache& cache = TVellImageCache::Instance();
    TVellCachedPicture* picture = cache.GetPicture(photo);
    ASSERT_TRUE(picture);
    const QImage shot = window->grab().toImage();
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        TImageFitInput input;
        input.FitMode = placed[i].Mode;
        input.Size = placed[i].Bounds.size();
        const QImage expected = BuildDrawingBitmap(whole, input).Bitmap;
        const QImage area = shot.copy(QRect(InWindow(*images[i], {0, 0}), expected.size()));
        const auto [mean, off] = Difference(expected, area);
        // Shown at a third of its size or less, the whole photo's path itself
        // aliases at edges, which the reduced decode smooths.
        EXPECT_LT(mean, 2.0);
        EXPECT_LT(off, 0.03);
    }
    EXPECT_EQ(nullptr, picture->DecodedFull()) << "every photo is shown smaller than it is";

    // Zoomed to 200 % (each photo still at least partly in view): the bitmaps
    // are made at twice the pixels, from decodes at that size (the largest
    // photo now needs the picture whole).
    window->activateWindow();
    for (int step = 0; step < 8 && Worker().GetScaleValue() < 2.0f; ++step)
        QTest::keyClick(window.get(), Qt::Key_Equal, Qt::ControlModifier);
    ASSERT_FLOAT_EQ(Worker().GetScaleValue(), 2.0f);
    QApplication::processEvents();
    window->grab();
    for (size_t i = 0; i < images.size(); ++i) {
        SCOPED_TRACE(i);
        TImageFitInput input;
        input.FitMode = placed[i].Mode;
        input.Size = placed[i].Bounds.size();
        input.Scale = 2;
        const QImage expected = BuildDrawingBitmap(whole, input).Bitmap;
        ASSERT_EQ(expected.size(), images[i]->DrawingBitmap().size());
        const auto [mean, off] = Difference(expected, images[i]->DrawingBitmap());
        EXPECT_LT(mean, 1.5);
        EXPECT_LT(off, 0.01);
    }
    EXPECT_NE(nullptr, picture->DecodedFull());
    cache.Release(picture);
}
