#pragma once
// One component of each web and desktop widget kind (hot spot to timer)
// with its properties set away from the defaults, as the kind tests and the
// page of these kinds use them.
#include "KindTestSupport.h"

namespace KindTest {

// The English default texts of these kinds, as the language file holds them
// (the tests load no language).
void UseEnglishExtendedKindTexts();

// Every kind once, the timer last.
QList<TVellComponent*> BuildExtendedKinds(TKindPage& page);

} // namespace KindTest
