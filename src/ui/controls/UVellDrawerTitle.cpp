#include "ui/controls/UVellDrawerTitle.h"

#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QSizePolicy>

namespace {

const QColor TitleBand(0xEF, 0xEF, 0xEF);
const QColor TitleLine(0xB9, 0xB9, 0xB9);
const QColor TitleText(0x33, 0x33, 0x33);
// The name starts this far from the bar's left edge and leaves this much
// free at its right before it is cut short.
constexpr int TextLeft = 12;
constexpr int TextRightGap = 8;
// Room above and below the name, together.
constexpr int VerticalRoom = 8;

} // namespace

TVellDrawerTitle::TVellDrawerTitle(const QString& text, QWidget* parent) : QAbstractButton(parent)
{
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize TVellDrawerTitle::sizeHint() const
{
    const QFontMetrics metrics = fontMetrics();
    const QSize textSize = metrics.size(Qt::TextShowMnemonic, text());
    return {TextLeft + textSize.width() + TextRightGap, textSize.height() + VerticalRoom};
}

void TVellDrawerTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), TitleBand);
    painter.fillRect(QRect(0, 0, width(), 1), TitleLine);
    // Below the line, the name sits in the middle of what is left.
    const QRect textArea = rect().adjusted(TextLeft, 1, -TextRightGap, 0);
    painter.setPen(TitleText);
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textArea.width()));
}
