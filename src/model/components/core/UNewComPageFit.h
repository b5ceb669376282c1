#pragma once
// A component put down on a phone or tablet page stays on the screen it
// designs: a kind whose catalogue size is wider than the page (a table, a
// data grid, a carousel) takes the page's width, and one dropped near the
// right side moves left until its right edge meets the page's. Desktop and
// web pages are far larger than their content and keep what was dropped as
// it came.
class TVellComponent;

namespace NewComPageFit {

// For a component just created in a group of a mobile or pad page: narrowed
// to the page's width and moved left so that it ends at the page's right
// edge. True when it changed.
bool FitToMobilePage(TVellComponent& com);

} // namespace NewComPageFit
