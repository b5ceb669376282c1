#pragma once
// The small round mark beside a hot spot from which the user drags a link:
// onto a page to aim the page link, onto a component to make it a target of
// the interaction entry. It only holds the link and the entry, draws their
// state and reports the pointer; the link-drag manager runs the drag.
#include "platform/fmx/TBrush.h"
#include "platform/fmx/TControl.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <QImage>

class TVellLink;
class TInteractiveEntry;

class TVellLinkDragButton : public Fmx::TControl {
public:
    // The mark's colours.
    static constexpr Fmx::TAlphaColor ValidColor = 0xFFFF461F;
    static constexpr Fmx::TAlphaColor HoverColor = 0xFF41C7D6;
    static constexpr Fmx::TAlphaColor IdleFillColor = 0x60000000;
    static constexpr Fmx::TAlphaColor InvalidLinkColor = 0xFF000000;

    TVellLinkDragButton();

    // Neither is owned; each is forgotten once it is freed.
    void AttachLink(TVellLink* link);
    void AttachEntry(TInteractiveEntry* entry);
    TVellLink* Link() const { return FLink.get(); }
    TInteractiveEntry* Entry() const { return FEntry.get(); }

    bool IsHovered() const { return FIsHovered; }
    // Whether a drag from this button may end on a page, on a component.
    bool IsDragToPageAllowed() const { return FIsDragToPageAllowed; }
    void SetIsDragToPageAllowed(bool value) { FIsDragToPageAllowed = value; }
    bool IsDragToComAllowed() const { return FIsDragToComAllowed; }
    void SetIsDragToComAllowed(bool value) { FIsDragToComAllowed = value; }

    // The mark's box and colours as the next paint draws them.
    QRectF MarkRect() const;
    Fmx::TAlphaColor MarkStrokeColor() const;
    Fmx::TAlphaColor MarkFillColor() const;


    TMouseEvent OnDragMouseDown;
    TNotifyEvent OnDragMouseEnter;
    TNotifyEvent OnDragMouseLeave;

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    void Paint(Fmx::TCanvas& canvas) override;
    void DoMouseEnter() override;
    void DoMouseLeave() override;

private:
    Fmx::TBrush FFill{Fmx::TBrushKind::Solid, 0xA0FF461F};
    Fmx::TStrokeBrush FStroke{Fmx::TBrushKind::Solid, 0xFF000000};
    Fmx::TStrokeBrush FInnerStroke{Fmx::TBrushKind::Solid, 0xFFFFFFFF};
    bool FIsHovered = false;
    TInteractiveRef<TVellLink> FLink;
    TInteractiveRef<TInteractiveEntry> FEntry;
    bool FIsDragToPageAllowed = true;
    bool FIsDragToComAllowed = true;
};

