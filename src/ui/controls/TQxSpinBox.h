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
    // A blank box: the edited objects' values differ. The blank stays
    // whenever the box redraws its text (shown again, re-ranged, left)
    // until the user types a number over it.
    bool IsBlank() const { return FBlank; }
    void SetBlank(bool value);

protected:
    void wheelEvent(QWheelEvent* event) override;
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    float FPrevValue = 0;
    QList<float> FPrevList;
    TNotifyEvent FOnMouseWheel;
    bool FBlank = false;
};
