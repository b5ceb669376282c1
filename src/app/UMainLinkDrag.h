#pragma once
// Link dragging for the main window: the drag manager made with the first
// canvas, the hooks on the link points of each new single selection and on
// the property area's link list, and a finished drag turned into one
// undoable change: a page target through the component's "LinkContent"
// property, an interaction target as one interaction step.
#include "base/core/TEvent.h"

#include <QPointF>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TInteractiveEntry;
class TOutlineTreeView;
class TProjectManager;
class TVellComponent;
class TVellLink;
class TVellLinkDragManager;
class TVellPage;
class TVellOutlineLinkDrag;
class TVellPageWorker;
class TVellProjectTreeLinkDrag;
class TVellPropPanelContainer;
struct TTriggerRecord;

// What link dragging needs of the main window.
struct TMainLinkDragHost {
    // The window the drag line and the indicators cover; owns the dialogs.
    QWidget* Window = nullptr;
    std::function<TVellPageWorker*()> Worker;
    std::function<TProjectManager*()> ProjectManager;
    std::function<TVellPropPanelContainer*()> PropWindow;
    std::function<TOutlineTreeView*()> Outline;
    std::function<TVellComponent*()> SingleSelectedCom;
    std::function<int(QDialog&)> RunDialog;
    std::function<void(const QString&)> Alert;
    // Told after a drag changed the project.
    std::function<void()> OnChanged;
    // Whether the project tree is on screen: hovering a link points from
    // the tree to the canvas only then.
    std::function<bool()> ProjectTreeShown;
};

class TMainLinkDrag {
public:
    explicit TMainLinkDrag(TMainLinkDragHost host);
    ~TMainLinkDrag();
    TMainLinkDrag(const TMainLinkDrag&) = delete;
    TMainLinkDrag& operator=(const TMainLinkDrag&) = delete;

    // Null until the first canvas.
    TVellLinkDragManager* Manager() const { return FManager.get(); }
    // Makes the manager on the first call and points it at the worker.
    void AttachWorker(TVellPageWorker& worker);
    // The property area's list was filled anew: hooks its handles.
    void HookLinkListDragButtons();
    // The project closes: nothing may point into it.
    void DetachProject();
    // Makes the source's entry target the component with the event and
    // command chosen in the settings dialog, one undo step. False, changing
    // nothing, when the dialog is cancelled or the target refuses.
    bool CompleteInteractiveTarget(TVellComponent* source, TInteractiveEntry* entry, const QString& targetID,
                                   const QString& paramName, const QVariant& value);

private:
    void CreateManager();
    void HookLinkDragButtons();
    void AttachPanels();
    void ShowNoTargetPrompt(int dragType);
    void LinkHoverEnter(TVellComponent* com, const TTriggerRecord& trigger);
    // The card of a link's target page on the canvas at workerPos, or its
    // going; only for a valid link to a page the project has.
    void ShowTargetPageThumb(TVellLink* link, const QPointF& workerPos, qreal anchorWidth, bool show);

    TMainLinkDragHost FHost;
    std::unique_ptr<TVellLinkDragManager> FManager;
    TEvent<TVellPage*>::TSubscription FBeforePageLoad;
    TEvent<TVellComponent*, const TTriggerRecord&>::TSubscription FLinkHoverEnter;
    TEvent<TVellComponent*>::TSubscription FLinkHoverLeave;
    // The property area filled its link rows again: their handles are new.
    TEvent<>::TSubscription FPropertiesShown;
    std::unique_ptr<TVellProjectTreeLinkDrag> FTree;
    std::unique_ptr<TVellOutlineLinkDrag> FOutline;
};
