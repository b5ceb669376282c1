/*
 * Checks the drawn device frame in two ways: by the sizes and rectangles it reports, and by single
 * pixels of an image it paints. ShellCases holds the expected artwork and screen geometry of the
 * shell types under test, and both the size test and the drawing test walk through it. Pixel
 * checks set up a TShellBox, render it with Paint() and read the result with Pixel(); these two
 * must use the same margin, or the samples are shifted. Images handed to SaveImageForReview() are
 * extra output that no expectation here depends on.
 */
#include "model/components/kinds/devices/UShellBox.h"

#include "common/TestSupport.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

struct TShellCase {
    TShellType Type;
    const char* Name;
    QSizeF Art;
    QRectF UprightScreen; // at the artwork size, without status bar
};

// The rectangles are built from two corner points, not from a point and a size. Android's screen
// runs from (18, 63) to (326, 612), so it is 308 x 549 and leaves margins of 18 left and right, 63
// above and 90 below.
const TShellCase ShellCases[] = {
    {TShellType::stAndroid, "android", {344, 702}, QRectF(QPointF(18, 63), QPointF(326, 612))},
    {TShellType::stIOS, "ios", {340, 702}, QRectF(QPointF(20, 83), QPointF(320, 619))},
    {TShellType::stTablet, "tablet", {521, 702}, QRectF(QPointF(35, 58), QPointF(486, 634))},
    {TShellType::stIPad, "ipad", {491, 702}, QRectF(QPointF(32, 67), QPointF(459, 635))},
};

// The box painted into an image with room around it for the volume buttons.
QImage Paint(TShellBox& box, int margin = 10)
{
    // The margin counts twice per axis, so a 344 x 702 box gives a 364 x 722 image.
    QImage image(int(box.Width()) + 2 * margin, int(box.Height()) + 2 * margin, QImage::Format_ARGB32_Premultiplied);
    // QImage does not initialise its pixels, so without this fill the checks for transparent spots
    // would read random data.
    image.fill(Qt::transparent);
    box.PaintTo(image, 1, QPointF(margin, margin));
    return image;
}

QRgb Pixel(const QImage& image, qreal x, qreal y, int margin = 10)
{
    // Takes box coordinates and adds the margin after cutting the fraction: x = 341.5 reads image
    // column 351.
    return image.pixel(int(x) + margin, int(y) + margin);
}

} // namespace

TEST(ShellBox, DefaultsAndScreenSizes)
{
    TShellBox box;
    EXPECT_FALSE(box.HitTest());
    EXPECT_EQ(box.ShellType(), TShellType::stAndroid);
    EXPECT_EQ(box.Direction(), TDirection::SmHori);
    EXPECT_TRUE(box.ShowStatusBar());
    EXPECT_FALSE(box.ShowVolumnButtons());
    EXPECT_EQ(box.ButtonColor(), 0xFF5A5E5Fu);
    for (const TShellCase& c : ShellCases) {
        QSizeF size;
        TShellBox::ShellScreenSize(c.Type, size);
        EXPECT_EQ(size, c.Art) << c.Name;
    }
    // An unknown type must leave the caller's size alone, so it starts with a value that no shell
    // has.
    QSizeF untouched(1, 2);
    TShellBox::ShellScreenSize(static_cast<TShellType>(9), untouched);
    EXPECT_EQ(untouched, QSizeF(1, 2));
}

TEST(ShellBox, ButtonColourFollowsTheBackground)
{
    TShellBox box;
    box.SetShellBackground(0xFF202020);
    EXPECT_EQ(box.ButtonColor(), 0xFF999999u);
    box.SetShellBackground(0xFFFFFFFF);
    EXPECT_EQ(box.ButtonColor(), 0xFF808080u);
}

TEST(ShellBox, FrameSizeForContent)
{
    struct Case {
        QSizeF Content;
        TDirection Direction;
        bool StatusBar;
        TScreenBorderStretchMode Mode;
        QSizeF Frame;
        QPointF Origin;
    };
    using M = TScreenBorderStretchMode;
    // The Android margins add 36 across and 153 down, so 308 x 549 becomes 344 x 702; the status
    // bar adds 20 to the height and to the top. At twice the content, bmEqualityMin doubles the
    // margins: 616 + 72 = 688 and 1098 + 306 = 1404. For 154 x 549, bmEquality applies the smaller
    // ratio, 154 / 308 = 0.5, to both axes: 154 + 18 = 172, while 549 + 76.5 = 625.5 is expected
    // as 626 and the top margin 31.5 as 32.
    const Case cases[] = {
        {{308, 549}, TDirection::SmVert, false, M::bmDifferent, {344, 702}, {18, 63}},
        {{308, 549}, TDirection::SmVert, true, M::bmDifferent, {344, 722}, {18, 83}},
        {{549, 308}, TDirection::SmHori, false, M::bmDifferent, {702, 344}, {63, 18}},
        // Larger content: margins stay at the artwork's size ...
        {{616, 1098}, TDirection::SmVert, false, M::bmDifferent, {652, 1251}, {18, 63}},
        // ... unless they grow with it.
        {{616, 1098}, TDirection::SmVert, false, M::bmEqualityMin, {688, 1404}, {36, 126}},
        // Smaller content shrinks them.
        {{154, 549}, TDirection::SmVert, false, M::bmEquality, {172, 626}, {9, 32}},
        {{154, 549}, TDirection::SmVert, false, M::bmFiexd, {190, 702}, {18, 63}},
    };
    for (const Case& c : cases) {
        QRectF screen;
        const QSizeF frame = TShellBox::CalculateSizeByContentSize(c.Content, screen, TShellType::stAndroid,
                                                                   c.Direction, c.StatusBar, c.Mode);
        SCOPED_TRACE(QString("%1x%2 mode %3").arg(c.Content.width()).arg(c.Content.height()).arg(int(c.Mode)).toStdString());
        EXPECT_EQ(frame, c.Frame);
        // The screen keeps the exact content size in each mode; only its origin moves with the
        // margins.
        EXPECT_EQ(screen, QRectF(c.Origin, c.Content));
    }
}

TEST(ShellBox, EveryShellIsDrawnAtItsSize)
{
    for (const TShellCase& c : ShellCases) {
        for (TDirection direction : {TDirection::SmVert, TDirection::SmHori}) {
            SCOPED_TRACE(std::string(c.Name) + (direction == TDirection::SmVert ? " upright" : " sideways"));
            TShellBox box;
            box.SetShellType(c.Type);
            box.SetDirection(direction);
            // A status bar would push the top of the screen down, so it is off to match
            // UprightScreen.
            box.SetShowStatusBar(false);
            box.SetShowVolumnButtons(true);
            const bool upright = direction == TDirection::SmVert;
            // Sized to the artwork itself, so the numbers of the table apply without scaling.
            box.SetSize(upright ? c.Art : c.Art.transposed());
            int painted = 0;
            box.SetOnContentPainting([&painted](TShellBox*) { ++painted; });
            const QImage image = Paint(box);
            EXPECT_EQ(painted, 1);
            // Sideways is the upright frame turned a quarter to the left: the old top edge becomes
            // the left one and the old right edge the top. For Android that gives x = 63, y = 344
            // - 326 = 18 and a size of 549 x 308.
            const QRectF expected =
                upright ? c.UprightScreen
                        : QRectF(c.UprightScreen.top(), c.Art.width() - c.UprightScreen.right(),
                                 c.UprightScreen.height(), c.UprightScreen.width());
            EXPECT_EQ(box.ScreenRect(), expected);
            const QRectF screen = box.ScreenRect();
            EXPECT_EQ(Pixel(image, screen.center().x(), screen.center().y()), 0xFFFFFFFFu) << "screen colour";
            EXPECT_EQ(Pixel(image, screen.left() - 1, screen.center().y()), 0xFF353636u) << "screen line";
            // Halfway between the frame's left edge and the screen, which is plain body in both
            // directions.
            EXPECT_EQ(Pixel(image, screen.left() / 2, screen.top() + 20), 0xFFF8F9F9u) << "body";
            EXPECT_EQ(qAlpha(Pixel(image, 1, 1)), 0) << "rounded corner";
            const QString name = QString("shell_%1_%2").arg(c.Name, upright ? "upright" : "sideways");
            TestSupport::SaveImageForReview(image, name);
        }
    }
}

TEST(ShellBox, StatusBarTakesTheTopOfTheScreen)
{
    TShellBox box;
    box.SetDirection(TDirection::SmVert);
    box.SetSize(QSizeF(344, 702));
    const QImage image = Paint(box);
    // The top is 63 + 20 = 83 instead of 63, so y = 65 below samples the band and y = 90 the
    // screen under it.
    EXPECT_EQ(box.ScreenRect(), QRectF(QPointF(18, 83), QPointF(326, 612)));
    EXPECT_EQ(qRed(Pixel(image, 100, 65)), 0) << "black band";
    EXPECT_EQ(Pixel(image, 100, 90), 0xFFFFFFFFu);
    TestSupport::SaveImageForReview(image, "shell_android_statusbar");

    TShellBox ios;
    ios.SetShellType(TShellType::stIOS);
    ios.SetDirection(TDirection::SmVert);
    ios.SetSize(QSizeF(340, 702));
    ios.SetShellStyle(TShellStyle::sWireframe);
    ios.SetShowVolumnButtons(true);
    TestSupport::SaveImageForReview(Paint(ios), "shell_ios_wireframe_statusbar");
}

TEST(ShellBox, VolumeButtonsStandOutsideOnlyOnPhones)
{
    for (TShellType type : {TShellType::stIOS, TShellType::stIPad}) {
        TShellBox box;
        box.SetShellType(type);
        box.SetDirection(TDirection::SmVert);
        box.SetShowStatusBar(false);
        box.SetShowVolumnButtons(true);
        box.SetSize(QSizeF(340, 702));
        const QImage image = Paint(box);
        // The box is 340 wide, so x = 341.5 lies just beyond its right edge, where only a button
        // standing out of the frame can leave colour.
        const QRgb outside = Pixel(image, 341.5, 175);
        if (type == TShellType::stIOS)
            EXPECT_EQ(outside, 0xFF999999u);
        else
            EXPECT_EQ(qAlpha(outside), 0);
    }
}
