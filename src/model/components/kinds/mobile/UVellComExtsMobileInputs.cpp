/*
 * Builds, draws and saves three single-text components and registers them as kinds. Construction
 * sets size, pictures and a default text; later changes of text or properties update fields and
 * ask for a repaint and, for the button, a new measurement. Drawing takes its colours from the
 * status and its geometry from the current width and height, so the text field's recoloured icon
 * is the one picture that has to be dropped on a change. Saving and loading mirror each other: the
 * base class first, then the same keys on both sides. The registration at the end ties kind names
 * to classes and gives defaults under those keys.
 */
#include "model/components/kinds/mobile/UVellComExtsMobileInputs.h"

#include "base/core/TextCoding.h"
#include "base/utils/UGraphicUtils.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr Fmx::TAlphaColor InputLineColour = 0xFF666666;
constexpr Fmx::TAlphaColor InputDisabledColour = 0xFFCCCCCC;

// Maps the component's alignment to the canvas one. A value that is neither centre nor right falls
// through to Leading, so no input fails.
Fmx::TTextAlign InputAlign(THoriAlign align)
{
    return align == THoriAlign::HaCenter  ? Fmx::TTextAlign::Center
           : align == THoriAlign::HaRight ? Fmx::TTextAlign::Trailing
                                          : Fmx::TTextAlign::Leading;
}

// One picture name for each of the three sides; XMLToProperty likewise accepts three direction
// numbers, 0 to 2.
const char* const PointyTypeIconNames[] = {"pointy_left", "pointy_center", "pointy_right"};

} // namespace

TPointyTypeEnum::TPointyTypeEnum() : TIconEnum(PointyTypeIconNames) {}

// ---------------------------------------------------------------- text field

TVellTextField::TVellTextField(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetTextVAlign(TVertAlign::VaBottom);
    SetComMinSize(QSizeF(50, 24));
    FIsAutoDrawlSkin = false;
    SetSizeModes({TComSizeMode::SmHori});
    // Kept in its own colours. BeforeDrawContent makes the recoloured copy that is drawn, so a
    // status change never recolours an already recoloured picture.
    FSendIcon = ModelPicture(*this, 0);
    SetSize(QSizeF(MobileDockWidth(*this), DefaultInputHeight()));
    SetCanInput(true);
    ResetTextToTypeID();
    // Without items there is no selection, as a saved component reads back.
    SetSelectedIndex(SelectedIndex());
}

void TVellTextField::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextTextFiled);
}

// Keeps the saved flag and the base class's preview flag equal. Assigning FCanInput alone would
// leave the two out of step.
void TVellTextField::SetCanInput(bool value)
{
    FCanInput = value;
    SetCanInputTextWhenPreview(value);
}

void TVellTextField::SetPlaceHolder(const QString& value)
{
    FPlaceHolder = value;
    RepaintCom();
}

void TVellTextField::SetInputModel(TEditInputModel value)
{
    FInputModel = value;
    // The text already there may not fit the new mode: on a switch to number mode "abc" becomes
    // "123", while an empty text stays empty.
    CheckNumber();
    RepaintCom();
}

void TVellTextField::SetStatus(TVellComStatus2 value)
{
    TVellTextComponent::SetStatus(value);
    // The copy holds the colour of the old status. A null image makes BeforeDrawContent recolour
    // it at the next drawing.
    FSendIconTmp = QImage();
    RepaintCom();
}

// Acts in number mode only. A non-empty text that is no number is replaced by "123"; an empty one
// is kept, so the place holder can still show. The notice for Text goes out in number mode whether
// or not the text was replaced.
void TVellTextField::CheckNumber()
{
    if (FInputModel != TEditInputModel::emNumber)
        return;
    if (!FText.isEmpty() && !TVellTextInput::IsNumberText(FText))
        FText = QStringLiteral("123");
    NotifyComPropsChanged(*this, {QStringLiteral("Text")});
}

void TVellTextField::DoTextItemsChanged(const QString& value)
{
    // Stored first, because CheckNumber tests and replaces FText, not the argument.
    FText = value;
    CheckNumber();
}

// Fills FSendIconTmp on demand, grey or light grey by status. It stays in use until SetStatus
// clears it, so the recolouring is not repeated at each repaint.
void TVellTextField::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::BeforeDrawContent(canvas);
    if (FSendIconTmp.isNull() && !FSendIcon.isNull())
        FSendIconTmp =
            RecolorBitmap(FSendIcon, Status() == TVellComStatus2::MsDisabled ? InputDisabledColour : InputLineColour);
}

// Draws the icon, then the line along the bottom, then the text, and records FInputRect and
// FShownText on the way. FShownText is cleared before the first return, so it stays empty when
// this call draws no text.
void TVellTextField::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    FShownText.clear();
    // Depends on BeforeDrawContent having filled the copy; with a null icon the drawing ends here.
    if (FSendIconTmp.isNull())
        return;
    const qreal W = Width(), H = Height();
    const bool disabled = Status() == TVellComStatus2::MsDisabled;
    ApplyCanvasFont(canvas);
    qreal textRight = W;
    if (FShowIcon) {
        canvas.DrawBitmap(FSendIconTmp, QRectF(QPointF(), FSendIconTmp.size()), QRectF(W - 24, H - 24, 24, 24),
                          Opaque);
        // The line and the text stop 6 short of the 24 wide icon. At a width of 320 the icon
        // starts at 296 and textRight is 290.
        textRight = W - 24 - 6;
    }
    const QRectF textRect(QPointF(6, 3), QPointF(textRight - 6, H - 3));
    canvas.DrawRectSides(QRectF(QPointF(0, H - 5), QPointF(textRight, H)).adjusted(0.5, 0.5, -0.5, -0.5), 0, 0,
                         Fmx::AllCorners, Opaque, Fmx::TSides(Fmx::TSide::Left | Fmx::TSide::Bottom | Fmx::TSide::Right),
                         SolidStroke(disabled ? InputDisabledColour : InputLineColour));
    FInputRect = textRect.adjusted(-3, -2, 3, 2);
    // moveTop shifts the rectangle without resizing it. At a height of 48 the text runs from 3 to
    // 45, the widened rectangle from 1 to 47, and after the move from 2 to 48.
    FInputRect.moveTop(2);
    // While the user types in preview the stored text is not painted, so it does not show beneath
    // what is being typed. FInputRect is already set by then.
    if (IsInputingWhenPreview() && IsPreview())
        return;
    const QString text = FText.trimmed();
    // Light grey marks the place holder. The disabled colour is applied after this choice and so
    // wins over both.
    Fmx::TAlphaColor colour = text.isEmpty() ? 0xFFAAAAAA : TextColor();
    if (disabled)
        colour = InputDisabledColour;
    canvas.Fill() = SolidFill(colour);
    if (FInputModel == TEditInputModel::emPassword && !text.isEmpty()) {
        // One dot for each QChar of the trimmed text, so "abc " gives three. An empty password
        // skips this branch and shows the place holder.
        FShownText = QString(text.size(), QChar(0x25CF));
        DrawPasswordDots(canvas, textRect, text, InputAlign(TextHAlign()), Opaque);
        return;
    }
    FShownText = text.isEmpty() ? FPlaceHolder : text;
    canvas.FillText(textRect, FShownText, false, Opaque, {}, InputAlign(TextHAlign()), Fmx::TTextAlign::Trailing);
}

void TVellTextField::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("showIcon", FShowIcon);
    WriteXmlPropBool("canInput", FCanInput);
    // Encoded here and decoded in XMLToProperty; the two calls have to stay a pair.
    WriteXmlPropString("placeHolder", URLEncodeSafe(FPlaceHolder));
    WriteXmlPropString("inputModel", EnumToText(FInputModel));
}

void TVellTextField::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    SetShowIcon(ReadXmlPropBool("showIcon"));
    SetCanInput(ReadXmlPropBool("canInput"));
    SetPlaceHolder(URLDecodeSafe(ReadXmlPropString("placeHolder")));
    // Assigned directly rather than through SetInputModel, so this line neither runs CheckNumber
    // nor sends its notice during loading.
    FInputModel = EnumOrFirst<TEditInputModel>(ReadXmlPropString("inputModel"));
    // Comes after the base class has read its properties, so the text ends at the bottom whatever
    // alignment that left.
    SetTextVAlign(TVertAlign::VaBottom);
}

// ---------------------------------------------------------------- spinner

TVellSpinner::TVellSpinner(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                           int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetComMinSize(QSizeF(50, 24));
    SetSizeModes({TComSizeMode::SmHori});
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(MobileDockWidth(*this), DefaultInputHeight()));
    ResetTextToTypeID();
    // Without items there is no selection, as a saved component reads back.
    SetSelectedIndex(SelectedIndex());
}

void TVellSpinner::ResetTextToTypeID()
{
    FText = DisplayNameOrTypeID(*this);
}

// Draws an underline, a filled triangle in the lower right corner and one line of text above them,
// all measured from the bottom edge, so extra height appears as empty space on top.
void TVellSpinner::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const qreal W = Width(), H = Height();
    const bool disabled = Status() == TVellComStatus2::MsDisabled;
    const Fmx::TAlphaColor line = disabled ? InputDisabledColour : InputLineColour;
    // The half-pixel inset puts a one pixel line on a single pixel row: at a height of 48 its y is
    // 47.5.
    const QRectF under = QRectF(0, H - 12, W, 12).adjusted(0.5, 0.5, -0.5, -0.5);
    canvas.DrawLine(under.bottomLeft(), under.bottomRight(), Opaque, SolidStroke(line));
    canvas.FillPolygon(QPolygonF({{W - 11, H - 1}, {W, H - 1}, {W, H - 12}}), Opaque, SolidFill(line));
    ApplyCanvasFont(canvas);
    canvas.Fill() = SolidFill(disabled ? InputDisabledColour : TextColor());
    // Measured on a sample with a high and a low glyph, so the box does not change with the text.
    // With a line height of 17 and a height of 48 the text lies between 26 and 43.
    const qreal lineHeight = std::ceil(canvas.TextHeight(QStringLiteral("^p")));
    canvas.FillText(QRectF(QPointF(5, H - lineHeight - 5), QPointF(W - 20, H - 5)), FText, false, Opaque, {},
                    InputAlign(TextHAlign()), Fmx::TTextAlign::Center);
}

// ---------------------------------------------------------------- pointy button

TPointyTypeEnum* TVellPointyButton::PointyDirectionEnum() const
{
    // FPointyDirection is the real value; the enum object is a view that is refreshed on each
    // call. The returned pointer belongs to the button, and changing the object has no effect
    // until it is passed to SetPointyDirectionEnum.
    FPointyEnum.SetPointyType(FPointyDirection);
    return &FPointyEnum;
}

void TVellPointyButton::SetPointyDirectionEnum(TPointyTypeEnum* value)
{
    // Takes over only the side, not the pointer. Null leaves the direction as it is.
    if (value)
        SetPointyDirection(value->PointyType());
}

TVellPointyButton::TVellPointyButton(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetBorderColor(0xFF666666);
    SetSize(QSizeF(100, DefaultIconSize()));
    // Remembered after SetSize as the least height that DoTextChanged gives the button when it
    // sizes itself.
    FDefaultHeight = float(Height());
    ResetTextToTypeID();
    // Without items there is no selection, as a saved component reads back.
    SetSelectedIndex(SelectedIndex());
}

void TVellPointyButton::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextPointyButton);
}

// An empty value brings back the default label, so clearing the text does not leave the button
// blank.
void TVellPointyButton::DoTextItemsChanged(const QString& value)
{
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RepaintCom();
}

void TVellPointyButton::SetShowMenu(bool value)
{
    FIsShowMenu = value;
    // The side of the menu triangle is picked here from the present text size: 40 gives 8, 41
    // gives 16. It comes before RequestMeasure because DoTextChanged adds it to the width.
    FShowMenuSize = TextSize() > 40 ? 16 : 8;
    RequestMeasure(true);
    RepaintCom();
}

// Fits the button to its text when auto size is on. A text 60 wide gives 60 + 31 + 12 = 103
// without the menu triangle and 111 with one of 8. The height follows the font but does not go
// below FDefaultHeight.
void TVellPointyButton::DoTextChanged()
{
    if (!IsAutoSize())
        return;
    const Fmx::TFont font = TextFont();
    const float extra = FIsShowMenu ? FShowMenuSize + 31 : 31;
    SetSize(QSizeF(PaddedTextWidth(font, FText) + extra + 12,
                   std::max(std::round(LineHeight(font)) + 2, FDefaultHeight)));
}

// With auto size on, the text decides the size, so no size modes remain. Turning it off restores
// both directions unless the size is locked.
void TVellPointyButton::DoAutoSizeChanged(bool value)
{
    TVellTextComponent::DoAutoSizeChanged(value);
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

// Builds the shape that is used for both fill and border. The point is 12 deep and the far corners
// are rounded by 4; a centre direction has no point and gives a plain rounded rectangle.
QPainterPath TVellPointyButton::Outline() const
{
    QRectF R = LocalRect();
    // Keeps a one pixel border inside the component. For 100 by 40 with the point on the left, the
    // tip is at (0.5, 20) and the slanted edges end at x = 12.5.
    if (BorderVisible())
        R.adjust(0.5, 0.5, -0.5, -0.5);
    const qreal cy = R.center().y();
    QPainterPath path;
    switch (FPointyDirection) {
    case THoriAlign::HaLeft:
        path.moveTo(R.left(), cy);
        path.lineTo(R.left() + 12, R.top());
        path.lineTo(R.right() - 4, R.top());
        path.quadTo(R.right(), R.top(), R.right(), R.top() + 4);
        path.lineTo(R.right(), R.bottom() - 4);
        path.quadTo(R.right(), R.bottom(), R.right() - 4, R.bottom());
        path.lineTo(R.left() + 12, R.bottom());
        path.closeSubpath();
        break;
    case THoriAlign::HaRight:
        path.moveTo(R.left() + 4, R.top());
        path.lineTo(R.right() - 12, R.top());
        path.lineTo(R.right(), cy);
        path.lineTo(R.right() - 12, R.bottom());
        path.lineTo(R.left() + 4, R.bottom());
        path.quadTo(R.left(), R.bottom(), R.left(), R.bottom() - 4);
        path.lineTo(R.left(), R.top() + 4);
        path.quadTo(R.left(), R.top(), R.left() + 4, R.top());
        path.closeSubpath();
        break;
    default:
        path.addRoundedRect(R, 4, 4);
    }
    return path;
}

void TVellPointyButton::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const bool disabled = Status() == TVellComStatus2::MsDisabled;
    const QPainterPath outline = Outline();
    canvas.FillPath(outline, Opaque, SolidFill(Color()));
    if (BorderVisible())
        canvas.DrawPath(outline, Opaque, SolidStroke(BorderColor()));
    const QRectF R = outline.boundingRect();
    if (FIsShowMenu) {
        const qreal s = FShowMenuSize;
        // The triangle's box ends 10 before the right edge of the outline: with that edge at 100
        // and a side of 8 it runs from 82 to 90. The rounded top keeps it on whole pixels.
        const QRectF box(R.right() - s - 10, std::round((R.height() - s) / 2 + R.top()), s, s);
        canvas.FillPolygon(QPolygonF({box.topLeft(), QPointF(box.right(), box.center().y()), box.bottomLeft()}),
                           Opaque, SolidFill(disabled ? InputDisabledColour : 0xFF000000));
    }
    ApplyCanvasFont(canvas);
    const qreal w = std::ceil(canvas.TextWidth(FText));
    QRectF box = R;
    if (TextHAlign() == THoriAlign::HaCenter)
        box.setLeft(R.left() + (R.width() - w) / 2);
    else if (TextHAlign() == THoriAlign::HaRight)
        box.setLeft(R.right() - w);
    canvas.Fill() = SolidFill(disabled ? InputDisabledColour : TextColor());
    canvas.FillText(box, FText, false, Opaque, {}, Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

void TVellPointyButton::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("showMenu", FIsShowMenu);
    // Stored as the number of the THoriAlign value, so reordering that enum would change what
    // saved files mean.
    WriteXmlPropInt("direction", int(FPointyDirection));
}

void TVellPointyButton::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    SetShowMenu(ReadXmlPropBool("showMenu"));
    // Read as 64 bits and range checked before the cast, so a huge number is not cut down to one
    // that looks valid.
    const qint64 direction = ReadXmlPropInt64("direction");
    // A number from a file that names no side keeps the point on the right.
    FPointyDirection = direction >= 0 && direction <= 2 ? THoriAlign(direction) : THoriAlign::HaRight;
    RepaintCom();
}

// Ties each kind name to its class and lists its defaults. Keys such as showIcon and direction are
// the ones PropertyToXML writes, so a key renamed there has to be renamed here too.
void RegisterMobileInputKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "TextField", TVellTextField, "Status", "TextHAlignEnum", "Text");
    PLV_COM_DEFAULTS(registry, "TextField", {"textVAlign", "VaBottom"}, {"showIcon", "True"}, {"canInput", "True"},
                     {"placeHolder", ""}, {"inputModel", "emText"});
    PLV_COM_KIND(registry, "Spinner", TVellSpinner, "Status", "TextHAlignEnum", "Text");
    PLV_COM_DEFAULTS(registry, "Spinner", {"textVAlign", "VaTop"});
    PLV_COM_KIND(registry, "PointyButton", TVellPointyButton,
                 PLV_SHOWS_BORDER, "IsAutoSize", "Status", "Color", "Text");
    PLV_COM_DEFAULTS(registry, "PointyButton", {"textVAlign", "VaTop"}, {"showMenu", "False"}, {"direction", "2"});
}
