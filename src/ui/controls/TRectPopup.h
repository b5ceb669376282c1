#pragma once
// The colour picker's drop-down: a framed panel laid into the host window
// above its other controls, hidden until opened.
#include <QFrame>
#include <QPointer>

class TRectPopup : public QFrame {
public:
    explicit TRectPopup(QWidget* placementTarget);

    QWidget* PlacementTarget() const { return FPlacementTarget; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<QWidget> FPlacementTarget;
};
