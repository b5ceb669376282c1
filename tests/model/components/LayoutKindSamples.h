#pragma once
// One component of each tab, window, picture and older kind with its
// properties set away from the defaults, as the kind tests and the page of
// these kinds use them.
#include "KindTestSupport.h"

namespace KindTest {

// The English default texts of these kinds, as the language file holds them
// (the tests load no language).
void UseEnglishLayoutKindTexts();

QList<TVellComponent*> BuildTabKinds(TKindPage& page);
QList<TVellComponent*> BuildWindowKinds(TKindPage& page);
QList<TVellComponent*> BuildPictureKinds(TKindPage& page);
QList<TVellComponent*> BuildOlderKinds(TKindPage& page);
// Every family, in the order above.
QList<TVellComponent*> BuildLayoutKinds(TKindPage& page);

} // namespace KindTest
