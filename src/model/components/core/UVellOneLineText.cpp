#include "model/components/core/UVellOneLineText.h"

#include "platform/fmx/GuiThreadCache.h"
#include "platform/fmx/TTextWrap.h"

#include <QFontMetricsF>

#include <optional>

std::optional<QSizeF> TVellOneLineText::SizeOf(const Fmx::TFont& font, const QString& text)
{
    if (!IsPlainLine(text))
        return std::nullopt;
    // On the device the canvas lays text out on, so that a point is a
    // logical pixel as there.
    if (const QFontMetricsF* metrics = GuiThreadMetricsOf(font))
        return QSizeF(metrics->horizontalAdvance(text), metrics->height());
    const QFontMetricsF metrics(font.ToQFont(), Fmx::TextLayoutDevice());
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

namespace {

struct TLastMetrics {
    Fmx::TFont Font;
    QPaintDevice* Device = nullptr;
    std::optional<QFontMetricsF> Metrics;
};

} // namespace

const QFontMetricsF* TVellOneLineText::GuiThreadMetricsOf(const Fmx::TFont& font)
{
    // A page's captions mostly share one font, and a font made anew looks
    // its face up again before it measures: the last one is kept. The font
    // keeps up with changes to the installed fonts itself.
    TLastMetrics* const kept = Fmx::GuiThreadCache<TLastMetrics>();
    if (!kept)
        return nullptr;
    TLastMetrics& last = *kept;
    QPaintDevice* const device = Fmx::TextLayoutDevice();
    if (!last.Metrics || last.Device != device || !(last.Font == font)) {
        last.Metrics.emplace(font.ToQFont(), device);
        last.Font = font;
        last.Device = device;
    }
    return &*last.Metrics;
}

bool TVellOneLineText::IsPlainLine(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            ++i;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0xAD || c == 0x2028 || c == 0x2029 || c == 0xFFFC)
            return false;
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
