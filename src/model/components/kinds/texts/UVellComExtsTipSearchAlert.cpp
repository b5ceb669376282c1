/*
 * Implements three text kinds that paint themselves: a bubble with a pointer, a search box with an
 * icon, and an alert with a title, a message and up to two buttons. The bubble is one path built
 * from a direction and a rectangle. The search box keeps a recoloured icon, which setters discard
 * and the next paint rebuilds. The alert splits its stored text into parts once per change and
 * afterwards draws from those parts, so a change of text has to be followed by parsing. Painting
 * also records the input and button rectangles. Registration at the end ties the kinds to their
 * type names and XML defaults.
 */
#include "model/components/kinds/texts/UVellComExtsTipSearchAlert.h"

#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComExtsItemSupport.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellTextDrawing.h"

#include <algorithm>
#include <cmath>

namespace {

// PointerOf, BubbleBody and TextRect each take this depth off the same side, so pointer, body and
// text stay aligned. With a pointer on top, a 100 by 30 component keeps a body 21 high.
constexpr qreal PointerDepth = 9;
constexpr qreal BubbleCorner = 4;
constexpr Fmx::TAlphaColor AlertGrey = 0xFF666666;

// In the order of the pointer places.
const char* const TipDirectionIconNames[] = {"tip_left_top_d",    "tip_top_d",          "tip_right_top_d",
                                             "tip_right_d",       "tip_right_bottom_d", "tip_bottom_d",
                                             "tip_left_bottom_d", "tip_left_d"};

// First and Second lie on the edge of the bubble's body, Apex on the edge of the whole rectangle.
struct TPointer {
    QPointF First, Apex, Second;
};

bool IsTopDirection(TTooltipDirection d)
{
    return d == TTooltipDirection::AdLeftTop || d == TTooltipDirection::AdTop || d == TTooltipDirection::AdRightTop;
}

bool IsBottomDirection(TTooltipDirection d)
{
    return d == TTooltipDirection::AdLeftBottom || d == TTooltipDirection::AdBottom
           || d == TTooltipDirection::AdRightBottom;
}

// The corner directions measure from the nearer side and the others from the centre. For AdLeftTop
// in a rectangle from (0, 0) to (100, 40), the base runs from (20, 9) to (30, 9) and the apex is
// at (15, 0), so the pointer leans outwards. The base starts 20 from the side, well clear of the
// rounded corner of 4.
TPointer PointerOf(TTooltipDirection direction, const QRectF& r)
{
    const qreal L = r.left(), T = r.top(), R = r.right(), B = r.bottom();
    const qreal cx = r.center().x(), cy = r.center().y(), d = PointerDepth;
    switch (direction) {
    case TTooltipDirection::AdLeftTop:
        return {{L + 20, T + d}, {L + 15, T}, {L + 30, T + d}};
    case TTooltipDirection::AdTop:
        return {{cx - 6, T + d}, {cx, T}, {cx + 6, T + d}};
    case TTooltipDirection::AdRightTop:
        return {{R - 30, T + d}, {R - 15, T}, {R - 20, T + d}};
    case TTooltipDirection::AdRight:
        return {{R - d, cy + 6}, {R, cy}, {R - d, cy - 6}};
    case TTooltipDirection::AdRightBottom:
        return {{R - 30, B - d}, {R - 15, B}, {R - 20, B - d}};
    case TTooltipDirection::AdBottom:
        return {{cx - 6, B - d}, {cx, B}, {cx + 6, B - d}};
    case TTooltipDirection::AdLeftBottom:
        return {{L + 20, B - d}, {L + 15, B}, {L + 30, B - d}};
    case TTooltipDirection::AdLeft:
        return {{L + d, cy + 6}, {L, cy}, {L + d, cy - 6}};
    }
    return {};
}

// The rectangle without the pointer's strip.
QRectF BubbleBody(TTooltipDirection direction, const QRectF& r)
{
    if (IsTopDirection(direction))
        return r.adjusted(0, PointerDepth, 0, 0);
    if (IsBottomDirection(direction))
        return r.adjusted(0, 0, 0, -PointerDepth);
    if (direction == TTooltipDirection::AdRight)
        return r.adjusted(0, 0, -PointerDepth, 0);
    // What remains is AdLeft: the left edge moves in by 9 and the right edge stays.
    return r.adjusted(PointerDepth, 0, 0, 0);
}

// Cuts trailing characters with a code of 32 or less, which covers spaces, tabs and line breaks.
// The start is left alone, so an empty first line still counts as a line and gives an empty title.
QString AlertTrimmedRight(QString text)
{
    while (!text.isEmpty() && text.back() <= QChar(32))
        text.chop(1);
    return text;
}

// Dropping the carriage returns first makes CRLF and LF texts split alike. An empty text gives one
// empty line, not an empty list.
QStringList AlertLines(const QString& text)
{
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    return plain.split(QLatin1Char('\n'));
}

// The full-width comma is tried just when the plain one splits nothing, so a line that has both is
// cut at the plain commas and keeps the other kind inside an item.
QStringList AlertButtonItems(const QString& line)
{
    QStringList items = line.split(QLatin1Char(','));
    if (items.size() == 1)
        items = line.split(QChar(0xFF0C));
    return items;
}

} // namespace

QPainterPath BuildBubblePath(TTooltipDirection direction, const QRectF& rect)
{
    const TPointer p = PointerOf(direction, rect);
    const QRectF b = BubbleBody(direction, rect);
    const qreal c = BubbleCorner;
    // Each corner of the body is a quadratic curve whose control point is
    // the corner itself.
    QPainterPath body;
    body.moveTo(b.left() + c, b.top());
    body.lineTo(b.right() - c, b.top());
    body.quadTo(b.topRight(), QPointF(b.right(), b.top() + c));
    body.lineTo(b.right(), b.bottom() - c);
    body.quadTo(b.bottomRight(), QPointF(b.right() - c, b.bottom()));
    body.lineTo(b.left() + c, b.bottom());
    body.quadTo(b.bottomLeft(), QPointF(b.left(), b.bottom() - c));
    body.lineTo(b.left(), b.top() + c);
    body.quadTo(b.topLeft(), QPointF(b.left() + c, b.top()));
    body.closeSubpath();
    QPainterPath pointer;
    pointer.moveTo(p.First);
    pointer.lineTo(p.Apex);
    pointer.lineTo(p.Second);
    // Reaching a pixel into the body makes the union join them cleanly.
    const QPointF inward = p.First + (p.Second - p.First) / 2 - p.Apex;
    // Scaled to length 1. For AdTop the middle of the base is (0, 9) away from the apex, so the
    // step is (0, 1) and the two closing points land one unit inside the body. For a leaning
    // pointer the step slants along with it.
    const QPointF step = inward / std::hypot(inward.x(), inward.y());
    pointer.lineTo(p.Second + step);
    pointer.lineTo(p.First + step);
    pointer.closeSubpath();
    // One outline round both, so that the border does not cross the pointer.
    return body.united(pointer);
}

// ---------------------------------------------------------------- tooltip

TToolTipDirectionEnum::TToolTipDirectionEnum() : TIconEnum(TipDirectionIconNames) {}

// FTooltipDirection holds the real value; the enum object is a member brought up to date on each
// call. A change made through the returned pointer takes effect when it is passed to
// SetTooltipDirectionEnum, and is otherwise overwritten by the next call here.
TToolTipDirectionEnum* TVellTooltip::TooltipDirectionEnum() const
{
    FTooltipDirectionEnum.SetTipDirection(FTooltipDirection);
    return &FTooltipDirectionEnum;
}

// Reads the direction out of the object and does not keep the pointer; null leaves the direction
// as it was.
void TVellTooltip::SetTooltipDirectionEnum(TToolTipDirectionEnum* value)
{
    if (value)
        SetTooltipDirection(value->TipDirection());
}

TVellTooltip::TVellTooltip(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1.
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    ResetTextToTypeID();
    SetSize(QSizeF(IsMobileOrPadPage(*this) ? 300 : 100, DefaultBarHeight()));
    // At the least width of 45, the pointer of a corner direction, which reaches 30 in from its
    // side, still fits.
    SetComMinSize(QSizeF(45, 30));
    SetTextHAlign(THoriAlign::HaCenter);
    SetTextVAlign(TVertAlign::VaMiddle);
}

void TVellTooltip::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextToolTip);
}

// Has to give the same rectangle as BubbleBody. In a 100 by 30 component AdTop gives height 21
// moved down by 9, AdBottom gives height 21 unmoved, and AdLeft gives width 91 moved right by 9.
QRectF TVellTooltip::TextRect() const
{
    const TTooltipDirection d = FTooltipDirection;
    QRectF r = LocalRect();
    if (IsTopDirection(d) || IsBottomDirection(d))
        r.setHeight(r.height() - PointerDepth);
    else
        r.setWidth(r.width() - PointerDepth);
    if (d == TTooltipDirection::AdLeft)
        r.translate(PointerDepth, 0);
    if (IsTopDirection(d))
        r.translate(0, PointerDepth);
    return r;
}

void TVellTooltip::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    canvas.FillPath(BuildBubblePath(FTooltipDirection, LocalRect()), Opaque, SolidFill(Color()));
    // The outline is built again from the inset rectangle, not scaled, so the pointer keeps its
    // depth of 9. It follows the fill, which would otherwise cover its inner half.
    if (BorderVisible())
        canvas.DrawPath(BuildBubblePath(FTooltipDirection, LocalRect().adjusted(0.5, 0.5, -0.5, -0.5)), Opaque,
                        SolidStroke(BorderColor()));
    ApplyCanvasFont(canvas);
    canvas.FillText(TextRect().adjusted(6, 6, -6, -6), FText, true, Opaque, {}, HoriAlignToTextAlign(TextHAlign()),
                    VertAlignToTextAlign(TextVAlign()));
}

void TVellTooltip::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("tipCornerDirection", EnumToText(FTooltipDirection));
}

void TVellTooltip::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // A missing name reads as the kind's default; one this program does not
    // know reads as the first direction, as older files expect.
    FTooltipDirection = EnumOrFirst<TTooltipDirection>(ReadXmlPropString("tipCornerDirection"));
}

// ---------------------------------------------------------------- search box

TVellSearchBox::TVellSearchBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSelectedIndex(SelectedIndex());
    FIsAutoDrawlSkin = false;
    ResetTextToTypeID();
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetComMinSize(QSizeF(24, 24));
    // The qualified call skips this class's override, whose one extra step is to discard the icon.
    TVellTextComponent::SetBorderColor(0xFF666666);
    SetSize(QSizeF(4 * DefaultInputHeight(), DefaultInputHeight()));
    // Read back after SetSize, so it is the height the box really took. DoTextChanged uses it as
    // the lower limit for automatic sizing.
    FDefaultHeight = Height();
    SetCanInputTextWhenPreview(true);
    FRadiusObject.InitValue(true, 100);
}

// The icon's colour depends on the status, and BeforeDrawContent rebuilds the icon just when it is
// null, so it has to be discarded here. An unchanged status returns early and keeps it.
void TVellSearchBox::SetSearchStatus(TVellComStatus1 value)
{
    if (FStatus == value)
        return;
    FStatus = value;
    FIconDrawing = QImage();
    RepaintCom();
}

// The icon is tinted with the border colour, so the old picture is discarded along with the old
// colour.
void TVellSearchBox::SetBorderColor(Fmx::TAlphaColor value)
{
    TVellTextComponent::SetBorderColor(value);
    FIconDrawing = QImage();
}

void TVellSearchBox::SetRadius(TRange* value)
{
    FRadiusObject.SetRadius(value);
    RepaintCom();
}

void TVellSearchBox::SetRadiusIsPercent(bool value)
{
    FRadiusObject.SetIsPercent(value);
    RepaintCom();
}

// Does nothing unless automatic sizing is on. A padded text width of 58 gives a box 88 wide; an
// empty text falls back to the constructor's width of four input heights. The height can grow with
// the text but does not go below FDefaultHeight.
void TVellSearchBox::DoTextChanged()
{
    if (!IsAutoSize())
        return;
    const Fmx::TFont font = TextFont();
    const qreal width = FText.isEmpty() ? 4 * DefaultInputHeight() : CeilF(PaddedTextWidth(font, FText)) + 30;
    SetSize(QSizeF(width, std::max<qreal>(CeilF(Fmx::TCanvas::TextHeight(font, FText)), FDefaultHeight)));
}

// While the text decides the size, no size modes are offered. Switching back restores both
// directions, except on a component whose size is locked, where the modes are left as they are.
void TVellSearchBox::DoAutoSizeChanged(bool value)
{
    TVellTextComponent::DoAutoSizeChanged(value);
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

// The radius is checked after the base has dealt with the new size.
void TVellSearchBox::Resize()
{
    TVellTextComponent::Resize();
    FRadiusObject.VerifyRadius();
}

void TVellSearchBox::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::BeforeDrawContent(canvas);
    if (!FIconDrawing.isNull())
        return;
    // If no picture is available the cache stays null, so the next paint tries again.
    const QImage icon = ModelPicture(*this, 0);
    if (icon.isNull())
        return;
    // Forces full alpha, so that a translucent border colour such as 0x40666666 still gives a
    // solid icon in 0xFF666666.
    const Fmx::TAlphaColor opaque = BorderColor() | 0xFF000000u;
    FIconDrawing = Recolour(icon, FStatus == TVellComStatus1::CsDisabled ? FadedColor(opaque) : opaque);
}

void TVellSearchBox::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const bool disabled = FStatus == TVellComStatus1::CsDisabled;
    const float r = FRadiusObject.UsedRadiusValue();
    const QRectF local = LocalRect();
    canvas.FillRect(local, r, r, Fmx::AllCorners, Opaque, SolidFill(Color()));
    if (BorderVisible())
        canvas.DrawRect(local.adjusted(0.5, 0.5, -0.5, -0.5), r, r, Fmx::AllCorners, Opaque,
                        SolidStroke(disabled ? FadedColor(BorderColor()) : BorderColor()));
    const bool textLeft = FTextDirection == TVellTextDirection::tdLeft;
    const QImage icon = ModelPicture(*this, 0);
    // The source rectangle takes its size from the model picture and falls back to the recoloured
    // copy when that is null; either way the result is scaled to 16 by 16. In a box 100 wide the
    // icon starts at 76 with the text on the left, or at 8 with the text on the right.
    if (!FIconDrawing.isNull())
        canvas.DrawBitmap(FIconDrawing, QRectF(QPointF(0, 0), icon.isNull() ? FIconDrawing.size() : icon.size()),
                          QRectF(textLeft ? Width() - 24 : 8, (Height() - 16) / 2, 16, 16), Opaque);
    ApplyCanvasFont(canvas);
    // Set after ApplyCanvasFont, so that the faded colour is the one in force when the text is
    // filled.
    if (disabled)
        canvas.Fill().SetColor(FadedColor(TextColor()));
    // The icon's side gives up 24 and the other side 8: in a box 120 wide the text spans 8 to 96
    // with tdLeft, and 24 to 112 otherwise.
    const QRectF text = textLeft ? QRectF(QPointF(8, local.top()), QPointF(local.right() - 24, local.bottom()))
                                 : QRectF(QPointF(24, local.top()), QPointF(local.right() - 8, local.bottom()));
    // Twice the text size, but at least one unit short of the border above and below. With height
    // 24, text size 10 gives 20 starting at 2, while size 12 is limited to 22 starting at 1.
    // FInputRect is set during painting, so it reflects the last paint.
    const qreal inputHeight = std::min<qreal>(Height() - 2, 2 * TextSize());
    FInputRect = QRectF(text.left() + 1, std::round((Height() - inputHeight) / 2), text.width() - 2, inputHeight);
    const qreal inset = std::round(TextSize() / 3.0);
    canvas.FillText(text.adjusted(inset, 0, -inset, 0), FText, false, Opaque, {}, Fmx::TTextAlign::Leading,
                    Fmx::TTextAlign::Center);
}

void TVellSearchBox::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("state", EnumToText(FStatus));
    WriteXmlPropBool("radiusIsPercent", FRadiusObject.IsPercent());
    WriteXmlPropFloat("radius", FRadiusObject.Radius()->Value());
    WriteXmlPropString("textDirection", EnumToText(FTextDirection));
}

void TVellSearchBox::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // Goes through the setter so that an icon tinted for the previous status is discarded.
    SetSearchStatus(EnumOrFirst<TVellComStatus1>(ReadXmlPropString("state")));
    // A radius that is infinite or not a number is replaced by 100, the value the kind is
    // registered with.
    const float radius = ReadXmlPropFloat("radius");
    FRadiusObject.InitValue(ReadXmlPropBool("radiusIsPercent"), std::isfinite(radius) ? radius : 100);
    FTextDirection = EnumOrFirst<TVellTextDirection>(ReadXmlPropString("textDirection"));
}

// ---------------------------------------------------------------- alert

TAlertText ParseAlertText(const QString& stored)
{
    // The first line is the title, the last one the buttons, and what lies between is the message:
    // "Hi", "Save it?", "No,Yes" gives left "No" and right "Yes". With two lines the second is
    // ambiguous: with a comma it is the button line, without one it is the message and no buttons
    // are shown.
    TAlertText parts;
    const QString text = AlertTrimmedRight(stored);
    const QStringList lines = AlertLines(text);
    parts.Title = lines.value(0);
    QString buttons = lines.size() >= 2 ? lines.last() : QString();
    if (lines.size() >= 3) {
        // Cut from the text itself, not joined from the lines, so line breaks inside the message
        // survive as stored. Trimming removes the breaks next to the title and the buttons.
        QString message = text.mid(parts.Title.size());
        message.chop(buttons.size());
        parts.Message = message.trimmed();
    } else if (!buttons.isEmpty() && !buttons.contains(QLatin1Char(',')) && !buttons.contains(QChar(0xFF0C))) {
        parts.Message = buttons;
        buttons.clear();
    }
    parts.ShowButtons = !buttons.isEmpty();
    if (parts.ShowButtons) {
        const QStringList items = AlertButtonItems(buttons);
        parts.Left = items.value(0);
        parts.ShowLeft = !items.isEmpty();
        // Splitting off the first name leaves a line break at the front and another at the end,
        // which the trimming below removes: "No,Yes,Later" gives right "Yes" and "Later" on two
        // lines.
        if (items.size() >= 2) {
            // Every item after the first, one to a line.
            parts.Right = (items.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).mid(parts.Left.size());
            parts.ShowRight = true;
        }
    }
    // Without a button line both names come from the message table. ShowButtons stays false, so
    // they are not drawn, but ParseText still has titles for its two links.
    if (parts.Left.isEmpty() && parts.Right.isEmpty()) {
        parts.Left = MessageText(TVellMessageID::msgNo);
        parts.Right = MessageText(TVellMessageID::msgYes);
    }
    parts.Left = parts.Left.trimmed();
    parts.Right = parts.Right.trimmed();
    return parts;
}

TVellAlert::TVellAlert(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    ResetTextToTypeID();
    ParseText();
    SetTextHAlign(THoriAlign::HaCenter);
    SetTextVAlign(TVertAlign::VaTop);
    SetSize(QSizeF(200, 130));
}

// Replaces FText alone; FParts keeps the old parts until ParseText runs, which both callers here
// do straight afterwards.
void TVellAlert::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextAlert);
}

void TVellAlert::ParseText()
{
    FText = AlertTrimmedRight(FText);
    FParts = ParseAlertText(FText);
    // Exactly two links and entries: the left button's and the right one's.
    const QString text = FText;
    FText = QStringLiteral("0\n1");
    RebuildItemLinks(0, true);
    FText = text;
    // Index 0 is the left button and 1 the right one, here and in the link areas set by
    // DrawContent.
    FTextItemsList = {FParts.Left, FParts.Right};
    // If the links have not been made yet, the titles are left with this object, and the function
    // returns before asking for Links() or InteractiveEntries().
    if (TVellUnmadeItemLinks* unmade = UnmadeItemLinks()) {
        for (int i = 0; i < 2; ++i) {
            unmade->SetLinkTitle(i, FTextItemsList[i]);
            unmade->SetEntryTitle(i, FTextItemsList[i]);
        }
        return;
    }
    // The cast gives null for a missing list as well as for one without titles, and both are
    // passed over.
    for (IVellTitledItems* titles :
         {dynamic_cast<IVellTitledItems*>(Links()), dynamic_cast<IVellTitledItems*>(InteractiveEntries())})
        if (titles) {
            titles->SetItemTitle(0, FParts.Left);
            titles->SetItemTitle(1, FParts.Right);
        }
}

// A blank value brings back the default text, so the alert does not end up empty. Parsing follows
// in either case, because drawing reads FParts and not FText.
void TVellAlert::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (IsBlankText(value))
        ResetTextToTypeID();
    else
        FText = value;
    ParseText();
    RepaintCom();
}

// The answer follows the position, not the wording: with the buttons "Save,Cancel", MBYes gives
// "Cancel" and MBNo gives "Save".
QString TVellAlert::GetButtonSelectionText(TVellYesAndNo selection) const
{
    switch (selection) {
    case TVellYesAndNo::MBNone:
        return MessageText(TVellMessageID::msgNone);
    case TVellYesAndNo::MBYes:
        return FParts.Right;
    case TVellYesAndNo::MBNo:
        return FParts.Left;
    }
    return {};
}

void TVellAlert::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const QRectF local = LocalRect();
    const qreal L = local.left(), T = local.top(), R = local.right(), B = local.bottom();
    canvas.FillRect(local.adjusted(2, 2, -2, -2), 3, 3, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
    canvas.DrawRect(local.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3, Fmx::AllCorners, Opaque, SolidStroke(AlertGrey));
    ApplyCanvasFont(canvas);
    canvas.Font().Size = TextSize() + 4;
    canvas.Font().Style |= Fmx::TFontStyle::Bold;
    // A weight from the font choice would override the bold style.
    canvas.Font().Weight = 700;
    // Measured while the larger bold title font is set, since the message and the room check below
    // both build on this height.
    const qreal th = CeilF(canvas.TextHeight(FParts.Title)) + 6;
    canvas.FillText(QRectF(QPointF(L + 6, T + 6), QPointF(R - 6, B - 6)), FParts.Title, false, Opaque, {},
                    Fmx::TTextAlign::Center, Fmx::TTextAlign::Leading);
    // Brings back the component's own font after the title's size and weight.
    ApplyCanvasFont(canvas);
    // Skipped when the message would start below the bottom edge. In an alert 130 high with th at
    // 24, the message runs from 34 to 89, which leaves 6 above the buttons at 95.
    if (!FParts.Message.isEmpty() && T + th + 10 < B)
        canvas.FillText(QRectF(QPointF(L + 12, T + th + 10), QPointF(R - 12, B - 41)), FParts.Message, true, Opaque, {},
                        HoriAlignToTextAlign(TextHAlign()), VertAlignToTextAlign(TextVAlign()));
    // Emptied on each paint, so a button that is not drawn this time does not keep its old link
    // area.
    FLeftRect = FRightRect = QRectF();
    const bool room = T + th + 30 < B;
    if (FParts.ShowButtons && room) {
        // Rounds to whole units and then grows by a half on each side, so the thin outline falls
        // on pixel centres: 5 to 95 becomes 4.5 to 95.5. The widened rectangle is returned and
        // becomes the link area.
        const auto button = [&](QRectF rect, const QString& text, bool selected) {
            rect = QRectF(QPointF(std::round(rect.left()), std::round(rect.top())),
                          QPointF(std::round(rect.right()), std::round(rect.bottom())))
                       .adjusted(-0.5, -0.5, 0.5, 0.5);
            canvas.DrawRect(rect, 3, 3, Fmx::AllCorners, Opaque, SolidStroke(selected ? AlertGrey : 0xFFCCCCCC));
            ApplyCanvasFont(canvas);
            canvas.FillText(rect, text, false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
            return rect;
        };
        // A lone left button takes the full width, 5 to 195 in an alert 200 wide. Beside a right
        // button it ends at 95, and the right one starts at 105.
        if (FParts.ShowLeft && !FParts.Left.isEmpty())
            FLeftRect = button(FParts.ShowRight ? QRectF(QPointF(L + 5, B - 35), QPointF(R / 2 - 5, B - 5))
                                                : QRectF(QPointF(L + 5, B - 35), QPointF(R - 5, B - 5)),
                               FParts.Left, FBtnSelection == TVellYesAndNo::MBNo);
        if (FParts.ShowRight && !FParts.Right.isEmpty())
            FRightRect = button(QRectF(QPointF(R / 2 + 5, Height() - 35), QPointF(Width() - 5, Height() - 5)),
                                FParts.Right, FBtnSelection == TVellYesAndNo::MBYes);
    }
    // Set even when the rectangles are empty, which clears the areas left by an earlier paint, and
    // done before the link flags are drawn.
    SetItemLinkArea(0, FLeftRect);
    SetItemLinkArea(1, FRightRect);
    DrawLinkFlag(canvas, 0);
    DrawLinkFlag(canvas, 1);
}

void TVellAlert::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropString("selection", EnumToText(FBtnSelection));
}

void TVellAlert::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    SetBtnSelection(EnumOrFirst<TVellYesAndNo>(ReadXmlPropString("selection")));
}

// The defaults are keyed by the XML names that the PropertyToXML methods write, such as state,
// radius and selection, and enum values are given by name. Renaming a property or an enum value
// therefore means changing both places.
void RegisterTipSearchAlertKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "ToolTip", TVellTooltip,
                 PLV_SHOWS_BORDER, "Color", "TextHAlignEnum", "TextVAlignEnum", "MultilineText");
    PLV_COM_DEFAULTS(registry, "ToolTip", {"textAlign", "HaCenter"}, {"tipCornerDirection", "AdLeftBottom"});
    PLV_COM_KIND(registry, "Search", TVellSearchBox, PLV_SHOWS_BORDER, "IsAutoSize", "Color", "Text",
                 "Radius", "RadiusIsPercent");
    PLV_COM_DEFAULTS(registry, "Search", {"state", "CsEnabled"}, {"radius", "100"}, {"radiusIsPercent", "True"},
                     {"textDirection", "tdRight"});
    PLV_COM_KIND(registry, "Alert", TVellAlert, "TextHAlignEnum", "TextVAlignEnum", "MultilineText");
    PLV_COM_DEFAULTS(registry, "Alert", {"textAlign", "HaCenter"}, {"textVAlign", "VaTop"}, {"selection", "MBNone"});
}
