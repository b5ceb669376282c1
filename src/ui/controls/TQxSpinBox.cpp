#include "ui/controls/TQxSpinBox.h"

#include <QWheelEvent>

TQxSpinBox::TQxSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void TQxSpinBox::SetValue(float value)
{
    setValue(value);
    SetPreValue(value);
}

void TQxSpinBox::SetPreValue(float value)
{
    FPrevValue = value;
    for (float& entry : FPrevList)
        entry = value;
}

void TQxSpinBox::wheelEvent(QWheelEvent* event)
{
    if (!FOnMouseWheel) {
        // Unhandled, the wheel scrolls whatever holds the box.
        event->ignore();
        return;
    }
    FOnMouseWheel(this);
    event->accept();
}
