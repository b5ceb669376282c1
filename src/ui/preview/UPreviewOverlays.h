#pragma once
// What run mode lays over the page beside the page itself: the markup
// layer that carries the page's markup components (rolling with the page's
// clip area when asked), the remark flags and the remark tooltip that
// follows the mouse, the flash of the hot spots on a click beside them, the box that copies the text inside it, the copy of
// all the page's text, and typing into input boxes. The run's controller
// owns one for the whole run and tells it when a page goes and comes.
//
// The select layer lives in a control tree of their own, shown over the
// visible part of the page by a transparent widget while a copy box is
// drawn. The remark note is a tool-tip window of its own over the view, so
// that following the mouse never paints the page under it again. Without a
// work area (tests, benchmarks) both trees stand alone.
#include "platform/widgethost/TControlHost.h"
#include "platform/fmx/TControl.h"
#include "platform/rtl/TFreeNotifier.h"
#include "ui/editor/UVellPageWorkScrollArea.h"
#include "ui/preview/UPreviewHotspots.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class TPreviewCommontLayer;
class TPreviewData;
class TRemarkLayer;
class TSelectLayer;
class TVellComponent;
class TVellPageWorker;
class TVellScrollView;

class TPreviewOverlays : public QObject {
public:
    static constexpr int CopiedToastMs = 500;

    explicit TPreviewOverlays(const TPreviewData& options);
    ~TPreviewOverlays() override;

    // At the start of a run; area may be null.
    void Attach(TVellPageWorker* worker, TVellPageWorkScrollArea* area);
    // At its end: typing ends and the markup goes back into the page.
    void Detach();
    // Before the page shown goes (typing ends, markup back in the page) and
    // once the next one is shown.
    void PageLeaving();
    void PageShown();
    // The run's display options changed.
    void ApplyOptions();

    // The text of every shown text component of the page to the clipboard.
    void CopyAllText();
    // Shows the box layer over the page for one gesture.
    void BeginCopySelectedText();
    bool IsSelecting() const;

    // The mouse rests at a point of the page's control host (absolute
    // coordinates): the remark tooltip follows the component under it.
    void MouseMoveAt(const QPointF& absolute);
    // The component whose remark shows at an absolute point: the topmost
    // one under it, or its nearest group with a remark when it has none.
    TVellComponent* RemarkComAt(const QPointF& absolute) const;

    // The page's scrolling clip area, when it has one.
    TVellScrollView* ClipArea() const;
    // Up and Down scroll it by a line, PageUp and PageDown by its height less
    // a line; true when the key was one of them and there is a clip area.
    bool ScrollClipAreaByKey(int key);

    TPreviewHotspots& Hotspots() { return FHotspots; }
    TRemarkLayer& RemarkLayer() const { return *FRemarkLayer; }
    TSelectLayer& SelectLayer() const { return *FSelectLayer; }
    TPreviewCommontLayer* MarkupLayer() const;
    // The tree of the select layer, and the widget showing it.
    Fmx::TControl& LayerRoot() const { return *FLayerRoot; }
    Fmx::TControlHost* LayerHost() const { return FLayerHost; }
    // The remark note's window while a run shows it in a work area.
    Fmx::TControlHost* NoteHost() const { return FNoteHost; }

    // Where copied text goes and how the copy is confirmed (replaced in tests).
    std::function<void(const QString& text)> SetClipboardText;
    std::function<void(const QString& text)> ShowCopiedToast;
    // Page changes under way: the tooltip waits.
    std::function<bool()> IsSuspended;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyRemarkFlags();
    void HookClipArea(bool on);
    // Over the page, moved up by the clip area's scroll when the markup rolls.
    void PlaceMarkup();
    void CopyText(const QString& text);
    void SelectedRect(const QRectF& absolute);
    void PlaceLayerHost();
    // Where the remark note paints, in the layer's coordinates; empty when hidden.
    QRectF NoteArea() const;
    // The note at a point of the layer.
    void ShowNote(const QString& text, const QPointF& at);
    void SetLayerHostTakesMouse(bool value);
    void SyncLayerHost();
    void SyncNoteHost();
    QPointF AbsoluteToLayer(const QPointF& absolute) const;
    QPointF LayerToAbsolute(const QPointF& layer) const;
    QWidget* PageHost() const;

    const TPreviewData& FOptions;
    TVellPageWorker* FWorker = nullptr;
    QPointer<TVellPageWorkScrollArea> FArea;
    std::unique_ptr<Fmx::TControl> FLayerRoot;
    // Spans the view like the layer root, so that the note turns away from
    // the view's edges.
    std::unique_ptr<Fmx::TControl> FNoteRoot;
    QPointer<Fmx::TControlHost> FNoteHost;
    TRemarkLayer* FRemarkLayer = nullptr;
    TSelectLayer* FSelectLayer = nullptr;
    QPointer<Fmx::TControlHost> FLayerHost;
    // Lives in the worker's page content; observed, since the worker may
    // go first.
    Fmx::TControl* FMarkupLayer = nullptr;
    std::weak_ptr<const void> FMarkupLife;
    TVellComponent* FLastRemarkCom = nullptr;
    TPreviewHotspots FHotspots;
    // The note's place in the view, which its window follows.
    QPointF FNotePlace;
};
