#pragma once
// Colour arithmetic and brush set-up. Colours are 32-bit ARGB values
// (Fmx::TAlphaColor) unless a function says it takes a 24-bit RGB value,
// which has red in its low byte.
#include "platform/fmx/TBrush.h"

#include <QString>

struct TFillGradient;

// red + green * 256 + blue * 65536
quint32 MakeRGB(quint8 red, quint8 green, quint8 blue);
// Exchanges the first and third bytes: converts between 24-bit RGB and the
// colour part of an ARGB value.
quint32 SwapRedBlue(quint32 value);
// The ARGB colour of a 24-bit RGB value with alpha round(opacity * 255);
// opacity is clamped to 0..1.
Fmx::TAlphaColor MakeAlphaColor(quint32 rgb, double opacity);

// Perceived brightness 0.299 R + 0.587 G + 0.114 B above 128.
bool IsLightColor(Fmx::TAlphaColor color);
// Moves R, G and B towards white (lighten) or black by amount (clamped to
// 0..1); alpha is kept.
Fmx::TAlphaColor AdjustColorBrightness(Fmx::TAlphaColor color, bool lighten, double amount);
// "AARRGGBB" (8 digits) or "RRGGBB" (6), upper case, "#" in front when asked.
// Any other digit count raises EPlainError "Digits param error. Must be 6 or 8.".
QString ColorToHex(Fmx::TAlphaColor color, int digits, bool withHash);

// Makes the brush a linear gradient running in the gradient's direction.
void ApplyGradientAngle(Fmx::TBrush& brush, const TFillGradient& gradient);
void SetSolidBrush(Fmx::TBrush& brush, Fmx::TAlphaColor color);
