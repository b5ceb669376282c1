/*
 * Implements four text components, a label, a one-line input, a multi-line text area and a label
 * joined to an input box, and registers them by kind name. Each constructor sets a default text
 * and size; later text changes arrive in the Do...Changed hooks, which update what derives from
 * the text, such as the fitted size or the two halves of a split text. DrawContent then paints
 * from that state inside the component's own rectangle. The XML readers call the base reader
 * first, because the steps after it work on the text and size already loaded. Several methods
 * write FText directly and so bypass DoTextChanged, which leaves the follow-up work to their
 * callers.
 */
#include "model/components/kinds/texts/UVellComExtsLabels.h"

#include "base/core/TextCoding.h"
#include "base/utils/UXmlHelpers.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellAutoFiller.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellOneLineText.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "model/components/core/UVellTextDrawing.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// Blanks and control characters at both ends removed.
QString TrimmedText(const QString& text)
{
    // The kept range is half open, from start up to but not including end. For "  ab " start stops
    // at 2 and end at 4, which gives "ab".
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] <= QChar(32))
        ++start;
    // Bounded by start, so a text of blanks only ends with both indexes equal and yields an empty
    // string.
    while (end > start && text[end - 1] <= QChar(32))
        --end;
    return text.mid(start, end - start);
}

// A label's size for its text: the padded width and the whole block's height.
QSizeF LabelTextSize(const Fmx::TFont& font, const QString& text)
{
    // A label never wraps: a plain line needs no laying out.
    if (const std::optional<QSizeF> line = TVellOneLineText::SizeOf(font, text))
        return {std::ceil(float(line->width())) + std::ceil(font.Size / 3), std::ceil(float(line->height()))};
    // Reached when the one-line measure gives no size for the text. Both ways round width and
    // height up to whole units, so the fitted box is not a fraction too small for its text.
    return {PaddedTextWidth(font, text), std::ceil(TextBlockHeight(font, text))};
}

} // namespace

// ---------------------------------------------------------------- label

TVellLabel::TVellLabel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    // The text has to be in place before the AutoSize call at the end, which measures it.
    ResetTextToTypeID();
    // An auto-sized label has no direction to be resized in; this is the same state
    // DoAutoSizeChanged sets when the option is turned on.
    SetSizeModes({});
    SetIsAutoSize(true);
    SetColor(0x00000000);
    SetTextVAlign(TVertAlign::VaMiddle);
    // Measuring needs no canvas: a new label has its text's size at once.
    AutoSize();
}

// Writes the field only and measures nothing here, so whoever needs the matching size calls
// AutoSize afterwards, as the constructor does.
void TVellLabel::ResetTextToTypeID()
{
    FText = DisplayNameOrTypeID(*this);
}

// Fits the label to its text. With auto size off it returns at once, so a size set by hand
// survives text changes.
void TVellLabel::AutoSize()
{
    if (!IsAutoSize())
        return;
    // Made, placed, read and shown again, a label asks this several times
    // for the same text.
    const QSizeF size = FMeasuredText.SizeOf(TextFont(), FText, &LabelTextSize);
    SetFittedSize(size.width(), size.height());
}

void TVellLabel::DoTextChanged()
{
    AutoSize();
}

// Turning auto size on removes the resize directions, turning it off gives both back. A label
// whose size is locked keeps the modes it had.
void TVellLabel::DoAutoSizeChanged(bool value)
{
    TVellTextComponent::DoAutoSizeChanged(value);
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

void TVellLabel::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    ApplyCanvasFont(canvas);
    // The vertical alignment is fixed to the centre here and does not follow TextVAlign. For an
    // auto-sized label the rectangle already has the height of the text.
    canvas.FillText(LocalRect(), FText, false, 1, {}, HoriAlignToTextAlign(TextHAlign()), Fmx::TTextAlign::Center);
}

// Only an auto-sized label with an empty RepeatID is measured again after loading; the others
// return early and keep the size they were read with.
void TVellLabel::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    if (!RepeatID().isEmpty() || !IsAutoSize())
        return;
    // A label stored with another font measure keeps its aligned edge.
    const float oldWidth = GetXmlAttrFloat(comNode, "w", 0);
    // Changes the width, so the anchor step below gets the stored width separately to work out how
    // far the aligned edge has moved.
    AutoSize();
    KeepAutoSizeTextAnchor(*this, oldWidth);
}

// ---------------------------------------------------------------- text input

TVellTextInput::TVellTextInput(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    ResetTextToTypeID();
    SetHeight(DefaultInputHeight());
    SetWidth(138);
    FRadiusObject.VerifyRadius();
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    FIsAutoDrawlSkin = false;
    // Taken after the size is set above. DoTextChanged uses the default height as the lower limit
    // when it fits the box.
    FDefaultWidth = Width();
    FDefaultHeight = Height();
    SetTextVAlign(TVertAlign::VaMiddle);
    SetCanInputTextWhenPreview(true);
    FCanInput = true;
}

void TVellTextInput::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextTextInput);
}

// Keeps the two input flags equal: FCanInput is the one written to XML, the other governs typing
// in preview.
void TVellTextInput::SetCanInput(bool value)
{
    FCanInput = value;
    SetCanInputTextWhenPreview(value);
}

void TVellTextInput::SetPlaceHolder(const QString& value)
{
    FPlaceHolder = value;
    RepaintCom();
}

// The model is stored before CheckNumber runs, since that reads it. Switching to emNumber can
// therefore replace the present text, and switching back does not restore it.
void TVellTextInput::SetInputModel(TEditInputModel value)
{
    FInputModel = value;
    CheckNumber();
    RepaintCom();
}

void TVellTextInput::SetRadius(TRange* value)
{
    FRadiusObject.SetRadius(value);
    // The radius is part of the auto-sized width, so a new one calls for measuring as well as
    // repainting.
    RequestMeasure(true);
    RepaintCom();
}

void TVellTextInput::SetRadiusIsPercent(bool value)
{
    FRadiusObject.SetIsPercent(value);
    RepaintCom();
}

// Accepts an optional minus, whole digits, and an optional point that may have no digits after it:
// "-12.5", "0.75" and "12." match. ".5", "+3", "1e3" and the empty string do not.
bool TVellTextInput::IsNumberText(const QString& text)
{
    static const QRegularExpression number(QStringLiteral("^-?([1-9]+\\d*|0)\\.?\\d*$"));
    return number.match(text).hasMatch();
}

void TVellTextInput::CheckNumber()
{
    if (FInputModel != TEditInputModel::emNumber)
        return;
    // An empty text is let through although IsNumberText refuses it, so a number input can be
    // blank and show its placeholder. Anything else that is no number, such as "12a", becomes
    // "123".
    if (!FText.isEmpty() && !IsNumberText(FText))
        FText = QStringLiteral("123");
    // Sent on each check in number mode, even when the text was left as it was.
    NotifyComPropsChanged(*this, {QStringLiteral("Text")});
}

// An empty value must leave the input really empty, so FText is cleared after the base has handled
// the items. The number check comes last and sees the final text.
void TVellTextInput::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        FText.clear();
    CheckNumber();
}

void TVellTextInput::DoTextChanged()
{
    if (IsAutoSize()) {
        const Fmx::TFont font = TextFont();
        // Adds 6 to the text height but never goes below the default height: a block 15.2 high
        // asks for 16 + 6 = 22.
        SetHeight(std::max(std::ceil(TextBlockHeight(font, FText)) + 6, FDefaultHeight));
        // The extra width equals the insets DrawContent takes off, 6 plus the radius on each side.
        // A padded text width of 80 with radius 4 gives 80 + 12 + 8 = 100. Change both places
        // together, or the text no longer fits its box.
        SetWidth(std::ceil(PaddedTextWidth(font, FText)) + 12 + 2 * FRadiusObject.UsedRadiusValue());
    }
    RepaintCom();
}

void TVellTextInput::DoAutoSizeChanged(bool value)
{
    TVellTextComponent::DoAutoSizeChanged(value);
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

// Everything a component accepts but rotation, and its text.
void TVellTextInput::InitSupportedCommands()
{
    // The list can be null, in which case there is nothing to set up.
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    commands->InitVisibilityCmd();
    commands->InitMoveCmd();
    commands->InitScaleCmd();
    commands->InitResizeCmd();
    // This command and the next are given the colour and text the component has at the time of the
    // call.
    commands->InitSetColorCmd(Color());
    commands->InitSetTextCmd(FText);
}

void TVellTextInput::Resize()
{
    TVellTextComponent::Resize();
    // The corner radius is verified again on a resize, just as the constructor does after setting
    // the first size.
    FRadiusObject.VerifyRadius();
}

void TVellTextInput::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const QRectF box = CalcContentRect();
    const float radius = FRadiusObject.UsedRadiusValue();
    canvas.FillRect(box, radius, radius, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    if (BorderVisible()) {
        Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, BorderColor());
        // Moving the path in by half a unit keeps a stroke one unit wide inside the box instead of
        // straddling its edge.
        canvas.DrawRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius, Fmx::AllCorners, 1, stroke);
    }
    // While text is being typed in preview, only the box and border are painted. FInputRect then
    // keeps the value of an earlier drawing.
    if (IsInputingWhenPreview() && IsPreview())
        return;
    // The inset can exceed a small box: 20 wide with radius 5 leaves 20 - 22 = -2, which is why
    // the width is tested before any text is drawn.
    const QRectF textRect = box.adjusted(6 + radius, 0, -6 - radius, 0);
    ApplyCanvasFont(canvas);
    // Trimming affects the drawing alone; FText keeps its blanks. A text of blanks only counts as
    // empty and shows the grey placeholder.
    const QString trimmed = TrimmedText(FText);
    QString shown = trimmed;
    if (trimmed.isEmpty()) {
        shown = FPlaceHolder;
        canvas.Fill().SetColor(0xFFAAAAAA);
    }
    if (textRect.width() > 0) {
        const Fmx::TTextAlign align = HoriAlignToTextAlign(TextHAlign());
        // The placeholder of a password input stays readable, as dots replace only a text that was
        // really entered.
        if (FInputModel == TEditInputModel::emPassword && !trimmed.isEmpty())
            DrawPasswordDots(canvas, textRect, shown, align, 1);
        else
            canvas.FillText(textRect, shown, false, 1, {}, align, Fmx::TTextAlign::Center);
    }
    // Reaches 3 units beyond the drawn text on both sides, so it starts 3 plus the radius from the
    // box's edge.
    FInputRect = textRect.adjusted(-3, 0, 3, 0);
}

void TVellTextInput::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropBool("canInput", FCanInput);
    // Encoded here and decoded in XMLToProperty; the two calls must stay a pair.
    WriteXmlPropString("placeHolder", URLEncodeSafe(FPlaceHolder));
    WriteXmlPropString("inputModel", EnumToText(FInputModel));
    WriteXmlPropFloat("radius", FRadiusObject.Radius()->Value());
    WriteXmlPropBool("radiusIsPercent", FRadiusObject.IsPercent());
}

void TVellTextInput::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // Goes through the setter so that the preview flag follows the loaded value too.
    SetCanInput(ReadXmlPropBool("canInput"));
    FPlaceHolder = URLDecodeSafe(ReadXmlPropString("placeHolder"));
    // Gives the model a defined value whatever EnumFromText makes of the stored word.
    TEditInputModel model = TEditInputModel::emText;
    EnumFromText(ReadXmlPropString("inputModel"), model);
    FRadiusObject.InitValue(ReadXmlPropBool("radiusIsPercent"),
                            ReadXmlPropFloat("radius"));
    // Set last, because it checks the text the base has just loaded: a number input stored with a
    // text that is no number comes back as "123".
    SetInputModel(model);
}

// ---------------------------------------------------------------- text area

TVellTextArea::TVellTextArea(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    ResetTextToTypeID();
    SetColor(0x00FFFFFF);
    // The border starts hidden, so this colour shows only once the border is turned on.
    SetBorderColor(0xFF666666);
    SetWidth(240);
    SetHeight(IsOnWebPage() ? 74 : 66);
    // Puts the sample text in place of the default text set above.
    AutoFill();
    SetBorderVisible(false);
}

void TVellTextArea::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextTextArea);
}

void TVellTextArea::AutoFill()
{
    const QString sample = TVellAutoFillTexter::MakeText();
    SetMultiLineText(sample);
    // An empty sample store leaves the box empty, not at its default text.
    if (sample.isEmpty())
        FText.clear();
}

// As in AutoFill, an empty value means an empty box, so the text is cleared after the base has
// run.
void TVellTextArea::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    if (value.isEmpty())
        FText.clear();
    RepaintCom();
}

// Hiding the border also switches the vertical scroll bar off. Showing the border again does not
// bring the bar back, it only makes the property available.
void TVellTextArea::DoBorderVisibleChanged(bool value)
{
    TVellTextComponent::DoBorderVisibleChanged(value);
    // Without its frame the box shows no scroll bar.
    if (!value && ShowVerticalScrollBar())
        SetShowVerticalScrollBar(false);
    RefreshInspectorPropStates();
}

void TVellTextArea::RefreshInspectorPropStates()
{
    TVellTextComponent::RefreshInspectorPropStates();
    EnablePropInInspector(QStringLiteral("ShowVerticalScrollBar"), BorderVisible());
    // The scroll position depends on two switches: it can be edited only while both the border and
    // the vertical bar are shown.
    EnablePropInInspector(QStringLiteral("VScrollProgress"), BorderVisible() && ShowVerticalScrollBar());
}

// The area left for text: the box less one unit per side for a visible border, less the space of
// each scroll bar shown. With a border and no bars, a box of 240 by 66 leaves 238 by 64.
QRectF TVellTextArea::TextRect() const
{
    const float edge = BorderVisible() ? 1 : 0;
    QRectF rect = LocalRect().adjusted(edge, edge, -edge, -edge);
    if (ShowVerticalScrollBar())
        rect.setRight(rect.right() - ScrollBarSpace());
    if (ShowHorizontalScrollBar())
        rect.setBottom(rect.bottom() - ScrollBarSpace());
    return rect;
}

void TVellTextArea::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const QRectF rect = BorderVisible() ? CalcContentRect() : LocalRect();
    canvas.FillRect(rect, 0, 0, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    if (BorderVisible())
        canvas.DrawRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), 0, 0, Fmx::AllCorners, 1,
                        Fmx::TStrokeBrush(Fmx::TBrushKind::Solid, BorderColor()));
    // The text as the text box shows it: markup marks removed, top-aligned
    // lines at the component's line spacing. Lines beyond the box are cut
    // at its edge, as the box scrolls them into view when the page runs.
    const int state = canvas.SaveState();
    // The same rectangle serves for clipping and for layout, so text can touch neither the border
    // nor a scroll bar.
    canvas.IntersectClipRect(TextRect());
    FillComText(canvas, TextRect(), ParseTextMarkup(*this));
    // Lifts the clip again, which would otherwise also cut whatever is drawn next on this canvas.
    canvas.RestoreState(state);
}

// ---------------------------------------------------------------- label and input

TVellLabelTextInput::TVellLabelTextInput(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    ResetTextToTypeID();
    FIsSnapAlignInnerRect = true;
    FTextDirection = TVellTextDirection::tdLeft;
    FLabWidth = 0;
    SetComMinSize(QSizeF(10, 10));
    SetClipChildren(true);
    SetBorderColor(0xFF666666);
    SetHeight(DefaultInputHeight());
    SetWidth(280);
    FRadiusObj.VerifyRadius();
    // The default text was written straight to FText, so the label and input halves have to be
    // derived here.
    SplitText();
}

void TVellLabelTextInput::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextLabelTextInput);
}

void TVellLabelTextInput::SetRadius(TRange* value)
{
    FRadiusObj.SetRadius(value);
    RepaintCom();
}

void TVellLabelTextInput::SetRadiusIsPercent(bool value)
{
    FRadiusObj.SetIsPercent(value);
    RepaintCom();
}

void TVellLabelTextInput::SetStatus(TVellComStatus2 value)
{
    TVellTextComponent::SetStatus(value);
    RepaintCom();
}

// Only the first comma divides the text: "Name,Lee, Jr" gives the label "Name" and the input "Lee,
// Jr". Without a comma the whole text is the label and the input is empty. Blanks around the comma
// are kept.
void TVellLabelTextInput::SplitText()
{
    const qsizetype comma = FText.indexOf(QLatin1Char(','));
    FLabelText = comma < 0 ? FText : FText.left(comma);
    FInputText = comma < 0 ? QString() : FText.mid(comma + 1);
}

void TVellLabelTextInput::DoTextChanged()
{
    // Must come before the width, which is measured from the label half.
    SplitText();
    FLabWidth = LabelWidth();
}

// The label's text width rounded up plus 5, at most the component's width. A text 41.3 wide takes
// 42 + 5 = 47.
float TVellLabelTextInput::LabelWidth() const
{
    return std::min(std::ceil(Fmx::TCanvas::TextWidth(TextFont(), FLabelText)) + 5, Width());
}

// Describes the input box without its label, using the same gap of 5 as DrawContent. With a width
// of 280 and a label width of 47, a left label leaves 52 to 280 and a right one 0 to 228.
QRectF TVellLabelTextInput::CalcContentRect() const
{
    const QRectF local = LocalRect();
    const float side = LabelWidth() + 5;
    if (FTextDirection == TVellTextDirection::tdLeft)
        return local.adjusted(side, 0, 0, 0);
    return local.adjusted(0, 0, -side, 0);
}

void TVellLabelTextInput::Resize()
{
    TVellTextComponent::Resize();
    FRadiusObj.VerifyRadius();
}

void TVellLabelTextInput::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    ApplyCanvasFont(canvas);
    const float w = Width(), h = Height();
    // Measured afresh for each drawing, so a changed font or width counts at once; FLabWidth then
    // records what was used.
    const float c = LabelWidth();
    QRectF labelRect, box;
    if (FTextDirection == TVellTextDirection::tdLeft) {
        // The inset of 3 above and below matches that of the input text further down, so the two
        // texts line up vertically under the same alignment.
        labelRect = QRectF(QPointF(0, 3), QPointF(c, h - 3));
        box = QRectF(QPointF(c + 5, 0), QPointF(w, h));
    } else {
        labelRect = QRectF(QPointF(w - c, 3), QPointF(w, h - 3));
        box = QRectF(QPointF(0, 0), QPointF(w - c - 5, h));
    }
    FLabWidth = c;
    // The disabled status greys the border and the input text; the label and the box's fill are
    // drawn as usual.
    const bool disabled = Status() == TVellComStatus2::MsDisabled;
    const float radius = FRadiusObj.UsedRadiusValue();
    canvas.FillRect(box, radius, radius, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, Color()));
    if (BorderVisible())
        canvas.DrawRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius, Fmx::AllCorners, 1,
                        Fmx::TStrokeBrush(Fmx::TBrushKind::Solid, disabled ? 0xFFCCCCCC : BorderColor()));
    const Fmx::TTextAlign vAlign = VertAlignToTextAlign(TextVAlign());
    canvas.FillText(labelRect, FLabelText, false, 1, {}, Fmx::TTextAlign::Leading, vAlign);
    // The input text does not take the component's text colour: it is black, or grey when
    // disabled. The label is painted before this change. Unlike the label, the input text may
    // wrap.
    canvas.Fill().SetColor(disabled ? 0xFFCCCCCC : 0xFF000000);
    canvas.FillText(box.adjusted(5, 3, -5, -3), FInputText, true, 1, {}, HoriAlignToTextAlign(TextHAlign()),
                    vAlign);
}

void TVellLabelTextInput::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("radius", FRadiusObj.Radius()->Value());
    WriteXmlPropBool("radiusIsPercent", FRadiusObj.IsPercent());
    WriteXmlPropString("textDirection", EnumToText(FTextDirection));
}

void TVellLabelTextInput::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    FRadiusObj.InitValue(ReadXmlPropBool("radiusIsPercent"),
                         ReadXmlPropFloat("radius"));
    // Left is the starting value, so the direction is defined whatever the stored word is.
    TVellTextDirection direction = TVellTextDirection::tdLeft;
    EnumFromText(ReadXmlPropString("textDirection"), direction);
    SetTextDirection(direction);
    // The halves are not stored on their own, so they are derived again from the loaded text.
    SplitText();
}

void RegisterLabelKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Label", TVellLabel, "IsAutoSize", "TextHAlignEnum", "Color", "Text");
    // These defaults repeat what the constructor sets, a clear colour and auto size on; keep the
    // two in step when changing either.
    PLV_COM_DEFAULTS(registry, "Label", {"color", "0x00000000"}, {"isAutoSize", "True"}, {"textSize", "14"});
    PLV_COM_KIND(registry, "TextInput", TVellTextInput,
                 PLV_SHOWS_BORDER, "Color", "IsAutoSize", "TextHAlignEnum", "Text", "Radius", "RadiusIsPercent");
    // The keys for input state, placeholder, model and radius are the attribute names used by
    // PropertyToXML and XMLToProperty, so renaming one means renaming it in all three places.
    PLV_COM_DEFAULTS(registry, "TextInput", {"textSize", "14"}, {"canInput", "True"}, {"inputModel", "emText"},
                     {"placeHolder", ""}, {"radius", "0"}, {"radiusIsPercent", "False"});
    PLV_COM_KIND(registry, "TextArea", TVellTextArea,
                 PLV_SHOWS_TEXT_BLOCK, PLV_SHOWS_BORDER, "ShowVerticalScrollBar", "TextHAlignEnum", "TextVAlignEnum",
                 "VScrollProgress");
    PLV_COM_DEFAULTS(registry, "TextArea", {"color", "0x00FFFFFF"}, {"borderVisible", "False"},
                     {"textVAlign", "VaTop"}, {"textSize", "14"});
    PLV_COM_KIND(registry, "LabelTextInput", TVellLabelTextInput,
                 PLV_SHOWS_BORDER, "Status", "Color", "TextVAlignEnum", "MultilineText", "Radius", "RadiusIsPercent");
    // The left direction matches the constructor's starting value, and the last three keys are
    // those the component's own XML methods use.
    PLV_COM_DEFAULTS(registry, "LabelTextInput", {"textVAlign", "VaTop"}, {"textDirection", "tdLeft"},
                     {"radius", "0"}, {"radiusIsPercent", "False"});
}
