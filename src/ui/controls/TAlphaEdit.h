#pragma once
// The opacity edit: a whole percentage 0..100. Enter or leaving the edit
// reports the clamped value.
#include "ui/controls/UColorBoxEvents.h"

#include <QLineEdit>

class TAlphaEdit : public QLineEdit {
public:
    explicit TAlphaEdit(QWidget* parent = nullptr);

    // The text as a percentage clamped to 0..100 (a text that is no number
    // becomes "0"), shown as clamped, divided by 100.
    float Opacity();

    TAlphaChangeEvent OnAlphaChanged;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Commit();
};
