/*
 * Holds an opacity as percentage text and reports it as a fraction. Typing is only filtered to
 * digits; the range is applied when Opacity() reads the text, which may also rewrite it. Both ways
 * of finishing clear the modified flag and go through Commit().
 */
#include "ui/controls/TAlphaEdit.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>

#include <algorithm>

TAlphaEdit::TAlphaEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    setMaxLength(3);
    setText(QStringLiteral("100"));
    // textEdited comes from user edits only, so the setText here does not trigger it again.
    QObject::connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text.isEmpty())
            setText(QStringLiteral("0"));
    });
}

float TAlphaEdit::Opacity()
{
    bool ok = false;
    int value = text().toInt(&ok);
    if (!ok) {
        setText(QStringLiteral("0"));
        value = 0;
    }
    value = std::clamp(value, 0, 100);
    // "250" becomes "100" and gives 1.0; "007" becomes "7" and gives 0.07.
    if (text() != QString::number(value))
        setText(QString::number(value));
    return float(value / 100.0);
}

void TAlphaEdit::Commit()
{
    const float value = Opacity();
    if (OnAlphaChanged)
        OnAlphaChanged(this, value);
}

void TAlphaEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    if (isModified()) {
        setModified(false);
        Commit();
    }
}

void TAlphaEdit::keyPressEvent(QKeyEvent* event)
{
    QLineEdit::keyPressEvent(event);
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Cleared first, so leaving the edit after Enter does not report a second time.
        setModified(false);
        Commit();
    }
}
