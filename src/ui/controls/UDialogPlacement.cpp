#include "ui/controls/UDialogPlacement.h"

#include <algorithm>

namespace {

// Keeps [start, start + length) inside [low, high); when it cannot fit, its
// start (the title bar, the top-left) stays reachable.
int KeepInside(int start, int length, int low, int high)
{
    return std::max(low, std::min(start, high - length));
}

} // namespace

QPoint PlaceDialogPanel(QSize panel, const QRect& owner, const QRect& screen)
{
    const QRect around = owner.isValid() ? owner : screen;
    QPoint at(around.left() + (around.width() - panel.width()) / 2,
              around.top() + (around.height() - panel.height()) / 2);
    if (owner.isValid()) {
        // A panel larger than the window is moved to start at its edge
        // rather than hang off both sides.
        at.setX(KeepInside(at.x(), panel.width(), owner.left(), owner.left() + owner.width()));
        at.setY(KeepInside(at.y(), panel.height(), owner.top(), owner.top() + owner.height()));
    }
    if (screen.isValid()) {
        at.setX(KeepInside(at.x(), panel.width(), screen.left(), screen.left() + screen.width()));
        at.setY(KeepInside(at.y(), panel.height(), screen.top(), screen.top() + screen.height()));
    }
    return at;
}
