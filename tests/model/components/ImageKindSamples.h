#pragma once
// One component of each kind that shows a picture file or a drawing (the
// picture, the animated GIF, the cover flow and the free drawing) with its
// properties set away from the defaults, as the kind tests and the page of
// these kinds use them. Their files are kept in the document's picture
// folder under their content key, as the editor keeps a chosen picture, so
// that a saved project carries them along.
#include "KindTestSupport.h"

namespace KindTest {

QList<TVellComponent*> BuildImageKinds(TKindPage& page);

} // namespace KindTest
