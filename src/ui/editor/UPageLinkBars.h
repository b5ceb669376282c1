#pragma once
// The link-drag bars of the one selected component and the thumbnail of a
// link's target page: one bar per link of the component, beside the link's
// hot spot, at screen size. Part of the drawn canvas; the worker owns it.
#include <QList>
#include <QPointF>
#include <QtGlobal>

#include <functional>

class TVellComponent;
class TVellPage;
class TVellPageWorker;
class TVellLinkDragButtonBar;
class TVellLinkTargetPageThumbPanel;

class TPageLinkBars {
public:
    explicit TPageLinkBars(TVellPageWorker& worker) : FW(worker) {}

    // Works out the side-by-side layout and places the bars, at once or a
    // moment later.
    void ResetLinkDragButtonbars(bool isNeedDelay);
    // Releases every bar; done on a selection change and when the page goes.
    void RemoveLinkDragButtonbars();
    // Makes the bars of the one selected component afresh.
    void CreateLinkDragButtonbars();
    // Places the bars and shows those that have room, an enabled link and
    // do not sit on a master instance.
    void ShowLinkDragButtonbars();
    const QList<TVellLinkDragButtonBar*>& LinkDragButtonbarList() const { return FLinkDragButtonbarList; }
    bool IsAllLinkItemsHoriLayout() const { return FIsAllLinkItemsHoriLayout; }
    // The thumbnail of a link's target page at pos (worker coordinates),
    // beside what shows it (anchorWidth wide, ending at pos); nothing for a
    // null page.
    void ShowLinkTargetPageThumbPanel(TVellPage* targetPage, const QPointF& pos, qreal anchorWidth = 0);
    void HideLinkTargetPagePanel();
    // The pointer left what showed the card: it goes a moment later unless
    // the pointer has come onto it meanwhile.
    void HideLinkTargetPagePanelSoon();
    TVellLinkTargetPageThumbPanel* LinkTargetPageThumbPanel() const { return FLinkTargetPagethumbPanel; }
    // Told whenever new bars were made, so that the link-drag manager can
    // hook their buttons.
    std::function<void(TVellPageWorker* sender)> OnLinkDragButtonbarsCreated;

private:
    void PlaceLinkDragButtonbars();
    QPointF CardPlace(const QPointF& pos, qreal anchorWidth, qreal zoom) const;
    TVellComponent* LinkDragSelCom() const;
    TVellPageWorker& FW;
    QList<TVellLinkDragButtonBar*> FLinkDragButtonbarList;
    TVellComponent* FSelComForCreateLinkDragButtonbars = nullptr;
    bool FIsDelayDisplayLinkDragBtn = false;
    bool FIsAllLinkItemsHoriLayout = false;
    TVellLinkTargetPageThumbPanel* FLinkTargetPagethumbPanel = nullptr;
    quint64 FPendingThumbHide = 0;
};
