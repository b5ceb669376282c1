/*
 * Shows an indented text as a folder tree and lets run mode open folders and tick boxes. A text
 * change rebuilds the links and then FNodes; each paint has FLayout write the row, expander, check
 * box and icon rectangles into those nodes, and the mouse methods test the same rectangles. Open
 * and ticked states live in FNodes alone, so a rebuild drops them. FLayout keeps its result
 * between paints, so code that changes which rows show must call Invalidate before asking for a
 * repaint.
 */
#include "model/components/kinds/lists/UVellComExtsTree.h"

#include "base/utils/UGraphicUtils.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellLanguageLines.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <algorithm>
#include <cmath>

using TreeNodes::TCheckState;
using TreeNodes::TNode;
using TreeNodes::TNodeIcon;
using TreeNodes::TNodeType;

namespace {

constexpr Fmx::TAlphaColor TreeMarkColour = 0xFF666666;
// Replaces the text and selection colours when the component is disabled; expanders, icons and
// lines keep theirs.
constexpr Fmx::TAlphaColor TreeDisabledColour = 0xFFCCCCCC;

} // namespace

TVellTreeEx::TVellTreeEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetBorderColor(0xFF666666);
    // Takes the border colour just set, so the order of these two lines matters.
    FIconColor = BorderColor();
    FSelectedColor = 0xFF41C7DB;
    SetSize(QSizeF(300, 391));
    ResetTextToTypeID();
    // Builds the links and nodes for the default text, so the first paint already has rows.
    DoTextItemsChanged(FText);
}

void TVellTreeEx::ResetTextToTypeID()
{
    FText = LanguageLines(MessageText(TVellMessageID::msgComDefaultTextTree));
}

void TVellTreeEx::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    if (IsBlankText(value))
        ResetTextToTypeID();
    else
        FText = value;
    QString text = FText;
    SplitTextLines(text);
    // The links are rebuilt from the text as SplitTextLines left it, but FText gets the typed text
    // back afterwards.
    const QString kept = FText;
    FText = text;
    RebuildItemLinks(0, true);
    FText = kept;
    // A text can be other than blank and still yield no rows; the default text then takes its
    // place, so the tree is not left empty.
    if (FTextItemsList.isEmpty()) {
        ResetTextToTypeID();
        RebuildItemLinks(0, true);
    }
    ParseNodes();
    RepaintCom();
}

void TVellTreeEx::ParseNodes()
{
    FNodes = TreeNodes::BuildTree(FTextItemsList);
    if (IsPreview())
        TreeNodes::ApplyVisibility(FNodes);
    // A new text with as many rows as the old one has the same layout key and node count, so
    // without this the layout would take the unplaced nodes for finished ones.
    FLayout.Invalidate();
}

void TVellTreeEx::DoBorderVisibleChanged(bool value)
{
    TVellMultiLinksTextComponent::DoBorderVisibleChanged(value);
    // This flag is also what PropertyToXML saves as "borderStyle".
    FIsAutoDrawlSkin = value;
    RepaintCom();
}

void TVellTreeEx::DoPreviewChanged(bool value)
{
    TVellMultiLinksTextComponent::DoPreviewChanged(value);
    // Run mode starts from the text's own state and leaves nothing behind.
    FNodes = TreeNodes::BuildTree(FTextItemsList);
    // Uses the new value passed in. Outside run mode this step is skipped, so the nodes keep the
    // visibility BuildTree gave them.
    if (value)
        TreeNodes::ApplyVisibility(FNodes);
    FLayout.Invalidate();
    RepaintCom();
}

void TVellTreeEx::SetIconSize(TRange* value)
{
    // An equal value ends here without a repaint. A changed one needs no Invalidate, as the icon
    // size is part of the layout key.
    if (value && value->Value() == FSize.Value())
        return;
    FSize.CopyFrom(value);
    RepaintCom();
}

void TVellTreeEx::SetItemHeight(TRange* value)
{
    FItemHeight.CopyFrom(value);
    // The icon must fit the row with a pixel free above and below: a row of 20 sets the maximum to
    // 18, and an icon of 32 shrinks to 18. Even the lowest row, 16, leaves 14, well above the
    // icon's minimum of 5.
    FSize.SetMax(FItemHeight.Value() - 2);
    if (FSize.Value() > FSize.Max())
        FSize.SetValue(FSize.Max());
    // The icon size and its limit may have changed along with the height, so it is announced too.
    NotifyComPropsChanged(*this, {QStringLiteral("IconSize")});
    RepaintCom();
}

void TVellTreeEx::DblClick()
{
    if (IsPreview()) {
        for (int i = 0; i < FNodes.size(); ++i) {
            const TNode& node = FNodes[i];
            // Presses on the check box or expander are left out because MouseDown has already
            // acted on them; toggling here as well would undo or repeat that. Visible is tested
            // because a row just hidden keeps its old rectangle until the next layout.
            if (node.Visible && node.ItemArea.contains(FLastPress) && !node.CheckBoxArea.contains(FLastPress) &&
                !node.NodeArea.contains(FLastPress)) {
                TreeNodes::Toggle(FNodes, i);
                FLayout.Invalidate();
                RepaintCom();
                break;
            }
        }
    }
    TVellMultiLinksTextComponent::DblClick();
}

void TVellTreeEx::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    // Kept for DblClick, which gets no position of its own.
    FLastPress = QPointF(x, y);
    if (IsPreview()) {
        const QPointF point(x, y);
        for (int i = 0; i < FNodes.size(); ++i)
            if (FNodes[i].Visible && FNodes[i].NodeArea.contains(point)) {
                TreeNodes::Toggle(FNodes, i);
                // Opening or closing moves the rows below, yet changes neither the layout key nor
                // the node count.
                FLayout.Invalidate();
                RepaintCom();
                break;
            }
        if (FCheckBoxVisible)
            for (int i = 0; i < FNodes.size(); ++i)
                if (FNodes[i].Visible && FNodes[i].CheckBoxArea.contains(point)) {
                    // A tick changes a mark and no positions, so the kept layout stays valid and a
                    // repaint is enough.
                    TreeNodes::ToggleCheck(FNodes, i);
                    RepaintCom();
                    break;
                }
    }
    TVellMultiLinksTextComponent::MouseDown(button, shift, x, y);
}

// At most one of the two outlines is filled, according to the icon style. Both are empty for a
// leaf and for an expander that does not fit the component.
void TVellTreeEx::DrawExpander(Fmx::TCanvas& canvas, const TreeNodes::TRowShape& shape)
{
    const Fmx::TStrokeBrush stroke = SolidStroke(TreeMarkColour);
    if (!shape.Square.isEmpty())
        canvas.DrawPath(shape.Square, Opaque, stroke);
    if (!shape.Arrow.isEmpty()) {
        canvas.FillPolygon(shape.Arrow, Opaque, SolidFill(TreeMarkColour));
        canvas.DrawPolygon(shape.Arrow, Opaque, stroke);
    }
}

void TVellTreeEx::DrawCheckBox(Fmx::TCanvas& canvas, const TNode& node)
{
    const QRectF box = node.CheckBoxArea.adjusted(0.5, 0.5, -0.5, -0.5);
    canvas.DrawRect(box, 0, 0, Fmx::AllCorners, Opaque, SolidStroke(TreeMarkColour));
    if (node.CheckState == TCheckState::Checked) {
        QPainterPath tick;
        tick.moveTo(box.left() + 2.5, box.center().y());
        tick.lineTo(box.left() + box.width() * 0.42, box.bottom() - 3);
        tick.lineTo(box.right() - 2.5, box.top() + 3);
        canvas.DrawPath(tick, Opaque, SolidStroke(TreeMarkColour, 1.5));
    } else if (node.CheckState == TCheckState::HalfChecked) {
        const QRectF r = node.CheckBoxArea;
        // A quarter is taken off each side: a box of 12 loses 3 all round and shows a square of 6.
        const qreal dx = std::round(r.width() / 4), dy = std::round(r.height() / 4);
        canvas.FillRect(r.adjusted(dx, dy, -dx, -dy), 0, 0, Fmx::AllCorners, Opaque, SolidFill(TreeMarkColour));
    }
}

// Expects a row that the layout has placed. The selection is painted first so that the marks and
// text lie on top of it.
void TVellTreeEx::DrawRow(Fmx::TCanvas& canvas, int index, const Fmx::TBrush& textFill, bool enabled)
{
    const TNode& node = FNodes[index];
    const TreeNodes::TRowShape& shape = FLayout.Shape(index);
    if (index == FSelectedIndex)
        canvas.FillRect(node.ItemArea, 0, 0, Fmx::AllCorners, Opaque,
                        SolidFill(enabled ? SelectedColor() : TreeDisabledColour));
    DrawExpander(canvas, shape);
    // The check box is tested here, while the layout has already left out expanders and icons that
    // do not fit.
    if (FCheckBoxVisible && FitsInside(node.CheckBoxArea))
        DrawCheckBox(canvas, node);
    if (!shape.Icon.isEmpty())
        canvas.DrawPath(shape.Icon, Opaque, SolidStroke(FIconColor));
    // FillText is given no brush, so the text colour must be set on the canvas beforehand.
    canvas.Fill() = textFill;
    canvas.FillText(shape.TextBox, node.NodeText, false, Opaque, {}, Fmx::TTextAlign::Leading,
                    Fmx::TTextAlign::Center);
}

void TVellTreeEx::DrawTreeLines(Fmx::TCanvas& canvas)
{
    Fmx::TStrokeBrush dashed = SolidStroke(TreeMarkColour);
    dashed.SetDash(Fmx::TStrokeDash::Dash);
    for (const TNode& node : FNodes) {
        if (!node.Visible || node.ItemArea.isEmpty())
            continue;
        if (node.ParentIndex >= 0) {
            const TNode& parent = FNodes[node.ParentIndex];
            // The line ends at the row's first mark: the expander of a folder, else the check box,
            // else the place of the icon.
            const QRectF start = !node.NodeArea.isEmpty() ? node.NodeArea
                                 : FCheckBoxVisible       ? node.CheckBoxArea
                                                          : node.IconArea;
            const qreal y = std::round(node.ItemArea.center().y()) + 0.5;
            // A row without children stops 5 short of its mark. With square expanders, no border
            // and no check boxes, a leaf of Hierarchy 1 has its icon at 45, so its line runs from
            // 40.5 to 15, the middle of its parent's expander.
            const qreal x = std::round(start.left()) + 0.5 - (node.ChildIndexs.isEmpty() ? 5 : 0);
            if (FitsInside(QRectF(start.left(), node.ItemArea.top(), start.width(), node.ItemArea.height())))
                canvas.DrawLine(QPointF(x, y), QPointF(std::round(parent.NodeArea.center().x()), y), Opaque, dashed);
        }
        // ShapeExpander draws NtExpansion as the closed folder, so a closed one is left out here
        // and gets no vertical line.
        if (node.IsLeaf || node.NodeType != TNodeType::NtClose)
            continue;
        const TNode* last = nullptr;
        // Ends on the last child that was placed, so the vertical line does not run on towards
        // rows cut off at the bottom.
        for (int child : node.ChildIndexs)
            if (FNodes[child].Visible && !FNodes[child].ItemArea.isEmpty())
                last = &FNodes[child];
        if (!last || Width() <= node.NodeArea.right())
            continue;
        const qreal x = std::round(node.NodeArea.center().x());
        const qreal top = std::min<qreal>(node.NodeArea.bottom() + 0.5, std::floor(Height() - 1));
        const qreal bottom = std::min<qreal>(last->ItemArea.center().y() + 0.5, Height());
        canvas.DrawLine(QPointF(x, top), QPointF(x, bottom), Opaque, dashed);
    }
}

void TVellTreeEx::DrawContent(Fmx::TCanvas& canvas)
{
    TVellMultiLinksTextComponent::DrawContent(canvas);
    FillRoundRectBordered(canvas, LocalRect(), BorderColor(), BorderVisible(), Color(), Opaque, 0);
    // Must come before the loop, which reads the rectangles this writes into the nodes. Whatever
    // affects row positions, apart from the nodes themselves, goes into the key.
    FLayout.Update(FNodes, {LocalRect().size(), BorderVisible(), FItemHeight.Value(), FSize.Value(),
                            FNodeIconStyle == TTreeIconStyle::isArrow, FCheckBoxVisible, FIconVisible});
    const bool enabled = Status() != TVellComStatus2::MsDisabled;
    ApplyCanvasFont(canvas);
    const Fmx::TBrush textFill = SolidFill(enabled ? TextColor() : TreeDisabledColour);
    for (int i = 0; i < FNodes.size(); ++i) {
        if (!FNodes[i].ItemArea.isEmpty())
            DrawRow(canvas, i, textFill, enabled);
        // Done for rows that are not drawn as well: their empty rectangle replaces the area from
        // an earlier paint, so a hidden row keeps no link area.
        SetItemLinkArea(i, FNodes[i].ItemArea);
        DrawLinkFlag(canvas, i);
    }
    if (FTreeLineVisible)
        DrawTreeLines(canvas);
}

void TVellTreeEx::PropertyToXML(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("borderStyle", FIsAutoDrawlSkin);
    WriteXmlPropInt("iconSize", std::lround(FSize.Value()));
    WriteXmlPropInt("iconColor", FIconColor);
    WriteXmlPropString("iconStyle", EnumToText(FNodeIconStyle));
    WriteXmlPropBool("iconVisible", FIconVisible);
    WriteXmlPropInt("itemHeight", std::lround(FItemHeight.Value()));
    WriteXmlPropBool("checkboxvisible", FCheckBoxVisible);
    WriteXmlPropBool("treelinevisible", FTreeLineVisible);
}

void TVellTreeEx::XMLToProperty(pugi::xml_node comNode)
{
    TVellMultiLinksTextComponent::XMLToProperty(comNode);
    FIsAutoDrawlSkin = ReadXmlPropBool("borderStyle");
    // Sizes from a file stay inside their ranges: a row of height 0 or of
    // millions of pixels would draw nothing sensible.
    FSize.SetValue(std::clamp(float(ReadXmlPropInt64("iconSize")), FSize.Min(), FSize.Max()));
    // Read as 64 bits because an opaque colour such as 0xFF666666 is beyond the signed 32-bit
    // range.
    FIconColor = Fmx::TAlphaColor(ReadXmlPropInt64("iconColor"));
    FNodeIconStyle = EnumOrFirst<TTreeIconStyle>(ReadXmlPropString("iconStyle"));
    FIconVisible = ReadXmlPropBool("iconVisible");
    FItemHeight.SetValue(std::clamp(float(ReadXmlPropInt64("itemHeight")), FItemHeight.Min(),
                                    FItemHeight.Max()));
    FCheckBoxVisible = ReadXmlPropBool("checkboxvisible");
    FTreeLineVisible = ReadXmlPropBool("treelinevisible");
}

void RegisterTreeKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Tree", TVellTreeEx,
                 PLV_SHOWS_BORDER, "SelectedIndex", "Color", "SelectedColor", "MultilineText");
    // The names must match those in PropertyToXML and XMLToProperty, and the values repeat the
    // initial ones in the class, such as 13 for the icon and 32 for the row.
    PLV_COM_DEFAULTS(registry, "Tree", {"textVAlign", "VaTop"}, {"borderStyle", "False"}, {"iconSize", "13"},
                     {"iconColor", "0xFF666666"}, {"iconStyle", "isSquare"}, {"iconVisible", "True"},
                     {"itemHeight", "32"}, {"checkboxvisible", "False"}, {"treelinevisible", "False"});
}
