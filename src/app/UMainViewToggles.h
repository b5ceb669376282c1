#pragma once
// The two view switches of the window's bar: whether components show their
// link, interaction and remark marks, and whether the components outside a
// group being edited stay visible behind it. Each is remembered in the
// options and reaches the open canvas at once; a canvas made later reads
// the options.
#include "base/core/TEvent.h"

#include <functional>

class QHBoxLayout;
class QToolButton;
class QWidget;
class TVellPageWorker;

class TMainViewToggles {
public:
    struct THost {
        // The open canvas, or null.
        std::function<TVellPageWorker*()> Worker;
        // The targets shown for a link under the pointer go with the marks.
        std::function<void()> HideLinkTargets;
    };

    TMainViewToggles(QWidget& bar, QHBoxLayout& row, THost host);
    TMainViewToggles(const TMainViewToggles&) = delete;
    TMainViewToggles& operator=(const TMainViewToggles&) = delete;

    // The buttons show the options again after they changed elsewhere (the
    // options dialog), and the canvas follows a changed mark setting.
    void SyncWithOptions();
    // A new canvas: the switches follow its options, and the background
    // switch is offered only while a group is being edited.
    void AttachWorker(TVellPageWorker& worker);

    QToolButton* LinksFlagButton() const { return Btn_ShowComLinksFlag; }
    QToolButton* GroupBackgroundButton() const { return Btn_ShowEditGroupBackground; }

private:
    void ShowComLinksFlag(bool shown);
    void ShowEditGroupBackground(bool shown);

    void FollowGroupChain(TVellPageWorker& worker);

    THost FHost;
    TEvent<>::TSubscription FGroupChainChanged;
    QToolButton* Btn_ShowComLinksFlag = nullptr;
    QToolButton* Btn_ShowEditGroupBackground = nullptr;
};
