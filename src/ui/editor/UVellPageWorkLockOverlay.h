#pragma once
// The cover over the editing area while a team page is locked by nobody or
// by someone else: it lies over the visible part of the page, swallows the
// pointer, and on a click tells why nothing can be edited, offering to take
// the page's edit lock when nobody holds it. Outside team projects it never
// shows.
#include "base/core/TEvent.h"
#include "model/history/TEditRefusal.h"
#include "platform/widgethost/TControlHost.h"
#include "platform/rtl/TMessageManager.h"

#include <functional>

class TVellPage;
class TVellPageWorker;
class TVellPageWorkerLockLayer;

class TVellPageWorkLockOverlay : public Fmx::TControlHost {
public:
    explicit TVellPageWorkLockOverlay(QWidget* parent);
    ~TVellPageWorkLockOverlay() override;

    // Follows the worker's pages: each page loaded shows or hides the cover
    // by its own lock, so no cover outlives the page or project it was for.
    void SetWorker(TVellPageWorker* worker);
    TVellPageWorkerLockLayer& LockLayer() const { return *FLayer; }
    // What the page-locked message says, with the project kind in force.
    void ApplyPageLocked(bool isCanEdit);

    // The user asked on the panel to take the edit lock; by default the
    // project's lock command.
    std::function<void()> OnChangeLock;

private:
    bool CurrentPageIsFree() const;
    void FollowCurrentPage();

    TVellPageWorker* FWorker = nullptr;
    TVellPageWorkerLockLayer* FLayer = nullptr;
    Rtl::TMessageManager::TSubscriptionId FSubscription = 0;
    TEvent<TVellPage*>::TSubscription FPageLoaded;
    TEvent<TEditRefusal>::TSubscription FRefusalChanged;
};
