/*
 * Works out where indicator marks and arrow areas lie for a given control size, and which item a
 * sideways drag leads to. The functions keep no state: a control passes in its size, direction and
 * index, and stores the results itself.
 */
#include "model/components/kinds/pictures/UVellSlideIndicators.h"

#include <algorithm>
#include <cmath>

namespace SlideIndicators {

QList<QRectF> MarkRects(int count, const QSizeF& size, TImageSliderIndicatorDirection direction, bool wholePixels)
{
    QList<QRectF> rects;
    if (count <= 0)
        return rects;
    using D = TImageSliderIndicatorDirection;
    // The last mark has no gap after it, so three marks take 3 * 26 - 10 = 68 pixels.
    const double length = count * MarkStep - (MarkStep - MarkSize);
    // On whole pixels a 101 pixel wide control starts three marks at 16 instead of 16.5. A
    // negative start, when the marks are longer than the side, is cut towards zero.
    const auto cut = [wholePixels](double v) { return wholePixels ? std::trunc(v) : v; };
    const bool row = direction == D::sidTop || direction == D::sidBottom;
    double x = 0, y = 0;
    switch (direction) {
    case D::sidTop:
        x = cut((size.width() - length) / 2);
        y = 10;
        break;
    case D::sidBottom:
        x = cut((size.width() - length) / 2);
        y = cut(size.height()) - 10 - MarkSize;
        break;
    case D::sidLeft:
        x = 10;
        y = cut((size.height() - length) / 2);
        break;
    case D::sidRight:
        x = cut(size.width() - 10 - MarkSize);
        y = cut((size.height() - length) / 2);
        break;
    }
    for (int i = 0; i < count; ++i) {
        rects << QRectF(x, y, MarkSize, MarkSize);
        (row ? x : y) += MarkStep;
    }
    return rects;
}

QRectF BackArrowRect(const QSizeF& size, TImageSliderIndicatorDirection direction)
{
    using D = TImageSliderIndicatorDirection;
    if (direction == D::sidLeft || direction == D::sidRight)
        return {};
    return QRectF(0, (size.height() - ArrowSize) / 2, ArrowSize, ArrowSize);
}

QRectF NextArrowRect(const QSizeF& size, TImageSliderIndicatorDirection direction)
{
    using D = TImageSliderIndicatorDirection;
    if (direction == D::sidLeft || direction == D::sidRight)
        return {};
    return QRectF(size.width() - ArrowSize, (size.height() - ArrowSize) / 2, ArrowSize, ArrowSize);
}

int SwipeTarget(float dx, float threshold, int index, int count, bool clampToEnds)
{
    // A distance of exactly the threshold is still a click, not a swipe.
    if (!std::isfinite(dx) || std::abs(dx) <= threshold || count < 2)
        return -1;
    const int wanted = dx < 0 ? index + 1 : index - 1;
    // Clamping returns the current end item rather than -1: at index 0, a drag to the right wants
    // -1 and gets 0.
    if (clampToEnds)
        return std::clamp(wanted, 0, count - 1);
    return wanted >= 0 && wanted < count ? wanted : -1;
}

} // namespace SlideIndicators
