#include "platform/fmx/TTextWrap.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>
#include <utility>

namespace Fmx {

QString TrimTrailingBlanks(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

namespace {

// Characters kept between an accepted line's end and the window's cut, so
// that shaping across the cut (kerning, joined glyphs) cannot move a break.
constexpr qsizetype CutMargin = 8;

// A window end at or after wanted that splits neither a surrogate pair nor
// a character from the marks that follow it.
qsizetype ClusterEnd(const QString& paragraph, qsizetype wanted)
{
    qsizetype end = std::min(wanted, paragraph.size());
    while (end < paragraph.size()
           && (paragraph.at(end).isLowSurrogate() || paragraph.at(end).isMark()
               || paragraph.at(end).unicode() == 0x200D || paragraph.at(end - 1).unicode() == 0x200D))
        ++end;
    return end;
}

// The [start, length) spans of the lines the layout breaks text into.
std::vector<std::pair<qsizetype, qsizetype>> LayoutLines(const QString& text, const QFont& font, qreal width)
{
    QTextLayout layout(text, font, TextLayoutDevice());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    std::vector<std::pair<qsizetype, qsizetype>> spans;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(std::max<qreal>(width, 0));
        spans.emplace_back(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return spans;
}

// How many characters a window should hold to give several lines at once.
qsizetype FirstWindow(const QFont& font, qreal width)
{
    const qreal average = std::max<qreal>(1, QFontMetricsF(font, TextLayoutDevice()).averageCharWidth());
    return std::max<qsizetype>(256, qsizetype(8 * std::max<qreal>(width, 0) / average));
}

} // namespace

QPaintDevice* TextLayoutDevice()
{
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32_Premultiplied);
        image.setDotsPerMeterX(qRound(72 / 0.0254));
        image.setDotsPerMeterY(qRound(72 / 0.0254));
        return image;
    }();
    return &device;
}

void TTextWrap::BreakParagraph(const QString& paragraph, const QFont& font, qreal width, std::vector<QString>& out)
{
    width += 1;
    const size_t before = out.size();
    // The layout measures a whole unbroken run before it breaks it anywhere,
    // again for every line: over one long word that is quadratic. A long
    // paragraph is therefore laid out a window at a time, and only the lines
    // that end well before the window's cut are kept; the cut cannot have
    // moved their breaks, so the lines are the same as of a whole layout.
    qsizetype start = 0;
    qsizetype window = paragraph.size() <= WholeLayoutLimit ? paragraph.size() : FirstWindow(font, width);
    while (start < paragraph.size()) {
        const qsizetype end = ClusterEnd(paragraph, start + window);
        const bool last = end == paragraph.size();
        const QString text = start == 0 && last ? paragraph : paragraph.mid(start, end - start);
        qsizetype taken = 0;
        for (const auto& [lineStart, lineLength] : LayoutLines(text, font, width)) {
            if (lineLength <= 0 || (!last && lineStart + lineLength > text.size() - CutMargin))
                break;
            out.push_back(TrimTrailingBlanks(text.mid(lineStart, lineLength)));
            taken = lineStart + lineLength;
        }
        if (last)
            break;
        if (taken == 0)
            window *= 2; // not one whole line ends in the window
        start += taken;
    }
    if (out.size() == before)
        out.push_back(QString());
}

} // namespace Fmx
