/*
 * Packs, converts and judges colours held as 32-bit integers, and sets up solid and
 * linear-gradient brushes. The arithmetic pulls channels out by shift: 16 for red, 8 for green and
 * 0 for blue in ARGB. The 24-bit form has red and blue the other way round, so MakeAlphaColor
 * passes it through SwapRedBlue before adding alpha.
 */
#include "base/utils/UColorUtils.h"

#include "base/core/Error.h"
#include "base/utils/UGlobalTypes.h"

#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {

int Channel(Fmx::TAlphaColor color, int shift)
{
    return int((color >> shift) & 0xFF);
}

} // namespace

quint32 MakeRGB(quint8 red, quint8 green, quint8 blue)
{
    return quint32(red) | quint32(green) << 8 | quint32(blue) << 16;
}

quint32 SwapRedBlue(quint32 value)
{
    // The second and fourth bytes stay in place: 0x00112233 becomes 0x00332211.
    return (value & 0xFF00FF00u) | (value & 0xFF) << 16 | ((value >> 16) & 0xFF);
}

Fmx::TAlphaColor MakeAlphaColor(quint32 rgb, double opacity)
{
    // Half opacity gives 127.5, which rounds to the even 128, so alpha is 0x80.
    const quint32 alpha = quint32(std::nearbyint(std::clamp(opacity, 0.0, 1.0) * 255));
    return alpha << 24 | (SwapRedBlue(rgb) & 0x00FFFFFF);
}

bool IsLightColor(Fmx::TAlphaColor color)
{
    return 0.299 * Channel(color, 16) + 0.587 * Channel(color, 8) + 0.114 * Channel(color, 0) > 128;
}

Fmx::TAlphaColor AdjustColorBrightness(Fmx::TAlphaColor color, bool lighten, double amount)
{
    amount = std::clamp(amount, 0.0, 1.0);
    const auto adjust = [&](int v) {
        // The amount is a share of the distance left: 0.5 on 100 lightens to 178 (77.5 rounds to
        // 78) and darkens to 50.
        const int result = lighten ? v + int(std::nearbyint(amount * (255 - v))) : int(std::nearbyint(v * (1 - amount)));
        return quint32(std::clamp(result, 0, 255));
    };
    return (color & 0xFF000000u) | adjust(Channel(color, 16)) << 16 | adjust(Channel(color, 8)) << 8
        | adjust(Channel(color, 0));
}

QString ColorToHex(Fmx::TAlphaColor color, int digits, bool withHash)
{
    if (digits != 6 && digits != 8)
        throw EPlainError(QStringLiteral("Digits param error. Must be 6 or 8."));
    // Padding to eight digits keeps leading zeros; taking the rightmost six then drops alpha.
    const QString hex = QStringLiteral("%1").arg(color, 8, 16, QLatin1Char('0')).toUpper().right(digits);
    return withHash ? QLatin1Char('#') + hex : hex;
}

void ApplyGradientAngle(Fmx::TBrush& brush, const TFillGradient& gradient)
{
    Fmx::TAlphaColor from = gradient.Color, to = gradient.Color1;
    double angle = gradient.Angle;
    // The second half-turn runs the first one backwards.
    if (angle > 180) {
        std::swap(from, to);
        // So 225 is drawn as 45 with the colours exchanged.
        angle -= 180;
    }
    const auto tanDegrees = [](double degrees) { return std::tan(qDegreesToRadians(degrees)); };
    // Start and stop lie on the edges of a unit square: 30 degrees stops at about (1, 0.58), 60 at
    // about (0.58, 1), and 120 runs from (1, 0) to about (0.42, 1).
    QPointF start(0, 0), stop(0, 0);
    if (angle >= 0 && angle <= 45) {
        stop = QPointF(1, tanDegrees(angle));
    } else if (angle > 45 && angle <= 90) {
        stop = QPointF(1 / tanDegrees(angle), 1);
    } else if (angle > 90 && angle <= 135) {
        start = QPointF(1, 0);
        stop = QPointF(1 - tanDegrees(angle - 90), 1);
    } else if (angle > 135 && angle <= 180) {
        start = QPointF(1, 0);
        stop = QPointF(0, 1 - tanDegrees(angle - 135));
    }
    Fmx::TGradient linear;
    linear.Style = Fmx::TGradientStyle::Linear;
    linear.Points = {{from, gradient.ColorRatio}, {to, gradient.ColorRatio1}};
    linear.StartPosition = start;
    linear.StopPosition = stop;
    brush.SetGradient(linear);
    brush.SetKind(Fmx::TBrushKind::Gradient);
}

void SetSolidBrush(Fmx::TBrush& brush, Fmx::TAlphaColor color)
{
    brush.SetKind(Fmx::TBrushKind::Solid);
    brush.SetColor(color);
}
