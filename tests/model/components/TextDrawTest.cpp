/*
 * Checks the drawing helpers of the text kinds in two ways: some tests compare computed boxes,
 * colours and strings directly, others paint into a small white image and read single pixels back.
 * Paint supplies the image and canvas for a drawing lambda, and InkBox then finds the black text
 * while ignoring blue marks, so one picture can prove both. The fixture tests share a label on a
 * fake page, either handed to the item functions or painted itself. Expected pixels follow from
 * the box arithmetic, so a change to a mark size, gap or bar size moves them too.
 */
#include "ComTestKinds.h"
#include "common/ComPlacement.h"

#include "common/TestSupport.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellTextDrawing.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace ComTest;

namespace TextDrawTest {

// Draws its text over the whole component, as the simplest text kinds do.
class TDrawLabel : public TVellTextComponent {
public:
    using TVellTextComponent::TVellTextComponent;

protected:
    void DrawContent(Fmx::TCanvas& canvas) override { FillComText(canvas, LocalRect(), FText); }
};

QImage WhiteImage(int w, int h)
{
    // A new QImage holds undefined pixels, so the fill has to come before any drawing. Opaque
    // white also gives half-transparent colours a known background to blend with.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    return image;
}

template <class F>
QImage Paint(int w, int h, F draw)
{
    // The image is declared before the painter because locals are destroyed in reverse order, and
    // a QImage must outlive a painter that is active on it.
    QImage image = WhiteImage(w, h);
    QPainter painter(&image);
    Fmx::TCanvas canvas(painter);
    draw(canvas);
    return image;
}

// The bounding box of the dark, not blue, pixels: black text beside blue
// marks.
QRect InkBox(const QImage& image)
{
    // A default QRect is null, and uniting it with a pixel gives just that pixel, so the first
    // dark pixel starts the box. Without dark pixels it stays null and isEmpty() is true, which
    // the tests rely on. right() and bottom() name the last dark pixel, not the one after it.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qRed(image.pixel(x, y)) < 128 && qBlue(image.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// Forces alpha to 255, so that comparisons look at the colour channels alone.
QRgb TextPixelAt(const QImage& image, int x, int y)
{
    return image.pixel(x, y) | 0xFF000000u;
}

// 0x66 is 102, or 40 % of 255. The alpha is replaced and not scaled: 0x00ABCDEF becomes
// 0x66ABCDEF, where scaling would have left it at zero, and a colour already at 0x66 stays as it
// is.
TEST(TextDrawHelpers, FadedColourKeepsTheColourAtAlpha102)
{
    struct {
        Fmx::TAlphaColor In;
        Fmx::TAlphaColor Out;
    } cases[] = {{0xFF123456, 0x66123456}, {0x00ABCDEF, 0x66ABCDEF}, {0x66000000, 0x66000000}};
    for (const auto& c : cases)
        EXPECT_EQ(c.Out, FadedColor(c.In));
}

// With a mark of 14 and a gap of 6, text starts at 14 + 6 = 20 and keeps 100 - 20 = 80 of the
// width. For tdLeft the mark moves to 100 - 14 = 86 and the text to 0. At height 33 the offset is
// 9.5, which gives 10 for the radio and 9 for the check; at 31 both give 8. The last row shows
// that the origin of the rectangle is added to every box.
TEST(TextDrawHelpers, MarkItemBoxes)
{
    struct {
        QRectF Rect;
        TVellTextDirection Direction;
        QRectF RadioMark;
        QRectF CheckMark;
        QRectF Text;
    } cases[] = {
        {{0, 0, 100, 30}, TVellTextDirection::tdRight, {0, 8, 14, 14}, {0, 8, 14, 14}, {20, 0, 80, 30}},
        {{0, 0, 100, 30}, TVellTextDirection::tdLeft, {86, 8, 14, 14}, {86, 8, 14, 14}, {0, 0, 80, 30}},
        // (31 - 14) / 2 = 8.5: the radio rounds to even, the check truncates.
        {{0, 0, 100, 31}, TVellTextDirection::tdRight, {0, 8, 14, 14}, {0, 8, 14, 14}, {20, 0, 80, 31}},
        {{0, 0, 100, 33}, TVellTextDirection::tdRight, {0, 10, 14, 14}, {0, 9, 14, 14}, {20, 0, 80, 33}},
        {{10, 5, 100, 30}, TVellTextDirection::tdRight, {10, 13, 14, 14}, {10, 13, 14, 14}, {30, 5, 80, 30}},
    };
    for (const auto& c : cases) {
        const TMarkItemBoxes radio = RadioItemBoxes(c.Rect, 14, 6, c.Direction);
        const TMarkItemBoxes check = CheckItemBoxes(c.Rect, 14, 6, c.Direction);
        EXPECT_EQ(c.RadioMark, radio.Mark) << c.Rect.height();
        EXPECT_EQ(c.CheckMark, check.Mark) << c.Rect.height();
        EXPECT_EQ(c.Text, radio.Text);
        EXPECT_EQ(c.Text, check.Text);
    }
}

TEST(TextDrawHelpers, CheckMarkLinesThickenAbove20)
{
    EXPECT_EQ(2, CheckMarkThickness(QRectF(0, 0, 24, 24)));
    EXPECT_EQ(1, CheckMarkThickness(QRectF(0, 0, 20, 20)));
    // The mark is unticked, so at half height the outline alone is coloured: columns 0 and 1 at
    // size 24, only column 0 at size 20. The next column inwards must still be white.
    const QImage wide = Paint(24, 24, [](Fmx::TCanvas& c) { DrawCheckMark(c, {0, 0, 24, 24}, 0xFF0000FF, false, 1); });
    EXPECT_EQ(0xFF0000FFu, TextPixelAt(wide, 1, 12));
    EXPECT_EQ(0xFFFFFFFFu, TextPixelAt(wide, 2, 12));
    const QImage narrow =
        Paint(20, 20, [](Fmx::TCanvas& c) { DrawCheckMark(c, {0, 0, 20, 20}, 0xFF0000FF, false, 1); });
    EXPECT_EQ(0xFF0000FFu, TextPixelAt(narrow, 0, 10));
    EXPECT_EQ(0xFFFFFFFFu, TextPixelAt(narrow, 1, 10));
}

TEST(TextDrawHelpers, CheckedMarksShowTheirTickAndDot)
{
    // Both marks share one image: the check covers x 0 to 24 and the radio x 30 to 54, which puts
    // the centre of the radio at (42, 12).
    const QImage image = Paint(60, 24, [](Fmx::TCanvas& c) {
        DrawCheckMark(c, {0, 0, 24, 24}, 0xFF0000FF, true, 1);
        DrawRadioMark(c, {30, 0, 24, 24}, 0xFF0000FF, true, 1);
    });
    TestSupport::SaveImageForReview(image, "TextDraw_marks");
    // On both strokes of the tick (halfway along each), not above it.
    auto blue = [&](int x, int y) { return qRed(image.pixel(x, y)) < 100 && qBlue(image.pixel(x, y)) > 200; };
    EXPECT_TRUE(blue(6, 15));
    EXPECT_TRUE(blue(15, 11));
    EXPECT_EQ(0xFFFFFFFFu, TextPixelAt(image, 8, 6));
    // The dot is half the circle; between dot and ring stays white.
    EXPECT_EQ(0xFF0000FFu, TextPixelAt(image, 42, 12));
    // A dot 12 wide around x 42 reaches from 36 to 48, so 35 lies just outside it and well inside
    // the ring that starts at 30.
    EXPECT_EQ(0xFFFFFFFFu, TextPixelAt(image, 35, 12));
}

// A bar of 200 by 16 keeps 16 free at each end for the arrows, and the thumb is 67 long. It
// therefore travels from 16 to 200 - 16 - 67 = 117. Halfway is 66.5, which is expected as 66.
// Across the bar the thumb is inset by 2 on both sides.
TEST(TextDrawHelpers, ScrollThumbs)
{
    struct {
        float Progress;
        QRectF Horizontal;
    } cases[] = {{50, {66, 2, 67, 12}}, {0, {16, 2, 67, 12}}, {100, {117, 2, 67, 12}}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.Horizontal, HorizontalScrollThumb({0, 0, 200, 16}, c.Progress)) << c.Progress;
        const QRectF h = c.Horizontal;
        // The vertical thumb must be the horizontal one with x and y, and width and height,
        // exchanged.
        EXPECT_EQ(QRectF(h.y(), h.x(), h.height(), h.width()), VerticalScrollThumb({0, 0, 16, 200}, c.Progress));
    }
}

TEST(TextDrawHelpers, ScrollBarsDrawArrowsTrackAndThumb)
{
    // The thumb positions are those of the ScrollThumbs test plus the start of the bar: 66 + 10 =
    // 76 across and 66 + 30 = 96 down. The arrow ends take 16 each, so x 40 and y 60 fall on bare
    // track between arrow and thumb.
    const QImage image = Paint(230, 230, [](Fmx::TCanvas& c) {
        DrawHorizontalScrollBar(c, {10, 10, 200, 16}, 50, 1);
        DrawVerticalScrollBar(c, {10, 30, 16, 200}, 50, 1);
    });
    TestSupport::SaveImageForReview(image, "TextDraw_scrollbars");
    const QRgb dark = 0xFF666666, light = 0xFFDDDDDD, white = 0xFFFFFFFF;
    // Horizontal: thumb from x 76 to 143, track white beside it, arrow boxes
    // at both ends of the bar (also when the bar does not start at 0).
    EXPECT_EQ(dark, TextPixelAt(image, 100, 18));
    EXPECT_EQ(white, TextPixelAt(image, 40, 18));
    EXPECT_EQ(light, TextPixelAt(image, 12, 12));
    EXPECT_EQ(light, TextPixelAt(image, 207, 12));
    EXPECT_EQ(dark, TextPixelAt(image, 17, 18)); // left triangle
    EXPECT_EQ(dark, TextPixelAt(image, 203, 18)); // right triangle
    // Vertical: thumb from y 96 to 163.
    EXPECT_EQ(dark, TextPixelAt(image, 18, 120));
    EXPECT_EQ(white, TextPixelAt(image, 18, 60));
    EXPECT_EQ(light, TextPixelAt(image, 12, 32));
    // The vertical bar ends at 30 + 200 = 230, the image's own edge, so its lower arrow box covers
    // y 214 to 230.
    EXPECT_EQ(light, TextPixelAt(image, 12, 227));
}

// Decoding happens once: "&amp;amp;" loses one level only, and the "&amp;" that a token produces
// is not decoded again. Plain asterisks pass through, although tokens can produce the same
// character.
TEST(TextDrawHelpers, TextAreaMarkup)
{
    struct {
        QString In;
        QString Out;
    } cases[] = {
        {"Tom &amp; Jerry", "Tom & Jerry"},
        {"a *word* here", "a *word* here"},
        {"|~escst~|x|~esci~|y|~escb~|", "**x_y*"},
        {"|~escll~|link|~esclr~| |~escd~| |~escamp~|", "[link] - &amp;"},
        {"&amp;amp;", "&amp;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.Out, ParseTextMarkup(c.In)) << qPrintable(c.In);
}

// The members depend on their order: the root is given the address of the layer, and the label is
// created with both. On destruction the root goes first, while its layer still exists.
class TextItemDrawTest : public ::testing::Test {
protected:
    TFakePageLayer layer;
    std::unique_ptr<TFakeGroup> root = NewRoot(&layer);
    TDrawLabel* label = TestSupport::CreateCom<TDrawLabel>(root.get(), QStringLiteral("Label"), &layer, -1);
    // The first value is the current one. DrawItem passes a pointer to this member, so it has to
    // exist for as long as the drawing runs.
    TRange markSize{14, 0, 100, 1};

    void SetUp() override { label->SetTextSize(14); }

    // Draws a checked item over a whole 120 by 30 image, as a radio or a check item with the same
    // parameters. The mark is blue and the text black so that InkBox sees the text only.
    QImage DrawItem(bool radio, TVellComStatus status, TVellTextDirection direction)
    {
        TMarkItemParams params;
        params.Rect = QRectF(0, 0, 120, 30);
        params.MarkSize = &markSize;
        params.Checked = true;
        params.TextColor = 0xFF000000;
        params.TextDirection = direction;
        params.Text = "Item";
        params.MarkColor = 0xFF0000FF;
        params.Status = status;
        params.Gap = 6;
        return Paint(120, 30, [&](Fmx::TCanvas& c) {
            radio ? DrawRadioItem(c, *label, params) : DrawCheckItem(c, *label, params);
        });
    }
};

TEST_F(TextItemDrawTest, MarkAndTextSitOnTheSidesOfTheDirection)
{
    const QImage right = DrawItem(true, TVellComStatus::MfEnabled, TVellTextDirection::tdRight);
    TestSupport::SaveImageForReview(right, "TextDraw_radioItem");
    // The mark box is x 0 to 14 and y 8 to 22, so (7, 15) is the middle of the radio's dot.
    EXPECT_EQ(0xFF0000FFu, TextPixelAt(right, 7, 15));
    const QRect ink = InkBox(right);
    EXPECT_GE(ink.left(), 20);
    // The text box reaches from 20 to 120. Ink ending before 60 shows that the short text starts
    // at the left of that box and is not centred in it.
    EXPECT_LT(ink.right(), 60);
    EXPECT_NEAR(ink.center().y(), 15, 2);

    const QImage left = DrawItem(false, TVellComStatus::MfEnabled, TVellTextDirection::tdLeft);
    TestSupport::SaveImageForReview(left, "TextDraw_checkItemLeft");
    EXPECT_EQ(0xFF0000FFu, TextPixelAt(left, 106, 8)); // the box outline's top edge
    // With tdLeft the mark moves to 120 - 14 = 106, but the text still begins at the left edge of
    // its own box.
    EXPECT_LT(InkBox(left).left(), 5);
}

TEST_F(TextItemDrawTest, DisabledItemsAreFaded)
{
    const QImage image = DrawItem(true, TVellComStatus::MfSelectedAndDisabled, TVellTextDirection::tdRight);
    const QColor dot = image.pixelColor(7, 15);
    // Blue at 40 % over white.
    EXPECT_NEAR(153, dot.red(), 2);
    EXPECT_EQ(255, dot.blue());
    EXPECT_TRUE(InkBox(image).isEmpty()); // the text is no longer dark
}

// Adds nothing to the fixture; it gives the alignment tests a suite name of their own.
class TextAlignDrawTest : public TextItemDrawTest {};

TEST_F(TextAlignDrawTest, InkFollowsTheAlignments)
{
    label->SetBounds(0, 0, 160, 60);
    label->SetText("Ink");
    // A white label without a border leaves the text as the only thing dark enough for InkBox.
    label->SetColor(0xFFFFFFFF);
    label->SetBorderVisible(false);
    struct {
        THoriAlign H;
        TVertAlign V;
        const char* Name;
    } cases[] = {{THoriAlign::HaLeft, TVertAlign::VaTop, "left-top"},
                 {THoriAlign::HaCenter, TVertAlign::VaMiddle, "centre-middle"},
                 {THoriAlign::HaRight, TVertAlign::VaBottom, "right-bottom"}};
    for (const auto& c : cases) {
        label->SetTextHAlign(c.H);
        label->SetTextVAlign(c.V);
        // Each case gets a fresh image, so ink from the previous alignment cannot widen the box.
        QImage image = WhiteImage(160, 60);
        label->PaintTo(image);
        TestSupport::SaveImageForReview(image, QStringLiteral("TextDraw_align_") + c.Name);
        const QRect ink = InkBox(image);
        // This has to stop the test: a null box has left and top 0, so the left-top case would
        // otherwise pass with no text drawn.
        ASSERT_FALSE(ink.isEmpty()) << c.Name;
        const double cx = ink.center().x(), cy = ink.center().y();
        switch (c.H) {
        case THoriAlign::HaLeft: EXPECT_LT(ink.left(), 4) << c.Name; break;
        case THoriAlign::HaCenter: EXPECT_NEAR(cx, 80, 3) << c.Name; break;
        case THoriAlign::HaRight: EXPECT_GT(ink.right(), 154) << c.Name; break;
        }
        switch (c.V) {
        case TVertAlign::VaTop: EXPECT_LT(ink.top(), 8) << c.Name; break;
        case TVertAlign::VaMiddle: EXPECT_NEAR(cy, 30, 3) << c.Name; break;
        case TVertAlign::VaBottom: EXPECT_GT(ink.bottom(), 50) << c.Name; break;
        }
    }
}

TEST_F(TextAlignDrawTest, WrappedTextStaysInsideTheWidth)
{
    label->SetBounds(0, 0, 70, 60);
    label->SetColor(0xFFFFFFFF);
    label->SetBorderVisible(false);
    label->SetText("wrap these words");
    QImage image = WhiteImage(70, 60);
    label->PaintTo(image);
    TestSupport::SaveImageForReview(image, "TextDraw_wrapped");
    const QRect ink = InkBox(image);
    EXPECT_LT(ink.right(), 70);
    // SetUp chose text size 14, at which the ink of one line stays well below 30 high.
    EXPECT_GT(ink.height(), 30); // more than one line
}

} // namespace TextDrawTest
