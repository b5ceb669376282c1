#pragma once
// A combo box that leaves the mouse wheel to its holder, so that scrolling a
// panel over it never changes a setting by accident. Its drop-down arrow
// carries the accent colour.
#include <QComboBox>

class TQxComboBox : public QComboBox {
public:
    explicit TQxComboBox(QWidget* parent = nullptr);

protected:
    void wheelEvent(QWheelEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
