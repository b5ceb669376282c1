#pragma once
// A line along one edge of its box, or across it.
#include "platform/fmx/TBrush.h"

#include <QLineF>
#include <QWidget>

enum class TLineType { Diagonal, Top, Left, Bottom, Right };

class TQxLine : public QWidget {
public:
    explicit TQxLine(QWidget* parent = nullptr);

    TLineType LineType() const { return FLineType; }
    void SetLineType(TLineType value);
    Fmx::TAlphaColor StrokeColor() const { return FStrokeColor; }
    void SetStrokeColor(Fmx::TAlphaColor value);

    // The line's end points in the box's coordinates.
    QLineF LinePoints() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TLineType FLineType = TLineType::Diagonal;
    Fmx::TAlphaColor FStrokeColor = 0xFF000000;
};
