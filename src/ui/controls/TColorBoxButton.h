#pragma once
// An image button of the colour picker that reports a press and a click (a
// left-button release inside it).
#include "ui/controls/TQXSpeedButton.h"

#include <functional>

class TColorBoxButton : public TQXSpeedButton {
public:
    explicit TColorBoxButton(QWidget* parent = nullptr);

    std::function<void()> OnMouseDown;
    std::function<void()> OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
