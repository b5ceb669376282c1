#pragma once
// The container kinds as samples away from their defaults, each with the
// children the canvas gives a new one.
#include "KindTestSupport.h"

namespace KindTest {

void UseEnglishContainerTexts();
QList<TVellComponent*> BuildContainerKinds(TKindPage& page);

} // namespace KindTest
