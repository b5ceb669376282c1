#pragma once
// A stop marker under the gradient bar. Pressing it selects it; selecting one
// marker deselects its siblings and tells the tracker.
#include "platform/fmx/TBrush.h"

#include <QWidget>

#include <functional>

class TControlPoint : public QWidget {
public:
    TControlPoint(bool isStartPoint, QWidget* parent);

    bool IsStartPoint() const { return FIsStartPoint; }
    bool Selected() const { return FSelected; }
    // Nothing happens for the current value.
    void SetSelected(bool value);
    Fmx::TAlphaColor FillColor() const;

    // Raised when this marker becomes selected.
    std::function<void()> OnSelected;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool FSelected = false;
    bool FHovered = false;
    bool FIsStartPoint;
    Fmx::TAlphaColor FSelColor = 0xFF606060;
    Fmx::TAlphaColor FHoveredColor = 0xFF808080;
    Fmx::TAlphaColor FNormalColor = 0xFFB9B9B9;
};
