/*
 * Implements a push button, a single radio mark and a group of radio lines, and registers the
 * three kinds with their inspector properties and defaults. The button's setters store a value and
 * repaint, and a new border thickness also refits the size first. Text changes arrive through
 * DoTextChanged or DoTextItemsChanged, which refit the component or rebuild the group's item
 * links. The button and the single mark save and load their own values on top of what the base
 * class handles. The group keeps its lines as typed and parses a line again each time it measures
 * or draws it.
 */
#include "model/components/kinds/buttons/UVellComExtsButton.h"

#include "base/utils/UColorUtils.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellTextDrawing.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------- button

TVellButton::TVellButton(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder)
    : TVellTextComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    ResetTextToTypeID();
    SetBorderColor(0xFF666666);
    const qreal height = DefaultButtonHeight();
    // Truncating keeps the width whole: a height of 25 would give 62.5 and so a width of 62.
    SetFittedSize(std::trunc(height * 2.5), height);
    // Read back after SetFittedSize, so DefaultSize() reports the size the button ended up with
    // and not the one asked for.
    FDefaultWidth = Width();
    FDefaultHeight = Height();
    // The radius starts as a plain length, not a percentage: 6 on mobile and pad pages, 4
    // elsewhere.
    FRadiusObject.InitValue(false, IsMobileOrPadPage(*this) ? 6 : 4);
    FIsAutoTextColor = false;
    FButtonStatus = TButtonStatus::BsNormal;
    SetTextHAlign(THoriAlign::HaCenter);
    SetTextVAlign(TVertAlign::VaMiddle);
}

void TVellButton::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextButton);
}

void TVellButton::SetRadius(TRange* value)
{
    FRadiusObject.SetRadius(value);
    RepaintCom();
}

void TVellButton::SetRadiusIsPercent(bool value)
{
    FRadiusObject.SetIsPercent(value);
    RepaintCom();
}

void TVellButton::SetThickness(TRange* value)
{
    FThickness.CopyFrom(value);
    // The border takes its room from both sides of the text, so the size is refitted before the
    // repaint. With auto size off this does nothing and the text area shrinks instead.
    AutoSize();
    RepaintCom();
}

void TVellButton::SetIsAutoTextColor(bool value)
{
    // The stored text colour is left alone, so it comes back into use when the automatic colour is
    // switched off. Until then the inspector entry is disabled, since editing it would have no
    // visible effect.
    FIsAutoTextColor = value;
    EnablePropInInspector(QStringLiteral("TextColor"), !value);
    RepaintCom();
}

Fmx::TAlphaColor TVellButton::DrawnTextColor() const
{
    if (!FIsAutoTextColor)
        return TextColor();
    // Readable on the fill the user chose, also while selected.
    return IsLightColor(Color()) ? 0xFF000000 : 0xFFFFFFFF;
}

// Measures FText and adds fixed room of 12 across and 7 down, plus the border on both sides when
// it is visible. A text of 40.2 by 16.5 with a border of 2 gives 41 + 12 + 4 = 57 wide and 17 + 7
// + 4 = 28 high.
void TVellButton::AutoSize()
{
    if (!IsAutoSize())
        return;
    const Fmx::TFont font = TextFont();
    float w = std::ceil(PaddedTextWidth(font, FText)) + 12;
    float h = std::ceil(TextBlockHeight(font, FText)) + 7;
    if (BorderVisible()) {
        w += 2 * FThickness.Value();
        h += 2 * FThickness.Value();
    }
    SetFittedSize(w, h);
}

void TVellButton::DoTextChanged()
{
    // FText must already hold the new text here, because AutoSize measures that member.
    AutoSize();
}

void TVellButton::DoAutoSizeChanged(bool value)
{
    TVellTextComponent::DoAutoSizeChanged(value);
    // While the text decides the size, no direction is left for resizing by hand. Both directions
    // return when auto size ends, unless the size is locked.
    if (value)
        SetSizeModes({});
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

void TVellButton::RefreshInspectorPropStates()
{
    TVellTextComponent::RefreshInspectorPropStates();
    // XMLToProperty sets the flag directly and leaves the inspector alone, so the enabled state
    // has to be derived again from the flag here.
    EnablePropInInspector(QStringLiteral("TextColor"), !FIsAutoTextColor);
}

void TVellButton::Resize()
{
    TVellTextComponent::Resize();
    // Comes after the base class has handled the resize, so the radius is checked against the new
    // bounds.
    FRadiusObject.VerifyRadius();
}

void TVellButton::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    const QRectF r = LocalRect();
    const float radius = FRadiusObject.UsedRadiusValue();
    // The selected colour replaces the user's fill just for painting; Color() keeps its value for
    // the normal state.
    const Fmx::TAlphaColor fill = FButtonStatus == TButtonStatus::BsSelected ? 0xFF41C7DB : Color();
    canvas.FillRect(r, radius, radius, Fmx::AllCorners, 1, Fmx::TBrush(Fmx::TBrushKind::Solid, fill));
    QRectF textRect = r;
    if (BorderVisible()) {
        const qreal t = FThickness.Value();
        // The text gives up the full border thickness on each side, so caption and border do not
        // overlap.
        textRect = r.adjusted(t, t, -t, -t);
        Fmx::TStrokeBrush stroke(Fmx::TBrushKind::Solid, BorderColor());
        stroke.SetThickness(float(t));
        // A stroke is centred on its path, so the path moves in by half the thickness. With a
        // thickness of 4 it runs 2 inside the edge and the line covers 0 to 4, within the bounds.
        canvas.DrawRect(r.adjusted(t / 2, t / 2, -t / 2, -t / 2), radius, radius, Fmx::AllCorners, 1, stroke);
    }
    ApplyCanvasFont(canvas);
    // FillText paints with the canvas fill, so the colour has to be set before that call.
    canvas.Fill().SetColor(DrawnTextColor());
    canvas.FillText(textRect, FText, TextWordwrap(), 1, {}, HoriAlignToTextAlign(TextHAlign()),
                    VertAlignToTextAlign(TextVAlign()));
}

void TVellButton::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteXmlPropFloat("radius", FRadiusObject.Radius()->Value());
    WriteXmlPropBool("radiusIsPercent", FRadiusObject.IsPercent());
    WriteXmlPropString("buttonStatus", EnumToText(FButtonStatus));
    WriteXmlPropFloat("thickness", FThickness.Value());
    WriteXmlPropBool("isAutoTextColor", FIsAutoTextColor);
}

void TVellButton::XMLToProperty(pugi::xml_node comNode)
{
    TVellTextComponent::XMLToProperty(comNode);
    // The radius and the unit it is measured in are handed over together, so the number is not
    // taken in the unit that was set before loading.
    FRadiusObject.InitValue(ReadXmlPropBool("radiusIsPercent"),
                            ReadXmlPropFloat("radius"));
    // Starts from BsNormal and not from the current status, so the state before loading has no
    // influence on the result.
    TButtonStatus status = TButtonStatus::BsNormal;
    EnumFromText(ReadXmlPropString("buttonStatus"), status);
    FButtonStatus = status;
    // Members are filled directly and not through the setters: SetThickness would run AutoSize in
    // the middle of loading. One repaint at the end covers all the values.
    FThickness.SetValue(ReadXmlPropFloat("thickness"));
    FIsAutoTextColor = ReadXmlPropBool("isAutoTextColor");
    RepaintCom();
}

// ---------------------------------------------------------------- radio button

TVellRadioButton::TVellRadioButton(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMarkItemCom(AParentGroup, AComTypeID, APageLayer, AZOrder, 1000)
{
    // Without items there is no selection: the index reads back as -1, so
    // it starts there and a saved component reads back unchanged.
    SetSelectedIndex(SelectedIndex());
    ResetTextToTypeID();
    FSize.SetValue(DefaultMarkSize(*this));
    FGap = 5;
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    SetWidth(120);
    SetHeight(DefaultRadioButtonHeight());
    FStatus = TVellComStatus::MfSelected;
    SetBorderColor(0xFF666666);
    IsForceHitTestInPreview = true;
    // Comes last, when the caption, mark size and gap that a measurement depends on are in place.
    RequestMeasure(true);
}

void TVellRadioButton::ResetTextToTypeID()
{
    FText = DisplayNameOrTypeID(*this);
}

void TVellRadioButton::FitToCaption()
{
    // XMLToProperty clears this switch while it loads, which keeps half-read values from resizing
    // the component.
    if (!FCanLayout)
        return;
    const Fmx::TFont font = TextFont();
    const float line = std::max(FSize.Value(), std::ceil(LineHeight(font)));
    if (Height() < line)
        SetHeight(line);
    // Both sides can grow but not shrink here, so a larger size set by the user stays. A caption
    // 50.3 wide with a mark of 15 and a gap of 5 needs 51 + 15 + 5 = 71: a width of 60 becomes 71,
    // a width of 120 is kept.
    const float need = std::ceil(Fmx::TCanvas::TextWidth(font, FText)) + FSize.Value() + FGap;
    if (Width() < need)
        SetWidth(need);
}

void TVellRadioButton::DoTextChanged()
{
    TVellTextComponent::DoTextChanged();
    FitToCaption();
}

void TVellRadioButton::DoTextItemsChanged(const QString& value)
{
    TVellTextComponent::DoTextItemsChanged(value);
    // Runs after the base class, so an emptied text leaves an empty caption whatever the base
    // class put into FText.
    if (value.isEmpty())
        FText.clear();
}

void TVellRadioButton::DoPreviewMouseDown()
{
    TVellTextComponent::DoPreviewMouseDown();
    // A press can select but not clear: a button that is already selected stays so, and the
    // disabled states do not react.
    if (FStatus == TVellComStatus::MfEnabled)
        SetCheckBoxStatus(TVellComStatus::MfSelected);
}

void TVellRadioButton::DrawContent(Fmx::TCanvas& canvas)
{
    TVellTextComponent::DrawContent(canvas);
    TMarkItemParams params = ItemParams();
    params.Gap = FGap;
    DrawRadioItem(canvas, *this, params);
}

void TVellRadioButton::PropertyToXML(pugi::xml_node comNode)
{
    TVellTextComponent::PropertyToXML(comNode);
    WriteStateAndDirection();
    WriteMarkSize();
}

void TVellRadioButton::XMLToProperty(pugi::xml_node comNode)
{
    // Text, size and mark arrive one after the other. FitToCaption can only enlarge, so fitting to
    // a mix of old and new values could leave the component too large for good.
    FCanLayout = false;
    TVellTextComponent::XMLToProperty(comNode);
    ReadMarkProps();
    FCanLayout = true;
    // Repaints without fitting, so loading itself does not widen the component to its caption.
    RepaintCom();
}

// ---------------------------------------------------------------- radio group

QString ParseRadioItemText(const QString& line)
{
    // Characters below code 33 count as blank, which covers the space, tabs and other control
    // characters. They are cut from both ends, so a blank after the closing dash does not hide it.
    qsizetype start = 0, end = line.size();
    while (start < end && line[start] < QChar(33))
        ++start;
    while (end > start && line[end - 1] < QChar(33))
        --end;
    const QString text = line.mid(start, end - start);
    const auto leftTrimmed = [](const QString& s) {
        qsizetype i = 0;
        while (i < s.size() && s[i] < QChar(33))
            ++i;
        return s.mid(i);
    };
    const auto starts = [&text](const char* prefix) { return text.startsWith(QLatin1String(prefix), Qt::CaseInsensitive); };
    // Case is ignored, so "(O) Red" and "(o)Red" both give "Red". The mark is just removed; it
    // does not select the item.
    if (starts("(o)") || starts("( )"))
        return leftTrimmed(text.mid(3));
    if (starts("()"))
        return leftTrimmed(text.mid(2));
    // The dashed forms count when the line also ends in a dash. "-(o)Red-" has 8 characters, so
    // mid(4, 3) yields "Red"; "-(o)Red" without the last dash is returned whole.
    const bool dashEnd = text.endsWith(QLatin1Char('-'));
    if (dashEnd && (starts("-( )") || starts("-(o)")) && text.size() >= 5)
        return leftTrimmed(text.mid(4, text.size() - 5));
    if (dashEnd && starts("-()") && text.size() >= 4)
        return leftTrimmed(text.mid(3, text.size() - 4));
    return text;
}

TVellRadioButtonGroup::TVellRadioButtonGroup(IVellGroup* AParentGroup, const QString& AComTypeID,
                                             IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMarkItemsGroup(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsParseText = true;
    FSize.SetValue(DefaultMarkSize(*this));
    FItemHeight.SetValue(DefaultRadioButtonHeight());
    FTextDirection = TVellTextDirection::tdRight;
    SetSizeModes({TComSizeMode::SmHori});
    SetBorderColor(0xFF666666);
    SetClipChildren(true);
    IsForceHitTestInPreview = true;
    // The text comes first because the items are built from it, and the layout comes last because
    // it needs the items, the mark size and the item height.
    ResetTextToTypeID();
    RebuildItemLinks(0, true);
    LayoutItems();
}

void TVellRadioButtonGroup::ResetTextToTypeID()
{
    FText = MessageText(TVellMessageID::msgComDefaultTextRadioButtonGroup);
}

void TVellRadioButtonGroup::FillSupportedEvents(TInteractiveEventList& list) const
{
    AddSupportedEvent(list, QStringLiteral("atClick"), MessageText(TVellMessageID::msgEventClick),
                      TEventCategory::ecBasic, false);
    AddSupportedEvent(list, QStringLiteral("atLoad"), MessageText(TVellMessageID::msgEventLoad),
                      TEventCategory::ecBasic, false);
}

void TVellRadioButtonGroup::DoTextItemsChanged(const QString& value)
{
    TVellMultiLinksTextComponent::DoTextItemsChanged(value);
    // An emptied group falls back to its default lines and so does not end up without items. The
    // links are rebuilt afterwards, when FText is final.
    if (value.isEmpty())
        ResetTextToTypeID();
    else
        FText = value;
    RebuildItemLinks(0, true);
    RepaintCom();
}

float TVellRadioButtonGroup::MinItemHeight(const Fmx::TFont& font) const
{
    // The taller of mark and text line decides: a mark of 13 and a line of 16.3 give 17.
    return std::max(FSize.Value(), std::ceil(LineHeight(font)));
}

float TVellRadioButtonGroup::ItemWidth(const Fmx::TFont& font, const QString& line) const
{
    const QString label = ParseRadioItemText(line);
    // A line with no label left takes no width, not even for its mark. Otherwise a mark of 13, an
    // item gap of 5 and a padded text of 40 give 58.
    return label.isEmpty() ? 0 : FSize.Value() + FItemGap + PaddedTextWidth(font, label);
}

void TVellRadioButtonGroup::DrawItem(Fmx::TCanvas& canvas, int index, TMarkItemParams& params)
{
    // The selected index alone decides which mark is set, so at most one item is checked even when
    // several lines begin with "(o)".
    params.Checked = index == SelectedIndex();
    params.Text = ParseRadioItemText(FTextItemsList[index]);
    params.Status = TVellComStatus::MfEnabled;
    DrawRadioItem(canvas, *this, params);
}

void RegisterButtonKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Button", TVellButton,
                 PLV_SHOWS_BORDER, "Color", "IsAutoSize", "TextHAlignEnum", "TextVAlignEnum", "TextWordWrap",
                 "MultilineText", "Radius", "RadiusIsPercent", "Thickness");
    // The keys here are the names used in the saved XML, such as "radiusIsPercent", while the list
    // above uses property names, such as "RadiusIsPercent". A renamed XML property has to be
    // changed here too.
    PLV_COM_DEFAULTS(registry, "Button", {"textAlign", "HaCenter"}, {"textSize", "14"}, {"radius", "6"},
                     {"radiusIsPercent", "False"}, {"buttonStatus", "BsNormal"}, {"thickness", "1"},
                     {"isAutoTextColor", "False"});
    PLV_COM_KIND(registry, "RadioButton", TVellRadioButton,
                 "CheckBoxStatus", "TextDirection", "TextHAlignEnum", "BorderColor", "Text");
    PLV_COM_DEFAULTS(registry, "RadioButton", {"textVAlign", "VaTop"}, {"textSize", "14"},
                     {"textDirection", "tdRight"}, {"state", "MfSelected"}, {"size", "15"});
    PLV_COM_KIND(registry, "RadioButtonGroup", TVellRadioButtonGroup,
                 "TextHAlignEnum", "BorderColor", "SelectedIndex", "MultilineText", "TextDirection", "ColumnCount",
                 "ColumnGap", "RowGap", "ItemHeight");
    PLV_COM_DEFAULTS(registry, "RadioButtonGroup", {"textVAlign", "VaTop"}, {"textDirection", "tdRight"},
                     {"rowGap", "10"}, {"columnGap", "10"}, {"columnCount", "1"}, {"size", "13"},
                     {"itemHeight", "16"});
}
