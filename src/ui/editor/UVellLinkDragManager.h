#pragma once
// Aims page links and interactions by dragging: the manager hooks the
// link-drag buttons of the selected component (on the canvas and in the
// property panel's link list), runs the drag line over the main form, finds
// and highlights the target under the pointer (a page of the project tree,
// or a component on the canvas or in the outline) and on release reports
// the result; the main window turns it into one undoable change. A release
// over nothing changes nothing. Hovering a link point shows where its link
// and interactions lead.
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "ui/editor/UPageLinkSniffer.h"
#include "ui/editor/UVellLinkDragIntf.h"
#include "ui/editor/UVellLinkTargetIndicator.h"
#include "model/interactions/UVellLinksData.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <functional>
#include <memory>

class QWidget;
class TProjectManager;
class TVellPageWorker;
class TVellLinkDragButton;
class TVellLinkDragButtonBar;
class TInteractiveEntry;
class TVellComState;
class IUndoValue;

class TVellLinkDragManager {
public:
    using TLinkPropertyChangeEvent =
        std::function<void(const QList<TVellComponent*>& sender, const QString& propName, const QVariant& value,
                           int linkIndex, bool isRemoveAction, TVellComState* state, IUndoValue* undoValue,
                           bool isUpdateSelection)>;
    using TInteractiveTargetSelectEvent =
        std::function<void(TVellLinkDragManager* sender, TVellComponent* sourceCom, TInteractiveEntry* entry,
                           const QString& newTargetID, const QString& paramName, const QVariant& value)>;
    using TNotifyEvent = std::function<void(TVellLinkDragManager* sender)>;
    using TPromptEvent = std::function<void(TVellLinkDragManager* sender, TVellLinkDragType dragType)>;

    // mainForm: the window the drag line and the indicators cover.
    explicit TVellLinkDragManager(QWidget* mainForm);
    ~TVellLinkDragManager();
    TVellLinkDragManager(const TVellLinkDragManager&) = delete;
    TVellLinkDragManager& operator=(const TVellLinkDragManager&) = delete;

    TProjectManager* ProjectManager() const { return FProjectManager; }
    void SetProjectManager(TProjectManager* value) { FProjectManager = value; }
    TVellPageWorker* PageWorker() const;
    void SetPageWorker(TVellPageWorker* value);
    // The panels above the editor; either may be null.
    void SetPageTree(ILinkDragPageTree* value) { FPageTree = value; }
    void SetOutline(ILinkDragOutline* value) { FOutline = value; }
    // Whether the project tree panel is shown; a hidden tree is no target.
    bool ProjectPanelVisible() const { return FProjectPanelVisible; }
    void SetProjectPanelVisible(bool value) { FProjectPanelVisible = value; }

    void HookButtonBar(TVellComponent* selCom, const QList<TVellLinkDragButtonBar*>& bars);

    // Points the dragged page link at a page (empty: no target) and reports
    // it as a change of the source's "LinkContent".
    void UpdateComLink(const QString& newTargetID, const QString& newTargetTitle);

    // The arrows to the target page of a link and to the target components
    // of an entry of the source; nothing while the option for interaction
    // target flags is off.
    void ShowLinkTargetIndicator(TVellComponent* sourceCom, TVellLink* link, TInteractiveEntry* entry,
                                 bool isShowPageTarget, bool isShowComTarget);
    void ShowLinkTargetIndicator(TVellComponent* sourceCom, const TTriggerRecord& trigger, bool isShowPageTarget,
                                 bool isShowComTarget);
    void HideLinkTargetIndicator();
    const QList<TVellLinkTargetIndicator*>& Indicators() const { return FIndicatorList; }
    // The text beside the arrow onto a target component: the titles of at
    // most three commands per target, from every behaviour of every entry.
    static QString CommandTitlesText(const TVellComponent& sourceCom, const QString& targetID);

    // ---- The drag; the sniffer calls the last two, tests may too.
    void StartDrag(TVellLinkDragButton* button, Fmx::TMouseButton mouseButton);
    // The same drag begun by a press on a plain widget (a row handle of the
    // property panel's link list) for the link and entry of com. While the
    // button is down the handle keeps the pointer, so the manager follows
    // the handle's moves and its release. False when no drag starts (not
    // the left button, nothing to drag).
    bool StartDragFromWidget(QWidget* handle, TVellComponent* com, TVellLink* link, TInteractiveEntry* entry,
                             bool isDragToPageAllowed, bool isDragToComAllowed, Qt::MouseButton mouseButton);
    // The pointer rests on such a handle: where its link and entry lead.
    // Nothing while a drag runs (the drag hid the arrows on purpose).
    void PointOutTargets(TVellComponent* com, TVellLink* link, TInteractiveEntry* entry, bool isShowPageTarget,
                         bool isShowComTarget);
    void DragMove(const QPointF& formPos);
    void Drop();
    bool IsDragging() const { return FIsDragging; }
    TPageLinkSniffer* LinkSniffer() const;
    Fmx::TControlHost* SnifferHost() const { return FSnifferHost; }
    Fmx::TControlHost* IndicatorHost() const { return FIndicatorHost; }
    TVellLinkDragButton* CurrentDragButton() const { return FCurrentLnkDragBtn.get(); }
    QWidget* CurrentDragHandle() const { return FDragHandle.data(); }

    TLinkPropertyChangeEvent OnLinkPropertyChange;
    TInteractiveTargetSelectEvent OnInteractiveTargetSelect;
    TNotifyEvent OnLinkDragManagerStart;
    TNotifyEvent OnLinkDragManagerEnd;
    // A release over nothing while the worker option asks for the prompt.
    TPromptEvent OnShowNoTargetPrompt;
    // The pointer came onto a link point of the canvas (show) or left it:
    // the card of the link's target page may show beside the point
    // (workerPos, the page worker's coordinates).
    // anchorWidth: how wide (worker units) the point is whose right edge is at workerPos.
    std::function<void(TVellLink* link, const QPointF& workerPos, qreal anchorWidth, bool show)> OnShowTargetPageThumb;

private:
    // What the running (or last) drag carries, whichever control began it.
    struct TDragSource {
        TInteractiveRef<TVellLink> Link;
        TInteractiveRef<TInteractiveEntry> Entry;
        bool ToPage = true;
        bool ToCom = true;
    };

    void BeginDrag(bool isGrabPointer);
    QPointF DragStartFormPos() const;
    void ReleaseDragHandle();
    void HookOne(TVellLinkDragButton* button);
    void ButtonMouseDown(TVellLinkDragButton* button, Fmx::TMouseButton mouseButton);
    void ButtonMouseEnter(TVellLinkDragButton* button);
    // panelIndex: the panel of a stack or content panel aimed at (-1: the
    // component itself).
    void SelectInteractiveTarget(const QString& targetID, int panelIndex = -1);
    TVellComponent* SelCom() const { return FSelCom.get(); }
    // Mapping between the canvas, the panels and the form.
    QPointF FormPointOfControl(const Fmx::TControl& control, const QPointF& local) const;
    QRectF FormRectOfControl(const Fmx::TControl& control, const QRectF& local) const;
    QRectF FormRectOfWidget(const QWidget* widget, const QRect& rect) const;
    QRectF CanvasClientFormRect() const;
    QPointF CanvasAbsoluteOfForm(const QPointF& formPos) const;
    bool HasProjectDisplay() const;
    void AddPageIndicator(TVellComponent* sourceCom, TVellLink* link);
    void AddComIndicators(TVellComponent* sourceCom, TInteractiveEntry* entry);
    TVellLinkTargetIndicator& NewIndicator();
    void ClearIndicators();

    QWidget* FMainForm = nullptr;
    TInteractiveRef<TVellComponent> FSelCom;
    TProjectManager* FProjectManager = nullptr;
    TInteractiveRef<Fmx::TControl> FPageWorker;
    ILinkDragPageTree* FPageTree = nullptr;
    ILinkDragOutline* FOutline = nullptr;
    QPointer<Fmx::TControlHost> FSnifferHost;
    QPointer<Fmx::TControlHost> FIndicatorHost;
    QList<TVellComponent*> FCurrentComList;
    TInteractiveRef<TVellLinkDragButton> FCurrentLnkDragBtn;
    QList<TVellLinkTargetIndicator*> FIndicatorList;
    TLinkTargetIndicatorLineMode FLinkTargetIndicatorLineMode = TLinkTargetIndicatorLineMode::imShowNear;
    TInteractiveRef<TVellComponent> FBeforActiveItem;
    bool FProjectPanelVisible = true;
    bool FIsDragging = false;
    TDragSource FDragSource;
    QPointer<QWidget> FDragHandle;
    std::unique_ptr<QObject> FHandleRelay;
};
