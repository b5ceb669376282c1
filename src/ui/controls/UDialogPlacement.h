#pragma once
// Where a dialog's panel goes when it opens: centred on the main window, so a
// user with a window smaller than the screen sees it over their work and not
// hanging past the window's edge; centred on the screen when there is no
// main window to go by; and always kept on the screen's usable area.
#include <QPoint>
#include <QRect>
#include <QSize>

// The top-left corner for a panel of `panel` size. `owner` is the main
// window's geometry (invalid when it is hidden or minimised), `screen` the
// usable area of the screen the dialog shows on.
QPoint PlaceDialogPanel(QSize panel, const QRect& owner, const QRect& screen);
