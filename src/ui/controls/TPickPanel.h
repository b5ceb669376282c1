#pragma once
// The frozen picture of a window, laid over it while a colour is taken from
// it, with an information panel: the magnified pixels round the pointer, the
// colour under it and the pointer position. The panel hands the pointer and
// the keys to the picker.
#include <QImage>
#include <QWidget>

#include <functional>

class QLabel;
class TMagnifier;

class TPickPanel : public QWidget {
public:
    TPickPanel(const QImage& picture, QWidget* window);

    const QImage& Picture() const { return FPicture; }
    QWidget* PickColorShower() const { return FPickColorShower; }
    TMagnifier* Magnifier() const { return FMagnifier; }
    QWidget* ColorBlock() const { return FColorBlock; }
    QLabel* ColorValueLabel() const { return FLab_ColorValue; }
    QLabel* CursorPosLabel() const { return FLab_CursorPos; }
    // Shows the colour and position; sends the information panel to the
    // other corner when the pointer is on it.
    void ShowPointer(const QPoint& pos, QRgb color);

    std::function<void(const QPointF& pos)> OnPointerMove;
    std::function<void(Qt::MouseButton button, const QPointF& pos)> OnPointerRelease;
    std::function<void(int key)> OnKey;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QImage FPicture;
    QWidget* FPickColorShower;
    TMagnifier* FMagnifier;
    QWidget* FColorBlock;
    QLabel* FLab_ColorValue;
    QLabel* FLab_CursorPos;
};
