#pragma once
// The nine-point anchor picker of the Resize, Scale and Rotate editors: a
// square 3 x 3 grid of buttons read row by row. In arrow mode the
// neighbours of the chosen point show arrows pointing away from it; in
// rotate mode only the chosen point is marked.
#include <QWidget>

#include <array>
#include <functional>

enum class TPointType { ptTopLeft, ptTop, ptTopRight, ptLeft, ptCenter, ptRight, ptBottomLeft, ptBottom, ptBottomRight };
enum class TPointButtonsMode { pbArrow, pbRotate };

class TPointPanel : public QWidget {
public:
    explicit TPointPanel(QWidget* parent = nullptr);

    TPointType SelPointType() const { return FSelPointType; }
    void SetSelPointType(TPointType value);
    void SetButtonsMode(TPointButtonsMode mode);
    TPointButtonsMode ButtonsMode() const { return FButtonsMode; }
    // The grid rectangle of a point, for drawing and for tests that click it.
    QRect PointRect(TPointType point) const;
    // The direction (-1, 0 or 1 per axis) of the arrow the point shows now;
    // (0, 0) for none.
    QPoint ArrowOf(TPointType point) const;

    // Raised when the user picks another point.
    std::function<void()> OnChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TPointType PointAt(QPoint at) const;

    TPointType FSelPointType = TPointType::ptCenter;
    TPointButtonsMode FButtonsMode = TPointButtonsMode::pbArrow;
};
