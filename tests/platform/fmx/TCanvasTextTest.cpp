// Text painting and measuring of the canvas.
#include "platform/fmx/TCanvas.h"
#include "TCanvasTestImages.h"

#include <gtest/gtest.h>

using namespace Fmx;
using CanvasTest::InkBounds;
using CanvasTest::Render;

namespace {

// Paints and measures text on small off-screen images, then judges the result from the bounding
// box of the ink instead of comparing whole pictures. The painting tests mostly pass through this
// helper, which sets an opaque black fill and a font size on a fresh canvas, calls FillText on an
// antialiased 300 by 200 image and hands the image to InkBounds. Tests that need a style, an
// opacity or a transform call Render themselves. Measuring tests use a 1 by 1 image merely to get
// a canvas, and many expected numbers assume the metrics of DejaVu Sans.
QImage RenderText(const QRectF& rect, const QString& text, TTextAlign horizontal, TTextAlign vertical,
                  bool wordWrap = false, TTextTrimming trimming = TTextTrimming::None, TFillTextFlags flags = {},
                  float size = 16)
{
    return Render(300, 200, [&](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFF000000);
        canvas.Font().Size = size;
        canvas.FillText(rect, text, wordWrap, 1, flags, horizontal, vertical, trimming);
    }, true);
}

} // namespace

// The box spans 20 to 280 across and 20 to 180 down, so its centre is (150, 100). The expected
// left and top are worked out from the measured ink size: ink 70 wide should start at 20, at 115
// or at 210. The tolerances cover the gap between glyph ink and the line box, which is larger
// vertically because of the space kept for ascent and descent.
TEST(TCanvasText, AlignmentPlacesTheInkInTheRect)
{
    const QRectF box(20, 20, 260, 160);
    const TTextAlign aligns[] = {TTextAlign::Leading, TTextAlign::Center, TTextAlign::Trailing};
    for (TTextAlign h : aligns) {
        for (TTextAlign v : aligns) {
            const QRect ink = InkBounds(RenderText(box, QStringLiteral("Hamburg"), h, v));
            ASSERT_FALSE(ink.isNull());
            const qreal expectedX = h == TTextAlign::Leading ? 20 : h == TTextAlign::Center ? 150 - ink.width() / 2.0
                                                                                           : 280 - ink.width();
            const qreal expectedY = v == TTextAlign::Leading ? 20 : v == TTextAlign::Center ? 100 - ink.height() / 2.0
                                                                                           : 180 - ink.height();
            EXPECT_NEAR(ink.left(), expectedX, 4) << int(h) << "/" << int(v);
            EXPECT_NEAR(ink.top(), expectedY, 6) << int(h) << "/" << int(v);
        }
    }
}

TEST(TCanvasText, FontSizeIsInLogicalPixels)
{
    // DejaVu Sans capitals are 0.73 em high.
    const QRect ink = InkBounds(RenderText(QRectF(0, 0, 300, 200), QStringLiteral("H"), TTextAlign::Leading,
                                           TTextAlign::Leading, false, TTextTrimming::None, {}, 100));
    // At size 100 a capital is 73 pixels high. Were the size taken as points at 96 dpi, it would
    // come out near 97.
    EXPECT_NEAR(ink.height(), 73, 2);
    Render(1, 1, [](TCanvas& canvas) {
        canvas.Font().Size = 20;
        const float small = canvas.TextWidth(QStringLiteral("Hello"));
        canvas.Font().Size = 40;
        EXPECT_NEAR(canvas.TextWidth(QStringLiteral("Hello")), 2 * small, 0.5);
        // The line height is about 1.165 times the font size, so size 40 gives 46.6. A two-line
        // text must measure exactly two such lines, with no extra spacing between them.
        EXPECT_NEAR(canvas.TextHeight(QStringLiteral("Hello")), 46.6, 1);
        EXPECT_NEAR(canvas.TextHeight(QStringLiteral("one\ntwo")), 2 * canvas.TextHeight(QStringLiteral("x")), 0.01);
    });
}

TEST(TCanvasText, FontStylesChangeTheGlyphs)
{
    // Each call measures on a fresh canvas, so no style or weight carries over from an earlier
    // call.
    auto width = [](TFontStyles style) {
        float result = 0;
        Render(1, 1, [&](TCanvas& canvas) {
            canvas.Font().Style = style;
            result = canvas.TextWidth(QStringLiteral("Wide words"));
        });
        return result;
    };
    EXPECT_GT(width(TFontStyle::Bold), width({}));
    float heavy = 0, light = 0;
    Render(1, 1, [&](TCanvas& canvas) {
        // Weight and style are both set on the same font here. 700 without a style must equal
        // Bold, and 400 must cancel a Bold style, which is why the widths are compared exactly.
        canvas.Font().Weight = 700;
        heavy = canvas.TextWidth(QStringLiteral("Wide words"));
        canvas.Font().Weight = 400;
        canvas.Font().Style = TFontStyle::Bold; // an explicit weight wins over the style
        light = canvas.TextWidth(QStringLiteral("Wide words"));
    });
    EXPECT_EQ(heavy, width(TFontStyle::Bold));
    EXPECT_EQ(light, width({}));
    // The letters in "ooo" have no descenders, so their ink ends at about the baseline and the
    // underline has to be the lowest ink in the image. Text with a "g" or "p" could hide a missing
    // underline.
    const QImage underlined = Render(200, 40, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFF000000);
        canvas.Font().Size = 20;
        canvas.Font().Style = TFontStyle::Underline;
        canvas.FillText(QRectF(0, 0, 200, 40), QStringLiteral("ooo"), false, 1, {}, TTextAlign::Leading,
                        TTextAlign::Leading);
    });
    const QImage plain = Render(200, 40, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFF000000);
        canvas.Font().Size = 20;
        canvas.FillText(QRectF(0, 0, 200, 40), QStringLiteral("ooo"), false, 1, {}, TTextAlign::Leading,
                        TTextAlign::Leading);
    });
    EXPECT_GT(InkBounds(underlined).bottom(), InkBounds(plain).bottom());
}

TEST(TCanvasText, WordWrapBreaksAtTheRectWidth)
{
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta");
    const QImage wrapped = RenderText(QRectF(10, 10, 100, 180), text, TTextAlign::Leading, TTextAlign::Leading, true);
    const QImage single = RenderText(QRectF(10, 10, 100, 180), text, TTextAlign::Leading, TTextAlign::Leading, false);
    // The rect ends at 10 + 100 = 110, and ink higher than 48 pixels takes several lines of size
    // 16.
    EXPECT_LE(InkBounds(wrapped).right(), 110);
    EXPECT_GT(InkBounds(wrapped).height(), 3 * 16);
    // With neither wrapping nor trimming the rect only places the text and does not clip it, so
    // the single line runs on past 110.
    EXPECT_GT(InkBounds(single).right(), 200);
    EXPECT_LT(InkBounds(single).height(), 20);
}

// The word has no space to break at and is wider than 60, so it has to be split between letters to
// stay left of 10 + 60 = 70.
TEST(TCanvasText, LongWordsBreakAnywhereWhenWrapping)
{
    const QImage image = RenderText(QRectF(10, 10, 60, 180), QStringLiteral("Supercalifragilistic"),
                                    TTextAlign::Leading, TTextAlign::Leading, true);
    EXPECT_LE(InkBounds(image).right(), 70);
}

TEST(TCanvasText, TrimmingShortensWithAnEllipsis)
{
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog");
    Render(1, 1, [&](TCanvas& canvas) {
        canvas.Font().Size = 16;
        const float full = canvas.TextWidth(text);
        // Guards the premise: a text that already fitted in 150 would leave nothing to trim. The
        // assertion returns from the lambda only, so the checks below still run if it fails.
        ASSERT_GT(full, 150);
    });
    for (TTextTrimming trimming : {TTextTrimming::Character, TTextTrimming::Word}) {
        const QImage image = RenderText(QRectF(10, 10, 150, 30), text, TTextAlign::Leading, TTextAlign::Center,
                                        false, trimming);
        const QRect ink = InkBounds(image);
        // The upper limit is the rect's right edge, 10 + 150 = 160. The lower one catches trimming
        // that throws away far more text than it must.
        EXPECT_LE(ink.right(), 160) << int(trimming);
        EXPECT_GT(ink.right(), 100) << int(trimming);
    }
    // Wrapped text keeps only the lines that fit the height.
    const QImage wrapped = RenderText(QRectF(10, 10, 120, 40), text, TTextAlign::Leading, TTextAlign::Leading, true,
                                      TTextTrimming::Word);
    // A line is about 18.6 high at size 16, so two lines (37.3) fit in the height of 40 and a
    // third would end near 66. The limit of 52 is the rect's bottom edge at 50 plus a little
    // slack; without trimming the further lines are painted below the rect.
    EXPECT_LE(InkBounds(wrapped).bottom(), 52);
    const QImage untrimmed = RenderText(QRectF(10, 10, 120, 40), text, TTextAlign::Leading, TTextAlign::Leading,
                                        true);
    EXPECT_GT(InkBounds(untrimmed).bottom(), 60);
}

TEST(TCanvasText, RightToLeftSwapsLeadingAndTrailing)
{
    // The letters are Latin, so it is the flag and not the script that swaps the sides: Leading
    // now touches the right edge at 20 + 260 = 280 and Trailing the left edge at 20.
    const QRectF box(20, 20, 260, 40);
    const QRect leading = InkBounds(RenderText(box, QStringLiteral("abc"), TTextAlign::Leading, TTextAlign::Center,
                                               false, TTextTrimming::None, TFillTextFlag::RightToLeft));
    EXPECT_NEAR(leading.right(), 280, 3);
    const QRect trailing = InkBounds(RenderText(box, QStringLiteral("abc"), TTextAlign::Trailing, TTextAlign::Center,
                                                false, TTextTrimming::None, TFillTextFlag::RightToLeft));
    EXPECT_NEAR(trailing.left(), 20, 3);
}

TEST(TCanvasText, OpacityAndFillColourApply)
{
    const QImage image = Render(200, 60, [](TCanvas& canvas) {
        canvas.Fill().SetColor(0xFFFF0000);
        canvas.Font().Size = 40;
        canvas.FillText(QRectF(0, 0, 200, 60), QStringLiteral("I"), false, 0.5f, {}, TTextAlign::Center);
    });
    // Looks for the strongest alpha because edge pixels may be weaker. An opaque fill at opacity
    // 0.5 gives 255 * 0.5, about 128, inside the stem.
    int maxAlpha = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 200; ++x)
            maxAlpha = std::max(maxAlpha, qAlpha(image.pixel(x, y)));
    EXPECT_NEAR(maxAlpha, 128, 3);
    const QRect ink = InkBounds(image);
    // The letter is an upright bar, so the centre of its bounding box falls on the stem and shows
    // the fill colour.
    const QRgb centre = image.pixel(ink.center());
    EXPECT_GT(qRed(centre), 0);
    EXPECT_EQ(qGreen(centre), 0);
}

TEST(TCanvasText, MeasureTextMatchesWhatIsPainted)
{
    Render(1, 1, [](TCanvas& canvas) {
        canvas.Font().Size = 16;
        const QString text = QStringLiteral("alpha beta gamma delta epsilon");
        const QRectF box(10, 10, 100, 500);
        // A reference to the canvas's own font, so MeasureText, which is static and is handed its
        // font, works with the size set above and can be compared with TextWidth and TextHeight.
        const TFont& font = canvas.Font();
        const QRectF measured =
            TCanvas::MeasureText(font, box, text, true, {}, TTextAlign::Leading, TTextAlign::Leading);
        const float line = canvas.TextHeight(QStringLiteral("x"));
        EXPECT_EQ(measured.topLeft(), QPointF(10, 10));
        EXPECT_LE(measured.width(), 100);
        EXPECT_GT(measured.width(), 50);
        // The height must be a whole number of lines; the ratio is compared with its own rounded
        // value so that the test need not know where the lines break.
        EXPECT_NEAR(measured.height() / line, std::round(measured.height() / line), 1e-3);
        EXPECT_GE(measured.height() / line, 3);

        const QRectF unwrapped =
            TCanvas::MeasureText(font, box, text, false, {}, TTextAlign::Trailing, TTextAlign::Center);
        EXPECT_NEAR(unwrapped.width(), canvas.TextWidth(text), 0.01);
        // The unwrapped text is wider than the box, yet it stays anchored to the right edge at 10
        // + 100 = 110 and extends out to the left. Its vertical centre is 10 + 500 / 2 = 260.
        EXPECT_NEAR(unwrapped.right(), 110, 0.01);
        EXPECT_NEAR(unwrapped.center().y(), 260, 0.01);

        const QRectF empty =
            TCanvas::MeasureText(font, box, QString(), true, {}, TTextAlign::Leading, TTextAlign::Leading);
        // An empty text has no height either, not the height of one blank line.
        EXPECT_EQ(empty.size(), QSizeF(0, 0));
    });
}

// Word wrap is off by default in RenderText, so only the break in the text itself can start a
// second line. That line lies about 18.6 lower, and asking for 12 more leaves room for differences
// in letter height.
TEST(TCanvasText, LineBreaksStartNewLinesWithoutWrapping)
{
    const QImage one = RenderText(QRectF(10, 10, 280, 180), QStringLiteral("first"), TTextAlign::Leading,
                                  TTextAlign::Leading);
    const QImage two = RenderText(QRectF(10, 10, 280, 180), QStringLiteral("first\r\nsecond"), TTextAlign::Leading,
                                  TTextAlign::Leading);
    EXPECT_GT(InkBounds(two).height(), InkBounds(one).height() + 12);
}

TEST(TCanvasText, ALineThatFitsIsPaintedWhole)
{
    // Styled text measured to fit one line must not lose its last word to
    // a second, differently measured line break.
    for (TFontStyles style : {TFontStyles(), TFontStyles(TFontStyle::Italic | TFontStyle::Underline),
                              TFontStyles(TFontStyle::Bold | TFontStyle::StrikeOut)}) {
        const QString text = QStringLiteral("Underlined italic text in colour");
        const QImage image = Render(500, 60, [&](TCanvas& canvas) {
            canvas.Fill().SetColor(0xFF000000);
            canvas.Font().Size = 18;
            canvas.Font().Style = style;
            const float width = canvas.TextWidth(text);
            // The rect is exactly as wide as the measured text and wrapping is on, so any
            // disagreement between measuring and line breaking would push the last word to a
            // second line.
            canvas.FillText(QRectF(0, 0, width, 60), text, true, 1, {}, TTextAlign::Leading, TTextAlign::Center);
        }, true);
        float width = 0;
        Render(1, 1, [&](TCanvas& canvas) {
            canvas.Font().Size = 18;
            canvas.Font().Style = style;
            width = canvas.TextWidth(text);
        });
        // A lost or wrapped last word would end the ink far short of the measured width. One line
        // at size 18 is about 21 high, so a second line could not stay under 24.
        EXPECT_GT(InkBounds(image).right(), width - 6) << int(style);
        EXPECT_LT(InkBounds(image).height(), 24) << int(style);
    }
}

// Only the lines that can show are drawn: the lines in view, wherever the
// transform or the clip puts them, must still be there.
TEST(TCanvasText, LinesScrolledIntoViewOrClippedStillPaint)
{
    // Enough words to fill lines beyond y = 1320, the lowest text position that the cases below
    // bring into view.
    QString text;
    for (int i = 0; i < 400; ++i)
        text += QStringLiteral("word%1 ").arg(i);
    const auto paint = [&text](const QTransform& matrix, const QRectF& clip) {
        return Render(120, 120, [&](TCanvas& canvas) {
            canvas.Fill().SetColor(0xFF000000);
            canvas.Font().Size = 12;
            canvas.MultiplyMatrix(matrix);
            // An empty rect stands for a case without a clip. The clip is set after the matrix, so
            // it is given in the text's coordinates.
            if (!clip.isEmpty())
                canvas.IntersectClipRect(clip);
            canvas.FillText(QRectF(0, 0, 110, 3000), text, true, 1, {}, TTextAlign::Leading, TTextAlign::Leading,
                            TTextTrimming::None);
        });
    };
    const struct {
        const char* Name;
        QTransform Matrix;
        QRectF Clip;
    } cases[] = {
        {"scrolled", QTransform::fromTranslate(0, -1200), {}},
        {"scrolled and zoomed", QTransform::fromScale(2, 2) * QTransform::fromTranslate(0, -2400), {}},
        {"clipped", QTransform::fromTranslate(0, -1200), QRectF(0, 1230, 110, 60)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QRect ink = InkBounds(paint(c.Matrix, c.Clip));
        ASSERT_FALSE(ink.isEmpty());
        if (c.Clip.isEmpty()) {
            // Ink has to come near both edges of the 120 pixel image, which fails if lines at the
            // start or end of the view are skipped.
            EXPECT_LT(ink.top(), 15);
            EXPECT_GT(ink.bottom(), 105);
        } else {
            // The clip from 1230 to 1290, moved up by 1200, covers rows 30 to 90 of the image.
            EXPECT_GE(ink.top(), 29);
            EXPECT_LE(ink.bottom(), 90);
            EXPECT_GT(ink.height(), 40);
        }
    }
}
