#pragma once
// The carrier of one link-drag button on the canvas, placed by the page
// worker beside its link's hot spot and kept at screen size at every zoom.
// It draws nothing itself; everything visible is its button.
#include "platform/fmx/TControl.h"
#include "ui/editor/UVellLinkDragButton.h"

class TVellPage;

class TVellLinkDragButtonBar : public Fmx::TControl {
public:
    static constexpr qreal BarSize = 13;

    explicit TVellLinkDragButtonBar(TVellPage* currentPage);

    TVellLinkDragButton& DragBtn() const { return *FDragBtn; }
    TVellPage* CurrentPage() const { return FCurrentPage; }

    // The worker passes 1 / zoom so that the bar keeps its screen size.
    void SetScaleFactors(qreal x, qreal y) { SetScale(QPointF(x, y)); }
    void AttachLink(TVellLink* link);
    void AttachInteractiveEntry(TInteractiveEntry* entry);
    TVellLink* Link() const { return FDragBtn->Link(); }
    TInteractiveEntry* InteractiveEntry() const { return FDragBtn->Entry(); }

    bool IsVertLayout() const { return FIsVertLayout; }
    void SetIsVertLayout(bool value) { FIsVertLayout = value; }
    // Whether the placing left room to show the bar.
    bool IsCanShow() const { return FIsCanShow; }
    void SetIsCanShow(bool value) { FIsCanShow = value; }

    TNotifyEvent OnDragMouseLeave;

private:
    TVellLinkDragButton* FDragBtn = nullptr;
    TVellPage* FCurrentPage = nullptr;
    bool FIsCanShow = true;
    bool FIsVertLayout = false;
};
