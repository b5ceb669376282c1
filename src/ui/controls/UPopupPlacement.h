#pragma once
// Where a pop-up window opens: beside the widget that opened it, on the side
// asked for when it fits there, on the opposite side when only that fits,
// and always whole inside the usable area of the screen that holds the main
// window. Every pop-up that places itself goes through here, so that none
// opens off the screen or on another monitor than the program.
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

enum class TPopupSide { Below, Above, Right, Left };

namespace PopupPlacement {

// The rectangle of a pop-up of the given size beside the anchor (both in
// screen coordinates), inside area. A pop-up larger than the area is cut to
// it.
QRect Beside(const QRect& anchor, const QSize& size, TPopupSide side, const QRect& area);

// The usable area of the screen that holds the program's main window; of
// the opener's screen when there is no main window, of the primary screen
// when neither is shown.
QRect ScreenArea(const QWidget* opener);

// Moves and sizes the pop-up (a window, or a child of one) beside the
// opener, in its screen's area.
void PlaceBeside(QWidget& popup, const QWidget& opener, TPopupSide side);

} // namespace PopupPlacement
