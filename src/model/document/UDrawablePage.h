#pragma once
// Whether a page can be drawn: its own stored content must read, and so must
// that of every master it shows (and of the masters those show), since the
// page is drawn with them. The exports leave out and name a page that
// cannot be drawn instead of stopping at it.
#include "base/core/Error.h"

class TVellAbstractPage;

namespace DrawablePage {

// Raises EPlainError naming the page or master whose content cannot be read.
void Check(TVellAbstractPage& page);

} // namespace DrawablePage
