#pragma once
// The drawn lock beside the width and height boxes: a bracket joining them
// with a small square; while selected, a new width or height keeps each
// component's proportion.
#include "ui/controls/QxTypes.h"

#include <QWidget>

class TProportionLocker : public QWidget {
public:
    explicit TProportionLocker(QWidget* parent = nullptr);

    bool IsSelected() const { return FIsSelected; }
    // Repaints; raises nothing.
    void SetIsSelected(bool value);

    // The user switched the lock.
    TNotifyEvent OnChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool FIsSelected = false;
    bool FHovered = false;
};
