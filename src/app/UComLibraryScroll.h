#pragma once
// The component library's panel: the basic kinds, always whole, above the
// drawer of the other groups. On a short window the two do not fit: the
// panel then scrolls instead of squeezing the drawer's open group to a few
// pixels, so the open group always shows at least two rows of kinds.
class QWidget;
class TVellDrawerGroup;

// Moves what the panel's layout holds into a vertical scroll area that fills
// the panel, and keeps two rows of the drawer's open group.
void MakeComLibraryScroll(QWidget& panel, TVellDrawerGroup& drawer);
