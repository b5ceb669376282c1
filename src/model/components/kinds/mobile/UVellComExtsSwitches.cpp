/*
 * Implements the on/off switches and the system bars of phone pages, and registers them under
 * their type IDs. A press in run mode flips a switch and then triggers the event of the new
 * position; the position from before run mode is kept aside, saved to XML meanwhile and restored
 * at the end. A system bar paints its colour and then a recoloured copy of its picture. That copy
 * is built in BeforeDrawContent and kept until it is dropped, so code that changes a colour has to
 * drop it as well. While the copy is null, DrawContent leaves the picture out.
 */
#include "model/components/kinds/mobile/UVellComExtsSwitches.h"

#include "base/utils/UGraphicUtils.h"
#include "base/texts/UMessageID.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComPictureModel.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellInteractiveEvents.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace {

// Weighs the channels by perceived brightness and ignores alpha. 0xFF41C7DB has 65, 199 and 219,
// which gives about 161 and counts as light; exactly 128 counts as dark.
bool IsLightColour(Fmx::TAlphaColor colour)
{
    const QColor c = QColor::fromRgba(colour);
    return 0.299 * c.red() + 0.587 * c.green() + 0.114 * c.blue() > 128;
}

// Takes the slice margins from the model's first picture. Without a model or pictures the empty
// rectangle gives margins of 0.
QRectF SwitchPictureSlices(const TVellComponent& com)
{
    TVellComModel* model = PictureModelOf(com);
    if (!model || model->ImageAssetData().empty())
        return {};
    return model->ImageAssetData()[0]->Scale9();
}

} // namespace

// ---------------------------------------------------------------- switches

TVellAbstractSwitch::TVellAbstractSwitch(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    IsForceHitTestInPreview = true;
}

void TVellAbstractSwitch::FillSupportedEvents(TInteractiveEventList& list) const
{
    // This name and the next are the ones DoPreviewMouseDown triggers, so a change has to be made
    // in both places.
    AddSupportedEvent(list, QStringLiteral("atSwitchOn"), MessageText(TVellMessageID::msgEventSwitchOn),
                      TEventCategory::ecExtand, true);
    AddSupportedEvent(list, QStringLiteral("atSwitchOff"), MessageText(TVellMessageID::msgEventSwitchOff),
                      TEventCategory::ecExtand, true);
    AddSupportedEvent(list, QStringLiteral("atLoad"), MessageText(TVellMessageID::msgEventLoad),
                      TEventCategory::ecBasic, false);
}

void TVellAbstractSwitch::DoPreviewMouseDown()
{
    TVellComponent::DoPreviewMouseDown();
    // The flip comes first because the event is picked from the new position: a switch that was
    // off triggers atSwitchOn.
    SetIsOpen(!IsOpen());
    TriggerInteraction(IsOpen() ? QStringLiteral("atSwitchOn") : QStringLiteral("atSwitchOff"), TTriggerRecord{0, 0},
                       true);
}

void TVellAbstractSwitch::DoPreviewChanged(bool value)
{
    TVellComponent::DoPreviewChanged(value);
    // Run mode changes nothing in the project: the position the user set
    // comes back when run mode ends.
    if (value)
        FStoredOpen = IsOpen();
    else
        SetIsOpen(FStoredOpen);
}

void TVellAbstractSwitch::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropBool("isOpen", IsPreview() ? FStoredOpen : IsOpen());
    WriteXmlPropInt("onColor", OnColor());
    WriteXmlPropInt("offColor", OffColor());
}

void TVellAbstractSwitch::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    SetIsOpen(ReadXmlPropBool("isOpen"));
    // Colours are read as 64 bits and then narrowed. With full alpha a value such as 0xFF41C7DB is
    // 4282501083, past the range of a signed 32-bit integer.
    SetOnColor(Fmx::TAlphaColor(ReadXmlPropInt64("onColor")));
    SetOffColor(Fmx::TAlphaColor(ReadXmlPropInt64("offColor")));
}

TVellAndroidSwitch::TVellAndroidSwitch(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellAbstractSwitch(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    TVellComponent::SetColor(0xFFDDDDDD);
    SetOnColor(0xFF41C7DB);
    SetOffColor(0xFFC0C0C0);
    SetSize(QSizeF(78, 24));
}

void TVellAndroidSwitch::DrawContent(Fmx::TCanvas& canvas)
{
    TVellAbstractSwitch::DrawContent(canvas);
    QRectF R = LocalRect();
    FillRoundRectBordered(canvas, R, BorderColor(), BorderVisible(), Color(), Opaque, 0);
    if (BorderVisible())
        R.adjust(1, 1, -1, -1);
    // A 78 by 24 switch with a border leaves 76 by 22 inside, so the coloured half is 38 wide:
    // from 1 to 39 when off and from 39 to 77 when on.
    R.setWidth(R.width() / 2);
    if (IsOpen())
        R.translate(R.width(), 0);
    // KnobRect hands this out, so it is empty before the first paint and follows a change of
    // position only with the next one.
    FKnob = R;
    canvas.FillRect(R, 0, 0, Fmx::AllCorners, Opaque, SolidFill(IsOpen() ? OnColor() : OffColor()));
    canvas.Font() = Fmx::TFont();
    canvas.Font().Size = 14;
    canvas.Fill() = SolidFill(0xFFFFFFFF);
    canvas.FillText(R, IsOpen() ? QStringLiteral("ON") : QStringLiteral("OFF"), false, Opaque, {},
                    Fmx::TTextAlign::Center, Fmx::TTextAlign::Center);
}

TVellIosSwitch::TVellIosSwitch(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellAbstractSwitch(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetBorderVisible(false);
    SetBorderColor(0xFF666666);
    SetOffColor(0xFFDDDDDD);
    SetOnColor(0xFF4AD662);
    FIsAutoDrawlSkin = false;
    SetSize(QSizeF(48, 26));
}

void TVellIosSwitch::DrawContent(Fmx::TCanvas& canvas)
{
    TVellAbstractSwitch::DrawContent(canvas);
    QRectF R = LocalRect();
    const qreal H = R.height();
    canvas.FillRect(R, H / 2, H / 2, Fmx::AllCorners, Opaque, SolidFill(IsOpen() ? OnColor() : OffColor()));
    R.adjust(0.5, 0.5, -0.5, -0.5);
    if (BorderVisible())
        canvas.DrawRect(R, R.height() / 2, R.height() / 2, Fmx::AllCorners, Opaque, SolidStroke(BorderColor()));
    // H is the height before the half-pixel inset. At 48 by 26 the knob is 23 across; its left is
    // 1.5 when off and 48 - 23 - 2 + 0.5 = 23.5 when on, which leaves 1.5 free on the right as
    // well. The maximum keeps the size from going negative below a height of 3.
    const qreal knob = std::max<qreal>(0, H - 3);
    const qreal left = IsOpen() ? Width() - knob - 2 + 0.5 : 1.5;
    FKnob = QRectF(left, R.top() + 1, knob, knob);
    canvas.FillRect(FKnob, knob / 2, knob / 2, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
}

// ---------------------------------------------------------------- system bars

TVellSystemBar::TVellSystemBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    TVellComponent::SetColor(0xFF000000);
    FIsAutoDrawlSkin = false;
}

// Overridden because the contrast copy depends on the bar's colour. Without the drop, a bar turned
// from black to white would keep the picture made for black.
void TVellSystemBar::SetColor(Fmx::TAlphaColor value)
{
    TVellComponent::SetColor(value);
    DropDrawingBitmap();
}

void TVellSystemBar::SetIsAutoTextColor(bool value)
{
    if (FAutoForegColor == value)
        return;
    FAutoForegColor = value;
    // ForegroundColor is enabled only while the automatic choice is off, so the inspector has to
    // follow this change.
    RefreshInspectorPropStates();
    DropDrawingBitmap();
    RepaintCom();
}

void TVellSystemBar::SetForegroundColor(Fmx::TAlphaColor value)
{
    if (FForegColor == value)
        return;
    FForegColor = value;
    DropDrawingBitmap();
    RepaintCom();
}

// Chooses black on a light bar and white on a dark one: 0xFF000000 weighs 0 and so gives white.
// With the automatic choice off, the bar's colour plays no part.
Fmx::TAlphaColor TVellSystemBar::ShownForeground() const
{
    if (!FAutoForegColor)
        return FForegColor;
    return IsLightColour(Color()) ? 0xFF000000 : 0xFFFFFFFF;
}

void TVellSystemBar::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::BeforeDrawContent(canvas);
    // Recolouring a picture costs a pass over its pixels: once per colour.
    if (!FDrawingBmp.isNull() || FBgBmp.isNull())
        return;
    // Reached only with a source picture and no copy yet. The counter therefore counts builds, and
    // a repaint without a colour change leaves it as it is.
    FDrawingBmp = FAutoForegColor ? ContrastBitmap(FBgBmp, Color()) : RecolorBitmap(FBgBmp, FForegColor);
    ++FRecolourCount;
}

void TVellSystemBar::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    EnablePropInInspector(QStringLiteral("ForegroundColor"), !FAutoForegColor);
}

void TVellSystemBar::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropInt("ForegroundColor", FForegColor);
    WriteXmlPropBool("IsAutoTextColor", FAutoForegColor);
}

void TVellSystemBar::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // The fields are set without their setters, which would drop the copy; the call at the end
    // does that once for both values.
    FForegColor = Fmx::TAlphaColor(ReadXmlPropInt64("ForegroundColor"));
    FAutoForegColor = ReadXmlPropBool("IsAutoTextColor");
    DropDrawingBitmap();
}

TVellStatusBar::TVellStatusBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                               int AZOrder)
    : TVellSystemBar(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetComMinSize(QSizeF(260, 16));
    FBgBmp = ModelPicture(*this, 0);
    FSlices = SwitchPictureSlices(*this);
    SetSize(QSizeF(MobileDockWidth(*this), 20));
}

void TVellStatusBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellSystemBar::DrawContent(canvas);
    const QRectF local = LocalRect();
    canvas.FillRect(local, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    if (!FDrawingBmp.isNull()) {
        // A picture taller than the bar is squeezed to the bar's height, and a lower one keeps its
        // height and is centred: 16 high in a bar of 20 starts at 2.
        const qreal h = std::min<qreal>(FDrawingBmp.height(), Height());
        FPictureRect = QRectF(0, std::trunc(Height() - h) / 2, Width(), h);
        canvas.DrawThreeSliceBitmap(FDrawingBmp, FPictureRect, false, Opaque, false, int(FSlices.left()),
                                    int(FSlices.right()));
    }
    // The type ID decides here, not the class, since both status bar classes share this method.
    // The clock is 12 in size on a bar 20 high and 9.6 on one of 16.
    if (TypeID() != QLatin1String("StatusBar(IOS)"))
        return;
    canvas.Font() = Fmx::TFont();
    canvas.Font().Size = ClockSize();
    canvas.Fill() = SolidFill(ShownForeground());
    canvas.FillText(local, QStringLiteral("4:20 PM"), false, Opaque, {}, Fmx::TTextAlign::Center,
                    Fmx::TTextAlign::Center);
}

TVellNavigationBar::TVellNavigationBar(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellSystemBar(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetComMinSize(QSizeF(260, 48));
    FBgBmp = KindPictureOf(*this);
    SetSize(QSizeF(MobileDockWidth(*this), FBgBmp.isNull() ? 46 : FBgBmp.height()));
}

// Scales the picture's height with the width: 720 by 96 at a width of 360 gives 48. Without a
// picture, or with a width of 0 that would divide by zero, the current height is returned.
float TVellNavigationBar::CalRatioHeightBySpecifiedWidth(float width) const
{
    if (FBgBmp.isNull() || FBgBmp.width() == 0)
        return float(Height());
    return float(FBgBmp.height()) * width / float(FBgBmp.width());
}

void TVellNavigationBar::DrawContent(Fmx::TCanvas& canvas)
{
    TVellSystemBar::DrawContent(canvas);
    canvas.FillRect(LocalRect(), 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
    if (FDrawingBmp.isNull())
        return;
    // The picture spans the bar's width whatever its own width is, so it keeps its proportions
    // only at a matching bar size. Its height is reduced to fit but never enlarged.
    const qreal h = std::min<qreal>(FDrawingBmp.height(), Height());
    canvas.DrawBitmap(FDrawingBmp, QRectF(QPointF(), FDrawingBmp.size()), QRectF(0, (Height() - h) / 2, Width(), h),
                      Opaque);
}

void RegisterSwitchKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Switch", TVellAndroidSwitch, PLV_SHOWS_BORDER, "Color");
    PLV_COM_DEFAULTS(registry, "Switch", {"isOpen", "True"}, {"onColor", "0xFF41C7DB"}, {"offColor", "0xFFC0C0C0"});
    // Registered without "Color": the drawing reads the on, off and border colours and paints the
    // knob white.
    PLV_COM_KIND(registry, "SwitchIOS", TVellIosSwitch, PLV_SHOWS_BORDER);
    PLV_COM_DEFAULTS(registry, "SwitchIOS", {"borderVisible", "False"}, {"isOpen", "True"},
                     {"onColor", "0xFF4AD662"}, {"offColor", "0xFFDDDDDD"});
    // TVellStatusBar::DrawContent compares this type ID literally to decide on the clock, so a new
    // spelling has to be used there too.
    PLV_COM_KIND(registry, "StatusBar(IOS)", TVellIosStatusBar, "Color");
    PLV_COM_DEFAULTS(registry, "StatusBar(IOS)", {"color", "0xFF000000"}, {"ForegroundColor", "0xFFFFFFFF"},
                     {"IsAutoTextColor", "True"});
    PLV_COM_KIND(registry, "StatusBar(Android)", TVellAndroidStatusBar, "Color");
    PLV_COM_DEFAULTS(registry, "StatusBar(Android)", {"color", "0xFF000000"}, {"ForegroundColor", "0xFFFFFFFF"},
                     {"IsAutoTextColor", "True"});
    PLV_COM_KIND(registry, "NavigationBar", TVellNavigationBar, "Color");
    PLV_COM_DEFAULTS(registry, "NavigationBar", {"color", "0xFF000000"}, {"ForegroundColor", "0xFFFFFFFF"},
                     {"IsAutoTextColor", "True"});
}
