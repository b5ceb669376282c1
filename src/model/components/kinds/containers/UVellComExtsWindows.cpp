/*
 * Draws and stores two window frames and two separator lines for use as page components. Drawing a
 * frame also works out geometry that is needed afterwards: the title window keeps its button and
 * title rectangles from the last drawing, and both frames hand a scroll bar rectangle to the base
 * class. The browser frame takes its places from the wireframe data of its model and its text from
 * lines that are split again whenever the text changes. The rules share thickness, dash and
 * drawing, and differ in the line they compute. RegisterWindowComKinds enters all four kinds in
 * the registry.
 */
#include "model/components/kinds/containers/UVellComExtsWindows.h"

#include "base/core/Error.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComPictureModel.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include <QRegularExpression>

#include <cmath>

namespace {

constexpr Fmx::TAlphaColor BarGrey = 0xFFDDDDDD;

QRectF WithSnapMargin(const TVellComponent& com, const QRectF& inner)
{
    // A component may have no page worker; the margin is then 0 and the inner rectangle comes back
    // unchanged.
    IVellPageWorker* worker = com.PageWorker();
    const qreal margin = worker ? worker->SnapAlignMargin() : 0;
    return inner.adjusted(margin, margin, -margin, -margin);
}

} // namespace

// ---------------------------------------------------------------- title window

TVellTitleWindow::TVellTitleWindow(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The picture numbers are fixed by position in the model: 0 minimise, 1 maximise, 2 close, 3
    // drag. This is not the order of FButtonRects, which starts with close.
    FMinBitmap = ModelPicture(*this, 0);
    FMaxBitmap = ModelPicture(*this, 1);
    FCloseBitmap = ModelPicture(*this, 2);
    FDragBitmap = ModelPicture(*this, 3);
    // Without items there is no selection: the index reads back as -1.
    SetSelectedIndex(SelectedIndex());
    FIsSnapAlignInnerRect = true;
    ResetTextToTypeID();
    SetSize(QSizeF(450, 400));
}

void TVellTitleWindow::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextTitleWindow);
}

// The area between the two bars, less the snap margin. At 450 x 400 with bars of 30 and 24 it runs
// from y 30 to 376; a margin of 10 narrows that to 40 to 366, and x to 10 to 440.
QRectF TVellTitleWindow::GetSnapAlignInnerRect() const
{
    return WithSnapMargin(*this, LocalRect().adjusted(0, FTopHeight.Value(), 0, -FBottomHeight.Value()));
}

void TVellTitleWindow::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    QRectF r = LocalRect();
    canvas.FillRect(r, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    Fmx::TStrokeBrush border(Fmx::TBrushKind::Solid, BorderColor());
    if (BorderVisible()) {
        // The 2 wide stroke is centred on a rectangle inset by 1, so it covers the outermost two
        // pixels. r then shrinks by those 2, which keeps the bars and buttons drawn later off the
        // border.
        border.SetThickness(2);
        canvas.DrawRect(r.adjusted(1, 1, -1, -1), 0, 0, Fmx::AllCorners, Opaque, border);
        r.adjust(2, 2, -2, -2);
    }
    border.SetThickness(1);
    // The bar height is cut to whole pixels and never exceeds the component, so a very low window
    // is not painted past its bottom edge.
    const qreal top = std::min<qreal>(std::trunc(FTopHeight.Value()), Height());
    const QRectF bar(r.left(), r.top(), r.width(), top);
    canvas.FillRect(bar, 0, 0, Fmx::AllCorners, Opaque, SolidFill(BarGrey));
    // The half pixel offset centres the 1 wide line within the last pixel row of the bar; on a
    // whole coordinate it would straddle two rows.
    canvas.DrawLine(QPointF(r.left(), bar.bottom() - 0.5), QPointF(r.right(), bar.bottom() - 0.5), Opaque, border);
    // BottomHeight may be 0, which means no bottom bar and no separating line.
    if (FBottomHeight.Value() > 0) {
        const QRectF bottom(r.left(), std::trunc(r.bottom() - FBottomHeight.Value()), r.width(),
                            std::trunc(FBottomHeight.Value()));
        canvas.FillRect(bottom, 0, 0, Fmx::AllCorners, Opaque, SolidFill(BarGrey));
        canvas.DrawLine(QPointF(r.left(), bottom.top() + 0.5), QPointF(r.right(), bottom.top() + 0.5), Opaque,
                        border);
    }
    // Close rightmost, then maximise, then minimise.
    qreal x = r.right();
    const struct {
        bool Shown;
        const QImage* Bitmap;
    } buttons[] = {{FShowClose, &FCloseBitmap}, {FShowMax, &FMaxBitmap}, {FShowMin, &FMinBitmap}};
    for (int i = 0; i < 3; ++i) {
        // Cleared before the test, so that a button hidden since the last drawing does not keep
        // its old rectangle.
        FButtonRects[i] = QRectF();
        if (!buttons[i].Shown)
            continue;
        const QImage& bitmap = *buttons[i].Bitmap;
        // x is the right limit still free. With x at 448 and a bitmap 16 wide, the button spans
        // 426 to 442 and x becomes 420, so 6 pixels stay free on both sides and 12 between
        // neighbours. A shown button without a bitmap gets a rectangle of no size but still uses
        // up the 12.
        const QRectF place(x - 6 - bitmap.width(), (FTopHeight.Value() - bitmap.height()) / 2, bitmap.width(),
                           bitmap.height());
        if (!bitmap.isNull())
            canvas.DrawBitmap(bitmap, QRectF(QPointF(0, 0), bitmap.size()), place, Opaque);
        FButtonRects[i] = place;
        x = place.left() - 6;
    }
    // The third argument is a width: starting at 4 with width x - 4, the title ends exactly at x,
    // left of the last button placed. If x is 420 the title covers 4 to 420.
    FTitleRect = QRectF(4, r.top(), x - 4, FTopHeight.Value());
    if (FTitleRect.width() > 0 && FTitleRect.height() > 0) {
        ApplyCanvasFont(canvas);
        canvas.FillText(FTitleRect, FText, false, Opaque, {}, Fmx::TTextAlign::Leading, Fmx::TTextAlign::Center);
    } else {
        // An empty rectangle tells callers of TitleRect that no title was drawn.
        FTitleRect = QRectF();
    }
    if (FShowDrag && !FDragBitmap.isNull())
        canvas.DrawBitmap(FDragBitmap, QRectF(QPointF(0, 0), FDragBitmap.size()),
                          QRectF(r.right() - FDragBitmap.width(), r.bottom() - FDragBitmap.height(),
                                 FDragBitmap.width(), FDragBitmap.height()),
                          Opaque);
    if (ShowVerticalScrollBar()) {
        // The scroll bar runs between the two bars at the right edge. With a border it moves one
        // pixel further left, and it loses one pixel at each end when handed over.
        QRectF bar(QPointF(r.right() - ScrollBarSpace(), r.top() + FTopHeight.Value()),
                   QPointF(r.right(), r.bottom() - FBottomHeight.Value() - 1));
        if (BorderVisible())
            bar.translate(-1, 0);
        SetOwnScrollBarRects(bar.adjusted(0, 1, 0, -1), QRectF());
    }
}

// The names written here have to match those read in XMLToProperty and those given defaults in
// RegisterWindowComKinds.
void TVellTitleWindow::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("showMin", FShowMin);
    WriteXmlPropBool("showMax", FShowMax);
    WriteXmlPropBool("showClose", FShowClose);
    WriteXmlPropBool("showDrag", FShowDrag);
    WriteXmlPropFloat("topHeight", FTopHeight.Value());
    WriteXmlPropFloat("bottomHeight", FBottomHeight.Value());
}

void TVellTitleWindow::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    FShowMin = ReadXmlPropBool("showMin");
    FShowMax = ReadXmlPropBool("showMax");
    FShowClose = ReadXmlPropBool("showClose");
    FShowDrag = ReadXmlPropBool("showDrag");
    FTopHeight.SetValue(ReadXmlPropFloat("topHeight"));
    FBottomHeight.SetValue(ReadXmlPropFloat("bottomHeight"));
}

// ---------------------------------------------------------------- browser window

QString BrowserWindowAddress()
{
    return QStringLiteral("https://www.plotvane.com");
}

TVellBrowserWindow::TVellBrowserWindow(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetComMinSize(QSizeF(260, 200));
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    FSkin = ModelPicture(*this, 0);
    // The stretchable centre of the skin comes from the first image asset. Without one FSkinCentre
    // stays an empty rectangle, which GetSnapAlignInnerRect also reads.
    if (TVellComModel* pictures = PictureModelOf(*this); pictures && !pictures->ImageAssetData().empty())
        FSkinCentre = pictures->ImageAssetData().front()->Scale9();
    FIsSnapAlignInnerRect = true;
    ResetTextToTypeID();
    // ResetTextToTypeID sets FText alone; this call splits it into FLines, from which the title
    // and address are drawn.
    DoTextItemsChanged(FText);
    SetSize(QSizeF(450, 400));
}

// The first line is the title and the second the address, the order in which DrawContent reads
// FLines.
void TVellBrowserWindow::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextBrowser) + QStringLiteral("\r\n") + BrowserWindowAddress();
}

void TVellBrowserWindow::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        ResetTextToTypeID();
    // FText is split rather than value, so that the default text put in for an empty value is
    // split too. The \r\n alternative stands first: otherwise such a break would count twice and
    // leave an empty line where the address is expected.
    FLines = FText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    // One link and one entry for the whole frame; counted first, so that
    // links not made yet (a single one) are not made for this.
    if (LinkCount() > 1)
        if (auto* titled = dynamic_cast<IVellTitledItems*>(Links()))
            titled->DeleteItem(1);
    if (EntryCount() > 1)
        if (auto* titled = dynamic_cast<IVellTitledItems*>(InteractiveEntries()))
            titled->DeleteItem(1);
    RepaintCom();
}

// Blanks around the numbers and minus signs are accepted, fractions are not. "(80, 40, 60, 64)"
// gives left 80, top 40, right 60 and bottom 64, not a width and height. A number too large for
// int reads as 0.
std::optional<QRectF> TVellBrowserWindow::ParseEdgeRect(const QString& text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*\\(\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*,\\s*(-?\\d+)\\s*\\)\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    return QRectF(QPointF(match.captured(1).toInt(), match.captured(2).toInt()),
                  QPointF(match.captured(3).toInt(), match.captured(4).toInt()));
}

// Searches the elements of the "wireframe" array and returns the first string found under key. A
// missing model, array or key gives an empty string, which ParseEdgeRect turns into no rectangle.
// The model data has to be a JSON object, as HasMember requires.
QString TVellBrowserWindow::WireframeText(const char* key) const
{
    if (!Model())
        return {};
    const rapidjson::Value& data = Model()->Data();
    if (!data.HasMember("wireframe") || !data["wireframe"].IsArray())
        return {};
    for (const rapidjson::Value& element : data["wireframe"].GetArray())
        if (element.IsObject() && element.HasMember(key) && element[key].IsString())
            return QString::fromUtf8(element[key].GetString());
    return {};
}

void TVellBrowserWindow::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    if (FSkin.isNull())
        return;
    const qreal w = Width(), h = Height();
    // Both rectangles count their far edges from the component's far edges.
    QRectF address = ParseEdgeRect(WireframeText("url_rect")).value_or(QRectF());
    // A stored right edge of 60 in a component 450 wide becomes 390, so the address line grows
    // with the window. A missing rectangle has right 0 and ends at the full width.
    address.setRight(w - address.right());
    QRectF scroll = ParseEdgeRect(WireframeText("vscrollbar_rect")).value_or(QRectF());
    scroll.setBottom(h - scroll.bottom());
    // White goes behind the address area and the component's colour behind the page area. Both
    // come before the skin, which is laid over them; the text follows last so that the skin cannot
    // cover it.
    canvas.FillRect(QRectF(0, 0, w, address.bottom() + 5), 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
    canvas.FillRect(QRectF(QPointF(1, address.bottom() + 5), QPointF(w - 2, scroll.bottom() + 2)), 0, 0,
                    Fmx::AllCorners, Opaque, SolidFill(Color()));
    canvas.DrawNineGridBitmap(FSkin, FSkinCentre, Fmx::TCanvas::ngAll, false, false, false, false, true,
                              QRectF(0, 0, w, h), Opaque);
    ApplyCanvasFont(canvas);
    const Fmx::TTextAlign align = HoriAlignToTextAlign(TextHAlign());
    if (!FLines.isEmpty() && !FLines[0].isEmpty()) {
        const qreal t = std::ceil(canvas.TextWidth(FLines[0]));
        const qreal lineHeight = canvas.TextHeight(QStringLiteral("j"));
        // Both edges are rounded alike, so the box keeps the text's width: with w 450 and t 101 it
        // runs from 175 to 276. The title is thus centred whatever the alignment.
        const qreal left = std::round((w - t) / 2), right = std::round((w + t) / 2);
        // Centres the line in the space from 0 to 10 pixels above the address. With the address at
        // 50 and a line height of 20 the title starts at 10.
        const qreal top = (address.top() - 10 - lineHeight) / 2;
        canvas.FillText(QRectF(left, top, right - left, lineHeight), FLines[0], false, Opaque, {}, align);
    }
    if (FLines.size() > 1) {
        // Changed after the title is drawn, so the title keeps the component's own font size and
        // the address is always 12.
        canvas.Font().Size = 12;
        canvas.FillText(address, FLines[1], false, Opaque, {}, align);
    }
    if (ShowVerticalScrollBar())
        SetOwnScrollBarRects(QRectF(QPointF(w - ScrollBarSpace(), scroll.top()), QPointF(w, scroll.bottom()))
                                 .translated(-1, 0),
                             QRectF());
}

// The skin's unstretched lower edge keeps its height at any window size. With a skin 100 high and
// its centre ending at 90, that edge takes 10, so in a window 400 high the inner area ends at 390.
// On the right a shown scroll bar takes the place of the 2 pixel inset.
QRectF TVellBrowserWindow::GetSnapAlignInnerRect() const
{
    const qreal w = Width(), h = Height();
    const qreal skinHeight = FSkin.isNull() ? 0 : FSkin.height();
    const qreal right = ShowVerticalScrollBar() ? w - ScrollBarSpace() : w - 2;
    const QRectF inner(QPointF(2, FSkinCentre.top()), QPointF(right, h - (skinHeight - FSkinCentre.bottom())));
    return WithSnapMargin(*this, inner);
}

// ---------------------------------------------------------------- rules

TVellRuleBase::TVellRuleBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    TVellComponent::SetColor(0xFF666666);
    FIsAutoDrawlSkin = false;
}

// Takes over just the current value; the rule keeps its own range object and limits. The pointer
// is read at once and must not be null.
void TVellRuleBase::SetThickness(TRange* value)
{
    FThickness.SetValue(value->Value());
    RepaintCom();
}

// Drawing is the same for both directions; the virtual RuleLine supplies the end points.
void TVellRuleBase::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, Color());
    stroke.SetThickness(FThickness.Value());
    stroke.SetDash(StrokeDashToFmx(FDashMode));
    const QLineF line = RuleLine();
    canvas.DrawLine(line.p1(), line.p2(), Opaque, stroke);
}

void TVellRuleBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("thickness", FThickness.Value());
    WriteXmlPropString("dashMode", EnumToText(FDashMode));
}

void TVellRuleBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    FThickness.SetValue(ReadXmlPropFloat("thickness"));
    TVellStrokeDash dash = TVellStrokeDash::SdSolid;
    // Text that names no dash style falls back to solid, whatever the failed conversion left in
    // dash.
    if (!EnumFromText(ReadXmlPropString("dashMode"), dash))
        dash = TVellStrokeDash::SdSolid;
    FDashMode = dash;
}

TVellHRule::TVellHRule(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellRuleBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori});
    SetSize(QSizeF(120, 12));
}

// An odd thickness sits on a half pixel, so that it covers whole pixels.
QLineF TVellHRule::RuleLine() const
{
    // The ends are drawn in by half the thickness: at width 120 and thickness 2 the line goes from
    // 1 to 119.
    const qreal half = FThickness.Value() / 2;
    qreal y = std::round(Height() / 2);
    // At height 12 the middle is 6. Thickness 2 covers 5 to 7; thickness 3 moves to 6.5 and covers
    // 5 to 8, where 6 would give 4.5 to 7.5.
    if (int(std::trunc(FThickness.Value())) % 2 == 1)
        y += 0.5;
    return QLineF(half, y, Width() - half, y);
}

TVellVRule::TVellVRule(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellRuleBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetComMinSize(QSizeF(10, 10));
    SetSizeModes({TComSizeMode::SmVert});
    SetSize(QSizeF(12, 120));
}

QLineF TVellVRule::RuleLine() const
{
    const qreal half = FThickness.Value() / 2;
    qreal x = std::round(Width() / 2);
    // Same half pixel rule as TVellHRule, but shifted to the left: at width 12 and thickness 3 the
    // line stands at 5.5 and covers 4 to 7.
    if (int(std::trunc(FThickness.Value())) % 2 == 1)
        x -= 0.5;
    return QLineF(x, half, x, Height() - half);
}

void RegisterWindowComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "TitleWindow", TVellTitleWindow, PLV_SHOWS_BORDER, "Color", "ShowVerticalScrollBar", "Text",
                 "VScrollProgress");
    // The defaults are text under the XML property names and repeat the initial values in the
    // class declaration, so a change to one has to be made in both. The browser window adds no XML
    // properties and lists none.
    PLV_COM_DEFAULTS(registry, "TitleWindow", {"showMin", "False"}, {"showMax", "False"}, {"showClose", "False"},
                     {"showDrag", "False"}, {"topHeight", "30"}, {"bottomHeight", "24"});
    PLV_COM_KIND(registry, "BrowserWindow", TVellBrowserWindow, "Color", "ShowVerticalScrollBar", "MultilineText",
                 "VScrollProgress");
    PLV_COM_DEFAULTS(registry, "BrowserWindow");
    PLV_COM_KIND(registry, "HRule", TVellHRule, "Color", "DashMode", "Thickness");
    PLV_COM_DEFAULTS(registry, "HRule", {"color", "0xFF666666"}, {"thickness", "2"}, {"dashMode", "SdSolid"});
    PLV_COM_KIND(registry, "VRule", TVellVRule, "Color", "DashMode", "Thickness");
    PLV_COM_DEFAULTS(registry, "VRule", {"color", "0xFF666666"}, {"thickness", "2"}, {"dashMode", "SdSolid"});
}
