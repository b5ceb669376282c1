#pragma once
// What the image slider and the image carousel share in run mode: the shape
// and place of their indicator marks, their arrow areas, and how far a
// press must travel sideways to count as a swipe.
#include "base/utils/UGlobalTypes.h"

#include <QList>
#include <QRectF>
#include <QSizeF>

namespace SlideIndicators {

constexpr float MarkSize = 16;
constexpr float MarkStep = 26;
constexpr float ArrowSize = 48;

// One 16 x 16 mark per item, in a row (top, bottom) or a column (left,
// right) centred along the side. The slider places its first mark on whole
// pixels; the carousel keeps fractions.
QList<QRectF> MarkRects(int count, const QSizeF& size, TImageSliderIndicatorDirection direction, bool wholePixels);
// The previous and next arrow areas; empty for the side directions.
QRectF BackArrowRect(const QSizeF& size, TImageSliderIndicatorDirection direction);
QRectF NextArrowRect(const QSizeF& size, TImageSliderIndicatorDirection direction);
// The item a horizontal swipe asks for, or -1 for none: the press travelled
// more than threshold pixels (to the left: the next item, to the right:
// the previous one). With clampToEnds the slider stays on its first or last
// item; without, a swipe past the ends asks for nothing.
int SwipeTarget(float dx, float threshold, int index, int count, bool clampToEnds);

constexpr float SliderSwipeThreshold = 20;
constexpr float CarouselSwipeThreshold = 50;

} // namespace SlideIndicators
