#include "ui/props/UPropTextButton.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QStyle>

#include <algorithm>

namespace {

// What a few characters and the button's frame need: the row stretches the
// field to its column, this is only its floor.
constexpr int MinimumChars = 4;

} // namespace

TPropTextButton::TPropTextButton(QWidget* parent) : QPushButton(parent)
{
    ShowLine();
}

void TPropTextButton::SetFullText(const QString& text)
{
    FFullText = text;
    ShowLine();
}

QSize TPropTextButton::sizeHint() const
{
    return {Margins() + MinimumChars * fontMetrics().averageCharWidth(), QPushButton::sizeHint().height()};
}

// The button's own minimum asks for its size hint.
QSize TPropTextButton::minimumSizeHint() const
{
    return sizeHint();
}

void TPropTextButton::resizeEvent(QResizeEvent* event)
{
    QPushButton::resizeEvent(event);
    ShowLine();
}

void TPropTextButton::ShowLine()
{
    const QString line =
        FFullText.isEmpty() ? QStringLiteral("...") : FFullText.section(u'\n', 0, 0).remove(u'\r');
    setText(fontMetrics().elidedText(line, Qt::ElideRight, std::max(0, width() - Margins())));
}

int TPropTextButton::Margins() const
{
    return 2 * (style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, this) +
                style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this));
}
