#pragma once
// The bar along the top edge of the trash strip: dragging it makes the strip
// taller or shorter, between 150 and 500 and never taller than the area it
// lies in, its bottom staying where it is.
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <QWidget>

class TTrashSplitter : public QWidget {
public:
    static constexpr int BarHeight = 5;
    static constexpr int MinHeight = 150;
    static constexpr int MaxHeight = 500;

    // The bar lies on the control it resizes.
    explicit TTrashSplitter(QWidget* control);

    static int Bounded(int height) { return qBound(MinHeight, height, MaxHeight); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool FPressed = false;
    QWidget* FControl;
    QPointF FDownPos;
    QSize FOldControlSize;
    QPoint FOldPostion;
};
