#pragma once
// The request layer's busy indicator on screen: the program's one spinner,
// shown over the window the user waits in (a modal dialog, else the main
// window) while a web call runs, and taken away when it ends.
#include "base/web/HttpHooks.h"

#include <QObject>

class QWidget;

class TWidgetBusyIndicator : public IBusyIndicator {
public:
    // Calls still running when the program's indicator goes leave no
    // spinner behind.
    ~TWidgetBusyIndicator() override;

    // The calls' owners are not widgets: the spinner goes on the window the
    // user is looking at. A dialog starts its call as it is being shown,
    // before it counts as the modal window: the spinner is placed on the
    // next turn of the event loop, when it does (a call answered before then
    // shows none).
    // Calls overlap: the spinner stays until the last one that showed it
    // has ended.
    void ShowOn(Rtl::TFreeNotifier* owner) override;
    void Hide() override;

    static QWidget* TargetWindow();

private:
    // Drops a placement still waiting when hidden or destroyed first.
    QObject FPlacement;
    int FRunning = 0;
};
