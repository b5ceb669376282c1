#pragma once
// A text of one plain line measured with the font metrics alone. The
// canvas's measure splits a text into lines and shapes each into a layout
// it keeps for painting; a text kind sized to its text paints in its own
// box, so that layout is never used, and making and keeping it costs about
// three times the metrics' measure. For a plain line both give the same
// width and line height.
#include "platform/fmx/TCanvas.h"

#include <QFontMetricsF>
#include <QSizeF>
#include <QString>

#include <optional>

class TVellOneLineText {
public:
    // The width and the line height of text in font; nothing unless text is
    // one plain left-to-right line, which the canvas then measures.
    static std::optional<QSizeF> SizeOf(const Fmx::TFont& font, const QString& text);

private:
    // The metrics of font on the canvas's layout device, kept for the next
    // text on the GUI thread; null on other threads.
    static const QFontMetricsF* GuiThreadMetricsOf(const Fmx::TFont& font);
    // Not empty and without line or paragraph breaks, control characters,
    // objects, soft hyphens or text of another direction: the layout and the
    // metrics could tell those apart.
    static bool IsPlainLine(const QString& text);
};
