/*
 * Paints a small image that is switched by mouse presses and releases on another widget, seen
 * through an event filter.
 */
#include "ui/controls/UHintHelpButton.h"

#include <QEvent>
#include <QPainter>

THelpButton::THelpButton(QWidget* parent, QWidget* master) : QWidget(parent), FMaster(master)
{
    setFixedSize(Side, Side);
    // Clicks on the image go to what lies beneath it, so it takes none itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (master)
        master->installEventFilter(this);
}

void THelpButton::ShowIcon(const QImage& icon)
{
    FShown = icon;
    update();
}

// Returning false lets the master handle its events as usual. The QPointer turns null when the
// master is destroyed, and nothing matches it then.
bool THelpButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != FMaster)
        return false;
    if (event->type() == QEvent::MouseButtonPress)
        ShowIcon(FDownIcon);
    else if (event->type() == QEvent::MouseButtonRelease)
        // What a help id should open is not settled; the release only
        // restores the image.
        ShowIcon(FUpIcon);
    return false;
}

void THelpButton::paintEvent(QPaintEvent*)
{
    if (FShown.isNull())
        return;
    QPainter painter(this);
    const QSizeF size = FShown.deviceIndependentSize();
    painter.drawImage(QRectF(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size), FShown);
}
