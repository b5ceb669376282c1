#pragma once
// Mobile kinds whose items are typed as the component's text, each item with
// its own page link and interaction entry: the pop-over selection bar, the
// segmented scope bar, the table view and the tab strip. Every drawing stores
// each item's rectangle as its link area, so that a press in run mode reaches
// the link of the item under it.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UWorkerTypes.h"

#include <QImage>

class TVellControlPopOver : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellControlPopOver(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

    // Characters of all items, an empty item counting one; 0 until measured.
    int CharacterCount() const { return FCharacterCount; }
    const QList<QRectF>& ItemRects() const { return FItemRects; }

protected:
    // A tap runs the item's link and interactions; the selection stays.
    void DoPreviewLinkMouseDown(int linkIndex) override { TVellComponent::DoPreviewLinkMouseDown(linkIndex); }
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    void Measure();
    void DrawItemBackground(Fmx::TCanvas& canvas, int index, const QRectF& item);

    float FSeparatorWidth = 1;
    QImage FSeparatorBmp;
    QImage FThumbBmp, FLeftBmp, FCenterBmp, FRightBmp;
    QRectF FLeftCentre;
    int FCharacterCount = 0;
    QList<QRectF> FItemRects;
};

class TVellScopeBar : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_RANGE_FIELD(Thickness, 1, 1, 16, 1)
    PLV_TRAITS(Thickness, "PerState StyleCopy Repaints")
public:
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }

private:
    PLV_PROPERTY(Fmx::TAlphaColor, SelectedTextColor, 0xFF000000)
    PLV_TRAITS(SelectedTextColor, "StyleCopy Repaints")

public:
    TVellScopeBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* Radius() const override { return FRadiusObject.Radius(); }
    void SetRadius(TRange* value) override;
    bool RadiusIsPercent() const override { return FRadiusObject.IsPercent(); }
    void SetRadiusIsPercent(bool value) override;
    // Whether a segment under the pointer is tinted, and with what: read
    // from the file, no row of the property area sets them.
    bool ShowHover() const { return FShowHover; }
    Fmx::TAlphaColor HoveredColor() const { return FHoveredColor; }
    const QList<QRectF>& ItemRects() const { return FItemRects; }
    // Remembers where the mouse is, for the hover fill.
    void MouseMove(Fmx::TShiftState shift, qreal x, qreal y) override;

protected:
    // A tap runs the item's link and interactions; the selection stays.
    void DoPreviewLinkMouseDown(int linkIndex) override { TVellComponent::DoPreviewLinkMouseDown(linkIndex); }
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void Resize() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    TRadiusObject FRadiusObject{this};
    Fmx::TAlphaColor FHoveredColor = 0x4041C7D6;
    bool FShowHover = false;
    QPointF FHoverPoint{-1, -1};
    QList<QRectF> FItemRects;
};

// One table-view row as typed: the label and the icon its trailing mark
// names (-1 for none).
struct TTableViewRow {
    QString Label;
    int Icon = -1;
};
// The marks "->", "-p", "-n", "-+", "-f", "-r", "-v", tested in that order
// and without regard to case; the icon is the position of the picture in the
// kind's catalogue entry.
TTableViewRow ParseTableViewRow(const QString& line);

class TVellTableView : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    PLV_TRAITS(ItemHeight, "StyleCopy")
    PLV_PROPERTY(Fmx::TAlphaColor, SeparatorColor, 0xFF666666)
    PLV_TRAITS(SeparatorColor, "StyleCopy Repaints")
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize)
    PLV_TRAITS(IconSize, "PerState StyleCopy")
    PLV_PROPERTY(bool, ShowSeparator, true)
    PLV_TRAITS(ShowSeparator, "StyleCopy Repaints")
    Q_PROPERTY(Fmx::TAlphaColor IconColor READ IconColor WRITE SetIconColor)
    PLV_TRAITS(IconColor, "PerState StyleCopy")

public:
    TVellTableView(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* ItemHeight() const { return &FItemHeight; }
    // Also bounds the icon size, which never exceeds the row.
    void SetItemHeight(TRange* value);
    TRange* IconSize() const { return &FIconSize; }
    void SetIconSize(TRange* value);
    Fmx::TAlphaColor IconColor() const { return FIconColor; }
    // Drops the recoloured icons; the next paint builds them in the new colour.
    void SetIconColor(Fmx::TAlphaColor value);
    const QList<QRectF>& ItemRects() const { return FItemRects; }
    bool HasCachedIcons() const { return !FIcons.isEmpty(); }

protected:
    // A tap runs the item's link and interactions; the selection stays.
    void DoPreviewLinkMouseDown(int linkIndex) override { TVellComponent::DoPreviewLinkMouseDown(linkIndex); }
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoBorderVisibleChanged(bool value) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void DrawRow(Fmx::TCanvas& canvas, int index, const QRectF& inner, float y);

    mutable TRange FItemHeight{36, 16, 180, 1};
    mutable TRange FIconSize{24, 1, 36, 1};
    Fmx::TAlphaColor FIconColor = 0xFF666666;
    QList<QImage> FIcons;
    QList<QRectF> FItemRects;
};

class TVellAndroidTabs : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_RANGE_FIELD(Thickness, 1, 1, 16, 1)
    PLV_TRAITS(Thickness, "PerState StyleCopy Repaints")
public:
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }

private:
    PLV_RANGE(IndicatorPercentWidth, 100, 0, 100, 1)
    PLV_TRAITS(IndicatorPercentWidth, "StyleCopy Repaints")
    PLV_RANGE(IndicatorHeight, 3, 0, 10000, 1)
    PLV_TRAITS(IndicatorHeight, "StyleCopy Repaints")
    PLV_RANGE(DividerPercentHeight, 50, 0, 100, 10)
    PLV_TRAITS(DividerPercentHeight, "PerState StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, DividerColor, 0xFF666666)
    PLV_TRAITS(DividerColor, "PerState StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, SelectedTextColor, 0xFF000000)
    PLV_TRAITS(SelectedTextColor, "StyleCopy Repaints")

public:
    TVellAndroidTabs(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

    const QList<QRectF>& ItemRects() const { return FItemRects; }
    // The dividers of the last drawing, as x positions.
    const QList<qreal>& DividerXs() const { return FDividerXs; }

protected:
    // A tap runs the item's link and interactions; the selection stays.
    void DoPreviewLinkMouseDown(int linkIndex) override { TVellComponent::DoPreviewLinkMouseDown(linkIndex); }
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    float FDefaultWidth = 340;
    float FDefaultHeight = 48;
    float FDividerWidth = 1;
    QList<QRectF> FItemRects;
    QList<qreal> FDividerXs;
};

class TVellComKindRegistry;
void RegisterMobileListKinds(TVellComKindRegistry& registry);
