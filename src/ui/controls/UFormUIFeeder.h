#pragma once
// Feeds a window's mouse, wheel, key and resize events to a TFormUIManager
// before the window's controls see them. A wheel step a handler marked as
// handled, and a key a handler set to 0, go no further.
#include "ui/controls/URootUI.h"

#include "ui/controls/UWindowEventTap.h"

#include <QPointer>

class QEvent;
class QWidget;

class TFormUIFeeder {
public:
    // The manager must outlive the window or the feeder.
    TFormUIFeeder(QWidget* window, TFormUIManager& manager);
    ~TFormUIFeeder();

    // Hands one event to the manager; true when the event is consumed.
    static bool Feed(TFormUIManager& manager, QEvent* event);

private:
    QPointer<TWindowEventTap> FTap; // owned by the window
};
