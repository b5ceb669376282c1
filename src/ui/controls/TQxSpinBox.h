#pragma once
// The property panel's spin box: it keeps the values the edited objects had
// before an edit, and leaves the mouse wheel to its OnMouseWheel handler.
// Any number can be typed whole: one beyond the box's limits is held to the
// nearest limit when it is confirmed, never cut short by refused keys.
#include "ui/controls/QxTypes.h"

#include <QDoubleSpinBox>
#include <QList>

#include <optional>

class TQxSpinBox : public QDoubleSpinBox {
public:
    explicit TQxSpinBox(QWidget* parent = nullptr);

    float Value() const { return float(value()); }
    // Also makes the value, as the box holds it (rounded to its decimals),
    // the previous value of every edited object.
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
    // The number the user confirmed last, as typed, before any limit held
    // it; empty once taken, and after a value is set from outside.
    std::optional<double> TakeTyped();
    // Typed into since the value was last set or confirmed.
    bool IsTypedInto() const { return FEdited; }
    // Says why the box shows another number than the one typed: its hint
    // becomes the reason, shown at once beside the box, until ClearHeld.
    void ShowHeld(const QString& why);
    void ClearHeld();
    bool IsHeld() const { return FHeld; }

protected:
    void wheelEvent(QWheelEvent* event) override;
    QString textFromValue(double value) const override;
    double valueFromText(const QString& text) const override;
    QValidator::State validate(QString& text, int& pos) const override;

private:
    // A whole number, or one with no more decimals than the box shows.
    bool IsNumberText(const QString& text) const;

    float FPrevValue = 0;
    QList<float> FPrevList;
    TNotifyEvent FOnMouseWheel;
    bool FBlank = false;
    mutable std::optional<double> FTyped;
    // Typed into since the last value set or taken.
    bool FEdited = false;
    bool FHeld = false;
    QString FPlainToolTip;
};
