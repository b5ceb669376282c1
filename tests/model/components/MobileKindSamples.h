#pragma once
// One component of each mobile, chart and tree kind with its properties set
// away from the defaults, as the kind tests and the page of all kinds use
// them.
#include "KindTestSupport.h"

namespace KindTest {

// The English default texts of these kinds, as the language file holds them
// (the tests load no language).
void UseEnglishMobileKindTexts();

QList<TVellComponent*> BuildMobileKinds(TKindPage& page);

} // namespace KindTest
