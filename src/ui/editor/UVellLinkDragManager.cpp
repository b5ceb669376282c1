/*
 * Runs a link drag from the press to the drop, and between drags points out where a link or
 * interaction leads. A drag starts at a canvas button or a panel widget; both fill FDragSource and
 * meet in BeginDrag, which lays a line overlay across the main form. DragMove works out the target
 * under the pointer and stores it in that overlay, and Drop acts on what was stored there last.
 * Positions are converted to the main form's coordinates, the common ground of canvas, tree and
 * outline. The indicators live in a second overlay and are rebuilt at each showing.
 */
#include "ui/editor/UVellLinkDragManager.h"

#include "base/core/Logger.h"
#include "base/options/UAppRuntimeOptions.h"
#include "base/options/UPlotvaneOptions.h"
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellLinkDragButton.h"
#include "ui/editor/UVellLinkDragButtonBar.h"
#include "ui/editor/UPanelLinkSniff.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include <QMouseEvent>
#include <QWidget>

#include <cmath>

namespace {

// Command titles shown per target beside the arrow onto it.
constexpr int IndicatorMaxTitles = 3;

TVellLinks* LinkSetOf(const TVellComponent& com)
{
    return dynamic_cast<TVellLinks*>(com.Links());
}

TInteractiveEntries* EntrySetOf(const TVellComponent& com)
{
    return dynamic_cast<TInteractiveEntries*>(com.InteractiveEntries());
}

void ReportDragError(const QString& where, const std::exception& error)
{
    TLogger::GetInstance()->Error(where + QStringLiteral(": ") + QString::fromUtf8(error.what()));
}

// Passes the pointer's moves and the left release of the widget a drag began
// on to the manager: that widget holds the pointer until the release.
class TLinkDragHandleRelay : public QObject {
public:
    // The relay is made once and kept after the drag, because Drop, which takes the filter off,
    // runs from inside its eventFilter.
    TLinkDragHandleRelay(std::function<void(const QPointF&)> onMove, std::function<void()> onRelease)
        : FOnMove(std::move(onMove)), FOnRelease(std::move(onRelease))
    {
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove) {
            FOnMove(static_cast<QMouseEvent*>(event)->globalPosition());
            // Returning true keeps the event from the widget itself, so it does not react to the
            // drag as to a click of its own.
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            FOnRelease();
            return true;
        }
        return false;
    }

private:
    std::function<void(const QPointF&)> FOnMove;
    std::function<void()> FOnRelease;
};

} // namespace

TVellLinkDragManager::TVellLinkDragManager(QWidget* mainForm) : FMainForm(mainForm) {}

TVellLinkDragManager::~TVellLinkDragManager()
{
    // The filter comes off before the relay and the manager its callbacks point to are gone, and
    // the indicators go while their host still exists.
    ReleaseDragHandle();
    ClearIndicators();
    delete FSnifferHost.data();
    delete FIndicatorHost.data();
}

TVellPageWorker* TVellLinkDragManager::PageWorker() const
{
    // The reference is typed as a plain control, but SetPageWorker accepts nothing but a page
    // worker, which is what makes the static cast valid.
    return static_cast<TVellPageWorker*>(FPageWorker.get());
}

void TVellLinkDragManager::SetPageWorker(TVellPageWorker* value)
{
    FPageWorker = TInteractiveRef<Fmx::TControl>(value);
}

TPageLinkSniffer* TVellLinkDragManager::LinkSniffer() const
{
    // Null before the first drag. Afterwards it gives the line of the current or latest drag,
    // since the host is hidden and not emptied at the end.
    return FSnifferHost ? dynamic_cast<TPageLinkSniffer*>(FSnifferHost->Root()) : nullptr;
}

// ---------------------------------------------------------------- hooking

void TVellLinkDragManager::HookOne(TVellLinkDragButton* button)
{
    // The handlers replace those set on the button earlier and capture this, so the manager has to
    // outlive the buttons it has hooked.
    button->OnDragMouseDown = [this](Fmx::TControl* sender, Fmx::TMouseButton mouseButton, Fmx::TShiftState, qreal,
                                     qreal) { ButtonMouseDown(static_cast<TVellLinkDragButton*>(sender), mouseButton); };
    button->OnDragMouseEnter = [this](Fmx::TControl* sender) {
        ButtonMouseEnter(static_cast<TVellLinkDragButton*>(sender));
    };
    button->OnDragMouseLeave = [this](Fmx::TControl* sender) {
        HideLinkTargetIndicator();
        if (OnShowTargetPageThumb)
            OnShowTargetPageThumb(static_cast<TVellLinkDragButton*>(sender)->Link(), QPointF(), 0, false);
    };
}

void TVellLinkDragManager::HookButtonBar(TVellComponent* selCom, const QList<TVellLinkDragButtonBar*>& bars)
{
    // The component the bars belong to becomes the source that DragMove, Drop and the edits refer
    // to.
    FSelCom = TInteractiveRef<TVellComponent>(selCom);
    for (TVellLinkDragButtonBar* bar : bars)
        HookOne(&bar->DragBtn());
}

void TVellLinkDragManager::ButtonMouseDown(TVellLinkDragButton* button, Fmx::TMouseButton mouseButton)
{
    StartDrag(button, mouseButton);
}

void TVellLinkDragManager::ButtonMouseEnter(TVellLinkDragButton* button)
{
    // Runs first; the thumbnail card below needs neither an entry nor a valid link from here.
    PointOutTargets(SelCom(), button->Link(), button->Entry(), button->IsDragToPageAllowed(),
                    button->IsDragToComAllowed());
    TVellPageWorker* worker = PageWorker();
    if (FIsDragging || !worker || !OnShowTargetPageThumb)
        return;
    // The card touches the point's right edge, so the pointer can go on
    // onto it and click it.
    const QPointF corner = worker->AbsoluteToLocal(button->LocalToAbsolute(QPointF(button->Width(), 0)));
    // Both top corners are converted so that their distance gives the button's width in the
    // worker's coordinates, where its scale counts.
    const QPointF left = worker->AbsoluteToLocal(button->LocalToAbsolute(QPointF(0, 0)));
    OnShowTargetPageThumb(button->Link(), corner, corner.x() - left.x(), true);
}

void TVellLinkDragManager::PointOutTargets(TVellComponent* com, TVellLink* link, TInteractiveEntry* entry,
                                           bool isShowPageTarget, bool isShowComTarget)
{
    // Both link and entry are needed here, whereas a drag from a widget can start with one of
    // them.
    if (FIsDragging || !PageWorker() || !link || !entry)
        return;
    try {
        ShowLinkTargetIndicator(com, link, entry, isShowPageTarget, isShowComTarget);
    } catch (const std::exception& error) {
        // Pointing out targets is a courtesy; it never stops the editing.
        ReportDragError(QStringLiteral("TVellLinkDragManager.MouseEnter"), error);
    }
}

// ---------------------------------------------------------------- geometry

QPointF TVellLinkDragManager::FormPointOfControl(const Fmx::TControl& control, const QPointF& local) const
{
    // Goes through screen coordinates, because the control lives in a canvas and not in the form's
    // widget tree.
    return FMainForm->mapFromGlobal(control.LocalToScreen(local));
}

QRectF TVellLinkDragManager::FormRectOfControl(const Fmx::TControl& control, const QRectF& local) const
{
    return QRectF(FormPointOfControl(control, local.topLeft()), FormPointOfControl(control, local.bottomRight()))
        .normalized();
}

QRectF TVellLinkDragManager::FormRectOfWidget(const QWidget* widget, const QRect& rect) const
{
    // mapTo requires the main form to be an ancestor of the widget, so this fits docked panels and
    // not separate windows.
    return QRectF(QRect(widget->mapTo(FMainForm, rect.topLeft()), rect.size()));
}

QRectF TVellLinkDragManager::CanvasClientFormRect() const
{
    TVellPageWorker* worker = PageWorker();
    auto* host = worker ? dynamic_cast<Fmx::TControlHost*>(worker->Host()) : nullptr;
    // The empty rectangle contains no point, so without a canvas the pointer is not taken to be
    // over it.
    if (!host)
        return {};
    // The visible part is used because the host can be partly covered or scrolled out of view;
    // targets are clipped to it. An empty region falls back to the whole host.
    QRect visible = host->visibleRegion().boundingRect();
    if (visible.isEmpty())
        visible = host->rect();
    return FormRectOfWidget(host, visible);
}

QPointF TVellLinkDragManager::CanvasAbsoluteOfForm(const QPointF& formPos) const
{
    TVellPageWorker* worker = PageWorker();
    Fmx::IControlHost* host = worker ? worker->Host() : nullptr;
    // Without a host the result is (0, 0), which is no usable position; DragMove calls this after
    // finding the pointer inside the canvas.
    return host ? host->ScreenToAbsolute(FMainForm->mapToGlobal(formPos)) : QPointF();
}

bool TVellLinkDragManager::HasProjectDisplay() const
{
    // Tested before each use of Display(), since either the manager or its display can be absent.
    return FProjectManager && FProjectManager->Display();
}

// ---------------------------------------------------------------- the drag

void TVellLinkDragManager::StartDrag(TVellLinkDragButton* button, Fmx::TMouseButton mouseButton)
{
    // What is left of an earlier drag is cleared before the button is checked, so a right press
    // also replaces the source but starts no line.
    FBeforActiveItem = nullptr;
    ReleaseDragHandle();
    FCurrentLnkDragBtn = TInteractiveRef<TVellLinkDragButton>(button);
    // Link and entry are taken from the button at the press; attaching others to it later does not
    // redirect the drag under way.
    FDragSource = button ? TDragSource{button->Link(), button->Entry(), button->IsDragToPageAllowed(),
                                       button->IsDragToComAllowed()}
                         : TDragSource{};
    HideLinkTargetIndicator();
    if (mouseButton != Fmx::TMouseButton::Left || !button || !FMainForm)
        return;
    // The link point takes no capture in the canvas host: the line's
    // overlay takes the pointer until the release.
    BeginDrag(true);
}

bool TVellLinkDragManager::StartDragFromWidget(QWidget* handle, TVellComponent* com, TVellLink* link,
                                               TInteractiveEntry* entry, bool isDragToPageAllowed,
                                               bool isDragToComAllowed, Qt::MouseButton mouseButton)
{
    // One of link and entry is enough: a link can be dropped on a page, an entry on a component.
    if (mouseButton != Qt::LeftButton || FIsDragging || !handle || !com || (!link && !entry) || !FMainForm)
        return false;
    FBeforActiveItem = nullptr;
    ReleaseDragHandle();
    FSelCom = TInteractiveRef<TVellComponent>(com);
    // With no current button, DragStartFormPos takes the centre of the handle as the start of the
    // line.
    FCurrentLnkDragBtn = nullptr;
    FDragSource = TDragSource{link, entry, isDragToPageAllowed, isDragToComAllowed};
    HideLinkTargetIndicator();
    if (!FHandleRelay)
        FHandleRelay = std::make_unique<TLinkDragHandleRelay>(
            [this](const QPointF& globalPos) {
                // The relay reports screen positions, while DragMove expects positions on the
                // form.
                if (FIsDragging)
                    DragMove(FMainForm->mapFromGlobal(globalPos));
            },
            [this] {
                if (FIsDragging)
                    Drop();
            });
    FDragHandle = handle;
    handle->installEventFilter(FHandleRelay.get());
    // The pressed widget already holds the pointer; a grab by the overlay
    // would take the release away from it.
    BeginDrag(false);
    return true;
}

void TVellLinkDragManager::ReleaseDragHandle()
{
    // Without this the widget's later moves and clicks would still be swallowed by the relay.
    if (FDragHandle && FHandleRelay)
        FDragHandle->removeEventFilter(FHandleRelay.get());
    FDragHandle = nullptr;
}

QPointF TVellLinkDragManager::DragStartFormPos() const
{
    // The button comes first, and the handle counts only when there is no button. With neither,
    // the line starts at the form's corner.
    if (TVellLinkDragButton* button = CurrentDragButton())
        return FormPointOfControl(*button, button->LocalRect().center());
    if (FDragHandle)
        return FormRectOfWidget(FDragHandle, FDragHandle->rect()).center();
    return {};
}

void TVellLinkDragManager::BeginDrag(bool isGrabPointer)
{
    if (!FSnifferHost) {
        FSnifferHost = new Fmx::TControlHost(FMainForm);
        FSnifferHost->setObjectName(QStringLiteral("LinkDragSniffer"));
    }
    // A new line for every drag; the previous one goes now.
    auto& sniffer = static_cast<TPageLinkSniffer&>(FSnifferHost->SetRoot(std::make_unique<TPageLinkSniffer>()));
    // Refitted at each drag, since the form may have been resized since the last one.
    FSnifferHost->setGeometry(FMainForm->rect());
    sniffer.SetBounds(0, 0, FMainForm->width(), FMainForm->height());
    // These two callbacks serve a drag whose pointer is grabbed by the overlay; a drag from a
    // widget reaches the same two methods through the relay.
    sniffer.OnAnchorMove = [this](TPageLinkSniffer*, const QPointF& pos) { DragMove(pos); };
    sniffer.OnStop = [this](TPageLinkSniffer*) { Drop(); };
    if (HasProjectDisplay() && FPageTree && FPageTree->TreeControl()) {
        FPageTree->BeginLinkDrag();
        QWidget* tree = FPageTree->TreeControl();
        sniffer.SetProjectTreeRect(FormRectOfWidget(tree, tree->rect()));
    }
    const QPointF centre = DragStartFormPos();
    // Start and anchor are the same point at first, so the line has no length until the pointer
    // moves.
    sniffer.SetStartPos(centre);
    sniffer.SetAnchorPos(centre);
    FSnifferHost->show();
    FSnifferHost->raise();
    // Qt lets only visible widgets grab the mouse, so the grab follows show(). Drop releases it
    // again.
    if (isGrabPointer && FSnifferHost->isVisible())
        FSnifferHost->grabMouse();
    // Set after the line is ready: DragMove ignores moves while this is false, including any
    // reported during the set-up.
    FIsDragging = true;
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkDraging, true);
    if (OnLinkDragManagerStart)
        OnLinkDragManagerStart(this);
}

void TVellLinkDragManager::DragMove(const QPointF& formPos)
{
    TPageLinkSniffer* sniffer = LinkSniffer();
    // Without a project display no target gets stored, and a release then counts as a drop on
    // nothing.
    if (!sniffer || !FIsDragging || !HasProjectDisplay())
        return;
    TLinkDragTarget target;
    IProjectDisplay* display = FProjectManager->Display();
    QWidget* tree = FPageTree ? FPageTree->TreeControl() : nullptr;
    // The tree is tested before the canvas and hides whatever lies below it. Its panel has to be
    // open and the widget visible, since a hidden tree still has a rectangle.
    const bool overTree =
        FProjectPanelVisible && tree && tree->isVisible() && FormRectOfWidget(tree, tree->rect()).contains(formPos);
    if (overTree) {
        if (FDragSource.ToPage) {
            const QPoint treePoint = tree->mapFrom(FMainForm, formPos.toPoint());
            TVellAbstractNode* node = FPageTree->MoveOverNodeAt(treePoint);
            QRect itemRect;
            TTargetInTreeViewMode mode;
            // A page becomes the target and its preview is shown. A node that is no page gives no
            // target and leaves the preview alone; empty space closes it.
            if (auto* page = dynamic_cast<TVellPage*>(node)) {
                FPageTree->VisiblePageItem(page, itemRect, mode);
                target = {TLinkDragTarget::TKind::TreeItem, nullptr, page, FormRectOfWidget(tree, itemRect)};
                display->DisplayThumbInZoomer(page, QRectF());
            } else if (!node) {
                display->CloseZoomer();
            }
        }
    } else {
        TVellComponent* source = SelCom();
        // A source that includes a page takes pages and not components, so away from the tree it
        // has no target, just like a source not allowed to aim at components.
        if (!FDragSource.ToCom || (source && dynamic_cast<IIncludePage*>(source))) {
            sniffer->SetActiveItem(target);
            sniffer->SetActiveEnabled(false);
            return;
        }
        display->CloseZoomer();
        TVellPageWorker* worker = PageWorker();
        const QRectF client = CanvasClientFormRect();
        if (worker && worker->RootGroup() && client.contains(formPos)) {
            TVellComponent* com = nullptr;
            // The search wants canvas coordinates, while the target's rectangle goes back to form
            // coordinates and is cut to the visible canvas, so that its frame does not spill over
            // the panels.
            worker->RootGroup()->FindTopInteractiveTargetCom(CanvasAbsoluteOfForm(formPos), com);
            if (com)
                target = {TLinkDragTarget::TKind::CanvasCom, com, nullptr,
                          FormRectOfControl(*com, com->LocalRect()).intersected(client)};
        } else if (FOutline && FOutline->OutlineControl() && FOutline->OutlineControl()->isVisible()) {
            QRect title;
            // The outline answers in screen coordinates; the title's corner is mapped to the form
            // and its size kept.
            if (TVellComponent* com = FOutline->TargetComAt(FMainForm->mapToGlobal(formPos.toPoint()), title))
                target = {TLinkDragTarget::TKind::OutlineCom, com, nullptr,
                          QRectF(QRect(FMainForm->mapFromGlobal(title.topLeft()), title.size()))};
        }
        if (target.Kind == TLinkDragTarget::TKind::CanvasCom) {
            // Follow gets the component from the previous move and the present one, so the old one
            // must be passed before FBeforActiveItem is overwritten.
            TPanelLinkSniff::Follow(FBeforActiveItem.get(), target.Com);
            FBeforActiveItem = TInteractiveRef<TVellComponent>(target.Com);
            if (TPanelLinkSniff::IsPanelTarget(target.Com))
                TPanelLinkSniff::Sniff(target, FormPointOfControl(*target.Com, QPointF(0, 0)), formPos);
        } else if (target.Com) {
            FBeforActiveItem = TInteractiveRef<TVellComponent>(target.Com);
        }
    }
    // This stored target is all that Drop looks at; it does no search of its own. An empty target
    // is stored too, so that leaving a component also drops it as the target.
    sniffer->SetActiveItem(target);
    sniffer->SetActiveEnabled(!target.IsNone());
}

void TVellLinkDragManager::Drop()
{
    TPageLinkSniffer* sniffer = LinkSniffer();
    try {
        // Ends the panel display on the last component passed over, before the drop is judged. The
        // reference gives null if that component has been freed meanwhile.
        TPanelLinkSniff::End(FBeforActiveItem.get());
        FBeforActiveItem = nullptr;
        if (FPageTree && HasProjectDisplay())
            FPageTree->EndLinkDrag();
        // A copy, so the edits below do not depend on the overlay. Without a line it is the empty
        // target, which leads to the prompt case.
        const TLinkDragTarget target = sniffer ? sniffer->ActiveItem() : TLinkDragTarget();
        switch (target.Kind) {
        case TLinkDragTarget::TKind::CanvasCom:
            // A panel is aimed at through one of its squares; dropped
            // beside them, it is no target.
            if (!TPanelLinkSniff::IsPanelTarget(target.Com))
                SelectInteractiveTarget(target.Com->ID());
            else if (target.SniffIndex >= 0)
                SelectInteractiveTarget(target.Com->ID(), target.SniffIndex);
            break;
        case TLinkDragTarget::TKind::OutlineCom:
            // A row in the outline offers no squares to choose from, so a panel dropped on there
            // is aimed at with index 0.
            if (TPanelLinkSniff::IsPanelTarget(target.Com))
                SelectInteractiveTarget(target.Com->ID(), 0);
            else
                SelectInteractiveTarget(target.Com->ID());
            break;
        case TLinkDragTarget::TKind::TreeItem:
            // A drag that began with an entry alone has no link to aim, so a page changes nothing
            // then.
            if (auto* page = dynamic_cast<TVellPage*>(target.Node); page && FDragSource.Link)
                UpdateComLink(page->ID(), page->Title());
            break;
        case TLinkDragTarget::TKind::None:
            // The prompt depends on the user's option, and its kind on the source: one that
            // includes a page is told about pages, others about interactions.
            if (AppOption()->Worker()->IsDisplayBadLinkFrm && OnShowNoTargetPrompt) {
                TVellComponent* source = SelCom();
                const bool includePage = source && dynamic_cast<IIncludePage*>(source);
                OnShowNoTargetPrompt(this, includePage ? TVellLinkDragType::soIncludePage
                                                       : TVellLinkDragType::soInteraction);
            }
            break;
        }
    } catch (const std::exception& error) {
        // A failed drop leaves the component as the edit path left it.
        ReportDragError(QStringLiteral("TVellLinkDragManager.Drop"), error);
    }
    // Stands after the catch, so the handle, the pointer and the dragging state are given back
    // even when the edit has thrown.
    ReleaseDragHandle();
    if (FSnifferHost) {
        FSnifferHost->releaseMouse();
        FSnifferHost->hide();
    }
    if (HasProjectDisplay())
        FProjectManager->Display()->CloseZoomer();
    // Cleared before the end callback, so that its handler may point out targets or begin another
    // drag.
    FIsDragging = false;
    TAppRuntimeOptions::SetProperties(RuntimeOptionLinkDraging, false);
    if (OnLinkDragManagerEnd)
        OnLinkDragManagerEnd(this);
}

void TVellLinkDragManager::UpdateComLink(const QString& newTargetID, const QString& newTargetTitle)
{
    FCurrentComList.clear();
    TVellComponent* source = SelCom();
    TVellLink* link = FDragSource.Link.get();
    TVellLinks* links = source ? LinkSetOf(*source) : nullptr;
    // The link has to belong to the selected component still; a selection changed during the drag
    // would otherwise record the edit under the wrong component.
    if (!source || !link || !links || links->Items.IndexOf(link) < 0)
        return;
    FCurrentComList.append(source);
    // The old content is read before the link changes, since undo returns to this value. The
    // change is then made here directly, and the callback gets the new content together with the
    // old.
    TUndoValueImpl undoValue;
    undoValue.SetPropName(QStringLiteral("LinkContent"));
    undoValue.AddValue(source->LinkContent());
    link->ChangeTargetPageID(newTargetID);
    link->Title = newTargetTitle;
    if (OnLinkPropertyChange)
        OnLinkPropertyChange(FCurrentComList, QStringLiteral("LinkContent"), source->LinkContent(),
                             links->Items.IndexOf(link), newTargetID.isEmpty(), nullptr, &undoValue, true);
}

void TVellLinkDragManager::SelectInteractiveTarget(const QString& targetID, int panelIndex)
{
    TInteractiveEntry* entry = FDragSource.Entry.get();
    TVellPageWorker* worker = PageWorker();
    TVellComponent* source = SelCom();
    if (!entry || !worker || !worker->RootGroup() || !source || !OnInteractiveTargetSelect)
        return;
    // The target is looked up by ID once more, so a component that has left the page is not
    // recorded as a target.
    if (!worker->RootGroup()->GetComByID(targetID, true))
        return;
    // From 0 upwards the index goes along as a property of the target; a negative one sends an
    // empty property name and value, meaning the component as a whole.
    if (panelIndex >= 0)
        OnInteractiveTargetSelect(this, source, entry, targetID, QStringLiteral("SelecedIndex"), panelIndex);
    else
        OnInteractiveTargetSelect(this, source, entry, targetID, QString(), QString());
}

// ---------------------------------------------------------------- indicators

TVellLinkTargetIndicator& TVellLinkDragManager::NewIndicator()
{
    if (!FIndicatorHost) {
        FIndicatorHost = new Fmx::TControlHost(FMainForm);
        FIndicatorHost->setObjectName(QStringLiteral("LinkTargetIndicators"));
        // The overlay covers the whole form, so without this it would take the clicks meant for
        // the editor beneath it.
        FIndicatorHost->setAttribute(Qt::WA_TransparentForMouseEvents);
        FIndicatorHost->SetRoot(std::make_unique<Fmx::TControl>());
    }
    FIndicatorHost->setGeometry(FMainForm->rect());
    Fmx::TControl* form = FIndicatorHost->Root();
    form->SetBounds(0, 0, FMainForm->width(), FMainForm->height());
    auto& indicator = form->Add<TVellLinkTargetIndicator>();
    // Starts hidden, so an indicator whose positions are not set yet is not drawn; ShowSelf brings
    // it up.
    indicator.SetVisible(false);
    indicator.SetLineMode(FLinkTargetIndicatorLineMode);
    FIndicatorList.append(&indicator);
    return indicator;
}

void TVellLinkDragManager::ClearIndicators()
{
    // The root owns the indicators and the list merely points to them. If the host is gone they
    // went with it, and just the pointers are dropped.
    Fmx::TControl* form = FIndicatorHost ? FIndicatorHost->Root() : nullptr;
    for (TVellLinkTargetIndicator* indicator : FIndicatorList)
        if (form)
            form->RemoveObject(indicator);
    FIndicatorList.clear();
}

void TVellLinkDragManager::HideLinkTargetIndicator()
{
    if (HasProjectDisplay())
        FProjectManager->Display()->CloseZoomer();
    // The indicators are hidden and stay in the list; the next showing removes them through
    // ClearIndicators.
    for (TVellLinkTargetIndicator* indicator : FIndicatorList)
        indicator->HideSelf();
    if (FIndicatorHost)
        FIndicatorHost->hide();
}

void TVellLinkDragManager::ShowLinkTargetIndicator(TVellComponent* sourceCom, const TTriggerRecord& trigger,
                                                   bool isShowPageTarget, bool isShowComTarget)
{
    // Pointing at a component that has no item there makes no links.
    TVellLinks* links = sourceCom && trigger.LinkIndex >= 0 ? LinkSetOf(*sourceCom) : nullptr;
    TInteractiveEntries* entries = sourceCom && trigger.EntryIndex >= 0 ? EntrySetOf(*sourceCom) : nullptr;
    // A negative index, or a component without such a set, ends up as null, and that half of the
    // pointing out is skipped.
    ShowLinkTargetIndicator(sourceCom, links ? links->Link(trigger.LinkIndex) : nullptr,
                            entries ? entries->Entry(trigger.EntryIndex) : nullptr, isShowPageTarget, isShowComTarget);
}

void TVellLinkDragManager::ShowLinkTargetIndicator(TVellComponent* sourceCom, TVellLink* link,
                                                   TInteractiveEntry* entry, bool isShowPageTarget,
                                                   bool isShowComTarget)
{
    if (!PageWorker() || !FProjectManager || !HasProjectDisplay() || !FMainForm)
        return;
    if (!AppOption()->Worker()->IsShowComInteractiveTargetFlag) {
        HideLinkTargetIndicator();
        return;
    }
    // While the source is being edited, the indicators already on screen are left as they are.
    if (sourceCom && sourceCom->IsEditing())
        return;
    ClearIndicators();
    // Set before any indicator is made, because NewIndicator copies the mode and AddPageIndicator
    // chooses the line's start by it.
    FLinkTargetIndicatorLineMode = TLinkTargetIndicatorLineMode::imShowNear;
    if (link && isShowPageTarget && AppOption()->IsLeftPanelVisible)
        AddPageIndicator(sourceCom, link);
    if (entry && isShowComTarget)
        AddComIndicators(sourceCom, entry);
    // An indicator for a target out of view exists but is hidden, so the number of indicators does
    // not tell whether the overlay is worth showing.
    const bool anyShown = std::any_of(FIndicatorList.begin(), FIndicatorList.end(),
                                      [](const TVellLinkTargetIndicator* indicator) { return indicator->Visible(); });
    if (FIndicatorHost && anyShown) {
        FIndicatorHost->show();
        FIndicatorHost->raise();
    }
}

void TVellLinkDragManager::AddPageIndicator(TVellComponent* sourceCom, TVellLink* link)
{
    TVellAbstractDocument* document = FProjectManager->Document();
    QWidget* tree = FPageTree ? FPageTree->TreeControl() : nullptr;
    // A link whose page is not in the document finds nothing here and gets no arrow.
    TVellPage* page = document ? document->FindPageByID(link->TargetPageID()) : nullptr;
    QRect itemRect;
    TTargetInTreeViewMode mode = TTargetInTreeViewMode::amContain;
    if (!tree || !page || !FPageTree->VisiblePageItem(page, itemRect, mode))
        return;
    const QRectF treeRect = FormRectOfWidget(tree, tree->rect());
    const QRectF frame = FormRectOfWidget(tree, itemRect);
    QPointF end;
    switch (mode) {
    case TTargetInTreeViewMode::amContain:
        // The arrow ends at the middle of the item's left edge: an item at (10, 100) that is 20
        // high gives (10, 110). For an item scrolled out of view it ends at the tree's upper or
        // lower left corner instead.
        end = QPointF(frame.left(), frame.top() + frame.height() / 2);
        break;
    case TTargetInTreeViewMode::amUpOver:
        end = treeRect.topLeft();
        break;
    case TTargetInTreeViewMode::amDownOver:
        end = treeRect.bottomLeft();
        break;
    }
    const QRectF sourceRect = sourceCom ? FormRectOfControl(*sourceCom, sourceCom->LocalRect()) : QRectF();
    // The preview needs no source component and is shown before that test; the arrow does need
    // one.
    FProjectManager->Display()->DisplayThumbInZoomer(page, sourceRect);
    if (!sourceCom)
        return;
    // In the imShowNear mode the line starts at the tree's corner and does not cross the form from
    // the component.
    const QPointF start = FLinkTargetIndicatorLineMode == TLinkTargetIndicatorLineMode::imShowWhole
                              ? sourceRect.topLeft()
                              : treeRect.topLeft();
    TVellLinkTargetIndicator& indicator = NewIndicator();
    indicator.SetLineStartPos(start);
    indicator.SetLineEndPos(end);
    indicator.SetTargetBound(frame);
    indicator.SetTargetIsPage(true);
    indicator.SetTargetInTreeViewMode(mode);
    indicator.ShowSelf();
}

void TVellLinkDragManager::AddComIndicators(TVellComponent* sourceCom, TInteractiveEntry* entry)
{
    TVellPageWorker* worker = PageWorker();
    if (!worker->RootGroup() || !sourceCom || !entry->Data)
        return;
    const QRectF visible = CanvasClientFormRect();
    const qreal zoom = worker->GetScaleValue();
    for (const auto& event : entry->Data->EventItems.Items) {
        if (event->BehaviourItems.IsEmpty())
            continue;
        // Only the first behaviour is edited and pointed out.
        const TInteractiveBehaviour* behaviour = event->BehaviourItems.At(0);
        for (const auto& target : behaviour->TargetItems.Items) {
            TVellComponent* com = worker->RootGroup()->GetComByID(target->TargetID, true);
            if (!com)
                continue;
            // The arrow comes straight down onto the middle of the top edge, from 30 component
            // units above it. A width of 75 gives round(37.5) = 38.
            const qreal middle = std::round(com->Width() / 2);
            const QPointF topLeft = FormPointOfControl(*com, QPointF());
            // The corner comes through the screen mapping, but the size is in component units and
            // needs the zoom: 80 by 40 at a zoom of 1.5 makes a frame of 120 by 60.
            const QRectF frame(topLeft, QSizeF(com->Width() * zoom, com->Height() * zoom));
            TVellLinkTargetIndicator& indicator = NewIndicator();
            indicator.SetInteractiveCmdText(CommandTitlesText(*sourceCom, com->ID()));
            indicator.SetLineStartPos(FormPointOfControl(*com, QPointF(middle, -30)));
            indicator.SetLineEndPos(FormPointOfControl(*com, QPointF(middle, 0)));
            indicator.SetTargetBound(frame);
            indicator.SetTargetIsPage(false);
            // A partly visible target is still pointed out; one wholly outside the canvas keeps
            // its indicator hidden.
            if (visible.contains(frame) || visible.intersects(frame))
                indicator.ShowSelf();
            else
                indicator.HideSelf();
        }
    }
}

QString TVellLinkDragManager::CommandTitlesText(const TVellComponent& sourceCom, const QString& targetID)
{
    // Gathers from all entries of the source, one piece per behaviour that aims at the target, and
    // joins the pieces with commas. A component without entries gives an empty text.
    const TInteractiveEntries* entries = EntrySetOf(sourceCom);
    if (!entries)
        return {};
    QStringList pieces;
    for (const auto& entry : entries->Items.Items) {
        if (!entry->Data)
            continue;
        for (const auto& event : entry->Data->EventItems.Items)
            for (const auto& behaviour : event->BehaviourItems.Items)
                for (const auto& target : behaviour->TargetItems.Items) {
                    if (target->TargetID != targetID)
                        continue;
                    QStringList titles;
                    const int count = target->CommandItems.Count();
                    // Five commands show three titles followed by "...", while exactly three show
                    // no dots.
                    for (int i = 0; i < std::min(count, IndicatorMaxTitles); ++i)
                        titles.append(target->CommandItems.At(i)->GetTitle());
                    QString piece = titles.join(QStringLiteral(" , "));
                    if (count > IndicatorMaxTitles)
                        piece += QStringLiteral("...");
                    pieces.append(piece);
                    // The first target of that component in each behaviour.
                    break;
                }
    }
    return pieces.join(QStringLiteral(" , "));
}
