#pragma once
// Kinds whose items are tabs or accordion rows, each item with its own page
// link and interaction entry: the horizontal tab bar, the vertical tab bar and
// the accordion. Every drawing stores each item's rectangle as its link area,
// so that hit-testing in run mode follows what is drawn.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UWorkerTypes.h"

class TVellTabBar : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(UVellTypes::THoriAlign, TabPosition, THoriAlign::HaLeft)
    PLV_TRAITS(TabPosition, "StyleCopy Repaints")
    PLV_PROPERTY(UVellTypes::TVertDirection, HTabDirection, TVertDirection::VdTop)
    PLV_TRAITS(HTabDirection, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, TabColor, 0xFFDDDDDD)
    PLV_TRAITS(TabColor, "StyleCopy Repaints")
    Q_PROPERTY(TRange* TabHeight READ TabHeight WRITE SetTabHeight)
    PLV_TRAITS(TabHeight, "StyleCopy")
    PLV_PROPERTY(UVellTypes::THoriTabBarTabStyle, TabStyle, THoriTabBarTabStyle::csSquare)
    PLV_TRAITS(TabStyle, "StyleCopy Repaints")
    Q_PROPERTY(TRange* TabEdge READ TabEdge WRITE SetTabEdge)
    PLV_TRAITS(TabEdge, "StyleCopy")
    Q_PROPERTY(TRange* TabWidth READ TabWidth WRITE SetTabWidth)
    PLV_TRAITS(TabWidth, "StyleCopy")

public:
    TVellTabBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    void SetColor(Fmx::TAlphaColor value) override;
    TRange* TabHeight() const { return &FTabHeight; }
    void SetTabHeight(TRange* value);
    TRange* TabEdge() const { return &FTabEdge; }
    void SetTabEdge(TRange* value);
    TRange* Radius() const override { return &FRadius; }
    void SetRadius(TRange* value) override;
    TRange* TabWidth() const { return &FTabWidth; }
    void SetTabWidth(TRange* value);

    // Each tab's width as the next drawing lays it out.
    QList<float> TabWidths() const;
    // The tab rectangles of the last drawing, in item order.
    const QList<QRectF>& TabRects() const { return FTabRects; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    QRectF CalcContentRect() const override { return LocalRect(); }
    QRectF GetSnapAlignInnerRect() const override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void DrawBody(Fmx::TCanvas& canvas);
    void DrawTab(Fmx::TCanvas& canvas, int index, const QRectF& rect, bool selected);
    QPainterPath TabPath(const QRectF& rect) const;

    mutable TRange FTabHeight{18, 10, 100, 1};
    mutable TRange FTabEdge{0, 0, 1000, 4};
    mutable TRange FRadius{0, 0, 9, 1};
    mutable TRange FTabWidth{0, 0, 10000, 10};
    QList<QRectF> FTabRects;
};

// Decodes a vertical tab's title: "\r" or "\R" is a line break, "\\r" and
// "\\R" stand for the two characters themselves.
QString DecodeTabTitle(const QString& title);

class TVellVerticalTabBar : public TVellMultiLinksTextComponent, public IInvalidDragButtonOverRightRule {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(UVellTypes::THoriDirection, VTabDirection, THoriDirection::HdLeft)
    PLV_TRAITS(VTabDirection, "StyleCopy Repaints")
    Q_PROPERTY(TRange* TabHeight READ TabHeight WRITE SetTabHeight)
    PLV_TRAITS(TabHeight, "StyleCopy")
    Q_PROPERTY(TRange* TabWidth READ TabWidth WRITE SetTabWidth)
    PLV_TRAITS(TabWidth, "StyleCopy")
    // SmVert turns the titles by a quarter.
    PLV_PROPERTY(UVellTypes::TComSizeMode, TabDirection, TComSizeMode::SmHori)
    PLV_TRAITS(TabDirection, "StyleCopy Repaints")
    Q_PROPERTY(TRange* TabEdge READ TabEdge WRITE SetTabEdge)
    PLV_TRAITS(TabEdge, "StyleCopy")
    PLV_PROPERTY(Fmx::TAlphaColor, TabColor, 0xFFDDDDDD)
    PLV_TRAITS(TabColor, "StyleCopy Repaints")

public:
    TVellVerticalTabBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

    void SetColor(Fmx::TAlphaColor value) override;
    TRange* TabHeight() const { return &FTabHeight; }
    void SetTabHeight(TRange* value);
    TRange* TabWidth() const { return &FTabWidth; }
    void SetTabWidth(TRange* value);
    TRange* TabEdge() const { return &FTabEdge; }
    void SetTabEdge(TRange* value);
    TRange* Radius() const override { return &FRadius; }
    void SetRadius(TRange* value) override;

    bool IsInvalidDragButtonOverRight() const override { return true; }
    // The strip's width of the last drawing.
    float StripWidth() const { return FStripWidth; }
    const QList<QRectF>& TabRects() const { return FTabRects; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    QRectF CalcContentRect() const override;
    QRectF GetSnapAlignInnerRect() const override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    float CalcStripWidth() const;
    void DrawBody(Fmx::TCanvas& canvas, float stripWidth);
    void DrawTab(Fmx::TCanvas& canvas, int index, const QRectF& rect);

    mutable TRange FTabEdge{0, 0, 1000, 4};
    mutable TRange FRadius{0, 0, 12, 1};
    mutable TRange FTabHeight{25, 10, 100, 1};
    mutable TRange FTabWidth{0, 0, 1000, 10};
    float FStripWidth = 0;
    QStringList FTitles;
    QList<QRectF> FTabRects;
};

class TVellAccordion : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(Fmx::TAlphaColor, SeparatorColor, 0xFF666666)
    PLV_TRAITS(SeparatorColor, "StyleCopy Repaints")
    PLV_PROPERTY(bool, ShowSeparator, true)
    PLV_TRAITS(ShowSeparator, "StyleCopy Repaints")

public:
    TVellAccordion(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    float ItemHeight() const { return FItemHeight; }

    // The header item the selected item belongs to, -1 without items.
    int OpenHeader() const;
    // Headers and the open header's sub-items.
    int VisibleRows() const;
    static bool IsSubItem(const QString& item) { return item.startsWith(QLatin1Char('-')); }
    // The rows of the last drawing, one per item (empty for hidden ones).
    const QList<QRectF>& ItemRects() const { return FItemRects; }
    // Leaves out the click that the press already started.
    void StartInteraction(const QString& eventType, int entryIndex, TVellComponent* rootSource) override;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    void DoBorderVisibleChanged(bool value) override;
    void DoPreviewChanged(bool value) override;
    void DoPreviewLinkMouseDown(int linkIndex) override;
    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void MouseUp(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void SetItemArea(int index, const QRectF& row);
    int ItemAt(const QPointF& point) const;
    void StartHeaderClickAtPress(const QPointF& point);

    float FItemHeight = 29;
    float FIndent = 0;
    float FDefaultWidth = 150;
    float FDefaultHeight = 216;
    int FPressedItem = -1;
    bool FPressHasTrigger = false;
    // The entry whose click interaction the press started, -1 for none.
    int FClickStartedAtPress = -1;
    QList<QRectF> FItemRects;
};

class TVellComKindRegistry;
void RegisterTabComKinds(TVellComKindRegistry& registry);
