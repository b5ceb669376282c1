/*
 * Turns hex text into a red-low colour and reports it both during typing and at the end. Keys go
 * to the base class first, so HexColor() already sees the new character. FTyped marks text not yet
 * reported as final: other keys set it, Enter and the report on leaving clear it. Text set by
 * SetHexColor() passes no key event and so reports nothing.
 */
#include "ui/controls/TColorEdit.h"

#include "base/utils/UColorUtils.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

TColorEdit::TColorEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9a-fA-F]*")), this));
    setMaxLength(6);
}

quint32 TColorEdit::ParseHexColor(const QString& text)
{
    QString digits = text.left(6);
    switch (digits.size()) {
    case 0:
    case 1:
    case 2:
        return 0;
    case 3:
        // "f80" becomes "ff8800", which is returned red-low as 0x0088FF.
        digits = QString(2, digits[0]) + QString(2, digits[1]) + QString(2, digits[2]);
        break;
    case 4:
    case 5:
        // "12345" becomes "123400": the fifth digit is dropped.
        digits = digits.left(4) + QStringLiteral("00");
        break;
    default:
        break;
    }
    bool ok = false;
    const quint32 rgb = digits.toUInt(&ok, 16);
    return ok ? SwapRedBlue(rgb) & 0xFFFFFF : 0;
}

quint32 TColorEdit::HexColor() const
{
    return ParseHexColor(text());
}

void TColorEdit::SetHexColor(Fmx::TAlphaColor color)
{
    setText(ColorToHex(color, 6, false));
}

void TColorEdit::Report(const TColorChangeEvent& event)
{
    // -1 stands for no opacity of its own, false for a change not caused by the mouse.
    if (event)
        event(this, HexColor(), -1, false);
}

void TColorEdit::focusInEvent(QFocusEvent* event)
{
    FIsEditting = true;
    QLineEdit::focusInEvent(event);
}

void TColorEdit::focusOutEvent(QFocusEvent* event)
{
    FIsEditting = false;
    QLineEdit::focusOutEvent(event);
    if (FTyped) {
        FTyped = false;
        Report(OnColorChanged);
    }
}

void TColorEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        FTyped = false;
        Report(OnColorChanged);
        return;
    }
    FTyped = true;
    Report(OnTestColorChanged);
}
