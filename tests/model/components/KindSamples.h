#pragma once
// One component of every basic kind with its properties set away from the
// defaults, family by family, as the kind tests and the page of all kinds
// use them.
#include "KindTestSupport.h"

namespace KindTest {

QList<TVellComponent*> BuildLabels(TKindPage& page);
QList<TVellComponent*> BuildShapes(TKindPage& page);
QList<TVellComponent*> BuildButtons(TKindPage& page);
QList<TVellComponent*> BuildCheckBoxes(TKindPage& page);
QList<TVellComponent*> BuildSliders(TKindPage& page);
QList<TVellComponent*> BuildPageControls(TKindPage& page);
// Every family, in the order above.
QList<TVellComponent*> BuildAllKinds(TKindPage& page);

} // namespace KindTest
