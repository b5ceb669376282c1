/*
 * Checks colour arithmetic and brush set-up against exact expected values. Two layouts meet here:
 * MakeRGB packs red into the low byte, while the ARGB values used elsewhere hold blue there, so
 * MakeAlphaColor must exchange the two as it adds opacity. The table-driven tests print the
 * failing input, and the brush tests start from the opposite kind of brush to prove that the call
 * switches it.
 */
#include "base/utils/UColorUtils.h"
#include "base/utils/UGlobalTypes.h"
#include "base/core/Error.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(ColorUtils, RgbLayoutHasRedInTheLowByte)
{
    const quint32 rgb = MakeRGB(0x11, 0x22, 0x33);
    EXPECT_EQ(rgb, 0x332211u);
    // Bytes 0 and 2 trade places while alpha and green stay, so a second call restores the input.
    EXPECT_EQ(SwapRedBlue(0xFF112233u), 0xFF332211u);
    EXPECT_EQ(SwapRedBlue(SwapRedBlue(0x80ABCDEFu)), 0x80ABCDEFu);
}

TEST(ColorUtils, MakeAlphaColorConvertsLayoutAndRoundsOpacity)
{
    const quint32 rgb = MakeRGB(0x11, 0x22, 0x33);
    // Opacity is clamped to 0..1, then scaled to 255 and rounded: 0.5 gives 127.5, hence 128
    // (0x80), and 0.2 gives 51 (0x33).
    const struct { double opacity; quint32 argb; } cases[] = {
        {1, 0xFF112233u}, {0, 0x00112233u}, {0.5, 0x80112233u}, {0.2, 0x33112233u},
        {2, 0xFF112233u}, {-1, 0x00112233u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MakeAlphaColor(rgb, c.opacity), c.argb) << c.opacity;
}

TEST(ColorUtils, IsLightColorByPerceivedBrightness)
{
    // The greys fix the threshold: 128 is still dark, 129 is light. Pure green passes where pure
    // red and blue fail, so the channels are weighted, and alpha plays no part, as 0x00FFFFFF
    // shows.
    const struct { quint32 color; bool light; } cases[] = {
        {0xFFFFFFFF, true}, {0xFF000000, false}, {0xFF00FF00, true}, {0xFFFF0000, false},
        {0xFF0000FF, false}, {0xFF808080, false}, {0xFF818181, true}, {0x00FFFFFF, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsLightColor(c.color), c.light) << std::hex << c.color;
}

TEST(ColorUtils, AdjustColorBrightnessClampsAmountAndKeepsAlpha)
{
    // Lightening moves a channel towards 255 by the given share of the remaining distance: 0x20 is
    // 32, 32 + 223 * 0.25 = 87.75, rounded to 88 (0x58). Darkening scales it down: 32 * 0.75 = 24
    // (0x18). An amount of 2 acts as 1, and -1 as 0.
    const struct { quint32 color; bool lighten; double amount; quint32 result; } cases[] = {
        {0x80000000, true, 2, 0x80FFFFFF},
        {0x80000000, true, 1, 0x80FFFFFF},
        {0x80FFFFFF, false, 1, 0x80000000},
        {0xFF000000, true, 0.5, 0xFF808080},  // 0 + round(127.5)
        {0xFFFFFFFF, false, 0.5, 0xFF808080}, // round(127.5)
        {0xFF204060, true, 0.25, 0xFF587088},
        {0xFF204060, false, 0.25, 0xFF183048},
        {0xFF204060, true, -1, 0xFF204060},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AdjustColorBrightness(c.color, c.lighten, c.amount), c.result)
            << std::hex << c.color << " lighten=" << c.lighten << " amount=" << c.amount;
}

TEST(ColorUtils, ColorToHex)
{
    EXPECT_EQ(ColorToHex(0xFFFF0000, 6, true), "#FF0000");
    EXPECT_EQ(ColorToHex(0xFFFF0000, 8, false), "FFFF0000");
    EXPECT_EQ(ColorToHex(0x0000ab0c, 8, true), "#0000AB0C");
    EXPECT_EQ(ColorToHex(0x0000ab0c, 6, false), "00AB0C");
    for (const int digits : {0, 7, 9}) {
        try {
            ColorToHex(0xFFFF0000, digits, false);
            // A non-fatal failure, so the remaining digit counts are still tried.
            ADD_FAILURE() << "no exception for " << digits;
        } catch (const EPlainError& e) {
            EXPECT_EQ(e.Message(), "Digits param error. Must be 6 or 8.");
        }
    }
}

TEST(ColorUtils, ApplyGradientAngleStopPointsPerRange)
{
    const double t30 = std::tan(M_PI / 6), t15 = std::tan(M_PI / 12);
    // Points lie in a unit square with y pointing down. At 30 degrees the line leaves the right
    // edge at tan(30) = 0.577; past 90 it starts from the top right corner instead. Angles 210 and
    // 270 reuse the points of 30 and 90 with the colours exchanged, and a negative angle leaves
    // both points at the origin.
    const struct { int angle; QPointF start, stop; bool swapped; } cases[] = {
        {0, {0, 0}, {1, 0}, false},
        {30, {0, 0}, {1, t30}, false},
        {45, {0, 0}, {1, 1}, false},
        {60, {0, 0}, {t30, 1}, false},
        {90, {0, 0}, {0, 1}, false},
        {120, {1, 0}, {1 - t30, 1}, false},
        {135, {1, 0}, {0, 1}, false},
        {150, {1, 0}, {0, 1 - t15}, false},
        {180, {1, 0}, {0, 0}, false},
        {270, {0, 0}, {0, 1}, true},
        {210, {0, 0}, {1, t30}, true},
        {-10, {0, 0}, {0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        TFillGradient gradient;
        gradient.Color = 0xFFFF0000;
        gradient.Color1 = 0xFF0000FF;
        gradient.ColorRatio = 0.1f;
        gradient.ColorRatio1 = 0.9f;
        gradient.Angle = c.angle;
        Fmx::TBrush brush(Fmx::TBrushKind::Solid, 0xFFFFFFFF);
        ApplyGradientAngle(brush, gradient);

        EXPECT_EQ(brush.Kind(), Fmx::TBrushKind::Gradient);
        const Fmx::TGradient& g = brush.Gradient();
        EXPECT_EQ(g.Style, Fmx::TGradientStyle::Linear);
        EXPECT_NEAR(g.StartPosition.x(), c.start.x(), 1e-6);
        EXPECT_NEAR(g.StartPosition.y(), c.start.y(), 1e-6);
        EXPECT_NEAR(g.StopPosition.x(), c.stop.x(), 1e-6);
        EXPECT_NEAR(g.StopPosition.y(), c.stop.y(), 1e-6);
        // Must be fatal, because the checks below index both points.
        ASSERT_EQ(g.Points.size(), 2);
        EXPECT_EQ(g.Points[0].Color, c.swapped ? 0xFF0000FFu : 0xFFFF0000u);
        EXPECT_EQ(g.Points[1].Color, c.swapped ? 0xFFFF0000u : 0xFF0000FFu);
        // The offsets stay in place even when the colours are exchanged.
        EXPECT_FLOAT_EQ(g.Points[0].Offset, 0.1f);
        EXPECT_FLOAT_EQ(g.Points[1].Offset, 0.9f);
    }
}

TEST(ColorUtils, SetSolidBrush)
{
    Fmx::TBrush brush(Fmx::TBrushKind::Gradient, 0);
    SetSolidBrush(brush, 0x80123456);
    EXPECT_EQ(brush.Kind(), Fmx::TBrushKind::Solid);
    EXPECT_EQ(brush.Color(), 0x80123456u);
}
