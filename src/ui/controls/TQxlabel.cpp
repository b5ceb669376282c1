/*
 * Shows text that can look like a link. The link and underline setters and the pointer events each
 * store a flag and call UpdateLook, which works out underline and colour from all the flags
 * together. OnClick does not depend on the link flag.
 */
#include "ui/controls/TQxlabel.h"

#include <QColor>
#include <QFont>
#include <QMouseEvent>
#include <QPalette>

TQxlabel::TQxlabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , FFontNormalColor(Fmx::QColorToAlphaColor(palette().color(QPalette::WindowText)))
{
    setWordWrap(false);
    // Markup in the caption is shown as typed, not interpreted.
    setTextFormat(Qt::PlainText);
}

void TQxlabel::SetIsLink(bool value)
{
    FIsLink = value;
    UpdateLook();
}

void TQxlabel::SetIsUnderLineAlways(bool value)
{
    FIsUnderLineAlways = value;
    UpdateLook();
}

void TQxlabel::SetFontNormalColor(Fmx::TAlphaColor value)
{
    FFontNormalColor = value;
    SetFontColor(value);
}

// The colour name carries no alpha: 0x80EB6840 and 0xFFEB6840 both give #eb6840.
void TQxlabel::SetFontColor(Fmx::TAlphaColor color)
{
    // A sheet of its own: the sheet a window gives all its labels would win
    // over the palette.
    setStyleSheet(QStringLiteral("color: %1;").arg(Fmx::AlphaColorToQColor(color).name(QColor::HexRgb)));
}

void TQxlabel::UpdateLook()
{
    // An always underlined link keeps the normal colour until the pointer is over it.
    const bool underlined = FIsLink && (FIsUnderLineAlways || FIsHovered);
    SetFontColor(underlined && FIsHovered ? FLinkColor : FFontNormalColor);
    QFont f = font();
    f.setUnderline(underlined);
    setFont(f);
}

void TQxlabel::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    FIsHovered = true;
    if (FIsLink)
        setCursor(Qt::PointingHandCursor);
    UpdateLook();
}

void TQxlabel::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    FIsHovered = false;
    unsetCursor();
    UpdateLook();
}

void TQxlabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // The label can get a release that happens outside it after a press inside, hence the position
    // test.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}
