#pragma once
// The reports the parts of the colour picker send to it. Colours from the
// swatch grids and the hex edit are 24-bit values with red in the low byte;
// alpha is an opacity 0..1, or -1 when the part has none (the picker keeps its
// own opacity then).
#include "platform/fmx/TBrush.h"

#include <functional>

class QObject;

using TColorChangeEvent = std::function<void(QObject* sender, quint32 color, float alpha, bool isCauseByMouse)>;
using TAlphaChangeEvent = std::function<void(QObject* sender, float opacity)>;
using TAngleChangeEvent = std::function<void(QObject* sender, int angleValue)>;
using TOnColorPanelChange = std::function<void(QObject* sender, bool isCauseMouse)>;
using TPickerColorChangedEvent = std::function<void(QObject* sender, Fmx::TAlphaColor color)>;
