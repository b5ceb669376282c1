#pragma once
// The format painter: a transparent layer over the whole window that takes
// every press while it is open. A click on a component copies the style of
// the component selected at that moment onto it; a band drawn from an empty
// spot copies it onto every component of the active group the band takes.
// Each copy is one undo step (the page worker's style copy). A right click,
// a click outside the canvas or Escape closes it. The layer
// has its own scroll bars over the canvas's, so the page can still scroll.
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <functional>

class QScrollBar;
class TVellComponent;
class TVellPageWorker;
class TVellPageWorkScrollArea;

class TFormatPainterLayer : public QWidget {
public:
    using TNotifyEvent = std::function<void(TFormatPainterLayer* sender)>;
    static constexpr unsigned SelColor = 0xFF41C7D6;

    // Hidden until opened; covers form when it opens.
    explicit TFormatPainterLayer(QWidget* form);

    // Not owned; the window sets it whenever it sets up a page worker.
    void SetPageWorker(TVellPageWorker* worker) { FPageWorker = worker; }
    bool IsOpen() const { return FIsOpen; }
    void SetIsOpen(bool value);
    TNotifyEvent OnClose;

    // The band in the layer's coordinates while one is drawn.
    bool IsSelecting() const { return FIsSelecting; }
    QRectF SelRect() const { return FSelRect; }
    QScrollBar* HScrollBar() const { return FHScrollBar; }
    QScrollBar* VScrollBar() const { return FVScrollBar; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    // Escape closes; no key reaches the window's commands meanwhile.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void Open();
    void Close();
    TVellPageWorkScrollArea* WorkArea() const;
    // The work area's place (scroll bars included) in the layer.
    QRectF ScrollAreaRect() const;
    // One of the layer's bars takes over its twin of the work area.
    void MirrorBar(QScrollBar& own, QScrollBar& twin, QMetaObject::Connection& link);
    void UpdateRubberBand(const QPointF& point, bool alt);
    // The band in the active group's coordinates.
    QRectF BandInGroup() const;
    QList<TVellComponent*> ComsInBand(bool alt) const;
    void ClearHighlights();

    QWidget* FForm;
    bool FIsOpen = false;
    TVellComponent* FCurrentSourceCom = nullptr;
    TVellPageWorker* FPageWorker = nullptr;
    QScrollBar* FHScrollBar;
    QScrollBar* FVScrollBar;
    QMetaObject::Connection FHLink;
    QMetaObject::Connection FVLink;
    QRectF FSelRect;
    QPointF FSelAnchorPoint;
    QPointF FMousePt;
    bool FIsSelecting = false;
};
