#pragma once
// Plain-text clipboard access that never raises: copied components travel as
// clipboard text too, so a failing clipboard must not break copy and paste.
#include <QString>

// The clipboard's text; empty when there is none or no clipboard.
QString GetClipboardText();
// Replaces the clipboard's content by the text; false when there is no
// clipboard to write to.
bool SetClipboardText(const QString& text);
