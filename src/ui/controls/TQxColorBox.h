#pragma once
// A box that shows a colour or a two-colour gradient, with a checkerboard
// behind translucent colours and an optional drop-down arrow. The colour
// picker's face, its preview swatch and its gradient bar.
#include "base/utils/UGlobalTypes.h"

#include <QWidget>

enum class TQxColorBoxInnerStyle { isNone, isInner };

class TQxColorBox : public QWidget {
public:
    explicit TQxColorBox(QWidget* parent = nullptr);

    Fmx::TAlphaColor Color() const { return FColor; }
    // Runs SetColor only for a different colour.
    void SetColorProperty(Fmx::TAlphaColor value);
    TColorFillKind FillKind() const { return FFillKind; }
    void SetFillKind(TColorFillKind value);
    const TFillGradient& Gradient() const { return FGradient; }
    // Always runs SetGradient.
    void SetGradientProperty(const TFillGradient& value) { SetGradient(value); }
    TQxColorBoxInnerStyle BoxStyle() const { return FStyle; }
    void SetBoxStyle(TQxColorBoxInnerStyle value);
    bool ShowArrow() const { return FShowArrow; }
    void SetShowArrow(bool value);

    // The rectangle the colour fills.
    QRectF FillRect() const;

    // Store a colour (solid from then on) or a gradient, and repaint.
    virtual void SetColor(Fmx::TAlphaColor value);
    virtual void SetGradient(const TFillGradient& value);

    QSize sizeHint() const override { return {60, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

    Fmx::TAlphaColor FColor = 0;
    TColorFillKind FFillKind = TColorFillKind::ftSolid;
    TFillGradient FGradient;

private:
    TQxColorBoxInnerStyle FStyle = TQxColorBoxInnerStyle::isNone;
    bool FShowArrow = false;
};

// A checkerboard of 5 px cells, the background of translucent colours.
void PaintCheckerboard(class QPainter& painter, const QRectF& rect);
