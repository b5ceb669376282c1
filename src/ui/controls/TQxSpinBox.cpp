#include "ui/controls/TQxSpinBox.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QToolTip>
#include <QWheelEvent>

TQxSpinBox::TQxSpinBox(QWidget* parent)
    : QDoubleSpinBox(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        FBlank = false;
        FEdited = true;
        ClearHeld();
    });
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

// The typed number as it is: the box then holds it to its limits.
double TQxSpinBox::valueFromText(const QString& text) const
{
    if (FBlank && text.isEmpty())
        return value();
    if (!IsNumberText(text))
        return QDoubleSpinBox::valueFromText(text);
    const double typed = locale().toDouble(text.trimmed());
    // Only what the user typed: leaving the box reads its text again.
    if (FEdited)
        FTyped = typed;
    return typed;
}

// A number beyond the limits is a number still: refusing its last key
// would leave a different one (500 typed into a box up to 375 gave 50).
QValidator::State TQxSpinBox::validate(QString& text, int& pos) const
{
    if (FBlank && text.isEmpty())
        return QValidator::Acceptable;
    const QValidator::State state = QDoubleSpinBox::validate(text, pos);
    return state == QValidator::Invalid && IsNumberText(text) ? QValidator::Acceptable : state;
}

bool TQxSpinBox::IsNumberText(const QString& text) const
{
    const QString point = QRegularExpression::escape(locale().decimalPoint());
    const QString fraction = decimals() > 0 ? QStringLiteral("(%1\\d{0,%2})?").arg(point).arg(decimals()) : QString();
    const QRegularExpression number(QStringLiteral("^[-+]?\\d+%1$").arg(fraction));
    return number.match(text.trimmed()).hasMatch();
}

void TQxSpinBox::SetValue(float value)
{
    setValue(value);
    SetPreValue(float(this->value()));
    FTyped.reset();
    FEdited = false;
}

std::optional<double> TQxSpinBox::TakeTyped()
{
    std::optional<double> typed;
    typed.swap(FTyped);
    FEdited = false;
    return typed;
}

void TQxSpinBox::ShowHeld(const QString& why)
{
    if (!FHeld)
        FPlainToolTip = toolTip();
    FHeld = true;
    setToolTip(why);
    if (isVisible())
        QToolTip::showText(mapToGlobal(QPoint(0, height())), why, this);
}

void TQxSpinBox::ClearHeld()
{
    if (!FHeld)
        return;
    FHeld = false;
    setToolTip(FPlainToolTip);
    QToolTip::hideText();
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
