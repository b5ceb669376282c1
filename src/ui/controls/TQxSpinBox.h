#pragma once
// The property panel's spin box: it keeps the values the edited objects had
// before an edit, and leaves the mouse wheel to its OnMouseWheel handler.
#include "ui/controls/QxTypes.h"

#include <QDoubleSpinBox>
#include <QList>

class TQxSpinBox : public QDoubleSpinBox {
public:
    explicit TQxSpinBox(QWidget* parent = nullptr);

    float Value() const { return float(value()); }
    // Also makes the value the previous value of every edited object.
    void SetValue(float value);
    float PreValue() const { return FPrevValue; }
    void SetPreValue(float value);
    // One entry per edited object, appended by the panel.
    QList<float>& PrevList() { return FPrevList; }
    const QList<float>& PrevList() const { return FPrevList; }
    void SetOnMouseWheel(TNotifyEvent handler) { FOnMouseWheel = std::move(handler); }

protected:
    void wheelEvent(QWheelEvent* event) override;

private:
    float FPrevValue = 0;
    QList<float> FPrevList;
    TNotifyEvent FOnMouseWheel;
};
