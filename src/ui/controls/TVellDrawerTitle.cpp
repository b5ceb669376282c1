/*
 * Paints the bar from stored colours, text and flags, and turns a left click into a call of the
 * handler. Setters store a value and ask for a repaint. The arrow's polygon is derived from the
 * open flag and rebuilt when that flag changes, so painting just shifts it into place.
 */
#include "ui/controls/TVellDrawerTitle.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The arrow sits in a 10-wide area 10 from the left; the title 15 after it.
constexpr qreal ArrowAreaLeft = 10;
constexpr qreal ArrowAreaWidth = 10;
// Must match the box RebuildArrow draws in; painting centres that box in the arrow area.
constexpr qreal ArrowSize = 5;
constexpr qreal TextGap = 15;

} // namespace

TVellDrawerTitle::TVellDrawerTitle(QWidget* parent)
    : QWidget(parent)
{
    resize(200, 20);
    // Needed here because the polygon starts empty and SetIsOpen(false) returns early on a new
    // title.
    RebuildArrow();
}

void TVellDrawerTitle::SetTitleText(const QString& value)
{
    FText = value;
    update();
}

void TVellDrawerTitle::SetTitleTextSize(qreal value)
{
    FTextSize = value;
    update();
}

void TVellDrawerTitle::SetTitleTextColor(Fmx::TAlphaColor value)
{
    FTextColor = value;
    update();
}

void TVellDrawerTitle::SetIsOpen(bool value)
{
    if (FIsOpen == value)
        return;
    FIsOpen = value;
    RebuildArrow();
    update();
}

void TVellDrawerTitle::SetArrowColor(Fmx::TAlphaColor value)
{
    FArrowColor = value;
    update();
}

void TVellDrawerTitle::SetFillColor(Fmx::TAlphaColor value)
{
    FFillColor = value;
    update();
}

void TVellDrawerTitle::SetStrokeColor(Fmx::TAlphaColor value)
{
    FStrokeColor = value;
    update();
}

void TVellDrawerTitle::SetSides(Qt::Edges value)
{
    FSides = value;
    update();
}

void TVellDrawerTitle::RebuildArrow()
{
    // Open gives a right triangle with its corner at the bottom right (5, 5); closed gives one
    // pointing right, with its tip at (2.5, 2.5).
    if (FIsOpen)
        FPath = QPolygonF({{0, ArrowSize}, {ArrowSize, ArrowSize}, {ArrowSize, 0}});
    else
        FPath = QPolygonF({{0, 0}, {0, ArrowSize}, {ArrowSize / 2, ArrowSize / 2}});
}

void TVellDrawerTitle::Click()
{
    // Passes the title itself as sender, so a shared handler can tell the bars apart.
    if (FOnClick)
        FOnClick(this);
}

void TVellDrawerTitle::mouseReleaseEvent(QMouseEvent* event)
{
    QWidget::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, so the bounds test drops a press
    // dragged off the bar.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TVellDrawerTitle::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Fmx::AlphaColorToQColor(FFillColor));
    // The half-pixel inset centres the 1-wide pen on the edge pixels: a width of 200 gives lines
    // at 0.5 and 199.5.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Fmx::AlphaColorToQColor(FStrokeColor), 1));
    if (FSides & Qt::LeftEdge) painter.drawLine(box.topLeft(), box.bottomLeft());
    if (FSides & Qt::TopEdge) painter.drawLine(box.topLeft(), box.topRight());
    if (FSides & Qt::RightEdge) painter.drawLine(box.topRight(), box.bottomRight());
    if (FSides & Qt::BottomEdge) painter.drawLine(box.bottomLeft(), box.bottomRight());

    // Switched on after the border, which is drawn without smoothing.
    painter.setRenderHint(QPainter::Antialiasing);
    // In a bar 20 high the arrow's box starts at x 10 + 2.5 = 12.5 and y 7.5.
    const QPointF arrowOrigin(ArrowAreaLeft + (ArrowAreaWidth - ArrowSize) / 2, (height() - ArrowSize) / 2);
    QPainterPath arrow;
    arrow.addPolygon(FPath.translated(arrowOrigin));
    arrow.closeSubpath();
    painter.fillPath(arrow, Fmx::AlphaColorToQColor(FArrowColor));

    QFont f = font();
    f.setBold(true);
    // A font's pixel size must be above zero, so tiny sizes become 1.
    f.setPixelSize(qMax(1, qRound(FTextSize)));
    painter.setFont(f);
    painter.setPen(Fmx::AlphaColorToQColor(FTextColor));
    // 10 + 10 + 15 puts the text at x 35, whatever the arrow shows.
    const qreal textLeft = ArrowAreaLeft + ArrowAreaWidth + TextGap;
    painter.drawText(QRectF(textLeft, 0, width() - textLeft, height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, FText);
}
