#pragma once
// The transparent layer over the whole window while the crop or split tool
// runs. In crop mode it shows the crop rectangle with eight handles that the
// user drags, moves with the arrow keys and confirms (double click or Enter;
// Escape gives up); in split mode dashed lines follow the pointer and a
// press splits there. With the space bar held a drag pans the page under
// the layer instead, as everywhere else in the editor. It only reports what
// the user chose; the image work is the crop manager's. All rectangles are
// in the layer's own pixels.
#include "ui/editor/UImageCropGeometry.h"

#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>
#include <QWidget>

#include <functional>

class QPainter;

class TCropFrame : public QWidget {
public:
    using TCropType = UImageCropGeometry::TCropType;
    using TBreakMode = UImageCropGeometry::TBreakMode;
    // What a drag does.
    enum class TState { none, Cmove, resizeAll, resizeH, resizeW };
    static constexpr int MoveIndex = 8;

    explicit TCropFrame(QWidget* form);

    QRectF CropRect() const { return FCropRect; }
    // Rounded to whole pixels; the handles and the readout follow.
    void SetCropRect(const QRectF& rect);
    QRectF ActivityRect() const { return FActivityRect; }
    void SetActivityRect(const QRectF& rect);
    QRectF BitmapRect() const { return FBitmapRect; }
    void SetBitmapRect(const QRectF& rect) { FBitmapRect = rect; }
    float ScaleValue() const { return FScaleValue; }
    void SetScaleValue(float value);
    TBreakMode BreakMode() const { return FBreakMode; }
    // Also kept in the options as the last split mode.
    void SetBreakMode(TBreakMode mode);
    QPointF BreakPoint() const { return FBreakPoint; }
    void SetBreakPoint(const QPointF& point);
    TCropType CropType() const { return FCropType; }
    void SetCropType(TCropType type);
    bool IsSuspended() const { return FIsSuspended; }
    void SetIsSuspended(bool value);
    // "x: .. y: .. w: .. h: .." in image units.
    const QString& Info() const { return FInfo; }
    TState State() const { return FState; }
    int FocusIndex() const { return FFocusIndex; }
    // The eight handles, clockwise from the top-left corner.
    const QVector<QRectF>& CtrPoints() const { return FCtrPoints; }
    // Keeps the crop rectangle inside the image's rectangle.
    void ClampCropRect();
    // Whether the vertical and the horizontal split line show.
    bool ShowsVertLine() const;
    bool ShowsHortLine() const;
    // The space bar is held: presses and drags pan the page.
    bool IsPanning() const { return FSpaceDown; }

    std::function<void(const QRectF& rect, bool confirmed)> OnEndCrop;
    std::function<void(const QPointF& point, TBreakMode mode, bool confirmed)> OnBreak;
    std::function<void(QWheelEvent* event)> OnWheel;
    // A drag or key changed the crop rectangle (after the change).
    std::function<void()> OnCropRectChanged;
    // The left button came up on a crop rectangle.
    std::function<void()> OnCropMouseUp;
    // A pan drag moved the pointer by this many pixels.
    std::function<void(const QPointF& by)> OnPan;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void RebuildCtrPoints();
    void UpdateCropInfo();
    void PaintReadout(QPainter& painter) const;
    // Where the readout of a size goes for a crop rectangle.
    static QRectF ReadoutBox(const QRectF& crop, const QSizeF& size);
    void DragTo(QPointF point, bool square);
    void UpdateHoverCursor(const QPointF& point);
    void NotifyCropChanged();
    bool PanKey(QKeyEvent* event, bool down);

    QRectF FCropRect;
    QRectF FActivityRect;
    QPointF FStartPoint;
    bool FIsButtonDown = false;
    bool FCanCrop = false;
    QString FInfo;
    QVector<QRectF> FCtrPoints;
    TState FState = TState::none;
    int FFocusIndex = -1;
    TCropType FCropType = TCropType::ctCrop;
    QPointF FBreakPoint;
    TBreakMode FBreakMode = TBreakMode::BmVH;
    QRectF FBitmapRect;
    float FScaleValue = 1;
    bool FIsSuspended = false;
    bool FSpaceDown = false;
    bool FPanPressed = false;
    QPointF FPanLast;
};
