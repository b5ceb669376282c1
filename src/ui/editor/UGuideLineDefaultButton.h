#pragma once
// The two buttons by the ruler corner from which a new guide line is dragged
// out: one at the start of the top ruler for a vertical line, one at the
// start of the left ruler for a horizontal line. A press alone makes
// nothing; once the pointer has travelled more than a few pixels the line
// exists and follows the pointer until the release, as a line dragged by its
// handle does.
#include <QWidget>

class TVellPageWorkContainer;

class TGuideLineDefaultButton : public QWidget {
public:
    // isHori: the button sits on the top ruler and makes lines at an x.
    TGuideLineDefaultButton(TVellPageWorkContainer* container, bool isHori);

    bool IsHori() const { return FIsHori; }
    bool IsHovered() const { return FHovered; }
    // Centres the button on the ruler at `centre`, in container coordinates.
    void PlaceAt(int centre);

    // Travel beyond which a press turns into a new line.
    static constexpr qreal DragThreshold = 3;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointF ToContainer(const QPointF& local) const;

    TVellPageWorkContainer* FContainer;
    bool FIsHori;
    bool FHovered = false;
    bool FIsDrag = false;
    QPointF FMouseDownPos;
};
