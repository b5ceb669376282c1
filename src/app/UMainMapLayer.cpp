/*
 * Cover stretches a view over the area, watches the area for resizes and suspends the application
 * status. Uncover reverses this, and the destructor calls it too.
 */
#include "app/UMainMapLayer.h"

#include "base/options/UAppStatus.h"

#include <QEvent>

TMainMapLayer::TMainMapLayer(QWidget& area) : FArea(&area) {}

TMainMapLayer::~TMainMapLayer()
{
    Uncover();
}

void TMainMapLayer::Cover(QWidget* view)
{
    FView = view;
    view->setGeometry(FArea->rect());
    view->show();
    view->raise();
    // A second Cover without Uncover still leaves one filter, since Qt moves an installed filter
    // instead of adding it twice.
    FArea->installEventFilter(this);
    // Only a status this layer took is given back here: one held by
    // another task stays that task's.
    if (!FCovered && AppStatusManager()->AppStatus() == TVellAppStatus::asNormal) {
        AppStatusManager()->SetAppStatus(TVellAppStatus::asSuspend);
        // Read back, so that FCovered is set only when the change took effect.
        FCovered = AppStatusManager()->AppStatus() == TVellAppStatus::asSuspend;
    }
}

void TMainMapLayer::Uncover()
{
    if (FArea) {
        FArea->removeEventFilter(this);
    }
    if (FView) {
        FView->hide();
    }
    FView = nullptr;
    if (FCovered) {
        // Cleared first, so a repeated Uncover, such as the destructor's, restores nothing.
        FCovered = false;
        AppStatusManager()->RestoreAppStatus(TVellAppStatus::asSuspend);
    }
}

bool TMainMapLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == FArea && FView && event->type() == QEvent::Resize) {
        FView->setGeometry(FArea->rect());
    }
    return QObject::eventFilter(watched, event);
}
