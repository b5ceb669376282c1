#pragma once
// Tells a canvas's listeners each time the answer to "may the page be edited
// now?" changes: run mode begins or ends, an export freezes the canvas or
// lets it go, a team page lock is taken or given back, another page comes
// onto the canvas. A panel that shows itself off while edits are refused
// comes back without waiting for any other event.
#include "base/core/TEvent.h"
#include "model/history/TEditRefusal.h"

#include <QString>

#include <functional>

class TEditRefusalWatch {
public:
    // refusal: asks for the answer now; changed: raised with each new one.
    // refusing: run first with each new answer that refuses edits, before
    // anyone is told (the canvas ends a gesture under way there: its step
    // would be dropped at the release, the change it made kept).
    TEditRefusalWatch(std::function<TEditRefusal()> refusal, TEvent<TEditRefusal>& changed,
                      std::function<void()> refusing);
    ~TEditRefusalWatch();
    TEditRefusalWatch(const TEditRefusalWatch&) = delete;
    TEditRefusalWatch& operator=(const TEditRefusalWatch&) = delete;

    // Asks again, and raises the event when the answer differs from the
    // last one told.
    void Follow();
    TEditRefusal Told() const { return FTold; }

private:
    std::function<TEditRefusal()> FRefusal;
    std::function<void()> FRefusing;
    TEvent<TEditRefusal>& FChanged;
    TEditRefusal FTold;
    TEvent<const QString&>::TSubscription FOptionChanged;
    int FLockSubscription = 0;
};
