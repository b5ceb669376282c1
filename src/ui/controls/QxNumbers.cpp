/*
 * Both number inputs are thin shells that forward focus and key events to a TNumberEditCore, where
 * the shared work is done. Typing passes only a character filter; the number itself is judged at
 * commit, when ApplyText sends the text through ValidateText to the model, puts any correction
 * into the line edit and then calls the change handler. Gaining focus records the current number
 * as the model's old text, and losing it commits.
 */
#include "ui/controls/QxNumbers.h"

#include "base/core/NumberText.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QValidator>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// Lets through only texts made of the allowed characters.
class TCharFilterValidator : public QValidator {
public:
    TCharFilterValidator(QObject* parent) : QValidator(parent) {}
    void SetChars(const QString& chars) { FChars = chars; }

    // Invalid makes the line edit refuse the keystroke. An empty text passes, so the field can be
    // cleared while typing.
    State validate(QString& input, int&) const override
    {
        for (const QChar c : input)
            if (!FChars.contains(c))
                return Invalid;
        return Acceptable;
    }

private:
    QString FChars;
};

const QString kDigits = QStringLiteral("0123456789");

bool IsReturnKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// ---- TNumberEditCore

TNumberEditCore::TNumberEditCore(QObject* sender, QLineEdit* edit, bool isCombo)
    : FSender(sender), FEdit(edit), FIsCombo(isCombo)
{
    auto* validator = new TCharFilterValidator(FEdit);
    FEdit->setValidator(validator);
    FCharFilter = validator;
    // The range comes before the number type, because SetNumberType reads the minimum to decide on
    // the minus sign.
    FModel.SetMinValue(0);
    FModel.SetMaxValue(100);
    SetNumberType(TNumberValueType::Integer);
}

// With a minimum of 0, an integer combo gets digits only and a plain integer edit also gets "-".
// The filter is worked out only here, so a later change of the minimum does not alter it.
void TNumberEditCore::SetNumberType(TNumberValueType value)
{
    FModel.SetNumberType(value);
    const bool negative = FModel.MinValue() < 0;
    if (value == TNumberValueType::Float)
        SetAllowedChars((negative ? QStringLiteral("-.") : QStringLiteral(".")) + kDigits);
    else
        SetAllowedChars((negative || !FIsCombo ? QStringLiteral("-") : QString()) + kDigits);
}

void TNumberEditCore::SetAllowedChars(const QString& chars)
{
    FAllowedChars = chars;
    static_cast<TCharFilterValidator*>(FCharFilter)->SetChars(chars);
}

// Verify updates the model even when newText is returned unchanged. That happens with automatic
// correction off, or for an empty text where empty is allowed.
QString TNumberEditCore::ValidateText(const QString& newText)
{
    FModel.Verify(newText);
    if (newText != FModel.Text() && FModel.IsAutoCorrect() && (!FModel.IsAllowEmpty() || !newText.isEmpty()))
        return FModel.Text();
    return newText;
}

void TNumberEditCore::AssignText(const QString& text)
{
    // The validator guards typing only; a programmatic text may hold anything
    // and is corrected right here.
    FEdit->setText(ValidateText(text));
}

// Unlike ApplyText, this does not call the change handler.
void TNumberEditCore::SetText(const QString& value)
{
    FModel.Verify(value);
    const QString current = FEdit->text();
    if (current != FModel.Text() && FModel.IsAutoCorrect() && FModel.IsAllowEmpty() && !current.isEmpty())
        AssignText(FModel.Text());
    else
        AssignText(value);
}

void TNumberEditCore::ApplyText()
{
    const QString corrected = ValidateText(FEdit->text());
    // Setting an equal text would still move the cursor to the end. The handler below runs either
    // way, after the correction, so it sees the accepted text.
    if (corrected != FEdit->text())
        FEdit->setText(corrected);
    if (FOnChange)
        FOnChange(FSender);
}

void TNumberEditCore::FocusEntered()
{
    FEdit->selectAll();
    if (FModel.NumberType() == TNumberValueType::Float) {
        double value = 0;
        TryReadFloat(FEdit->text(), value);
        FModel.SetOldText(FloatToTextInvariant(value));
    } else {
        int value = 0;
        TryReadInteger(FEdit->text(), value);
        FModel.SetOldText(QString::number(value));
    }
    // Brings back the handler that FocusLeft set aside.
    if (FOldOnChange && !FAcceptExit) {
        FOnChange = std::move(FOldOnChange);
        FOldOnChange = nullptr;
    }
}

void TNumberEditCore::FocusLeft()
{
    // With exit not accepted, leaving still corrects the text but must not report it, so the
    // handler is parked until the focus returns. A moved-from handler need not be empty, hence the
    // explicit null.
    if (!FAcceptExit && FOnChange) {
        FOldOnChange = std::move(FOnChange);
        FOnChange = nullptr;
    }
    ApplyText();
    FEdit->deselect();
}

// ---- TNumberEdit

TNumberEdit::TNumberEdit(QWidget* parent) : QLineEdit(parent), FCore(this, this, false)
{
}

void TNumberEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    FCore.FocusEntered();
    FEnteredByMouse = event->reason() == Qt::MouseFocusReason;
}

void TNumberEdit::mousePressEvent(QMouseEvent* event)
{
    QLineEdit::mousePressEvent(event);
    // The focus arrives before the press, and the press itself drops the selection, so it is made
    // again. The flag is used up here, and the next click places the cursor normally.
    if (std::exchange(FEnteredByMouse, false))
        selectAll();
}

void TNumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Opening a popup such as the context menu is not leaving the field, so nothing is committed.
    if (event->reason() != Qt::PopupFocusReason)
        FCore.FocusLeft();
}

void TNumberEdit::keyPressEvent(QKeyEvent* event)
{
    // Corrected before the base class handles the key, so whoever listens for Return reads the
    // corrected text.
    if (IsReturnKey(event))
        FCore.ApplyText();
    QLineEdit::keyPressEvent(event);
}

// ---- TNumberComboEdit

TNumberComboEdit::TNumberComboEdit(QWidget* parent)
    : QComboBox(parent), FCore(this, (setEditable(true), lineEdit()), true)
{
    // Otherwise Return would add the typed number to the presets.
    setInsertPolicy(QComboBox::NoInsert);
    // Picking a preset commits it like Return does.
    connect(this, &QComboBox::activated, this, [this] { FCore.ApplyText(); });
}

void TNumberComboEdit::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    FCore.FocusEntered();
}

void TNumberComboEdit::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    if (event->reason() != Qt::PopupFocusReason)
        FCore.FocusLeft();
}

void TNumberComboEdit::keyPressEvent(QKeyEvent* event)
{
    if (IsReturnKey(event))
        FCore.ApplyText();
    QComboBox::keyPressEvent(event);
}

void TNumberComboEdit::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    if (count() > 0 && delta != 0) {
        // Turning up goes to the next preset and turning down to the previous one, stopping at the
        // ends. This does not emit activated, so the new text is committed later, for instance on
        // leaving the field.
        const int index = std::clamp(currentIndex() + (delta < 0 ? -1 : 1), 0, count() - 1);
        if (index != currentIndex())
            setCurrentIndex(index);
    }
    // Accepted even at the ends, so a surrounding scroll area does not move.
    event->accept();
}
