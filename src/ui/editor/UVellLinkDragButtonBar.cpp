/*
 * Fills the bar with a single button and forwards links and entries to it, so that the bar keeps
 * no second copy of either that could disagree with the button's.
 */
#include "ui/editor/UVellLinkDragButtonBar.h"

#include "base/texts/UMessageID.h"

TVellLinkDragButtonBar::TVellLinkDragButtonBar(TVellPage* currentPage) : FCurrentPage(currentPage)
{
    SetSize(QSizeF(BarSize, BarSize));
    FDragBtn = &Add<TVellLinkDragButton>();
    FDragBtn->SetBounds(0, 0, BarSize, BarSize);
    FDragBtn->SetHint(MessageText(TVellMessageID::msgInteractionDragHereSetTarget));
    FDragBtn->SetShowHint(true);
}

void TVellLinkDragButtonBar::AttachLink(TVellLink* link)
{
    FDragBtn->AttachLink(link);
}

void TVellLinkDragButtonBar::AttachInteractiveEntry(TInteractiveEntry* entry)
{
    FDragBtn->AttachEntry(entry);
}
