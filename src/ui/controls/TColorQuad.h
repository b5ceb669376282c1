#pragma once
// A square of saturation (left to right) and lightness (bottom to top) for one
// hue, with its own alpha. Dragging on it reports each position; the release
// is reported apart, so that a caller can commit once per drag.
#include <QImage>
#include <QWidget>

#include <functional>

class TColorQuad : public QWidget {
public:
    explicit TColorQuad(QWidget* parent = nullptr);

    // All 0..1. Setting them from code reports nothing.
    double Hue() const { return FHue; }
    void SetHue(double value);
    double Sat() const { return FSat; }
    void SetSat(double value);
    double Lum() const { return FLum; }
    void SetLum(double value);
    double Alpha() const { return FAlpha; }
    void SetAlpha(double value);

    std::function<void()> OnChange;
    std::function<void()> OnReleased;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void TrackTo(const QPointF& pos);

    double FHue = 0;
    double FSat = 1;
    double FLum = 0.5;
    double FAlpha = 1;
    QImage FSquare;
    double FSquareHue = -1;
    bool FPressed = false;
};
