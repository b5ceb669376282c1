#pragma once
// One ruler of the editing area: the page's scale at the current zoom and
// scroll position, in page pixels or in percent of the page, the page origin
// in red, and the handles of the guide lines that sit on it. Dragging out of
// the ruler creates a guide line across it; dragging a handle moves its line.
#include <QWidget>

class TVellPageWorkContainer;

class TVellRuler : public QWidget {
public:
    TVellRuler(TVellPageWorkContainer* container, bool isHori);

    bool IsHori() const { return FIsHori; }
    // The tick steps for a zoom: the label interval in ticks, and whether
    // minor ticks show.
    static int LabelInterval(bool percent, float scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // Where along the ruler a page-content position shows.
    qreal ToRuler(qreal contentValue) const;
    // The guide line whose handle lies under the point, or -1.
    int HandleAt(const QPointF& point) const;
    void PaintTicks(QPainter& painter);
    void PaintTick(QPainter& painter, int index, qreal pos, qreal origin, qreal step, int interval, bool percent,
                   float scale);
    void PaintHandles(QPainter& painter);

    TVellPageWorkContainer* FContainer;
    bool FIsHori;
    // A press on the ruler itself: the first move creates a line.
    bool FIsDrag = false;
};
