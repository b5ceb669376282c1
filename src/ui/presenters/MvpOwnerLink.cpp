/*
 * Deletes the owned object when its owner emits destroyed, unless that object is already being
 * destroyed; one connection is held at a time.
 */
#include "ui/presenters/MvpOwnerLink.h"

#include <QObject>

void TOwnerLink::Attach(Rtl::TFreeNotifier* owned, QObject* owner)
{
    Detach();
    if (!owned || !owner)
        return;
    FConnection = QObject::connect(owner, &QObject::destroyed, [owned] {
        if (!owned->IsDestroying())
            delete owned;
    });
}

void TOwnerLink::Detach()
{
    if (FConnection)
        QObject::disconnect(FConnection);
    FConnection = {};
}
