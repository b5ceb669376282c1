/*
 * Fits a check box's width to its caption while auto size is on, from SetText and on turning it
 * on; a direct setText leaves the width alone.
 */
#include "ui/controls/TQxCheckBox.h"

#include <QFontMetricsF>
#include <QStyleOptionButton>

#include <cmath>

TQxCheckBox::TQxCheckBox(QWidget* parent)
    : QCheckBox(parent)
{
}

TQxCheckBox::TQxCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent)
{
}

void TQxCheckBox::SetIsAutoSize(bool value)
{
    if (FIsAutoSize == value)
        return;
    FIsAutoSize = value;
    Fit();
}

void TQxCheckBox::SetText(const QString& value)
{
    setText(value);
    Fit();
}

int TQxCheckBox::TextLeft() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this).left();
}

void TQxCheckBox::Fit()
{
    if (!FIsAutoSize)
        return;
    // Rounded up so that the caption's end is not cut: an advance of 51.2 behind a left edge of 20
    // gives 20 + 52 = 72.
    const int captionWidth = int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text())));
    resize(TextLeft() + captionWidth, height());
    update();
}
