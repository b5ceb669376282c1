#pragma once
// The bar between a side panel and its neighbour: dragging it resizes the
// panel on its docked side between MinSize and MaxSize; a grip in its middle
// shows which way the panel folds, and a click on the grip raises
// OnDblClick, by which windows fold and unfold the panel. The holder places
// the splitter; during a drag the splitter follows the panel's edge. A drag
// out of a splitter whose panel is folded away asks the holder, by OnUnfold,
// to bring the panel back at no width, and then sizes it as any drag does.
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

    // The grip spans the splitter's thickness: this long on a left or right
    // splitter; a top or bottom splitter shows none.
    static constexpr int GripHeight = 40;
    static constexpr int GripWidth = 0;
    static constexpr Fmx::TAlphaColor GripColor = 0xFF41C7D6;
    qreal MinSize() const { return FMinSize; }
    void SetMinSize(qreal value) { FMinSize = value; }
    // Must be above MinSize for dragging to work; each press lowers it to the room there is.
    qreal MaxSize() const { return FMaxSize; }
    void SetMaxSize(qreal value) { FMaxSize = value; }
    void SetOnChange(TNotifyEvent handler) { FOnChange = std::move(handler); }
    void SetOnDblClick(TNotifyEvent handler) { FOnDblClick = std::move(handler); }
    void SetOnUnfold(TNotifyEvent handler) { FOnUnfold = std::move(handler); }
    // The bar's own fill; the grip keeps its colours.
    void SetFillColor(Fmx::TAlphaColor value);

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
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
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
    bool StartResize();
    bool UnfoldTowards(qreal pointer);

    Fmx::TAlignLayout FAlign = Fmx::TAlignLayout::Left;
    bool FPressed = false;
    QPointer<QWidget> FControl;
    qreal FDownPos = 0;
    qreal FMinSize = 20;
    qreal FMaxSize = 0;
    qreal FNewSize = 0;
    qreal FOldSize = 0;
    qreal FSplit = 0;
    QWidget* FGripControl = nullptr;
    bool FGripHover = false;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnDblClick;
    TNotifyEvent FOnUnfold;
    Fmx::TAlphaColor FFillColor = 0xFFFFFFFF;
};
