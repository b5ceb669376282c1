#pragma once
// One component of every connector, comment and layout kind with its
// properties set away from the defaults, as their kind tests and the page
// holding all of them use them.
#include "KindTestSupport.h"

class TVellArrowBase;

namespace KindTest {

// Puts a connector's points at these places, its position at (0, 0).
void PlaceConnector(TVellArrowBase& com, QPointF start, QPointF end, QPointF control);

QList<TVellComponent*> BuildConnectors(TKindPage& page);
QList<TVellComponent*> BuildComments(TKindPage& page);
QList<TVellComponent*> BuildLayouts(TKindPage& page);
// The three families, in that order.
QList<TVellComponent*> BuildMarkKinds(TKindPage& page);
// The English texts these kinds show by default (the tests load no
// language).
void UseEnglishMarkTexts();

} // namespace KindTest
