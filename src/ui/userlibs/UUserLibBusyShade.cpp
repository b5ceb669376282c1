/*
 * Covers a widget with a grey layer by placing a sibling on top of it, so both share the parent's
 * coordinates and the geometry can be copied over directly. SetOn disables the covered widget,
 * starts the spinner and brings the layer to the front. An event filter on the covered widget
 * keeps the layer aligned afterwards.
 */
#include "ui/userlibs/UUserLibBusyShade.h"

#include "ui/controls/UProgressIndicator.h"

#include <QEvent>
#include <QPainter>

TUserLibBusyShade::TUserLibBusyShade(QWidget& covered) : QWidget(covered.parentWidget()), FCovered(covered)
{
    setObjectName(QStringLiteral("Rect_SyncHint"));
    Ani_SyncProcess = new TActivityIndicator(this);
    Ani_SyncProcess->setObjectName(QStringLiteral("Ani_SyncProcess"));
    FCovered.installEventFilter(this);
    // A child that was never hidden would appear together with its parent.
    hide();
}

void TUserLibBusyShade::SetOn(bool on)
{
    FCovered.setEnabled(!on);
    Ani_SyncProcess->SetSpinning(on);
    if (on) {
        // Taken again at each start, before the shade is shown.
        FollowCovered();
        show();
        raise();
    } else {
        hide();
    }
}

bool TUserLibBusyShade::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FCovered && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        FollowCovered();
    // The event is only watched; the covered widget still gets it.
    return QWidget::eventFilter(watched, event);
}

void TUserLibBusyShade::FollowCovered()
{
    setGeometry(FCovered.geometry());
    Ani_SyncProcess->move((width() - TActivityIndicator::Side) / 2, (height() - TActivityIndicator::Side) / 2);
}

void TUserLibBusyShade::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setOpacity(0.4);
    painter.fillRect(rect(), QColor(0xB0, 0xB0, 0xB0));
}
