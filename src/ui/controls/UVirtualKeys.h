#pragma once
// The key numbers that form messages carry: the desktop's 16-bit virtual-key
// codes (Tab 9, Return 13, Escape 27, A 65...). Qt works with its own key
// numbers; this converts them.
#include "platform/fmx/TControlTypes.h"

#include <Qt>
#include <QtGlobal>

// 0 for a key that has no virtual-key code.
quint16 VirtualKeyFromQtKey(int qtKey);

// The modifier and button state of an input event.
Fmx::TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
Fmx::TMouseButton MouseButtonFromQt(Qt::MouseButton button);
