/*
 * Draws a link's state in the outline and the interaction entry's state in the filling of one
 * small mark. The Attach methods and the hover handlers change the state and ask for a repaint;
 * Paint then reads colours and box afresh through the same methods that callers can query. Pointer
 * events go to the base control first and then to the optional callbacks, which is how a drag gets
 * started.
 */
#include "ui/editor/UVellLinkDragButton.h"

#include "platform/fmx/TCanvas.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellLinksData.h"

#include <cmath>

namespace {
// One pixel is left free on either side in the 13-pixel button.
constexpr qreal LinkMarkSize = 11;
}

TVellLinkDragButton::TVellLinkDragButton()
{
    SetSize(QSizeF(13, 13));
    SetCursor(Fmx::TCursor::HandPoint);
}

void TVellLinkDragButton::AttachLink(TVellLink* link)
{
    // The reference is weak, so Link() gives null once the link is freed, and Paint then draws no
    // mark.
    FLink = TInteractiveRef<TVellLink>(link);
    Repaint();
}

void TVellLinkDragButton::AttachEntry(TInteractiveEntry* entry)
{
    FEntry = TInteractiveRef<TInteractiveEntry>(entry);
    Repaint();
}

QRectF TVellLinkDragButton::MarkRect() const
{
    // In a 13-pixel button the offset is trunc((13 - 11) / 2) = 1, giving an 11-pixel box at (1,
    // 1) under the pointer and a 9-pixel box at (2, 2) otherwise.
    QRectF box(std::trunc((Width() - LinkMarkSize) / 2), std::trunc((Height() - LinkMarkSize) / 2), LinkMarkSize,
               LinkMarkSize);
    // The mark grows by a pixel on every side under the pointer.
    return FIsHovered ? box : box.adjusted(1, 1, -1, -1);
}

Fmx::TAlphaColor TVellLinkDragButton::MarkStrokeColor() const
{
    const TVellLink* link = Link();
    return link && link->IsValidLink() ? ValidColor : InvalidLinkColor;
}

Fmx::TAlphaColor TVellLinkDragButton::MarkFillColor() const
{
    const TInteractiveEntry* entry = Entry();
    // A valid entry wins over hovering, so the filling then stays the same under the pointer.
    if (entry && entry->IsValidEntry())
        return ValidColor;
    return FIsHovered ? HoverColor : IdleFillColor;
}

void TVellLinkDragButton::Paint(Fmx::TCanvas& canvas)
{
    TControl::Paint(canvas);
    const TVellLink* link = Link();
    // Without a link nothing is drawn, even if an entry is attached.
    if (!link)
        return;
    FStroke.SetColor(MarkStrokeColor());
    FFill.SetColor(MarkFillColor());
    const float opacity = float(AbsoluteOpacity());
    const QRectF box = MarkRect();
    // The half-pixel steps put the rectangles' outlines on pixel centres. An idle box of 9 pixels
    // gives 8 for outer, 7 for inner and 5 for core, the same core size as the round mark.
    const QRectF outer = box.adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF inner = outer.adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF core = inner.adjusted(1, 1, -1, -1);
    if (link->LinkType == TVellLinkType::ltIncludePage) {
        // An included page is marked square, every other link round.
        canvas.DrawRect(outer, 0, 0, Fmx::AllCorners, opacity, FStroke);
        canvas.DrawRect(inner, 0, 0, Fmx::AllCorners, opacity, FInnerStroke);
        canvas.FillRect(core, 0, 0, Fmx::AllCorners, opacity, FFill);
        return;
    }
    canvas.DrawEllipse(box, opacity, FStroke);
    canvas.DrawEllipse(box.adjusted(1, 1, -1, -1), opacity, FInnerStroke);
    canvas.FillEllipse(box.adjusted(2, 2, -2, -2), opacity, FFill);
}

void TVellLinkDragButton::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    TControl::MouseDown(button, shift, x, y);
    if (OnDragMouseDown)
        OnDragMouseDown(this, button, shift, x, y);
}

void TVellLinkDragButton::DoMouseEnter()
{
    TControl::DoMouseEnter();
    FIsHovered = true;
    Repaint();
    if (OnDragMouseEnter)
        OnDragMouseEnter(this);
}

void TVellLinkDragButton::DoMouseLeave()
{
    TControl::DoMouseLeave();
    FIsHovered = false;
    Repaint();
    if (OnDragMouseLeave)
        OnDragMouseLeave(this);
}

