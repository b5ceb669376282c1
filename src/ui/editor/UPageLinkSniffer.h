#pragma once
// The overlay that follows the pointer while a link is dragged: the curve
// from the link point to the pointer, the ring at the pointer and the frame
// around the target under it. It covers the whole main form; all
// coordinates are the form's.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"

#include <QList>
#include <QRectF>
#include <QStringList>

class TVellComponent;
class TVellAbstractNode;

// What lies under the pointer during a link drag.
struct TLinkDragTarget {
    enum class TKind { None, CanvasCom, TreeItem, OutlineCom };
    TKind Kind = TKind::None;
    // The component of a canvas or outline target.
    TVellComponent* Com = nullptr;
    // The document node of a tree item (a page, a module, ...).
    TVellAbstractNode* Node = nullptr;
    // The frame drawn around it.
    QRectF Rect;
    // A stack panel's drop squares or a content panel's rows, with their
    // numbers or names, in place of the frame; the one under the pointer
    // (-1: none). A drop onto such a panel needs one.
    QList<QRectF> Squares;
    QStringList SquareTitles;
    int SniffIndex = -1;
    // Rows of named layers rather than numbered squares.
    bool IsRows = false;

    bool IsNone() const { return Kind == TKind::None; }
};

class TPageLinkSniffer : public Fmx::TControl {
public:
    static constexpr Fmx::TAlphaColor ActiveColor = 0xFFFF461F;
    static constexpr Fmx::TAlphaColor IdleColor = 0xFF41C7D6;

    TPageLinkSniffer();

    QPointF AnchorPos() const { return FLinkAnchorPos; }
    void SetAnchorPos(const QPointF& value);
    QPointF StartPos() const { return FLinkStartPos; }
    void SetStartPos(const QPointF& value);
    const TLinkDragTarget& ActiveItem() const { return FActiveItem; }
    void SetActiveItem(const TLinkDragTarget& value);
    bool ActiveEnabled() const { return FActiveEnabled; }
    void SetActiveEnabled(bool value) { FActiveEnabled = value; }
    QRectF ProjectTreeRect() const { return FProjectTreeRect; }
    void SetProjectTreeRect(const QRectF& value);
    // The colour of the curve as the next paint draws it.
    Fmx::TAlphaColor CurveColor() const;

    // The pointer moved (form coordinates) and the pointer was released.
    std::function<void(TPageLinkSniffer* sender, const QPointF& pos)> OnAnchorMove;
    std::function<void(TPageLinkSniffer* sender)> OnStop;

    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

private:
    void PaintLayerPaint(Fmx::TCanvas& canvas);
    void PaintSquares(Fmx::TCanvas& canvas);

    Fmx::TControl* FPaintLayer = nullptr;
    QPointF FLinkAnchorPos;
    QPointF FLinkStartPos;
    TLinkDragTarget FActiveItem;
    bool FActiveEnabled = false;
    QRectF FProjectTreeRect;
    Fmx::TStrokeBrush FStroke{Fmx::TBrushKind::Solid, 0xCCFF461F};
    Fmx::TBrush FFill{Fmx::TBrushKind::Solid, 0x33FF461F};
};
