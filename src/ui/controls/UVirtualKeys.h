#pragma once
// The key numbers that form messages and stored shortcuts carry: the desktop's
// 16-bit virtual-key codes (Tab 9, Return 13, Escape 27, A 65...) and shortcut
// codes with the modifier bits Shift 0x2000, Ctrl 0x4000 and Alt 0x8000. Qt
// works with its own key numbers; these convert between the two.
#include "platform/fmx/TControlTypes.h"

#include <QKeySequence>
#include <QtGlobal>

// 0 for a key that has no virtual-key code.
quint16 VirtualKeyFromQtKey(int qtKey);
// 0 (Qt::Key_unknown is not used) for a code that names no key.
int QtKeyFromVirtualKey(quint16 virtualKey);

// The modifier and button state of an input event.
Fmx::TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
Fmx::TMouseButton MouseButtonFromQt(Qt::MouseButton button);

constexpr quint16 scShift = 0x2000;
constexpr quint16 scCtrl = 0x4000;
constexpr quint16 scAlt = 0x8000;

// An empty sequence for 0 or a code whose key is unknown.
QKeySequence ShortCutFromCode(quint16 code);
// 0 for an empty sequence or a key without a virtual-key code; only the first
// chord of the sequence counts.
quint16 ShortCutToCode(const QKeySequence& shortcut);
