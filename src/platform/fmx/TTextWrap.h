#pragma once
// Breaking a paragraph into the lines that fit a width, as the canvas paints
// and measures wrapped text: at word boundaries, or anywhere inside a word
// wider than the line.
#include <QFont>
#include <QPaintDevice>
#include <QString>

#include <vector>

namespace Fmx {

// Text is laid out for a 72-dpi device, where Qt's point sizes equal
// logical pixels; layouts keep the glyph sizes of this device when drawn on
// any other, so the same text measures the same on screen, image and paper.
QPaintDevice* TextLayoutDevice();

// The text without the blanks at its end.
QString TrimTrailingBlanks(QString text);

class TTextWrap {
public:
    // Appends the lines of one paragraph (it holds no line breaks) that the
    // caller has already measured wider than width, trailing blanks
    // trimmed; it is broken without being measured whole again. Time grows
    // with the paragraph's length, also for one long word.
    static void BreakParagraph(const QString& paragraph, const QFont& font, qreal width, std::vector<QString>& out);

    // Paragraphs up to this length are laid out whole; longer ones a window
    // at a time.
    static constexpr qsizetype WholeLayoutLimit = 4096;
};

} // namespace Fmx
