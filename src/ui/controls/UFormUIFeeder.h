#pragma once
// Feeds a window's mouse and wheel events to a TFormUIManager before the
// window's controls see them. A window hands its events over from a
// TWindowEventTap; a wheel step a handler marked as handled goes no further.
#include "ui/controls/URootUI.h"

class QEvent;

class TFormUIFeeder {
public:
    // Hands one event to the manager; true when the event is consumed.
    static bool Feed(TFormUIManager& manager, QEvent* event);
};
