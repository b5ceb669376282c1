#include "ui/controls/TQxSpinBox.h"

#include <QLineEdit>
#include <QWheelEvent>

TQxSpinBox::TQxSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { FBlank = false; });
}

void TQxSpinBox::SetBlank(bool value)
{
    if (FBlank == value)
        return;
    FBlank = value;
    lineEdit()->setText(value ? QString() : textFromValue(this->value()));
}

QString TQxSpinBox::textFromValue(double value) const
{
    return FBlank ? QString() : QDoubleSpinBox::textFromValue(value);
}

double TQxSpinBox::valueFromText(const QString& text) const
{
    return FBlank && text.isEmpty() ? value() : QDoubleSpinBox::valueFromText(text);
}

QValidator::State TQxSpinBox::validate(QString& text, int& pos) const
{
    return FBlank && text.isEmpty() ? QValidator::Acceptable : QDoubleSpinBox::validate(text, pos);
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
