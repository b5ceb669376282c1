/*
 * Turns Qt's key, modifier and mouse button values into the numbers and flags that form messages
 * carry. The three functions keep no state and depend on nothing but their arguments, so they can
 * be called in any order. Input without a counterpart does not fail: an unknown key becomes 0 and
 * an unlisted button becomes Left.
 */
#include "ui/controls/UVirtualKeys.h"

#include <QtGlobal>

#include <array>
#include <utility>

namespace {

// Keys whose Qt number differs from the virtual-key code. Letters and digits
// share their numbers and are handled apart.
constexpr std::array<std::pair<int, quint16>, 40> kKeys{{
    {Qt::Key_Backspace, 8},   {Qt::Key_Tab, 9},         {Qt::Key_Backtab, 9},    {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},      {Qt::Key_Shift, 16},      {Qt::Key_Control, 17},   {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},      {Qt::Key_CapsLock, 20},   {Qt::Key_Escape, 27},    {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},     {Qt::Key_PageDown, 34},   {Qt::Key_End, 35},       {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},       {Qt::Key_Up, 38},         {Qt::Key_Right, 39},     {Qt::Key_Down, 40},
    {Qt::Key_Print, 44},      {Qt::Key_Insert, 45},     {Qt::Key_Delete, 46},    {Qt::Key_Menu, 93},
    {Qt::Key_Asterisk, 106},  {Qt::Key_Equal, 187},     {Qt::Key_Plus, 187},     {Qt::Key_Comma, 188},
    {Qt::Key_Minus, 189},     {Qt::Key_Period, 190},    {Qt::Key_Slash, 191},    {Qt::Key_QuoteLeft, 192},
    {Qt::Key_BracketLeft, 219}, {Qt::Key_Backslash, 220}, {Qt::Key_BracketRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_Semicolon, 186}, {Qt::Key_NumLock, 144},   {Qt::Key_ScrollLock, 145}, {Qt::Key_Help, 47},
}};

// For these two ranges Qt's number is already the virtual-key code, so the caller can narrow it
// unchanged: Qt::Key_A is 65 and stays 65.
bool IsLetterOrDigit(int qtKey)
{
    return (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z);
}

} // namespace

quint16 VirtualKeyFromQtKey(int qtKey)
{
    if (IsLetterOrDigit(qtKey))
        return quint16(qtKey);
    // The function keys run without gaps in both numberings, so the distance from F1 carries over:
    // F5 is 4 past F1 and gives 116.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return quint16(112 + (qtKey - Qt::Key_F1));
    // Several Qt keys may share one code, as Tab and Backtab both give 9; the Shift flag from
    // ShiftStateFromQt tells them apart.
    for (const auto& [qt, vk] : kKeys)
        if (qt == qtKey)
            return vk;
    return 0;
}

Fmx::TShiftState ShiftStateFromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    Fmx::TShiftState state;
    if (modifiers & Qt::ShiftModifier)
        state |= Fmx::TShiftStateFlag::Shift;
    if (modifiers & Qt::AltModifier)
        state |= Fmx::TShiftStateFlag::Alt;
    if (modifiers & Qt::ControlModifier)
        state |= Fmx::TShiftStateFlag::Ctrl;
    if (buttons & Qt::LeftButton)
        state |= Fmx::TShiftStateFlag::Left;
    if (buttons & Qt::RightButton)
        state |= Fmx::TShiftStateFlag::Right;
    if (buttons & Qt::MiddleButton)
        state |= Fmx::TShiftStateFlag::Middle;
    return state;
}

Fmx::TMouseButton MouseButtonFromQt(Qt::MouseButton button)
{
    // NoButton and the extra side buttons fall to the default and count as Left.
    switch (button) {
    case Qt::RightButton: return Fmx::TMouseButton::Right;
    case Qt::MiddleButton: return Fmx::TMouseButton::Middle;
    default: return Fmx::TMouseButton::Left;
    }
}
