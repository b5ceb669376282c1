#pragma once
// The folder tree drawn from its text (UVellTreeNodes.h): one row per line,
// each row with its own page link and interaction entry. In run mode the
// expanders open and close folders and the check boxes tick; that state lives
// in the nodes only and is never written to the page.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/kinds/lists/UVellTreeLayout.h"
#include "model/components/kinds/lists/UVellTreeNodes.h"

class TVellTreeEx : public TVellMultiLinksTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize)
    PLV_TRAITS(IconSize, "PerState StyleCopy")
    PLV_PROPERTY(UVellTypes::TTreeIconStyle, NodeIconStyle, TTreeIconStyle::isSquare)
    PLV_TRAITS(NodeIconStyle, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, IconColor, 0xFF666666)
    PLV_TRAITS(IconColor, "PerState StyleCopy Repaints")
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    PLV_TRAITS(ItemHeight, "StyleCopy")
    PLV_PROPERTY(bool, IconVisible, true)
    PLV_TRAITS(IconVisible, "StyleCopy Repaints")
    PLV_PROPERTY(bool, CheckBoxVisible, false)
    PLV_TRAITS(CheckBoxVisible, "StyleCopy Repaints")
    PLV_PROPERTY(bool, TreeLineVisible, false)
    PLV_TRAITS(TreeLineVisible, "StyleCopy Repaints")

public:
    TVellTreeEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* IconSize() const { return &FSize; }
    void SetIconSize(TRange* value);
    TRange* ItemHeight() const { return &FItemHeight; }
    // Also bounds the icon size to the row less 2.
    void SetItemHeight(TRange* value);
    const QList<TreeNodes::TNode>& Nodes() const { return FNodes; }
    // Rows drawn by the last paint.
    int DrawnRows() const { return FLayout.DrawnRows(); }

    void MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y) override;
    // In run mode a double click on a line's text opens or closes it.
    void DblClick() override;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoBorderVisibleChanged(bool value) override;
    void DoPreviewChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void ParseNodes();
    void DrawRow(Fmx::TCanvas& canvas, int index, const Fmx::TBrush& textFill, bool enabled);
    static void DrawExpander(Fmx::TCanvas& canvas, const TreeNodes::TRowShape& shape);
    void DrawCheckBox(Fmx::TCanvas& canvas, const TreeNodes::TNode& node);
    void DrawTreeLines(Fmx::TCanvas& canvas);
    // Where the last press was: a double click carries no point.
    QPointF FLastPress;
    bool FitsInside(const QRectF& box) const { return Width() > box.right() && Height() > box.bottom(); }

    mutable TRange FItemHeight{32, 16, 180, 1};
    mutable TRange FSize{13, 5, 32, 1};
    QList<TreeNodes::TNode> FNodes;
    // The nodes' places, kept from one paint to the next.
    TreeNodes::TTreeLayout FLayout;
};

class TVellComKindRegistry;
void RegisterTreeKinds(TVellComKindRegistry& registry);
