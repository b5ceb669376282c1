#pragma once
// The container kinds as samples away from their defaults, each with the
// children the canvas gives a new one.
#include "KindTestSupport.h"

namespace KindTest {

void UseEnglishContainerTexts();
QList<TVellComponent*> BuildContainerKinds(TKindPage& page);
// A repeater of 3 x 2 cells, one detached, with separators and a border,
// and a composite combo box with items.
QList<TVellComponent*> BuildRepeaterKinds(TKindPage& page);

} // namespace KindTest
