/*
 * Builds an avatar from two child controls, a plate and a glyph, and keeps them in step with the
 * style, colours, border and size. The setters store a value and hand over to one of three steps:
 * ApplyGlyphOfStyle chooses the glyph, Layout works out the rectangles and whether the glyph fits,
 * and ApplyLook passes colours and visibility to the children. Layout ends in ApplyLook, so a
 * change of geometry needs no second call. FReady holds these two back until the children exist,
 * and FLoading holds Layout back while a saved component is read.
 */
#include "model/components/kinds/mobile/UVellComExtsAvatar.h"

#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellIconFinderIntf.h"
#include "model/components/core/UVellInteractionIntf.h"

#include <QRectF>

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace {

// Pictures for the property panel's row, not the glyphs drawn on the avatar; they run in the same
// order as the cases of GlyphName.
const char* const AvatarTypeIconNames[] = {"avatar_contact", "avatar_person", "avatar_user",
                                           "avatar_profile", "avatar_doctor", "avatar_secret"};

} // namespace

TAvatarTypeEnum::TAvatarTypeEnum() : TIconEnum(AvatarTypeIconNames) {}

TVellAvatarEx::TVellAvatarEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    FIsProportionAlways = true;
    FPlate = &Add<TBasicShape>();
    // Neither child takes part in hit testing, which leaves the pointer to the component itself.
    FPlate->SetHitTest(false);
    FGlyphIcon = &Add<TBasicIcon>();
    FGlyphIcon->SetHitTest(false);
    // Set only once both pointers are filled: a Resize or setter that comes sooner returns early
    // from Layout and ApplyLook instead of using a null child.
    FReady = true;
    SetSize(QSizeF(120, 120));
    Layout();
    ApplyGlyphOfStyle();
    ApplyLook();
}

QString TVellAvatarEx::GlyphName(TVellAvatarStyle style)
{
    switch (style) {
    case TVellAvatarStyle::Contact:
        return QStringLiteral("kxiconfontB_E904.svg");
    case TVellAvatarStyle::Person:
        return QStringLiteral("kxiconfontB_E901.svg");
    case TVellAvatarStyle::User:
        return QStringLiteral("kxiconfontB_E902.svg");
    case TVellAvatarStyle::Profile:
        return QStringLiteral("KxIonicons_F2D8.svg");
    case TVellAvatarStyle::Doctor:
        return QStringLiteral("kxiconfontB_E903.svg");
    case TVellAvatarStyle::Secret:
        return QStringLiteral("kxiconfontB_E900.svg");
    }
    return {};
}

void TVellAvatarEx::SetAvatarType(TVellAvatarStyle value)
{
    FAvatarType = value;
    ApplyGlyphOfStyle();
}

// Without the glyph among the icons the avatar keeps the glyph it had.
void TVellAvatarEx::ApplyGlyphOfStyle()
{
    TFoundSvgIcon found;
    IVellIconFinder* finder = VellIconFinder();
    if (!finder || !finder->FindSvgIcon(GlyphName(FAvatarType), found, false))
        return;
    const TSvgAssetData glyph(found.FontName, found.Code, QString());
    FGlyphIcon->SetSvgData(&glyph);
    RepaintCom();
}

// FAvatarType is the real store; the returned object is a copy refreshed on every call. Changing
// that object does nothing to the avatar until it is handed to SetAvatarTypeEnum.
TAvatarTypeEnum* TVellAvatarEx::AvatarTypeEnum() const
{
    FAvatarTypeEnum.SetAvatarType(FAvatarType);
    return &FAvatarTypeEnum;
}

void TVellAvatarEx::SetAvatarTypeEnum(TAvatarTypeEnum* value)
{
    if (value)
        SetAvatarType(value->AvatarType());
}

void TVellAvatarEx::SetAvatarShapeStyle(TVellAvatarShapeStyle value)
{
    FShapeStyle = value;
    RefreshColorRows();
    // The shape changes the glyph's rectangle as well as the plate, so this needs Layout and not
    // just ApplyLook.
    Layout();
}

void TVellAvatarEx::SetIconColorStyle(TVellAvatarColorStyle value)
{
    FColorStyle = value;
    RefreshColorRows();
    ApplyLook();
}

void TVellAvatarEx::SetAvatarBorderColor(Fmx::TAlphaColor value)
{
    if (FAvatarBorderColor == value)
        return;
    FAvatarBorderColor = value;
    ApplyLook();
}

void TVellAvatarEx::SetAvatarColor(Fmx::TAlphaColor value)
{
    if (FAvatarColor == value)
        return;
    FAvatarColor = value;
    ApplyLook();
}

void TVellAvatarEx::SetThickness(TRange* value)
{
    // The value is copied into the avatar's own range, so the pointer given out by Thickness stays
    // valid. A thicker border shrinks the glyph, hence the new layout.
    FThickness.CopyFrom(value);
    Layout();
}

void TVellAvatarEx::SetBorderVisible(bool value)
{
    TVellComponent::SetBorderVisible(value);
    RefreshInspectorPropStates();
    Layout();
}

void TVellAvatarEx::SetBorderColor(Fmx::TAlphaColor value)
{
    TVellComponent::SetBorderColor(value);
    ApplyLook();
}

// The plate and the glyph take the colours of the colour style, the border
// and the shape; a hidden avatar shows neither, only the component's mark
// of a hidden component.
void TVellAvatarEx::ApplyLook()
{
    if (!FReady)
        return;
    FPlate->SetShapeType(FShapeStyle == TVellAvatarShapeStyle::asCircle ? TBasicShapeType::SbEllipse
                                                                        : TBasicShapeType::SbRectangle);
    FPlate->SetBackgroundColor(PlateFill());
    FPlate->SetBorderColor(BorderColor());
    FPlate->SetBorderVisible(BorderVisible());
    FPlate->SetThickness(&FThickness);
    FPlate->SetVisible(IsShowInParent());
    FGlyphIcon->SetColor(GlyphColor());
    // FGlyphVisible is the result of the last Layout, so a change of size or border has to go
    // through Layout to show here.
    FGlyphIcon->SetVisible(IsShowInParent() && FGlyphVisible);
    RepaintCom();
}

void TVellAvatarEx::DoSetIsShowInParent(bool value)
{
    // The base class goes first, so that ApplyLook reads the new state from IsShowInParent.
    TVellComponent::DoSetIsShowInParent(value);
    ApplyLook();
}

// The black and gray styles use fixed colours and leave the stored ones alone, so going back to
// asNormal brings the user's colours back. In that style the fill is FAvatarBorderColor; the
// outline has its own colour from BorderColor.
Fmx::TAlphaColor TVellAvatarEx::PlateFill() const
{
    switch (FColorStyle) {
    case TVellAvatarColorStyle::asBlack:
        return 0xFFFFFFFF;
    case TVellAvatarColorStyle::asGray:
        return 0xFFCCCCCC;
    case TVellAvatarColorStyle::asNormal:
        break;
    }
    return FAvatarBorderColor;
}

Fmx::TAlphaColor TVellAvatarEx::GlyphColor() const
{
    switch (FColorStyle) {
    case TVellAvatarColorStyle::asBlack:
        return 0xFF000000;
    case TVellAvatarColorStyle::asGray:
        return 0xFFFFFFFF;
    case TVellAvatarColorStyle::asNormal:
        break;
    }
    return FAvatarColor;
}

void TVellAvatarEx::RefreshColorRows()
{
    // The two colour rows are enabled only in the style that uses them.
    const bool normal = FColorStyle == TVellAvatarColorStyle::asNormal;
    EnablePropInInspector(QStringLiteral("AvatarBorderColor"), normal);
    EnablePropInInspector(QStringLiteral("AvatarColor"), normal);
}

void TVellAvatarEx::Resize()
{
    TVellComponent::Resize();
    Layout();
}

// Works out the glyph's rectangle from the size, border and shape, then places both children. It
// does nothing during loading, because XMLToProperty calls it once at the end.
void TVellAvatarEx::Layout()
{
    if (FLoading || !FReady)
        return;
    const qreal w = Width();
    const qreal h = Height();
    const qreal thickness = FThickness.Value();
    // The room lost to the border on both sides together, or 1 in all without a border.
    const qreal b = BorderVisible() ? 2 * thickness : 1;
    qreal gw = (w - b) * 0.85;
    qreal gh = (h - b) * 0.85;
    // With gw at 85 percent of the inner width, this comes down to a width below twice the
    // thickness: a border of 10 hides the glyph on avatars narrower than 20.
    FGlyphVisible = !(BorderVisible() && w < gw + 2 * thickness);
    if (!FGlyphVisible) {
        FGlyphRect = QRectF(0, 0, gw, gh);
    } else if (FShapeStyle == TVellAvatarShapeStyle::asCircle) {
        // The square inscribed in the circle.
        gw = std::sqrt(2.0) * (w - b) / 2;
        gh = std::sqrt(2.0) * (h - b) / 2;
        FGlyphRect = QRectF((w - gw) / 2, (h - gh) / 2, gw, gh);
    } else {
        // Centred across but standing on the inner edge of the border. At 120 by 120 with a border
        // of 2 the glyph is 98.6 wide and high, x is 10.7 rounded to 11, and y is 19.4, so its
        // bottom lies at 118.
        FGlyphRect = QRectF(std::nearbyint((w - gw) / 2), h - gh - b / 2, gw, gh);
    }
    FPlate->SetBoundsRect(LocalRect());
    FGlyphIcon->SetBoundsRect(FGlyphRect);
    // Last, since it passes on the FGlyphVisible just worked out.
    ApplyLook();
}

void TVellAvatarEx::RefreshInspectorPropStates()
{
    TVellComponent::RefreshInspectorPropStates();
    ShowPropInInspector(QStringLiteral("Color"), false, false);
    for (const char* row : {"BorderColor", "BorderVisible", "Thickness"})
        ShowPropInInspector(QString::fromLatin1(row), true, false);
    EnablePropInInspector(QStringLiteral("BorderColor"), BorderVisible());
    EnablePropInInspector(QStringLiteral("Thickness"), BorderVisible());
    RefreshColorRows();
}

void TVellAvatarEx::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    commands->InitVisibilityCmd();
    commands->InitMoveCmd();
    commands->InitScaleCmd();
    commands->InitResizeCmd();
}

void TVellAvatarEx::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropString("avatarType", EnumToText(FAvatarType));
    WriteXmlPropString("avatarColorStyle", EnumToText(FColorStyle));
    WriteXmlPropString("avatarShapeStyle", EnumToText(FShapeStyle));
    WriteXmlPropInt("avatarColor", qint64(FAvatarColor));
    // The saved name differs from the property: this is AvatarBorderColor, the plate's fill, and
    // XMLToProperty reads it back under the same name.
    WriteXmlPropInt("avatarBackgroundColor", qint64(FAvatarBorderColor));
    WriteXmlPropFloat("thickness", FThickness.Value());
    if (!Glyph().IsEmpty())
        WriteXmlPropString("URL", Glyph().URL);
    WriteIconElement(comNode, QString(), Glyph());
}

void TVellAvatarEx::XMLToProperty(pugi::xml_node comNode)
{
    // The setters below would each lay out with half-read values; this makes Layout return until
    // all are in place.
    FLoading = true;
    TVellComponent::XMLToProperty(comNode);
    SetAvatarType(EnumOrFirst<TVellAvatarStyle>(ReadXmlPropString("avatarType")));
    SetAvatarColor(Fmx::TAlphaColor(ReadXmlPropInt64("avatarColor")));
    SetIconColorStyle(EnumOrFirst<TVellAvatarColorStyle>(ReadXmlPropString("avatarColorStyle")));
    SetAvatarShapeStyle(EnumOrFirst<TVellAvatarShapeStyle>(ReadXmlPropString("avatarShapeStyle")));
    SetAvatarBorderColor(Fmx::TAlphaColor(ReadXmlPropInt64("avatarBackgroundColor")));
    // Outside the panel's bounds a stored thickness could hide the glyph
    // for good; it is kept within them.
    FThickness.SetValue(std::clamp(ReadXmlPropFloat("thickness"), FThickness.Min(), FThickness.Max()));
    MarkXmlNameUsed(QStringLiteral("icon"));
    QString bitmapID;
    TSvgAssetData glyph;
    if (ReadIconElement(comNode, bitmapID, glyph)) {
        // Must follow SetAvatarType, which puts in the style's own glyph: a saved glyph then
        // replaces it, and an empty or absent one leaves it standing.
        if (!glyph.IsEmpty()) {
            glyph.URL = ReadXmlPropString("URL");
            FGlyphIcon->SetSvgData(&glyph);
        }
    }
    // Cleared before the call below, which would otherwise return without placing anything.
    FLoading = false;
    Layout();
}

void RegisterAvatarComKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "AvatarEx2", TVellAvatarEx, PLV_SHOWS_BORDER, "Thickness");
    // These match the initial values of the fields in the class, with avatarBackgroundColor
    // standing for FAvatarBorderColor; keep the two sets alike.
    PLV_COM_DEFAULTS(registry, "AvatarEx2", {"avatarType", "Contact"}, {"avatarBackgroundColor", "0xFF999999"},
                     {"avatarColorStyle", "asNormal"}, {"avatarShapeStyle", "asRect"}, {"avatarColor", "0xFFFFFFFF"},
                     {"thickness", "2"}, {"URL", ""});
}
