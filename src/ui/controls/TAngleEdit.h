#pragma once
// The gradient angle in whole degrees 0..360. Enter or leaving the edit
// normalises the text and reports the angle.
#include "ui/controls/UColorBoxEvents.h"

#include <QLineEdit>

class TAngleEdit : public QLineEdit {
public:
    explicit TAngleEdit(QWidget* parent = nullptr);

    // At most the first three characters; no number gives "0"; above 360
    // gives "360". Returns the angle.
    int Normalize();

    TAngleChangeEvent OnAngleTextChanged;

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Commit();
};
