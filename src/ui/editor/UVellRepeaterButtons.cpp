/*
 * Draws and runs two small buttons, one that asks for another row or column and one that toggles a
 * repeater cell between attached and detached. Neither changes the repeater itself: a click calls
 * OnAppend or OnToggle, and the owner does the work. The detach button holds a cell it does not
 * own, watches for its freeing, and reads the cell's state back after each toggle.
 */
#include "ui/editor/UVellRepeaterButtons.h"

#include "platform/fmx/TCanvas.h"
#include "model/components/kinds/containers/UVellRepeater.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QRgb HotButtonColor = 0xFF41C7D6;
constexpr QRgb IdleColor = 0xFF999999;

} // namespace

// ---------------------------------------------------------------- append

TAppendBtn::TAppendBtn()
{
    SetName(QStringLiteral("AppendBtn"));
    SetCursor(Fmx::TCursor::HandPoint);
    SetMode(TComSizeMode::SmVert);
}

void TAppendBtn::SetMode(TComSizeMode mode)
{
    FMode = mode;
    // Width and height swap with the mode, so the tab lies flat for rows and stands upright for
    // columns.
    SetSize(mode == TComSizeMode::SmVert ? QSizeF(Long, Short) : QSizeF(Short, Long));
    Repaint();
}

void TAppendBtn::Click()
{
    Fmx::TControl::Click();
    if (OnAppend)
        OnAppend(FMode);
}

void TAppendBtn::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseDown(button, shift, x, y);
    FPressed = true;
    Repaint();
}

void TAppendBtn::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TControl::MouseUp(button, shift, x, y);
    FPressed = false;
    Repaint();
}

void TAppendBtn::Paint(Fmx::TCanvas& canvas)
{
    const qreal w = Width(), h = Height();
    QPainterPath tab;
    if (FMode == TComSizeMode::SmVert) {
        // A tab pointing down: at 30 by 12 its sides end at y 8 and the tip is at (15, 12). The
        // other branch points right in the same way.
        tab.moveTo(0, 0);
        tab.lineTo(w, 0);
        tab.lineTo(w, h - 4);
        tab.lineTo(w / 2, h);
        tab.lineTo(0, h - 4);
    } else {
        tab.moveTo(0, 0);
        tab.lineTo(w - 4, 0);
        tab.lineTo(w, h / 2);
        tab.lineTo(w - 4, h);
        tab.lineTo(0, h);
    }
    tab.closeSubpath();
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    // FPressed keeps the hot colour while the button is held, even if the pointer has left it.
    painter.fillPath(tab, QColor::fromRgba(IsMouseOver() || FPressed ? HotButtonColor : IdleColor));
    QPen plus(Qt::white, 2);
    plus.setCapStyle(Qt::RoundCap);
    painter.setPen(plus);
    // Centred on the body without its 4 pixel tip, then moved 1 towards the tip: a height of 12
    // gives y 5.
    const QPointF c = FMode == TComSizeMode::SmVert ? QPointF(w / 2, (h - 4) / 2 + 1) : QPointF((w - 4) / 2 + 1, h / 2);
    painter.drawLine(c - QPointF(3, 0), c + QPointF(3, 0));
    painter.drawLine(c - QPointF(0, 3), c + QPointF(0, 3));
    painter.restore();
}

// ---------------------------------------------------------------- detach

TDetachedBtn::TDetachedBtn()
{
    SetName(QStringLiteral("DetachedBtn"));
    SetSize(QSizeF(Side, Side));
    SetCursor(Fmx::TCursor::HandPoint);
    SetShowHint(true);
    SetHint(SeparateText());
}

TDetachedBtn::~TDetachedBtn()
{
    // The button's own watchers are told first; DropCom then removes the callback from the cell,
    // which could otherwise call into a destroyed button.
    NotifyFreeing();
    DropCom();
}

QString TDetachedBtn::SeparateText()
{
    return QStringLiteral("Separate");
}

QString TDetachedBtn::RestoreText()
{
    return QStringLiteral("Restore");
}

void TDetachedBtn::SetIsDetached(bool value)
{
    FIsDetached = value;
    // The hint names what a click will do, not the present state: a detached cell shows the
    // restore text.
    SetHint(value ? RestoreText() : SeparateText());
    Repaint();
}

void TDetachedBtn::SetCom(TVellRepeaterItem* cell)
{
    if (cell == FCom)
        return;
    DropCom();
    FCom = cell;
    if (!FCom)
        return;
    // When the cell is freed first, both fields are cleared, so DropCom has nothing left to remove
    // and no dangling pointer is used.
    FComNotify = FCom->AddFreeNotify([this](Rtl::TFreeNotifier*) {
        FCom = nullptr;
        FComNotify = 0;
    });
    SetIsDetached(FCom->IsDetached());
}

void TDetachedBtn::DropCom()
{
    if (FCom && FComNotify)
        FCom->RemoveFreeNotify(FComNotify);
    FCom = nullptr;
    FComNotify = 0;
}

void TDetachedBtn::Click()
{
    Fmx::TControl::Click();
    if (!FCom)
        return;
    // The wanted state is the opposite of the cell's own, not of FIsDetached. The handler may
    // cause the cell to be freed, which clears FCom, hence the second test below.
    if (OnToggle)
        OnToggle(*FCom, !FCom->IsDetached());
    // The cell may refuse (the last attached cell stays the source).
    if (FCom)
        SetIsDetached(FCom->IsDetached());
}

void TDetachedBtn::Paint(Fmx::TCanvas& canvas)
{
    // An unset IsFramePressed counts as not pressed.
    if (!FCom || (IsFramePressed && IsFramePressed()))
        return;
    QPainter& painter = canvas.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(IsMouseOver() ? HotButtonColor : IdleColor));
    painter.drawRoundedRect(LocalRect(), 1, 1);
    const QRectF r = LocalRect().adjusted(2, 2, -2, -2);
    const qreal w = r.width(), h = r.height();
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::white);
    if (!FIsDetached) {
        // A corner torn off at the top right.
        painter.drawPolygon(QPolygonF({QPointF(r.right() - 0.8 * w, r.top()), r.topRight(),
                                       QPointF(r.right(), r.top() + 0.8 * h)}));
        // The shaft starts inside the filled corner: with a side of 14 the inner square runs from
        // 2 to 12, and the line from (9.5, 4.5) to (2, 12).
        painter.drawLine(QPointF(r.right() - 0.25 * w, r.top() + 0.25 * h), r.bottomLeft());
    } else {
        // The same corner put back at the bottom left.
        painter.drawPolygon(QPolygonF({QPointF(r.left(), r.bottom() - 0.8 * h), r.bottomLeft(),
                                       QPointF(r.left() + 0.8 * w, r.bottom())}));
        painter.drawLine(QPointF(r.left() + 0.25 * w, r.bottom() - 0.25 * h), r.topRight());
    }
    painter.restore();
}
