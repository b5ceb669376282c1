#pragma once
// A vertical track of hues 0..1 (top to bottom). Dragging reports each value
// as tracking; the release reports the final one. Values set from code report
// nothing.
#include <QWidget>

#include <functional>

class THueTrackBar : public QWidget {
public:
    explicit THueTrackBar(QWidget* parent = nullptr);

    double Value() const { return FValue; }
    void SetValue(double value);

    std::function<void()> OnTracking;
    std::function<void()> OnChange;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    double ValueAt(double y) const;

    double FValue = 0;
    bool FPressed = false;
};
