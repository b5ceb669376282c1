/*
 * Puts a scroll layer on the scrolling components of a group and takes the layers away again.
 * Attach walks the group and its nested groups, SourceOf tells whether a component scrolls and
 * what it scrolls, and AttachTo adds and sets up the layer as a child of that component. Entries
 * pair a raw layer pointer with a life token, so Detach, which the destructor also runs, touches
 * just the layers that still exist.
 */
#include "ui/editor/UVellRunScrollLayers.h"

#include "model/components/core/UVellGroup.h"
#include "model/components/kinds/containers/UVellScrollArea.h"
#include "model/components/kinds/containers/UVellScrollView.h"
#include "ui/editor/UScrollLay.h"

#include <QPointF>
#include <QWidget>

#include <cmath>
#include <utility>

namespace {

// What a scrolling kind hands its layer.
struct TScrollSource {
    // Null means the component gets no layer; AttachTo stops on it.
    Fmx::TControl* Content = nullptr;
    bool CanHori = false;
    bool CanVert = false;
    bool ShowBars = true;
};

TScrollSource SourceOf(TVellComponent& com)
{
    if (auto* view = dynamic_cast<TVellScrollView*>(&com)) {
        // Without bars while editing, the view only keeps the offset the
        // scroll command gives it.
        if (!view->ShowScrollBarInEditing())
            return {};
        return {view->ContentPanel(), view->CanHoriScroll(), view->CanVertScroll(), view->ShowScrollBars()};
    }
    if (auto* area = dynamic_cast<TVellScrollArea*>(&com))
        return {area->ViewPort(), area->CanHoriScroll(), area->CanVertScroll(), area->ShowScrollBars()};
    return {};
}

// The main window's event fan-out speaks the window's coordinates; the
// layers work in those of the canvas the component is drawn on.
QPointF WindowToAbsolute(const Fmx::TControl& control, const QPointF& point)
{
    Fmx::IControlHost* host = control.Host();
    auto* widget = dynamic_cast<QWidget*>(host);
    // A host that is not a widget offers no window to map from, so the point goes back unchanged.
    if (!widget)
        return point;
    return host->ScreenToAbsolute(QPointF(widget->window()->mapToGlobal(point.toPoint())));
}

} // namespace

struct TVellRunScrollLayers::TEntry {
    TScrollLay* Layer = nullptr;
    // Expires when the layer starts dying, with its component or by Detach.
    std::weak_ptr<const void> Life;

    // Layer is a plain pointer and may dangle once its component is gone; reach it through this
    // check.
    TScrollLay* Alive() const { return Life.expired() ? nullptr : Layer; }
};

TVellRunScrollLayers::~TVellRunScrollLayers()
{
    Detach();
}

void TVellRunScrollLayers::Attach(TVellGroup& group, UPlotvaneOptionsTypes::TVellPlatform platform)
{
    for (TVellComponent* com : group.Items()) {
        AttachTo(*com, platform);
        if (TVellGroup* inner = AsVellGroup(com))
            Attach(*inner, platform);
    }
}

void TVellRunScrollLayers::AttachTo(TVellComponent& com, UPlotvaneOptionsTypes::TVellPlatform platform)
{
    const TScrollSource source = SourceOf(com);
    if (!source.Content)
        return;
    // Makes repeated Attach calls harmless for components already served. Entries of dead layers
    // stay in the list but yield null here, so they do not match.
    for (const auto& entry : FEntries)
        if (TScrollLay* layer = entry->Alive(); layer && layer->Parent() == &com)
            return;
    using UPlotvaneOptionsTypes::TVellPlatform;
    auto& layer = com.Add<TScrollLay>();
    layer.SetBounds(0, 0, com.Width(), com.Height());
    layer.SetTrackMode(TMobileScrollTrackMode::StNone);
    // Tablets count as mobile here, along with phones.
    layer.SetIsMobilePlatform(platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad);
    layer.SetViewport(source.Content);
    layer.SetMaxValue(source.Content->Size());
    layer.SetViewportSize(com.Size());
    layer.SetCanHoriScroll(source.CanHori);
    layer.SetCanVertScroll(source.CanVert);
    layer.SetShowScrollBars(source.ShowBars);
    layer.SetVisible(com.Visible());
    layer.PointToAbsolute = [&layer](const QPointF& point) { return WindowToAbsolute(layer, point); };
    layer.SetIsLocked(false);
    // From where the content lies now.
    layer.ScrollTo(std::abs(float(source.Content->Position().x())), std::abs(float(source.Content->Position().y())));
    // Set after the first ScrollTo, so that initial placement does not reach the view through this
    // callback. From then on the view follows the layer's vertical position.
    if (auto* view = dynamic_cast<TVellScrollView*>(&com))
        layer.OnVerScroll = [view](TScrollLay* sender) { view->SetVertPosition(sender->VPosition()); };
    auto entry = std::make_shared<TEntry>();
    entry->Layer = &layer;
    entry->Life = layer.LifeToken();
    FEntries << entry;
}

void TVellRunScrollLayers::Detach()
{
    // The list is emptied before anything is freed, so code reached during the removal finds no
    // entries, and a second Detach has nothing to do.
    const QList<std::shared_ptr<TEntry>> entries = std::exchange(FEntries, {});
    for (const auto& entry : entries)
        if (TScrollLay* layer = entry->Alive())
            if (Fmx::TControl* owner = layer->Parent())
                owner->RemoveObject(layer); // freed here
}

