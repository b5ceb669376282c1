#include "ui/controls/UPopupPlacement.h"

#include "ui/controls/UFormUtils.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// The first coordinate at which a length fits between low and high (one
// past the end), as close to wanted as it can be.
int Clamp(int wanted, int length, int low, int high)
{
    return std::max(low, std::min(wanted, high - length));
}

// Along one axis: after the anchor's end when asked and it fits, before
// its start when only that fits, else where it was asked, clamped.
int Along(int anchorStart, int anchorEnd, int length, bool after, int low, int high)
{
    const int behind = anchorEnd;
    const int before = anchorStart - length;
    const bool fitsBehind = behind + length <= high;
    const bool fitsBefore = before >= low;
    int wanted = after ? behind : before;
    if (after && !fitsBehind && fitsBefore)
        wanted = before;
    else if (!after && !fitsBefore && fitsBehind)
        wanted = behind;
    return Clamp(wanted, length, low, high);
}

// The area a pop-up may take: for one drawn inside a window, the part of
// the screen area that window covers.
QRect AreaFor(const QWidget& popup, const QWidget* opener)
{
    QRect area = PopupPlacement::ScreenArea(opener ? opener : &popup);
    if (!popup.isWindow() && popup.parentWidget()) {
        const QWidget* parent = popup.parentWidget();
        area &= QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size());
    }
    return area;
}

// A window's own area is placed, not its frame: a pop-up has none where it
// runs, and the frame a test platform draws must not shift it.
void MoveTo(QWidget& popup, const QRect& global)
{
    if (popup.isWindow() || !popup.parentWidget())
        popup.setGeometry(global);
    else
        popup.setGeometry(QRect(popup.parentWidget()->mapFromGlobal(global.topLeft()), global.size()));
}

} // namespace

namespace PopupPlacement {

QRect Beside(const QRect& anchor, const QSize& size, TPopupSide side, const QRect& area)
{
    const QSize fitted = size.boundedTo(area.size());
    const int areaRight = area.left() + area.width();
    const int areaBottom = area.top() + area.height();
    const int anchorRight = anchor.left() + anchor.width();
    const int anchorBottom = anchor.top() + anchor.height();
    int x = 0;
    int y = 0;
    if (side == TPopupSide::Below || side == TPopupSide::Above) {
        x = Clamp(anchor.left(), fitted.width(), area.left(), areaRight);
        y = Along(anchor.top(), anchorBottom, fitted.height(), side == TPopupSide::Below, area.top(), areaBottom);
    } else {
        x = Along(anchor.left(), anchorRight, fitted.width(), side == TPopupSide::Right, area.left(), areaRight);
        y = Clamp(anchor.top(), fitted.height(), area.top(), areaBottom);
    }
    return QRect(QPoint(x, y), fitted);
}

QRect ScreenArea(const QWidget* opener)
{
    const QWidget* main = MainForm();
    const QWidget* holder = main && main->isVisible() ? main : opener ? opener->window() : nullptr;
    const QScreen* screen = holder && holder->screen() ? holder->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(QPoint(0, 0), QSize(1 << 20, 1 << 20));
}

void PlaceBeside(QWidget& popup, const QWidget& opener, TPopupSide side)
{
    const QRect anchor(opener.mapToGlobal(QPoint(0, 0)), opener.size());
    MoveTo(popup, Beside(anchor, popup.size(), side, AreaFor(popup, &opener)));
}

} // namespace PopupPlacement
