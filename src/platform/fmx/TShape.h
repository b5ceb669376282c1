#pragma once
// Base of the drawn shapes: a control with a fill and a stroke that repaint
// it when they change.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"

namespace Fmx {

class TShape : public TControl {
public:
    TShape();

    TBrush& Fill() { return FFill; }
    const TBrush& Fill() const { return FFill; }
    void SetFill(const TBrush& value) { FFill.Assign(value); }
    TStrokeBrush& Stroke() { return FStroke; }
    const TStrokeBrush& Stroke() const { return FStroke; }
    void SetStroke(const TStrokeBrush& value) { FStroke.Assign(value); }

protected:
    // The local rectangle less half the stroke thickness all round, so that
    // the stroke stays inside the bounds.
    QRectF GetShapeRect() const;
    qreal UpdateRectMargin() const override;
    // Called when the fill or the stroke changed; repaints by default.
    virtual void FillChanged() { Repaint(); }
    virtual void StrokeChanged() { Repaint(); }

private:
    TBrush FFill{TBrushKind::Solid, 0xFFE0E0E0};
    TStrokeBrush FStroke{TBrushKind::Solid, 0xFF000000};
};

} // namespace Fmx
