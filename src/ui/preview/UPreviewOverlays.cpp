/*
 * Manages what lies over the page in run mode: the markup layer inside the page's content, the box
 * for copying selected text, the remark note and the link hints. Attach builds the widgets and
 * installs the event filter, PageShown and PageLeaving frame a page's stay, and Detach undoes
 * Attach. Mouse events on the page host arrive in eventFilter and go on to the hints, the text
 * input and the remark lookup. Points are either absolute, in the page host's coordinates, or
 * layer points in the viewport's; AbsoluteToLayer and LayerToAbsolute convert between them.
 */
#include "ui/preview/UPreviewOverlays.h"

#include "ui/controls/UToast.h"
#include "base/options/UOptionSectionsEditor.h"
#include "base/texts/UMessageID.h"
#include "platform/widgethost/TControlHost.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroupIntf.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageRunMode.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellPageWorkerContent.h"
#include "ui/preview/UPreviewCommontLayer.h"
#include "ui/preview/URemarkLayer.h"
#include "ui/preview/USelectLayer.h"
#include "ui/preview/UTextInputManager.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QMouseEvent>
#include <QScrollBar>

#include <algorithm>

namespace {

// Control characters and spaces at either end are no part of a remark.
QString TrimRemark(const QString& text)
{
    qsizetype from = 0, to = text.size();
    // Stops at the end of a blank text, so the result is empty and counts as no remark.
    while (from < to && text.at(from).unicode() < 33)
        ++from;
    while (to > from && text.at(to - 1).unicode() < 33)
        --to;
    return text.mid(from, to - from);
}

Fmx::TMouseButton ToButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::RightButton: return Fmx::TMouseButton::Right;
    case Qt::MiddleButton: return Fmx::TMouseButton::Middle;
    default: return Fmx::TMouseButton::Left;
    }
}

} // namespace

TPreviewOverlays::TPreviewOverlays(const TPreviewData& options) : FOptions(options), FHotspots(options)
{
    FLayerRoot = std::make_unique<Fmx::TControl>();
    FLayerRoot->SetHitTest(false);
    FSelectLayer = &FLayerRoot->Add<TSelectLayer>();
    FNoteRoot = std::make_unique<Fmx::TControl>();
    FNoteRoot->SetHitTest(false);
    FRemarkLayer = &FNoteRoot->Add<TRemarkLayer>();
    FSelectLayer->OnSelected = [this](TSelectLayer*, const QRectF& rect) { SelectedRect(rect); };
    // The layer hides itself on every release: the page takes the mouse back.
    FSelectLayer->OnMouseUp = [this](Fmx::TControl*, Fmx::TMouseButton, Fmx::TShiftState, qreal, qreal) {
        SetLayerHostTakesMouse(false);
        // Queued, because SyncLayerHost reads the select layer's visibility, which is settled only
        // after this release has been handled. With this object as context, the call is dropped if
        // the object dies first.
        QMetaObject::invokeMethod(this, [this] { SyncLayerHost(); }, Qt::QueuedConnection);
    };
    FSelectLayer->SetPointMaps([this](const QPointF& p) { return AbsoluteToLayer(p); },
                               [this](const QPointF& p) { return LayerToAbsolute(p); });
    SetClipboardText = [](const QString& text) { QApplication::clipboard()->setText(text); };
    ShowCopiedToast = [](const QString& text) { TToast::ShowToast(text, true, CopiedToastMs); };
}

TPreviewOverlays::~TPreviewOverlays()
{
    Detach();
}

TPreviewCommontLayer* TPreviewOverlays::MarkupLayer() const
{
    // The page's content owns the layer and may delete it; the life token tells when the raw
    // pointer no longer holds.
    return FMarkupLife.expired() ? nullptr : static_cast<TPreviewCommontLayer*>(FMarkupLayer);
}

QWidget* TPreviewOverlays::PageHost() const
{
    return FArea ? FArea->Host() : nullptr;
}

void TPreviewOverlays::Attach(TVellPageWorker* worker, TVellPageWorkScrollArea* area)
{
    // Lets go of an earlier page first, so Attach can be called again without a Detach in between.
    Detach();
    FWorker = worker;
    FArea = area;
    FHotspots.Attach(worker);
    FSelectLayer->SetPageWorker(worker);
    if (worker && worker->Content()) {
        auto& markup = worker->Content()->Add<TPreviewCommontLayer>();
        FMarkupLayer = &markup;
        FMarkupLife = markup.LifeToken();
    }
    // Without a work area there are no host widgets: the layers take the worker's size and points
    // need no mapping.
    if (!area) {
        FLayerRoot->SetSize(worker ? worker->Size() : QSizeF());
        FNoteRoot->SetSize(FLayerRoot->Size());
        return;
    }
    FLayerHost = new Fmx::TControlHost(area->viewport());
    FLayerHost->setObjectName(QStringLiteral("PreviewLayerHost"));
    FLayerHost->ShowRoot(FLayerRoot.get());
    // A tool tip: no frame, never the focus nor the mouse, over the window.
    FNoteHost = new Fmx::TControlHost(area->viewport());
    FNoteHost->setObjectName(QStringLiteral("PreviewNoteHost"));
    // The flags make this a window of its own although the viewport is its parent, so its geometry
    // is in screen coordinates.
    FNoteHost->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus |
                              Qt::WindowTransparentForInput);
    FNoteHost->setAttribute(Qt::WA_TranslucentBackground);
    FNoteHost->setAttribute(Qt::WA_ShowWithoutActivating);
    FNoteHost->setAttribute(Qt::WA_TransparentForMouseEvents);
    FNoteHost->setFocusPolicy(Qt::NoFocus);
    FNoteHost->ShowRoot(FNoteRoot.get());
    SetLayerHostTakesMouse(false);
    PlaceLayerHost();
    SyncLayerHost();
    area->viewport()->installEventFilter(this);
    if (QWidget* host = PageHost()) {
        host->installEventFilter(this);
        // Without tracking, Qt sends moves only while a button is down, and hovering would show no
        // remark.
        host->setMouseTracking(true);
        TTextInputManager::Instance().SetHost(host);
    }
}

void TPreviewOverlays::Detach()
{
    // Comes first, as it needs the worker and the markup layer to put the components back into the
    // page; the layer is deleted after that.
    PageLeaving();
    if (TPreviewCommontLayer* markup = MarkupLayer())
        if (Fmx::TControl* parent = markup->Parent())
            parent->RemoveObject(markup).reset();
    FMarkupLayer = nullptr;
    FMarkupLife.reset();
    if (QWidget* host = PageHost()) {
        host->removeEventFilter(this);
        if (TTextInputManager::Instance().Host() == host)
            TTextInputManager::Instance().SetHost(nullptr);
    }
    if (FArea)
        FArea->viewport()->removeEventFilter(this);
    if (FLayerHost) {
        // FLayerRoot stays the owner of the layers and serves the next Attach, so the host gives
        // the root up before the host is deleted.
        FLayerHost->ShowRoot(nullptr);
        delete FLayerHost;
    }
    FLayerHost = nullptr;
    if (FNoteHost) {
        FNoteHost->ShowRoot(nullptr);
        delete FNoteHost;
    }
    FNoteHost = nullptr;
    FRemarkLayer->HideLayer();
    FSelectLayer->SetVisible(false);
    FSelectLayer->SetPageWorker(nullptr);
    FLastRemarkCom = nullptr;
    FHotspots.Attach(nullptr);
    FWorker = nullptr;
    FArea = nullptr;
}

void TPreviewOverlays::PageLeaving()
{
    TTextInputManager::Instance().StopInput();
    FRemarkLayer->HideLayer();
    SyncLayerHost();
    FLastRemarkCom = nullptr;
    FHotspots.Stop();
    HookClipArea(false);
    if (TPreviewCommontLayer* markup = MarkupLayer(); markup && FWorker)
        markup->RemoveCom(*FWorker);
}

void TPreviewOverlays::PageShown()
{
    TPreviewCommontLayer* markup = MarkupLayer();
    if (!FWorker || !markup)
        return;
    // With the root group's bounds the layer shares its origin, so a lifted component keeps both
    // its coordinates and its place on the page.
    if (TVellRootGroup* root = FWorker->RootGroup())
        markup->SetBoundsRect(root->BoundsRect());
    if (FWorker->ProjectParams().VellPlatform != TVellPlatform::MtBlank)
        markup->AppendCom(*FWorker);
    markup->BringToFront();
    HookClipArea(true);
    ApplyOptions();
}

void TPreviewOverlays::ApplyOptions()
{
    if (TPreviewCommontLayer* markup = MarkupLayer())
        markup->SetVisible(FOptions.IsPreviewDisplayCommentComs);
    if (!FOptions.IsPreviewDisplayRemark)
        FRemarkLayer->HideLayer();
    if (!FOptions.IsHintLinksWhenClick)
        FHotspots.Stop();
    ApplyRemarkFlags();
    PlaceMarkup();
    SyncLayerHost();
}

// Every page of the run, the first one too, shows the remark flags as the
// option says, whatever the editor showed.
void TPreviewOverlays::ApplyRemarkFlags()
{
    if (!FWorker)
        return;
    const bool shown = FOptions.IsShowRemarkFlag;
    QList<TVellComponent*> coms;
    if (TVellRootGroup* root = FWorker->RootGroup())
        root->GetAllChildComs(coms);
    // Lifted components are no longer among the root's children and have to be added from the
    // layer.
    if (TPreviewCommontLayer* markup = MarkupLayer())
        coms << markup->ComList();
    for (TVellComponent* com : coms)
        if (com->RemarkTextFlagVisible() != shown)
            com->SetRemarkTextFlagVisible(shown);
}

TVellScrollView* TPreviewOverlays::ClipArea() const
{
    TVellRootGroup* root = FWorker ? FWorker->RootGroup() : nullptr;
    // The cast gives null both for a null result and for a component of another kind, so callers
    // test only one pointer.
    return root ? dynamic_cast<TVellScrollView*>(root->GetComByAlias(TVellPageRunMode::ClipAreaAlias)) : nullptr;
}

bool TPreviewOverlays::ScrollClipAreaByKey(int key)
{
    TVellScrollView* area = ClipArea();
    if (!area || !area->ContentPanel())
        return false;
    constexpr float Line = 40;
    // A page step keeps one line in view: a height of 600 gives 560. A height of 50 would give 10,
    // so at least a line, 40, is used.
    const float page = std::max(Line, area->Height() - Line);
    float by = 0;
    switch (key) {
    case Qt::Key_Down: by = Line; break;
    case Qt::Key_Up: by = -Line; break;
    case Qt::Key_PageDown: by = page; break;
    case Qt::Key_PageUp: by = -page; break;
    default: return false;
    }
    area->SetVertPosition(float(area->ContentPanel()->ScrollPosition().y()) + by);
    return true;
}

void TPreviewOverlays::HookClipArea(bool on)
{
    // The handler holds this object's address, so PageLeaving takes it off before this object
    // goes.
    if (TVellScrollView* area = ClipArea())
        area->OnScrollChange = on ? std::function<void(TVellScrollView*)>([this](TVellScrollView*) { PlaceMarkup(); })
                                  : nullptr;
}

void TPreviewOverlays::PlaceMarkup()
{
    TPreviewCommontLayer* markup = MarkupLayer();
    TVellRootGroup* root = FWorker ? FWorker->RootGroup() : nullptr;
    if (!markup || !root)
        return;
    QPointF at = root->Position();
    // The layer lies outside the clip area and does not scroll with it by itself. With the root at
    // y 20 and the area scrolled by 150, the layer goes to -130.
    if (FOptions.IsScrollComments)
        if (const TVellScrollView* area = ClipArea())
            at.ry() -= area->VertPosition();
    if (markup->Position() != at) {
        markup->SetPosition(at);
        markup->Repaint();
    }
}

// ---- Copying text.

void TPreviewOverlays::CopyText(const QString& text)
{
    // An empty result leaves the clipboard as it was and shows no toast.
    if (text.isEmpty())
        return;
    SetClipboardText(text);
    ShowCopiedToast(MessageText(TVellMessageID::msgPreviewTextHasBeenCopied));
}

void TPreviewOverlays::CopyAllText()
{
    if (FWorker)
        CopyText(FWorker->GetComsText(true, false, QRectF()));
}

// Starts the drawing of a box. The select layer covers the view and its host takes the mouse until
// the release; the box comes back through SelectedRect, which copies the text found for it.
void TPreviewOverlays::BeginCopySelectedText()
{
    if (!FWorker)
        return;
    FRemarkLayer->HideLayer();
    FSelectLayer->SetBoundsRect(FLayerRoot->LocalRect());
    FSelectLayer->SetVisible(true);
    FSelectLayer->BringToFront();
    SetLayerHostTakesMouse(true);
    SyncLayerHost();
}

bool TPreviewOverlays::IsSelecting() const
{
    return FSelectLayer->IsSelecting();
}

void TPreviewOverlays::SelectedRect(const QRectF& absolute)
{
    if (FWorker)
        CopyText(FWorker->GetComsText(false, false, absolute));
}

// ---- The remark tooltip.

TVellComponent* TPreviewOverlays::RemarkComAt(const QPointF& absolute) const
{
    TVellPageWorkerContent* content = FWorker ? FWorker->Content() : nullptr;
    if (!content || !content->AbsoluteRect().contains(absolute))
        return nullptr;
    TVellComponent* com = FWorker->GetTopMostCom(content->AbsoluteToLocal(absolute), false, false, false);
    if (!com || com == FWorker->RootGroup())
        return nullptr;
    // The component's own remark goes first, then that of the nearest group around it that has
    // one. The search ends before the root group, so a remark on the root does not show for
    // everything on the page.
    if (!TrimRemark(com->RemarkText()).isEmpty())
        return com;
    for (IVellGroup* group = com->ParentGroup(); group && !group->IsRootGroup();
         group = group->GroupCom().ParentGroup())
        if (!TrimRemark(group->GroupCom().RemarkText()).isEmpty())
            return &group->GroupCom();
    return nullptr;
}

void TPreviewOverlays::MouseMoveAt(const QPointF& absolute)
{
    TVellComponent* com = nullptr;
    // IsSuspended may be unset, so it is tested before it is called.
    if (FWorker && FOptions.IsPreviewDisplayRemark && !(IsSuspended && IsSuspended()) && !IsSelecting())
        com = RemarkComAt(absolute);
    const QString text = com ? TrimRemark(com->RemarkText()) : QString();
    if (text.isEmpty()) {
        FRemarkLayer->HideLayer();
    } else {
        FRemarkLayer->BringToFront();
        ShowNote(text, AbsoluteToLayer(absolute));
    }
    FLastRemarkCom = com;
    SyncNoteHost();
}

// In a work area the note's own window follows the mouse and the note keeps
// its place inside it: moving the note within the window would have it
// painted again on every move, its text unchanged.
void TPreviewOverlays::ShowNote(const QString& text, const QPointF& at)
{
    // Without a window of its own the note is placed within the layer root.
    if (!FNoteHost) {
        FRemarkLayer->ShowLayer(text, float(at.x()), float(at.y()));
        FNotePlace = FRemarkLayer->Position();
        return;
    }
    FRemarkLayer->SetNoteText(text);
    FNotePlace = FRemarkLayer->PlaceFor(float(at.x()), float(at.y()));
    // The box is drawn Offset away from the layer's place, so placing the layer at -Offset puts
    // the box at the window's corner. FNotePlace keeps the place in the view for the window to
    // follow.
    FRemarkLayer->SetPosition(-QPointF(TRemarkLayer::Offset, TRemarkLayer::Offset));
    FRemarkLayer->SetVisible(true);
}

// The note's box lies Offset below and right of the layer's place.
QRectF TPreviewOverlays::NoteArea() const
{
    if (!FRemarkLayer->Visible())
        return {};
    // The fractions left here are rounded outwards by toAlignedRect later: a box at x 10.5 that is
    // 100 wide spans 10.5 to 111.5 and gets a window from 10 to 112.
    return QRectF(FNotePlace + QPointF(TRemarkLayer::Offset, TRemarkLayer::Offset), FRemarkLayer->Size())
            .adjusted(0, 0, 1, 1);
}

// ---- The layer widget over the view.

QPointF TPreviewOverlays::AbsoluteToLayer(const QPointF& absolute) const
{
    QWidget* host = PageHost();
    // The host's position in its parent is the distance between the two systems: with the host at
    // (-50, 30), the point (100, 100) becomes (50, 130).
    return host && FLayerHost ? absolute + QPointF(host->pos()) : absolute;
}

QPointF TPreviewOverlays::LayerToAbsolute(const QPointF& layer) const
{
    QWidget* host = PageHost();
    return host && FLayerHost ? layer - QPointF(host->pos()) : layer;
}

// Runs on Attach and on a viewport resize, which keeps both roots at the size of the view.
void TPreviewOverlays::PlaceLayerHost()
{
    if (!FArea || !FLayerHost)
        return;
    FLayerRoot->SetSize(QSizeF(FArea->viewport()->size()));
    FNoteRoot->SetSize(FLayerRoot->Size());
    SyncLayerHost();
    SyncNoteHost();
}

// The note's window covers the note's box alone and moves with it; the
// page under it is never painted again for it, nor the note for a move.
void TPreviewOverlays::SyncNoteHost()
{
    if (!FNoteHost || !FArea)
        return;
    // A hidden note has an empty area, which hides the window.
    const QRectF area = NoteArea();
    const bool shown = !area.isEmpty() && FArea->viewport()->isVisible();
    if (shown) {
        const QRect bounds = area.toAlignedRect();
        const QRect global(FArea->viewport()->mapToGlobal(bounds.topLeft()), bounds.size());
        // Unchanged geometry is not set again, since the window is synced on every mouse move.
        if (FNoteHost->geometry() != global)
            FNoteHost->setGeometry(global);
    }
    if (shown != FNoteHost->isVisible())
        FNoteHost->setVisible(shown);
}

// The widget covers the whole view while a box is drawn, and is hidden
// otherwise: over the view it would have the page under it painted again.
void TPreviewOverlays::SyncLayerHost()
{
    if (!FLayerHost)
        return;
    // The note's window is synced from here too, so callers that hide the note need only this
    // call.
    SyncNoteHost();
    const QRectF area = FSelectLayer->Visible() ? QRectF(QPointF(0, 0), FLayerRoot->Size()) : QRectF();
    const bool shown = !area.isEmpty();
    if (shown) {
        const QRect bounds = area.toAlignedRect();
        // The layers keep the view's coordinates whatever part is shown.
        FLayerRoot->SetPosition(-QPointF(bounds.topLeft()));
        if (FLayerHost->geometry() != bounds)
            FLayerHost->setGeometry(bounds);
        FLayerHost->update();
        FLayerHost->raise();
    }
    if (shown != FLayerHost->isVisible())
        FLayerHost->setVisible(shown);
}

void TPreviewOverlays::SetLayerHostTakesMouse(bool value)
{
    // While the attribute is set, presses pass through the widget to the page below.
    if (FLayerHost)
        FLayerHost->setAttribute(Qt::WA_TransparentForMouseEvents, !value);
}

bool TPreviewOverlays::eventFilter(QObject* watched, QEvent* event)
{
    if (FArea && watched == FArea->viewport()) {
        if (event->type() == QEvent::Resize)
            PlaceLayerHost();
        return QObject::eventFilter(watched, event);
    }
    // Outside preview the page host's events go on untouched.
    if (!FWorker || watched != PageHost() || !FWorker->GetIsPreview())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    // The result of ExecMouseDown decides whether the page sees the press: true stops the event
    // here, false lets it through.
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const Fmx::TShiftState shift = Fmx::TControlHost::ToShiftState(mouse->modifiers(), mouse->buttons());
        if (mouse->button() == Qt::LeftButton)
            FHotspots.PressAt(mouse->position());
        // A press that opened an editor belongs to it.
        return TTextInputManager::Instance().ExecMouseDown(ToButton(mouse->button()), shift, mouse->position(),
                                                           FWorker->RootGroup());
    }
    case QEvent::MouseMove:
        MouseMoveAt(static_cast<QMouseEvent*>(event)->position());
        break;
    case QEvent::Leave:
        FRemarkLayer->HideLayer();
        SyncLayerHost();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}
