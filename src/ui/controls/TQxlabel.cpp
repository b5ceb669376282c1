#include "ui/controls/TQxlabel.h"

TQxlabel::TQxlabel(QWidget* parent)
    : TQxlabel(QString(), parent)
{
}

TQxlabel::TQxlabel(const QString& text, QWidget* parent)
    : QLabel(text, parent)
    , FFontNormalColor(Fmx::QColorToAlphaColor(palette().color(QPalette::WindowText)))
{
    setWordWrap(false);
    setTextFormat(Qt::PlainText);
}

void TQxlabel::SetIsLink(bool value)
{
    FIsLink = value;
    UpdateLook();
}

void TQxlabel::SetIsUnderLine(bool value)
{
    FIsUnderLine = value;
    UpdateLook();
}

void TQxlabel::SetIsUnderLineAlways(bool value)
{
    FIsUnderLineAlways = value;
    UpdateLook();
}

void TQxlabel::SetIsShowLinkColor(bool value)
{
    FIsShowLinkColor = value;
    UpdateLook();
}

void TQxlabel::SetFontNormalColor(Fmx::TAlphaColor value)
{
    FFontNormalColor = value;
    SetFontColor(value);
}

Fmx::TAlphaColor TQxlabel::FontColor() const
{
    return Fmx::QColorToAlphaColor(palette().color(QPalette::WindowText));
}

void TQxlabel::SetFontColor(Fmx::TAlphaColor color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, Fmx::AlphaColorToQColor(color));
    setPalette(pal);
}

void TQxlabel::UpdateLook()
{
    QFont f = font();
    bool linkColored = false;
    if (FIsLink && (FIsUnderLineAlways || FIsHovered)) {
        f.setUnderline(FIsUnderLine);
        linkColored = FIsShowLinkColor && FIsHovered;
    } else {
        f.setUnderline(false);
    }
    setFont(f);
    SetFontColor(linkColored ? FLinkColor : FFontNormalColor);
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
