#pragma once
// The free-drawing editor's surface: it covers the page view, greys out
// everything but the drawing's rectangle and records mouse strokes inside
// it. Under the rectangle sit Clear, Cancel and OK; a press outside the
// rectangle or Return also confirm, Escape cancels. It only reports the
// user's choice (a short moment later, once the click that chose has
// finished); the host takes the points into the component.
#include "ui/editor/UGraffitiStrokes.h"

#include <QColor>
#include <QPolygonF>
#include <QRectF>
#include <QTimer>
#include <QTransform>
#include <QWidget>

#include <functional>

class QToolButton;
class QWheelEvent;

class TGraffitiCanvas : public QWidget {
public:
    enum class TButton { Erase, Cancel, Ok };
    // The delay between a choice and OnClose.
    static constexpr int CloseDelayMs = 100;

    TGraffitiCanvas(QWidget* parent, QColor color, float thickness);

    // The drawing as it lies on the page, turned or mirrored: toCanvas takes
    // a point of the drawing (0, 0 to size) to this widget's pixels.
    void SetFrame(const QTransform& toCanvas, const QSizeF& size);
    // The pixels the drawing covers, as a box around it when it is turned.
    QRectF Surface() const { return FSurface; }
    QPolygonF SurfaceOutline() const;
    bool IsOnSurface(const QPointF& point) const;

    // Wheel turns over the editor, for the page view beneath to scroll.
    std::function<void(QWheelEvent* event)> OnWheel;
    TGraffitiStrokes& Strokes() { return FStrokes; }
    const TGraffitiStrokes& Strokes() const { return FStrokes; }
    QToolButton* Button(TButton button) const { return FButtons[int(button)]; }
    QWidget* Toolbar() const { return FToolbar; }

    // Confirmed (true) or cancelled; the widget may be deleted from here.
    std::function<void(bool ok)> OnClose;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QPointF ToDrawing(const QPointF& point) const;
    void PlaceToolbar();
    void Finish(bool ok);

    TGraffitiStrokes FStrokes;
    QColor FColor;
    float FThickness;
    QRectF FSurface;
    QSizeF FSize;
    QTransform FToCanvas;
    QTransform FToDrawing;
    QWidget* FToolbar;
    QToolButton* FButtons[3] = {};
    QTimer FTimer;
    bool FConfirmed = false;
    bool FFinishing = false;
};
