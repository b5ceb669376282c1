/*
 * Keeps one process-wide finder pointer, null until set and never freed here, and builds glyph
 * names.
 */
#include "model/components/core/UVellIconFinderIntf.h"

#include <atomic>

namespace {
std::atomic<IVellIconFinder*> GFinder{nullptr};
}

void SetVellIconFinder(IVellIconFinder* finder)
{
    GFinder = finder;
}

IVellIconFinder* VellIconFinder()
{
    return GFinder;
}

QString SvgIconName(const QString& fontName, int code)
{
    // Only the digits are upper-cased: font Ab with code 0xe5 gives Ab_00E5.svg.
    return fontName + QLatin1Char('_') + QStringLiteral("%1").arg(code, 4, 16, QLatin1Char('0')).toUpper() +
           QStringLiteral(".svg");
}
