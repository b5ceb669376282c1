/*
 * Holds an angle as text and brings it into range only when editing ends. Enter, or a focus loss
 * after an edit, goes through Commit(), which normalises the text before it reports.
 */
#include "ui/controls/TAngleEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

TAngleEdit::TAngleEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setText(QStringLiteral("0"));
}

int TAngleEdit::Normalize()
{
    // The cut comes before the range check: "1234" gives 123, while "4000" gives 400 and then 360.
    if (text().size() > 3)
        setText(text().left(3));
    bool ok = false;
    const int value = text().toInt(&ok);
    if (!ok) {
        setText(QStringLiteral("0"));
        return 0;
    }
    if (value > 360) {
        setText(QStringLiteral("360"));
        return 360;
    }
    return value;
}

void TAngleEdit::Commit()
{
    const int angle = Normalize();
    if (OnAngleTextChanged)
        OnAngleTextChanged(this, angle);
}

void TAngleEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (isModified()) {
        setModified(false);
        Commit();
    }
}

void TAngleEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Prevents a second report when the focus leaves after Enter.
        setModified(false);
        Commit();
    }
}
