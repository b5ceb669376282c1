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
constexpr Fmx::TAlphaColor TreeDisabledColour = 0xFFCCCCCC;
constexpr float TreeCheckBoxSide = 12;

QRectF RoundedBox(qreal left, qreal top, qreal width, qreal height)
{
    return QRectF(std::round(left), std::round(top), std::round(width), std::round(height));
}

// The outlines of a sheet with a folded corner and of a folder, in a
// 1024-unit box, fitted into the icon box.
QPainterPath TreeIconPath(TNodeIcon icon, const QRectF& box)
{
    QPainterPath path;
    if (icon == TNodeIcon::NiFile) {
        path.moveTo(100, 0);
        path.lineTo(700, 0);
        path.lineTo(1000, 300);
        path.lineTo(1000, 1100);
        path.lineTo(100, 1100);
        path.closeSubpath();
        path.moveTo(680, 20);
        path.lineTo(680, 320);
        path.lineTo(980, 320);
    } else {
        path.moveTo(0, 208);
        path.quadTo(0, 117, 125, 117);
        path.lineTo(350, 117);
        path.quadTo(437, 117, 437, 208);
        path.lineTo(437, 276);
        path.lineTo(890, 276);
        path.quadTo(1024, 276, 1024, 365);
        path.lineTo(1024, 826);
        path.quadTo(1024, 890, 890, 890);
        path.lineTo(125, 890);
        path.quadTo(0, 890, 0, 826);
        path.closeSubpath();
    }
    const QRectF bounds = path.boundingRect();
    const qreal scale = std::min(box.width() / bounds.width(), box.height() / bounds.height());
    QTransform fit;
    fit.translate(box.center().x(), box.center().y());
    fit.scale(scale, scale);
    fit.translate(-bounds.center().x(), -bounds.center().y());
    return fit.map(path);
}

} // namespace

TVellTreeEx::TVellTreeEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellMultiLinksTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetBorderColor(0xFF666666);
    FIconColor = BorderColor();
    FSelectedColor = 0xFF41C7DB;
    SetSize(QSizeF(300, 391));
    ResetTextToTypeID();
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
    const QString kept = FText;
    FText = text;
    RebuildItemLinks(0, true);
    FText = kept;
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
}

void TVellTreeEx::DoBorderVisibleChanged(bool value)
{
    TVellMultiLinksTextComponent::DoBorderVisibleChanged(value);
    FIsAutoDrawlSkin = value;
    RepaintCom();
}

void TVellTreeEx::DoPreviewChanged(bool value)
{
    TVellMultiLinksTextComponent::DoPreviewChanged(value);
    // Run mode starts from the text's own state and leaves nothing behind.
    FNodes = TreeNodes::BuildTree(FTextItemsList);
    if (value)
        TreeNodes::ApplyVisibility(FNodes);
    RepaintCom();
}

void TVellTreeEx::SetIconSize(TRange* value)
{
    if (value && value->Value() == FSize.Value())
        return;
    FSize.CopyFrom(value);
    RepaintCom();
}

void TVellTreeEx::SetItemHeight(TRange* value)
{
    FItemHeight.CopyFrom(value);
    FSize.SetMax(FItemHeight.Value() - 2);
    if (FSize.Value() > FSize.Max())
        FSize.SetValue(FSize.Max());
    NotifyComPropsChanged(*this, {QStringLiteral("IconSize")});
    RepaintCom();
}

void TVellTreeEx::DblClick()
{
    if (IsPreview()) {
        for (int i = 0; i < FNodes.size(); ++i) {
            const TNode& node = FNodes[i];
            if (node.Visible && node.ItemArea.contains(FLastPress) && !node.CheckBoxArea.contains(FLastPress) &&
                !node.NodeArea.contains(FLastPress)) {
                TreeNodes::Toggle(FNodes, i);
                RepaintCom();
                break;
            }
        }
    }
    TVellMultiLinksTextComponent::DblClick();
}

void TVellTreeEx::MouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, qreal x, qreal y)
{
    FLastPress = QPointF(x, y);
    if (IsPreview()) {
        const QPointF point(x, y);
        for (int i = 0; i < FNodes.size(); ++i)
            if (FNodes[i].Visible && FNodes[i].NodeArea.contains(point)) {
                TreeNodes::Toggle(FNodes, i);
                RepaintCom();
                break;
            }
        if (FCheckBoxVisible)
            for (int i = 0; i < FNodes.size(); ++i)
                if (FNodes[i].Visible && FNodes[i].CheckBoxArea.contains(point)) {
                    TreeNodes::ToggleCheck(FNodes, i);
                    RepaintCom();
                    break;
                }
    }
    TVellMultiLinksTextComponent::MouseDown(button, shift, x, y);
}

void TVellTreeEx::DrawExpander(Fmx::TCanvas& canvas, const TNode& node)
{
    const Fmx::TStrokeBrush stroke = SolidStroke(TreeMarkColour);
    const bool closed = node.NodeType == TNodeType::NtExpansion;
    if (FNodeIconStyle == TTreeIconStyle::isSquare) {
        const QRectF box = node.NodeArea.toRect();
        const QRectF r = box.adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal cy = std::round(box.center().y()) - 0.5;
        QPainterPath path;
        path.addRect(r);
        path.moveTo(box.left() + 2, cy);
        path.lineTo(box.right() - 2.5, cy);
        if (closed) {
            const qreal cx = std::round(box.center().x()) - 0.5;
            path.moveTo(cx, box.top() + 2);
            path.lineTo(cx, box.bottom() - 2.5);
        }
        canvas.DrawPath(path, Opaque, stroke);
        return;
    }
    const QRectF r = QRectF(node.NodeArea.adjusted(2, 2, -2, -2).toRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPolygonF triangle;
    if (closed) {
        const qreal a = std::round(r.left() + r.width() / 4) - 0.5;
        triangle << QPointF(a, r.top()) << QPointF(a, r.bottom()) << QPointF(a + r.width() / 2, r.center().y());
    } else {
        const qreal right = std::round(r.right()) - 0.5;
        triangle << QPointF(right, r.top()) << QPointF(right, r.bottom() - 2)
                 << QPointF(r.left() + 2, r.bottom() - 2);
    }
    canvas.FillPolygon(triangle, Opaque, SolidFill(TreeMarkColour));
    canvas.DrawPolygon(triangle, Opaque, stroke);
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
        const qreal dx = std::round(r.width() / 4), dy = std::round(r.height() / 4);
        canvas.FillRect(r.adjusted(dx, dy, -dx, -dy), 0, 0, Fmx::AllCorners, Opaque, SolidFill(TreeMarkColour));
    }
}

void TVellTreeEx::DrawIcon(Fmx::TCanvas& canvas, const TNode& node)
{
    Fmx::TStrokeBrush stroke = SolidStroke(FIconColor);
    const QRectF box = node.IconArea.adjusted(0.5, 0.5, -0.5, -0.5);
    canvas.DrawPath(TreeIconPath(node.NodeIcon, box), Opaque, stroke);
}

void TVellTreeEx::DrawRow(Fmx::TCanvas& canvas, int index, const QRectF& row, const QRectF& inner)
{
    TNode& node = FNodes[index];
    const float h = FItemHeight.Value();
    const float s = FSize.Value();
    const qreal x0 = inner.left() + 4;
    const qreal e = FNodeIconStyle == TTreeIconStyle::isArrow ? 13 : 9;
    const QRectF expander = RoundedBox(x0 + 6 + 20 * node.Hierarchy, row.top() + (h - e) / 2, e, e);
    node.NodeArea = node.IsLeaf ? QRectF() : expander;
    qreal right = expander.right();
    if (FCheckBoxVisible) {
        node.CheckBoxArea = RoundedBox(right + 6, row.top() + (h - TreeCheckBoxSide) / 2, TreeCheckBoxSide,
                                       TreeCheckBoxSide);
        right = node.CheckBoxArea.right();
    }
    node.IconArea = RoundedBox(right + 6, row.top() + (h - s) / 2, s, s);
    if (FIconVisible)
        right = node.IconArea.right();
    const QRectF textBox = QRectF(QPointF(right + 6, row.top()), QPointF(inner.right(), row.top() + h)).toRect();
    const bool enabled = Status() != TVellComStatus2::MsDisabled;
    if (index == FSelectedIndex)
        canvas.FillRect(row, 0, 0, Fmx::AllCorners, Opaque, SolidFill(enabled ? SelectedColor() : TreeDisabledColour));
    if (!node.IsLeaf && FitsInside(expander))
        DrawExpander(canvas, node);
    if (FCheckBoxVisible && FitsInside(node.CheckBoxArea))
        DrawCheckBox(canvas, node);
    if (FIconVisible && FitsInside(node.IconArea))
        DrawIcon(canvas, node);
    ApplyCanvasFont(canvas);
    canvas.Fill() = SolidFill(enabled ? TextColor() : TreeDisabledColour);
    canvas.FillText(textBox, node.NodeText, false, Opaque, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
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
            const QRectF start = !node.NodeArea.isEmpty() ? node.NodeArea
                                 : FCheckBoxVisible       ? node.CheckBoxArea
                                                          : node.IconArea;
            const qreal y = std::round(node.ItemArea.center().y()) + 0.5;
            const qreal x = std::round(start.left()) + 0.5 - (node.ChildIndexs.isEmpty() ? 5 : 0);
            if (FitsInside(QRectF(start.left(), node.ItemArea.top(), start.width(), node.ItemArea.height())))
                canvas.DrawLine(QPointF(x, y), QPointF(std::round(parent.NodeArea.center().x()), y), Opaque, dashed);
        }
        if (node.IsLeaf || node.NodeType != TNodeType::NtClose)
            continue;
        const TNode* last = nullptr;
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
    QRectF inner = LocalRect();
    FillRoundRectBordered(canvas, inner, BorderColor(), BorderVisible(), Color(), Opaque, 0);
    if (BorderVisible())
        inner.adjust(1, 1, -1, -1);
    const float h = FItemHeight.Value();
    qreal y = inner.top();
    FDrawnRows = 0;
    // Rows past the bottom edge are neither drawn nor reachable, so a long
    // text costs no more than the rows that fit.
    for (int i = 0; i < FNodes.size(); ++i) {
        TNode& node = FNodes[i];
        node.NodeArea = QRectF();
        if (!node.Visible || y >= inner.bottom()) {
            node.ItemArea = QRectF();
            SetItemLinkArea(i, QRectF());
            DrawLinkFlag(canvas, i);
            continue;
        }
        QRectF row(inner.left(), y, inner.width(), h);
        if (row.bottom() > inner.bottom()) {
            row = QRectF();
        } else {
            DrawRow(canvas, i, row, inner);
            ++FDrawnRows;
        }
        node.ItemArea = row;
        SetItemLinkArea(i, row);
        DrawLinkFlag(canvas, i);
        y += h;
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
    PLV_COM_KIND(registry, "Tree", TVellTreeEx);
}
