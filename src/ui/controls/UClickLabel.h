#pragma once
// A plain label that reports a left click released over it: the link lines of
// the message boxes.
#include <QLabel>
#include <QMouseEvent>

#include <functional>

class TClickLabel : public QLabel {
public:
    using QLabel::QLabel;
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
            OnClick();
    }
};
