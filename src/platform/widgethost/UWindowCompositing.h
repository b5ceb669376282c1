#pragma once
// Whether the window system blends translucent windows with what lies
// beneath them. Only then may a window draw a soft shadow into a transparent
// margin of its own: without a compositing manager (plain X11) the margin's
// transparent pixels show as solid black around the window.
#include <optional>

// Asked each time a window is made: a compositing manager may start or stop
// while the program runs.
bool IsWindowCompositingAvailable();

// Pins the answer (tests); an empty value gives the window system's own
// answer back.
void OverrideWindowCompositing(std::optional<bool> value);
