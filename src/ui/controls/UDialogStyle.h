#pragma once
// The look shared by every dialog: colours and the style sheet of its buttons,
// edits and labels. Buttons pick their look by the style name they carry in
// the "plvStyle" property ("ButtonRedstyle" for the main answer,
// "buttonstyle" for the others, "buttongreenstyle" for actions inside the
// content).
#include "platform/fmx/TBrush.h"

#include <QString>

class QWidget;

namespace DialogStyle {

constexpr Fmx::TAlphaColor Accent = 0xFF41C7D6;
constexpr Fmx::TAlphaColor AccentDark = 0xFF2FB0BF;
constexpr Fmx::TAlphaColor Text = 0xFF333333;
constexpr Fmx::TAlphaColor PanelStroke = 0xFF909090;

// The style sheet that a dialog puts on itself.
QString StyleSheet();
// Gives a widget the named button look.
void SetStyleName(QWidget* widget, const QString& styleName);

} // namespace DialogStyle
