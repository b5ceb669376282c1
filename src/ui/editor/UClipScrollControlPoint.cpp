/*
 * Draws a small tag that is dragged up and down and reports each stage of the drag through
 * callbacks. A left press starts the drag and stores the press point; each move then asks the
 * overlay for the place it allows, and a release ends the drag. FIsDrag links the steps: while it
 * is set, hovering leaves the fill alone, and without it moves and releases do not touch the
 * handle's place or label.
 */
#include "ui/editor/UClipScrollControlPoint.h"

#include "platform/fmx/TText.h"
#include "ui/editor/UClipScrollWorker.h"

TClipScrollControlPoint::TClipScrollControlPoint(TClipScrollWorker* overlay) : FOverlay(overlay)
{
    SetDataText(QStringLiteral("M 0,5.5 7,0 20,0 20,11,7,11 Z"));
    // The path is 20 wide and 11 high in a control of 120 by 12. Original keeps it at that size
    // instead of stretching it, which leaves room from x 28 for the label.
    SetWrapMode(Fmx::TPathWrapMode::Original);
    SetSize(QSizeF(120, 12));
    Stroke().SetColor(FBorderColor);
    SetFillColor(FColor);
    SetAutoCapture(true);
    FText = &Add<Fmx::TText>();
    FText->SetBounds(28, -2, 60, 17);
    FText->SetFontSize(10);
    FText->SetHorzTextAlign(Fmx::TTextAlign::Leading);
    FText->SetHitTest(false);
    FText->SetVisible(false);
}

void TClipScrollControlPoint::SetValue(qreal value)
{
    // The value is the centre, so the top lies half a height above it: value 100 with height 12
    // gives 94.
    SetPosition(QPointF(Position().x(), value - Height() / 2));
}

void TClipScrollControlPoint::SetFillColor(Fmx::TAlphaColor color)
{
    Fill().SetKind(Fmx::TBrushKind::Solid);
    Fill().SetColor(color);
}

void TClipScrollControlPoint::UpdateLabel()
{
    // Value 150 with a label scale of 2 shows 300.
    FText->SetText(QString::asprintf("%d", int(std::nearbyint(Value() * FOverlay->LabelScale()))));
}

void TClipScrollControlPoint::DoMouseEnter()
{
    Fmx::TPath::DoMouseEnter();
    if (!FIsDrag)
        SetFillColor(FHoverColor);
}

void TClipScrollControlPoint::DoMouseLeave()
{
    Fmx::TPath::DoMouseLeave();
    if (!FIsDrag)
        SetFillColor(FColor);
}

void TClipScrollControlPoint::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TPath::MouseDown(button, shift, x, y);
    if (button != Fmx::TMouseButton::Left)
        return;
    SetFillColor(FDownColor);
    FIsDrag = true;
    FOldPoint = QPointF(x, y);
    UpdateLabel();
    FText->SetVisible(true);
    if (OnPressDown)
        OnPressDown(this);
}

void TClipScrollControlPoint::MouseMove(Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TPath::MouseMove(shift, x, y);
    FOverlay->CheckProjectDefaultSize();
    if (!FIsDrag)
        return;
    // Local coordinates move with the handle: the distance from the press
    // point is what the mouse travelled since the last move.
    const qreal wanted = Position().y() + (y - FOldPoint.y());
    SetPosition(QPointF(Position().x(), FOverlay->ClampCtrlPointTop(this, wanted)));
    UpdateLabel();
    if (OnPressMove)
        OnPressMove(this);
}

void TClipScrollControlPoint::MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    Fmx::TPath::MouseUp(button, shift, x, y);
    if (!FIsDrag)
        return;
    // Cleared before OnPressUp, so a handler that asks IsDrag finds the drag over.
    FIsDrag = false;
    SetFillColor(IsMouseOver() ? FHoverColor : FColor);
    FText->SetVisible(false);
    if (OnPressUp)
        OnPressUp(this);
}
