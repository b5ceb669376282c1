#pragma once
// The image button of run mode's panels: reports a left click released over
// it, and, for buttons that must act before anything else hears the click,
// the press itself.
#include "ui/controls/TQXSpeedButton.h"

#include <functional>

class TPreviewToolButton : public TQXSpeedButton {
public:
    using TQXSpeedButton::TQXSpeedButton;
    std::function<void()> OnClick;
    std::function<void()> OnPress;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};
