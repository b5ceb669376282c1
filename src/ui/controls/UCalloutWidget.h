#pragma once
// A speech bubble drawn on a window: a rounded body with a pointer on one
// side, a fill, a border, an optional soft shadow and a text inside. The
// widget is larger than the bubble by the shadow's reach; callers place and
// size the bubble itself.
#include "ui/controls/UDropShadow.h"
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TCalloutRectangle.h"
#include "platform/fmx/TControlTypes.h"

#include <QWidget>

#include <memory>
#include <optional>

class TCalloutWidget : public QWidget {
public:
    explicit TCalloutWidget(QWidget* parent = nullptr);
    ~TCalloutWidget() override;

    // The bubble's rectangle (pointer included) in the parent's coordinates.
    QRect BubbleGeometry() const;
    void SetBubbleGeometry(const QRect& rect);
    void SetBubbleSize(const QSize& size);
    QSize BubbleSize() const { return BubbleGeometry().size(); }

    Fmx::TCalloutPosition CalloutPosition() const { return FShape.CalloutPosition(); }
    void SetCalloutPosition(Fmx::TCalloutPosition value);
    qreal CalloutWidth() const { return FShape.CalloutWidth(); }
    void SetCalloutWidth(qreal value);
    qreal CalloutLength() const { return FShape.CalloutLength(); }
    void SetCalloutLength(qreal value);
    // From the left (top) end of the side; see Fmx::TCalloutRectangle.
    qreal CalloutOffset() const { return FShape.CalloutOffset(); }
    void SetCalloutOffset(qreal value);
    void SetCornerRadius(qreal radius);

    Fmx::TAlphaColor FillColor() const { return FFill; }
    void SetFillColor(Fmx::TAlphaColor color);
    // 0 draws no border.
    Fmx::TAlphaColor StrokeColor() const { return FStroke; }
    void SetStrokeColor(Fmx::TAlphaColor color);
    void SetShadow(qreal direction, qreal distance, qreal opacity, qreal softness);

    QString Text() const { return FText; }
    void SetText(const QString& text);
    Fmx::TAlphaColor TextColor() const { return FTextColor; }
    void SetTextColor(Fmx::TAlphaColor color);
    // The text's distances from the bubble's edges.
    Fmx::TBounds TextMargins() const { return FTextMargins; }
    void SetTextMargins(const Fmx::TBounds& margins);
    void SetTextFlags(int flags);
    int TextFlags() const { return FTextFlags; }

    // The bubble's outline in widget coordinates.
    QPainterPath Outline() const;
    // The text's rectangle in bubble coordinates.
    QRectF TextRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int Margin() const { return FShadow ? FShadow->Reach() : 0; }
    void ShapeChanged();

    Fmx::TCalloutRectangle FShape; // geometry only, never shown
    std::optional<TDropShadow> FShadow;
    Fmx::TAlphaColor FFill = 0xFFFFFFFF;
    Fmx::TAlphaColor FStroke = 0xFF000000;
    Fmx::TAlphaColor FTextColor = 0xFF000000;
    QString FText;
    Fmx::TBounds FTextMargins;
    int FTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
};
