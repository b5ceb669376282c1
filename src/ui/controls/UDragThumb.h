#pragma once
// The picture of what is being dragged, following the pointer over the
// window the drag started in. It sits above the window's other children and
// takes no mouse input, so the control under the pointer still gets it.
#include <QPointF>
#include <QPointer>

class QImage;
class QLabel;
class QPoint;
class QWidget;

class TDragThumb {
public:
    TDragThumb() = default;
    ~TDragThumb();
    TDragThumb(const TDragThumb&) = delete;
    TDragThumb& operator=(const TDragThumb&) = delete;

    // Shows the picture over source's window, its top-left corner at the
    // pointer plus offset (minus where the pointer grabbed the picture).
    void Show(QWidget* source, const QImage& image, const QPointF& offset, const QPoint& globalPointer);
    void MoveTo(const QPoint& globalPointer);
    void Hide();

private:
    QPointer<QLabel> FLabel;
    QPointF FOffset;
};
