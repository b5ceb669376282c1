#pragma once
// A group of marked items: the text lines are items laid out in rows and
// columns, each a mark with its caption and its own page link. What the
// check box group and the radio group share: the grid, its gaps and item
// height, the layout, the drawing walk and how these are stored. The kinds
// pick the mark, the caption of a line and whether an item is checked.
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellTextDrawing.h"

class TVellMarkItemsGroup : public TVellMultiLinksTextComponent,
                            public IInvalidDragButtonOverRightRule,
                            public IInvalidDragButtonOverTopRule {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* ColumnCount READ ColumnCount WRITE SetColumnCount DESIGNABLE false)
    PLV_TRAITS(ColumnCount, "StyleCopy")
    Q_PROPERTY(TRange* ColumnGap READ ColumnGap WRITE SetColumnGap DESIGNABLE false)
    PLV_TRAITS(ColumnGap, "StyleCopy")
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight DESIGNABLE false)
    PLV_TRAITS(ItemHeight, "StyleCopy")
    Q_PROPERTY(TRange* RowGap READ RowGap WRITE SetRowGap DESIGNABLE false)
    PLV_TRAITS(RowGap, "StyleCopy")
    Q_PROPERTY(UVellTypes::TVellTextDirection TextDirection READ TextDirection WRITE SetTextDirection DESIGNABLE false)
    PLV_TRAITS(TextDirection, "StyleCopy")
public:
    TVellTextDirection TextDirection() const { return FTextDirection; }
    void SetTextDirection(TVellTextDirection value);
    TRange* Size() const { return &FSize; }
    void SetSize(TRange* value);
    TRange* ColumnCount() const { return &FColumnCount; }
    void SetColumnCount(TRange* value);
    TRange* ColumnGap() const { return &FColumnGap; }
    void SetColumnGap(TRange* value);
    TRange* RowGap() const { return &FRowGap; }
    void SetRowGap(TRange* value);
    TRange* ItemHeight() const { return &FItemHeight; }
    void SetItemHeight(TRange* value);

    const QList<QRectF>& ItemRects() const { return FItemRects; }
    int RowCount() const { return FItemGrid.RowCount(); }
    float ColumnWidth(int column) const { return float(FColumnWidths.GetCell(0, column).toDouble()); }
    // Lays the items out now.
    void LayoutItems();

    bool IsInvalidDragButtonOverRight() const override { return std::lround(FColumnCount.Value()) != 1; }
    bool IsInvalidDragButtonOverTop() const override
    {
        return FTextItemsList.size() != std::lround(FColumnCount.Value());
    }
    void FillEventsAsTarget(TInteractiveEventList& list) const override { AddDefaultEvents(list); }

protected:
    using TVellMultiLinksTextComponent::TVellMultiLinksTextComponent;

    // The least item height that holds the mark and a line of text.
    virtual float MinItemHeight(const Fmx::TFont& font) const = 0;
    // The width of an item of a multi-column layout; 0 for an empty caption.
    virtual float ItemWidth(const Fmx::TFont& font, const QString& line) const = 0;
    // Completes params (caption, checked, state, gap) and draws item index.
    virtual void DrawItem(Fmx::TCanvas& canvas, int index, TMarkItemParams& params) = 0;
    // Bounds the column count after it was set.
    virtual void LimitColumnCount() {}

    void DoTextChanged() override { RequestLayout(); }
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

    void RequestLayout();
    int UsedColumnCount() const { return std::max(1, int(std::lround(FColumnCount.Value()))); }

    mutable TRange FSize{13, 6, 1000, 1};
    mutable TRange FRowGap{10, 1, 1000, 2};
    mutable TRange FColumnGap{10, 1, 1000, 5};
    mutable TRange FColumnCount{1, 1, 1000, 1};
    mutable TRange FItemHeight{16, 10, 1000, 1};
    // Between the mark and its caption.
    float FItemGap = 5;
    TVellTextDirection FTextDirection = TVellTextDirection::tdRight;
    bool FLayoutPending = true;
    // Whether a raised item height is told before the group was first shown.
    bool FTellItemHeightBeforeDisplay = true;

private:
    TGridData FItemGrid;
    TGridData FColumnWidths;
    QList<QRectF> FItemRects;
    bool FFirstDisplay = true;
    bool FCanLayout = true;
};
