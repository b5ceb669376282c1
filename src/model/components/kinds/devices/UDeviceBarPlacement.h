#pragma once
// Where a new status bar goes on a page that draws a device: a phone shell
// draws a status bar of its own at the top of its screen, so a status bar
// put down over that bar (or over the frame above the screen) lands just
// under it, across the screen, instead of half over it. A phone shown full
// screen has no bar of its own, and the new bar then takes the screen's top.
class TVellComponent;

namespace DeviceBarPlacement {

// For a status bar just created in a group: moved to the top of the screen
// of the first device shell of the group whose screen it crosses while its
// top lies above that screen's content. True when it moved.
bool PlaceNewStatusBar(TVellComponent& com);

} // namespace DeviceBarPlacement
