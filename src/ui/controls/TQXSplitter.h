#pragma once
// The bar between a side panel and its neighbour: dragging it resizes the
// panel on its docked side between MinSize and MaxSize; a grip in its middle
// shows which way the panel folds, and a click on the grip raises
// OnDblClick, by which windows fold and unfold the panel. The holder places
// the splitter; during a drag the splitter follows the panel's edge.
#include "ui/controls/QxTypes.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControlTypes.h"

#include <QPointer>
#include <QWidget>

class TQXSplitter : public QWidget {
public:
    explicit TQXSplitter(QWidget* parent = nullptr);

    // The side of the splitter the panel sits on.
    Fmx::TAlignLayout Align() const { return FAlign; }
    void SetAlign(Fmx::TAlignLayout value);

    int GripHeight() const { return FGripHeight; }
    void SetGripHeight(int value);
    int GripWidth() const { return FGripWidth; }
    void SetGripWidth(int value);
    Fmx::TAlphaColor GripColor() const { return FGripColor; }
    void SetGripColor(Fmx::TAlphaColor value);
    // 0 keeps GripColor while hovered.
    Fmx::TAlphaColor GripHoverColor() const { return FGripHoverColor; }
    void SetGripHoverColor(Fmx::TAlphaColor value);
    bool DragAvailable() const { return FDragAvailable; }
    void SetDragAvailable(bool value);
    qreal MinSize() const { return FMinSize; }
    void SetMinSize(qreal value) { FMinSize = value; }
    // Must be above MinSize for dragging to work; each press lowers it to the room there is.
    qreal MaxSize() const { return FMaxSize; }
    void SetMaxSize(qreal value) { FMaxSize = value; }
    bool ShowGrip() const { return FShowGrip; }
    void SetShowGrip(bool value);
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
    void SetOnDblClick(TNotifyEvent handler) { FOnDblClick = std::move(handler); }

    QWidget* GripControl() const { return FGripControl; }
    bool GripHover() const { return FGripHover; }
    bool IsPressed() const { return FPressed; }
    // The sibling the splitter resizes, searched by a probe next to its docked side.
    QWidget* FindPanel() const;

    enum class TArrow { None, Left, Right, Up, Down };
    // Which way the grip's arrow points now.
    TArrow GripArrow() const;

    // Called by the grip.
    void GripHoverChanged(bool hovered);
    void GripClicked();
    void PaintGrip(QPainter& painter, const QRectF& gripRect) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool IsHorizontalSplit() const;
    bool IsFarSide() const;
    void UpdateCursor();
    void PlaceGrip();
    qreal AvailableSpace() const;
    void CalcSplit(qreal pointer);
    void ApplySize();
    void FollowPanel();
    qreal PointerAlongAxis(const QPointF& local) const;

    Fmx::TAlignLayout FAlign = Fmx::TAlignLayout::Left;
    bool FPressed = false;
    QPointer<QWidget> FControl;
    qreal FDownPos = 0;
    qreal FMinSize = 20;
    qreal FMaxSize = 0;
    qreal FNewSize = 0;
    qreal FOldSize = 0;
    qreal FSplit = 0;
    bool FShowGrip = true;
    QWidget* FGripControl = nullptr;
    int FGripHeight = 40;
    int FGripWidth = 0;
    Fmx::TAlphaColor FGripColor = 0xFF41C7D6;
    Fmx::TAlphaColor FGripHoverColor = 0xFF41C7D6;
    bool FGripHover = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnDblClick;
    bool FDragAvailable = true;
};
