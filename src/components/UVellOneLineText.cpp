/*
 * Measures text that fits on one line from font metrics alone, without a text layout. IsPlainLine
 * decides which texts qualify; for the others SizeOf returns no value, and the caller has to
 * measure them another way.
 */
#include "components/UVellOneLineText.h"

#include "Platform/Fmx/TTextWrap.h"

#include <QFontMetricsF>

std::optional<QSizeF> TVellOneLineText::SizeOf(const Fmx::TFont& font, const QString& text)
{
    if (!IsPlainLine(text))
        return std::nullopt;
    // On the device the canvas lays text out on, so that a point is a
    // logical pixel as there.
    const QFontMetricsF metrics(font.ToQFont(), Fmx::TextLayoutDevice());
    // The height is the font's line height, not that of the letters, so "a" and "A" come out
    // equally high.
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

bool TVellOneLineText::IsPlainLine(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i], text[++i]);
        // Refuses control characters, tab and line feed among them, as well as the soft hyphen,
        // the line and paragraph separators and the object replacement character.
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x2028 || c == 0x2029 || c == 0xFFFC)
            return false;
        // One right-to-left letter, Arabic number or directional control is enough to refuse the
        // whole text.
        switch (QChar::direction(c)) {
        case QChar::DirR:
        case QChar::DirAL:
        case QChar::DirAN:
        case QChar::DirRLE:
        case QChar::DirRLO:
        case QChar::DirRLI:
        case QChar::DirLRE:
        case QChar::DirLRO:
        case QChar::DirLRI:
        case QChar::DirFSI:
        case QChar::DirPDF:
        case QChar::DirPDI:
            return false;
        default:
            break;
        }
    }
    return true;
}
