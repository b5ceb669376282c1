/*
 * Builds a card with a wrapped title on top and a picture filling the rest, and fills it for one
 * page at a time. ShowThumb keeps the page pointer, and Click later reports that page's ID through
 * OnSkip with an empty component ID.
 */
#include "ui/editor/UVellLinkTargetPageThumbPanel.h"

#include "model/document/UVellPage.h"

TVellLinkTargetPageThumbPanel::TVellLinkTargetPageThumbPanel()
{
    SetSize(QSizeF(220, 220));
    Fill().SetColor(0xFFFFFFFF);
    SetPadding(Fmx::TBounds(10, 10, 10, 10));
    FLabel = &Add<Fmx::TText>();
    FLabel->SetAlign(Fmx::TAlignLayout::Top);
    FLabel->SetHeight(34);
    FLabel->SetHorzTextAlign(Fmx::TTextAlign::Center);
    FLabel->SetVertTextAlign(Fmx::TTextAlign::Leading);
    FLabel->SetWordWrap(true);
    FLabel->SetTrimming(Fmx::TTextTrimming::None);
    FLabel->SetHitTest(false);
    FThumbImage = &Add<Fmx::TImage>();
    FThumbImage->SetAlign(Fmx::TAlignLayout::Client);
    FThumbImage->SetMargins(Fmx::TBounds(0, 10, 0, 0));
    FThumbImage->SetHitTest(false);
    SetCursor(Fmx::TCursor::HandPoint);
}

void TVellLinkTargetPageThumbPanel::ShowThumb(TVellPage* targetPage, const QPointF& position)
{
    // Stored before the null check: after a call without a page, Click has no target and raises
    // nothing.
    FTargetPage = targetPage;
    if (!targetPage)
        return;
    const QImage thumb = targetPage->Thumb();
    // A missing thumbnail clears the image, so the previous page's picture does not stay under the
    // new title.
    FThumbImage->SetBitmap(thumb.isNull() || thumb.size().isEmpty() ? QImage() : thumb);
    FLabel->SetText(targetPage->Title());
    SetPosition(position);
    SetVisible(true);
    BringToFront();
    Repaint();
}

void TVellLinkTargetPageThumbPanel::Click()
{
    TRectangle::Click();
    if (OnSkip && FTargetPage)
        OnSkip(this, QString(), FTargetPage->ID());
}
