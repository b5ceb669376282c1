#pragma once
// Kinds that turn their text into a column or row of items, each item with
// its own page link and interaction entry: the list (one row per line), the
// bread crumbs, the link bar and the button bar (items between commas).
// Drawing stores each item's rectangle as its link area, so that a press in
// run mode reaches the item that is drawn there.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"

class TVellList : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(Fmx::TAlphaColor, InterlaceColor, 0xFFEEEEEE)
    PLV_TRAITS(InterlaceColor, "PerState StyleCopy Repaints")
    Q_PROPERTY(bool IsInterlace READ IsInterlace WRITE SetIsInterlace)
    PLV_TRAITS(IsInterlace, "StyleCopy")
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    PLV_TRAITS(ItemHeight, "StyleCopy")
    PLV_PROPERTY(bool, ShowSeparator, false)
    PLV_TRAITS(ShowSeparator, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, SeparatorColor, 0xFF666666)
    PLV_TRAITS(SeparatorColor, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, SelectedTextColor, 0xFF000000)
    PLV_TRAITS(SelectedTextColor, "StyleCopy Repaints")
public:
    TVellList(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    bool IsInterlace() const { return FIsInterlace; }
    void SetIsInterlace(bool value);
    TRange* ItemHeight() const { return &FItemHeight; }
    // Copies the range; the value stays within the range's bounds.
    void SetItemHeight(TRange* value);
    // Told when the selection, the row height or the text changes.
    TNotifyEvent OnChange;
    // As the drop-down of a composite combo box the list takes its colours,
    // place and text style from the combo: while IsChangePropInspector is on
    // the property panel hides or disables those rows.
    bool IsInComboBoxChild() const { return FIsInComboBoxChild; }
    void SetIsInComboBoxChild(bool value);
    bool IsChangePropInspector() const { return FIsChangePropInspector; }
    void SetIsChangePropInspector(bool value);

protected:
    void RefreshInspectorPropStates() override;
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoSelectedIndexChanged(int index) override;
    void DoBorderVisibleChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void Changed();

    bool IsRestrictedRows() const { return FIsInComboBoxChild && FIsChangePropInspector; }
    void ApplyComboBoxRestriction();

    mutable TRange FItemHeight{25, 16, 200, 1};
    bool FIsInterlace = false;
    bool FIsInComboBoxChild = false;
    bool FIsChangePropInspector = false;
};

// A path of items joined by arrows; the last item is the current place.
class TVellBreadCrumbs : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* GAP READ Gap WRITE SetGap)
    PLV_TRAITS(GAP, "PerState StyleCopy")
public:
    TVellBreadCrumbs(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

    TRange* Gap() const { return &FGap; }
    void SetGap(TRange* value);
    // The size the items take with the current font and gap.
    QSizeF ItemsSize() const;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    mutable TRange FGap{12, 12, 40, 4};
};

// Links in a row with bars between them; the colour paints the bars and the
// selected link.
class TVellLinkBar : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* GAP READ Gap WRITE SetGap)
    PLV_TRAITS(GAP, "PerState StyleCopy")
public:
    TVellLinkBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* Gap() const { return &FGap; }
    void SetGap(TRange* value);
    QSizeF ItemsSize() const;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    // A new bar allows a gap of 10; a stored one is read with the bounds of
    // the bread crumbs (12 to 40).
    mutable TRange FGap{12, 10, 40, 4};
};

// Buttons of equal width joined into one bar.
class TVellButtonBar : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(Fmx::TAlphaColor, SelectedTextColor, 0xFF000000)
    PLV_TRAITS(SelectedTextColor, "StyleCopy Repaints")
public:
    TVellButtonBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                   int AZOrder);

    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    // The button rectangles as the next drawing lays them out.
    QList<QRectF> ButtonRects() const;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    mutable TRange FThickness{1, 1, 16, 1};
};

class TVellComKindRegistry;
void RegisterListKinds(TVellComKindRegistry& registry);
