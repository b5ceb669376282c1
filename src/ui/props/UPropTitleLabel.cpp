/*
 * Shows as much of a title as the label's width allows. The whole title stays in FTitle, and the
 * visible text is worked out from it again whenever title, size or font changes, since a text
 * already cut could not grow back.
 */
#include "ui/props/UPropTitleLabel.h"

#include <QEvent>
#include <QFontMetrics>

#include <algorithm>

TPropTitleLabel::TPropTitleLabel(QWidget* parent) : QLabel(parent)
{
    // Plain text keeps a title containing markup characters from being rendered as rich text.
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void TPropTitleLabel::SetTitle(const QString& title)
{
    FTitle = title;
    ShowFitting();
}

QSize TPropTitleLabel::minimumSizeHint() const
{
    return QSize(0, QLabel::minimumSizeHint().height());
}

void TPropTitleLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    ShowFitting();
}

void TPropTitleLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        ShowFitting();
}

void TPropTitleLabel::ShowFitting()
{
    // Before its first layout the label has no width yet: it shows the whole
    // title until it is given one.
    const int room = contentsRect().width() - 2 * margin() - 2 * std::max(0, indent());
    const QString shown = room <= 0 ? FTitle : fontMetrics().elidedText(FTitle, Qt::ElideRight, room);
    // Setting a text asks for a new layout, so an unchanged one is left alone during resizing.
    if (shown != text())
        setText(shown);
    setToolTip(shown == FTitle ? QString() : FTitle);
}
