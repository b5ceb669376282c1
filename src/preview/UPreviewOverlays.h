#pragma once
// What run mode lays over the page beside the page itself: the markup
// layer that carries the page's markup components, the remark tooltip that
// follows the mouse, the box that copies the text inside it, the copy of
// all the page's text, and typing into input boxes. The run's controller
// owns one for the whole run and tells it when a page goes and comes.
//
// The remark and select layers live in a control tree of their own, shown
// over the visible part of the page by a transparent widget that lets the
// mouse through unless a copy box is being drawn; without a work area
// (tests, benchmarks) that tree stands alone.
#include "Platform/Fmx/Host/TControlHost.h"
#include "Platform/Fmx/TControl.h"
#include "Platform/Rtl/TFreeNotifier.h"
#include "editor/UVellPageWorkScrollArea.h"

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

    TRemarkLayer& RemarkLayer() const { return *FRemarkLayer; }
    TSelectLayer& SelectLayer() const { return *FSelectLayer; }
    TPreviewCommontLayer* MarkupLayer() const;
    // The tree of the remark and select layers, and the widget showing it.
    Fmx::TControl& LayerRoot() const { return *FLayerRoot; }
    Fmx::TControlHost* LayerHost() const { return FLayerHost; }

    // Where copied text goes and how the copy is confirmed (replaced in tests).
    std::function<void(const QString& text)> SetClipboardText;
    std::function<void(const QString& text)> ShowCopiedToast;
    // Page changes under way: the tooltip waits.
    std::function<bool()> IsSuspended;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopyText(const QString& text);
    void SelectedRect(const QRectF& absolute);
    void PlaceLayerHost();
    // Where the remark note paints, in the layer's coordinates; empty when hidden.
    QRectF NoteArea() const;
    void SetLayerHostTakesMouse(bool value);
    void SyncLayerHost();
    QPointF AbsoluteToLayer(const QPointF& absolute) const;
    QPointF LayerToAbsolute(const QPointF& layer) const;
    QWidget* PageHost() const;

    const TPreviewData& FOptions;
    TVellPageWorker* FWorker = nullptr;
    QPointer<TVellPageWorkScrollArea> FArea;
    std::unique_ptr<Fmx::TControl> FLayerRoot;
    TRemarkLayer* FRemarkLayer = nullptr;
    TSelectLayer* FSelectLayer = nullptr;
    QPointer<Fmx::TControlHost> FLayerHost;
    // Lives in the worker's page content; observed, since the worker may
    // go first.
    Fmx::TControl* FMarkupLayer = nullptr;
    std::weak_ptr<const void> FMarkupLife;
    TVellComponent* FLastRemarkCom = nullptr;
};
