#pragma once
// The handle at the left of a row of the link list. Pressing it tells the
// link-drag machinery of the window (when one is hooked in); dragging it
// onto another row of the list moves the row's link target there.
#include <QPoint>
#include <QToolButton>

#include <functional>

class TLinkListDragButton : public QToolButton {
public:
    TLinkListDragButton(QWidget* parent, int linkIndex);

    int LinkIndex() const { return FLinkIndex; }
    bool IsDragToPageAllowed() const { return FIsDragToPageAllowed; }
    void SetIsDragToPageAllowed(bool value) { FIsDragToPageAllowed = value; }
    bool IsDragToComAllowed() const { return FIsDragToComAllowed; }
    void SetIsDragToComAllowed(bool value) { FIsDragToComAllowed = value; }

    // The MIME type of a row drag; its data is the link index.
    static const QString MimeType;

    // (button, mouse button, modifiers, position in the button). True when
    // the handler takes the drag over; the button then starts none itself.
    std::function<bool(TLinkListDragButton*, Qt::MouseButton, Qt::KeyboardModifiers, QPoint)> OnDragMouseDown;
    std::function<void(TLinkListDragButton*)> OnDragMouseEnter;
    std::function<void(TLinkListDragButton*)> OnDragMouseLeave;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int FLinkIndex;
    bool FIsDragToPageAllowed = true;
    bool FIsDragToComAllowed = true;
    QPoint FPressPoint;
    bool FPressed = false;
};
