#pragma once
// Ownership of a presenter by the window (any QObject) that outlives it: when
// the owner dies, the owned object is freed.
#include "platform/rtl/TFreeNotifier.h"

#include <QMetaObject>

class QObject;

class TOwnerLink {
public:
    TOwnerLink() = default;
    TOwnerLink(const TOwnerLink&) = delete;
    TOwnerLink& operator=(const TOwnerLink&) = delete;
    ~TOwnerLink() { Detach(); }

    // A null owner leaves the owned object to its creator.
    void Attach(Rtl::TFreeNotifier* owned, QObject* owner);
    void Detach();

private:
    QMetaObject::Connection FConnection;
};
