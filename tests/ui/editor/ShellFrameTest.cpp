// The device shell's geometry: the margins around the page, where the page
// lies and how large the whole frame is, by platform, size and orientation.
#include "model/document/TMemoryDocument.h"

#include "model/document/UVellPage.h"
#include "ui/editor/UVellShellFrame.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

struct TShellCase {
    const char* Name;
    TVellPlatform Platform;
    TVellScreenOrientation Orientation;
    QSize DefaultSize;
    QSize PageSize;
    QSizeF Content;
    // Left, top, right, bottom margins.
    float Margins[4];
    QSizeF Shell;
};

} // namespace

TEST(ShellFrameTest, MarginsAndSizesFollowTheDevice)
{
    using P = TVellPlatform;
    using O = TVellScreenOrientation;
    const TShellCase cases[] = {
        {"Android phone", P::MtMobile, O::MoPortrait, {360, 640}, {}, {360, 640}, {18.92f, 61.48f, 18.39f, 52.02f},
         {397.31f, 753.50f}},
        // Both factors above 1 are brought to 1: the picture's own margins.
        {"phone twice the screen", P::MtMobile, O::MoPortrait, {1370, 2436}, {}, {1370, 2436}, {36, 117, 35, 99},
         {1441, 2652}},
        // The device turned to the left; the size given upright is swapped.
        {"landscape phone", P::MtMobile, O::MoLandscape, {360, 640}, {}, {640, 360}, {61.48f, 18.39f, 52.02f, 18.92f},
         {753.50f, 397.31f}},
        {"desktop window", P::MtDesktop, O::MoPortrait, {}, {800, 600}, {800, 600}, {8, 30, 8, 8}, {816, 638}},
        {"web without size", P::MtWeb, O::MoPortrait, {}, {}, {1100, 6000}, {0, 0, 0, 0}, {1100, 6000}},
        {"custom page", P::MtCustom, O::MoPortrait, {320, 200}, {500, 400}, {500, 400}, {0, 0, 0, 0}, {500, 400}},
    };
    TMemoryDocument doc;
    for (const TShellCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TVellPage* page = doc.AddPage(doc.MainModule(), c.Name);
        TVellPageDocument& document = *page->PageDocument();
        document.SetVellPlatform(c.Platform);
        document.SetScreenOrientation(c.Orientation);
        document.SetDefaultPageSize(c.DefaultSize);
        document.SetPageSize(c.PageSize);
        TVellShellFrame frame;
        int changes = 0;
        frame.OnShellChange = [&changes](TVellShellFrame*) { ++changes; };
        frame.SetCurrentPage(page);
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(frame.ContentSize(), c.Content);
        EXPECT_NEAR(frame.LeftMargin(), c.Margins[0], 0.01);
        EXPECT_NEAR(frame.TopMargin(), c.Margins[1], 0.01);
        EXPECT_NEAR(frame.RightMargin(), c.Margins[2], 0.01);
        EXPECT_NEAR(frame.BottomMargin(), c.Margins[3], 0.01);
        EXPECT_NEAR(frame.ShellSize().width(), c.Shell.width(), 0.01);
        EXPECT_NEAR(frame.ShellSize().height(), c.Shell.height(), 0.01);
        EXPECT_EQ(frame.ContentRect().size(), c.Content);
    }
}

TEST(ShellFrameTest, PaintsThePageColourAndTheGridOnlyWhenAsked)
{
    TMemoryDocument doc;
    TVellPage* page = doc.AddPage(doc.MainModule(), "Grid");
    page->PageDocument()->SetVellPlatform(TVellPlatform::MtWeb);
    page->PageDocument()->SetPageSize(QSize(80, 80));
    page->PageDocument()->SetBackgroundColor(0xFF202020);
    TVellShellFrame frame;
    frame.SetCurrentPage(page);
    frame.SetSize(frame.ShellSize());
    auto pixelAt = [&frame](int x, int y) {
        QImage image(80, 80, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        frame.PaintTo(image);
        return image.pixel(x, y);
    };
    EXPECT_EQ(pixelAt(15, 15), 0xFF202020u);
    frame.SetIsShowGrid(true);
    // Lines lie on every tenth pixel, the page colour between them.
    EXPECT_NE(pixelAt(9, 15), 0xFF202020u);
    EXPECT_EQ(pixelAt(15, 15), 0xFF202020u);
}

namespace {

// A phone page of 360 x 640 on its own shell frame, sized like the worker
// sizes it.
struct TPhoneShell {
    explicit TPhoneShell(TVellPlatform platform = TVellPlatform::MtMobile, QSize size = QSize(360, 640))
    {
        page = doc.AddPage(doc.MainModule(), "Phone");
        page->PageDocument()->SetVellPlatform(platform);
        page->PageDocument()->SetDefaultPageSize(size);
        page->PageDocument()->SetPageSize(size);
        frame.SetCurrentPage(page);
        frame.SetSize(frame.ShellSize());
    }
    TMemoryDocument doc;
    TVellPage* page = nullptr;
    TVellShellFrame frame;
};

bool IsBar(QRgb pixel)
{
    return pixel == 0xFFFAFAFAu;
}

} // namespace

// The sizing bars under the screen keep their size on screen at every zoom
// and cover whole pixels: every pixel of a bar is the bar's colour, none is
// blended with the shell around it.
TEST(ShellFrameTest, TheSizingBarsKeepTheirScreenSizeOnWholePixels)
{
    TPhoneShell shell;
    for (qreal scale : {0.5, 1.0, 2.0, 1.5}) {
        SCOPED_TRACE(scale);
        shell.frame.SetPageworkerScale(float(scale));
        QImage image((shell.frame.Size() * scale).toSize() + QSize(2, 2), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        shell.frame.PaintTo(image, scale);
        const int x = int(image.width() / 2);
        QList<int> rows;
        for (int y = int((shell.frame.Height() - shell.frame.BottomMargin()) * scale); y < image.height(); ++y)
            if (IsBar(image.pixel(x, y)))
                rows << y;
        ASSERT_EQ(rows.size(), 6) << "three bars, two pixels each";
        for (int i = 0; i < 6; i += 2) {
            EXPECT_EQ(rows[i + 1], rows[i] + 1);
            EXPECT_NE(image.pixel(x, rows[i] - 1), 0xFFFAFAFAu);
            int length = 0;
            for (int px = 0; px < image.width(); ++px)
                length += IsBar(image.pixel(px, rows[i])) ? 1 : 0;
            EXPECT_EQ(length, 40) << "forty pixels long";
        }
        EXPECT_EQ(rows[2] - rows[0], 5) << "five pixels apart";
    }
}

TEST(ShellFrameTest, RunModeShowsTheDevicePicturesTurnedWithThePage)
{
    TPhoneShell shell;
    EXPECT_TRUE(shell.frame.BorderPicture().isNull()) << "editing draws the wireframe";
    EXPECT_TRUE(shell.frame.TopPicture().isNull() == false) << "the wireframe pieces are at hand";
    int changes = 0;
    shell.frame.OnShellChange = [&changes](TVellShellFrame*) { ++changes; };
    shell.frame.SetShellOS(TShellOS::SoIOS);
    shell.frame.SetShellDrawModel(TShellDrawMode::SmNormal);
    EXPECT_EQ(changes, 2) << "each change is told";
    EXPECT_EQ(shell.frame.BorderPicture().size(), QSize(854, 1771));
    // The top piece fills the top margin's depth, centred across the frame.
    const QRectF top = shell.frame.TopCenterRect();
    EXPECT_NEAR(top.center().x(), shell.frame.ShellSize().width() / 2, 1);
    EXPECT_LE(top.bottom(), shell.frame.TopMargin());
    EXPECT_GE(shell.frame.BottomCenterRect().top(), shell.frame.ShellSize().height() - shell.frame.BottomMargin());

    // The page turns first, the device follows it.
    shell.page->PageDocument()->SetScreenOrientation(TVellScreenOrientation::MoLandscape);
    shell.frame.SetScreenOrientation(TVellScreenOrientation::MoLandscape);
    EXPECT_EQ(shell.frame.ContentSize(), QSizeF(640, 360));
    EXPECT_EQ(shell.frame.BorderPicture().size(), QSize(1771, 854)) << "the device turned to the left";
    EXPECT_LE(shell.frame.TopCenterRect().right(), shell.frame.LeftMargin());

    shell.page->PageDocument()->SetScreenOrientation(TVellScreenOrientation::MoPortrait);
    shell.frame.SetScreenOrientation(TVellScreenOrientation::MoPortrait);
    shell.frame.SetShellOS(TShellOS::SoAndroid);
    shell.frame.SetShellDrawModel(TShellDrawMode::SmNone);
    EXPECT_TRUE(shell.frame.BorderPicture().isNull());
    EXPECT_TRUE(shell.frame.TopPicture().isNull());
    EXPECT_EQ(shell.frame.TopMargin(), 10);
}
