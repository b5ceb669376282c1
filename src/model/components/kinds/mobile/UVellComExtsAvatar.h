#pragma once
// The component kind "AvatarEx2": a person placeholder for user profiles, a
// square or round plate with a border and a person glyph of the built-in
// vector icons standing on it.
#include "model/components/core/UBasicControls.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTypes.h"
#include "model/components/core/UWorkerTypes.h"

// The avatar's style as the property panel's row of pictures.
class TAvatarTypeEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVellAvatarStyle AvatarType READ AvatarType WRITE SetAvatarType)
public:
    TAvatarTypeEnum();
    TVellAvatarStyle AvatarType() const { return FAvatarType; }
    void SetAvatarType(TVellAvatarStyle value) { FAvatarType = value; }

private:
    TVellAvatarStyle FAvatarType = TVellAvatarStyle::Contact;
};

class TVellAvatarEx : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TAvatarTypeEnum* AvatarTypeEnum READ AvatarTypeEnum WRITE SetAvatarTypeEnum)
    PLV_TRAITS(AvatarTypeEnum, "StyleCopy")
    Q_PROPERTY(UVellTypes::TVellAvatarShapeStyle AvatarShapeStyle READ AvatarShapeStyle WRITE SetAvatarShapeStyle)
    PLV_TRAITS(AvatarShapeStyle, "StyleCopy")
    Q_PROPERTY(UVellTypes::TVellAvatarColorStyle IconColorStyle READ IconColorStyle WRITE SetIconColorStyle)
    PLV_TRAITS(IconColorStyle, "StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor AvatarBorderColor READ AvatarBorderColor WRITE SetAvatarBorderColor)
    PLV_TRAITS(AvatarBorderColor, "StyleCopy Repaints")
    Q_PROPERTY(Fmx::TAlphaColor AvatarColor READ AvatarColor WRITE SetAvatarColor)
    PLV_TRAITS(AvatarColor, "StyleCopy Repaints")

public:
    TVellAvatarEx(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // The vector icon shown for a style ("kxiconfontB_E904.svg" for Contact).
    static QString GlyphName(TVellAvatarStyle style);

    TVellAvatarStyle AvatarType() const { return FAvatarType; }
    void SetAvatarType(TVellAvatarStyle value);
    TAvatarTypeEnum* AvatarTypeEnum() const;
    void SetAvatarTypeEnum(TAvatarTypeEnum* value);
    TVellAvatarShapeStyle AvatarShapeStyle() const { return FShapeStyle; }
    void SetAvatarShapeStyle(TVellAvatarShapeStyle value);
    TVellAvatarColorStyle IconColorStyle() const { return FColorStyle; }
    void SetIconColorStyle(TVellAvatarColorStyle value);
    // The plate's fill and the glyph's colour in the normal colour style.
    Fmx::TAlphaColor AvatarBorderColor() const { return FAvatarBorderColor; }
    void SetAvatarBorderColor(Fmx::TAlphaColor value);
    Fmx::TAlphaColor AvatarColor() const { return FAvatarColor; }
    void SetAvatarColor(Fmx::TAlphaColor value);
    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    void SetBorderVisible(bool value) override;
    void SetBorderColor(Fmx::TAlphaColor value) override;

    // What the plate and the glyph show now, after the colour style.
    Fmx::TAlphaColor PlateFill() const;
    Fmx::TAlphaColor GlyphColor() const;
    // The glyph's rectangle in the component; invisible when the border
    // leaves it no room.
    QRectF GlyphRect() const { return FGlyphRect; }
    bool GlyphVisible() const { return FGlyphVisible; }
    const TSvgAssetData& Glyph() const { return FGlyphIcon->SvgData(); }

protected:
    void Resize() override;
    void DoSetIsShowInParent(bool value) override;
    void RefreshInspectorPropStates() override;
    void InitSupportedCommands() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void Layout();
    void ApplyGlyphOfStyle();
    void RefreshColorRows();
    void ApplyLook();

    TVellAvatarStyle FAvatarType = TVellAvatarStyle::Contact;
    mutable TAvatarTypeEnum FAvatarTypeEnum;
    TVellAvatarColorStyle FColorStyle = TVellAvatarColorStyle::asNormal;
    TVellAvatarShapeStyle FShapeStyle = TVellAvatarShapeStyle::asRect;
    mutable TRange FThickness{2, 1, 16, 1};
    Fmx::TAlphaColor FAvatarBorderColor = 0xFF999999;
    Fmx::TAlphaColor FAvatarColor = 0xFFFFFFFF;
    // The plate and the glyph draw themselves as child controls, over
    // whatever the component draws and under its selection.
    TBasicShape* FPlate = nullptr;
    TBasicIcon* FGlyphIcon = nullptr;
    QRectF FGlyphRect;
    bool FGlyphVisible = true;
    bool FLoading = false;
    bool FReady = false;
};

class TVellComKindRegistry;
void RegisterAvatarComKinds(TVellComKindRegistry& registry);
