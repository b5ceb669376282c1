/*
 * Turns a sync state into one of two pictures, or none, and stretches it over a fixed 20 by 20
 * badge.
 */
#include "ui/panels/USyncButton.h"

#include "base/utils/UAppRes.h"

#include <QPainter>

TSyncButton::TSyncButton(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("SyncStateBadge"));
    setFixedSize(20, 20);
    // Clicks reach the sync button below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TSyncButton::SetSyncState(TSyncState value)
{
    // Skipping is right even for the first call: the initial SyNone already goes with a null
    // picture.
    if (value == FSyncState)
        return;
    FSyncState = value;
    switch (value) {
    case TSyncState::SyNone:
        FPicture = QImage();
        break;
    case TSyncState::SyFinish:
        FPicture = SyncStateNoneImage();
        break;
    // States other than SyNone and SyFinish share this one picture.
    default:
        FPicture = SyncStateExceptImage();
        break;
    }
    update();
}

void TSyncButton::paintEvent(QPaintEvent*)
{
    if (FPicture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), FPicture);
}
