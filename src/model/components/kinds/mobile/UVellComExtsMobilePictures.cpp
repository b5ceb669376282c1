/*
 * Draws mobile components from catalogue pictures stretched over the component's rectangle, and
 * registers them by kind name. The keyboard's setters and its XML reading meet in ChoosePicture,
 * which fetches the picture for the current direction and type, may restore the default size, and
 * repaints. FShowDefaultSize decides that resizing, and Resize recomputes it from the actual size.
 * The avatar recolours its picture on first paint and keeps the result. The remaining kinds load
 * their picture in the shared base constructor, so derived constructors can rely on it when they
 * fit the component to a phone or tablet page.
 */
#include "model/components/kinds/mobile/UVellComExtsMobilePictures.h"

#include "base/utils/UGraphicUtils.h"
#include "platform/fmx/TCanvas.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComPictureModel.h"

#include <cmath>

// ---------------------------------------------------------------- keyboard

namespace {

const char* const KeyboardDirectionIconNames[] = {"keyboard_wide", "keyboard_standard"};

} // namespace

TKeyboardEnum::TKeyboardEnum() : TIconEnum(KeyboardDirectionIconNames) {}

TVellKeyboard::TVellKeyboard(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    FShowDefaultSize = true;
    // A landscape page gets the wide keyboard; either spans a phone page.
    SetKeyBoardDirection(IsOnLandscapePage() ? TComSizeMode::SmHori : TComSizeMode::SmVert);
    if (IsMobileOrPadPage(*this)) {
        SetSize(QSizeF(MobileDockWidth(*this), 240));
        // A turn of the new keyboard still brings the other direction's size.
        FShowDefaultSize = true;
    }
}

QSizeF TVellKeyboard::DefaultSize(TComSizeMode direction)
{
    return direction == TComSizeMode::SmHori ? QSizeF(522, 178) : QSizeF(342, 240);
}

// Landscape pictures start at 0 and portrait ones at 3, with the type's ordinal added, so portrait
// with ordinal 1 gives 4. A type with ordinal 3 or above would make a landscape index run into the
// portrait range.
int TVellKeyboard::PictureIndex() const
{
    return (FDirection == TComSizeMode::SmHori ? 0 : 3) + int(FKeyboardType);
}

void TVellKeyboard::ChoosePicture()
{
    FDrawBitmap = ModelPicture(*this, PictureIndex());
    // With the flag off only the picture changes, which is how a size set by hand survives.
    if (FShowDefaultSize) {
        SetSize(DefaultSize(FDirection));
        // On a phone or tablet page the keyboard spans the screen in either
        // direction instead of running past its edge.
        if (!IsAutoSize() && ParentGroup() && IsMobileOrPadPage(*this))
            SetWidth(MobileDockWidth(*this));
    }
    RepaintCom();
}

void TVellKeyboard::SetKeyBoardDirection(TComSizeMode value)
{
    FDirection = value;
    // Forces the default size on phone and tablet pages, so a turn there replaces even a size set
    // by hand. Elsewhere the flag keeps what Resize last found.
    if (IsMobileOrPadPage(*this))
        FShowDefaultSize = true;
    ChoosePicture();
}

TKeyboardEnum* TVellKeyboard::KeyBoardDirectionEnum() const
{
    // The returned object belongs to the keyboard and is refreshed on every call. Changing its
    // direction has no effect on the keyboard until it is handed to SetKeyBoardDirectionEnum.
    FDirectionEnum.SetDirection(FDirection);
    return &FDirectionEnum;
}

void TVellKeyboard::SetKeyBoardDirectionEnum(TKeyboardEnum* value)
{
    if (value)
        SetKeyBoardDirection(value->Direction());
}

void TVellKeyboard::SetKeyboardType(TVellKeyboardType value)
{
    FKeyboardType = value;
    const bool wanted = FShowDefaultSize;
    // Switched off around ChoosePicture so that a new type leaves the size alone, then restored so
    // that a later turn still resizes as before.
    FShowDefaultSize = false;
    ChoosePicture();
    FShowDefaultSize = wanted;
}

float TVellKeyboard::CalRatioHeightBySpecifiedWidth(float width) const
{
    // Without a usable picture the default size supplies the proportions, which also avoids
    // dividing by zero: in portrait, a width of 684 gives 240 * 684 / 342 = 480.
    if (FDrawBitmap.isNull() || FDrawBitmap.width() == 0)
        return float(DefaultSize(FDirection).height() * width / DefaultSize(FDirection).width());
    return float(FDrawBitmap.height()) * width / float(FDrawBitmap.width());
}

void TVellKeyboard::Resize()
{
    TVellComponent::Resize();
    // In portrait, 342 by 240 sets the flag and 400 by 240 clears it. The comparison uses the
    // current direction, so FDirection must be up to date before a resize.
    FShowDefaultSize = QSizeF(Width(), Height()) == DefaultSize(FDirection);
}

void TVellKeyboard::DoAutoSizeChanged(bool value)
{
    TVellComponent::DoAutoSizeChanged(value);
    if (value) {
        // Automatic size takes away both resize directions and returns to the default size.
        // Turning it off gives them back unless the size is locked.
        SetSizeModes({});
        SetSize(DefaultSize(FDirection));
    } else if (!SizeLocked()) {
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    }
}

void TVellKeyboard::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    if (!FDrawBitmap.isNull())
        canvas.DrawBitmap(FDrawBitmap, QRectF(QPointF(), FDrawBitmap.size()), LocalRect(), Opaque);
}

void TVellKeyboard::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropString("direction", EnumToText(FDirection));
    WriteXmlPropString("keyboardType", EnumToText(FKeyboardType));
}

void TVellKeyboard::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // The fields are assigned directly rather than through the setters, so the picture is chosen
    // once, after both are known. The flag is worked out from the component's size and the
    // direction just read, before ChoosePicture, so a keyboard with a custom size isn't reset on
    // loading.
    FDirection = EnumOrFirst<TComSizeMode>(ReadXmlPropString("direction"));
    FKeyboardType = EnumOrFirst<TVellKeyboardType>(ReadXmlPropString("keyboardType"));
    FShowDefaultSize = QSizeF(Width(), Height()) == DefaultSize(FDirection);
    ChoosePicture();
}

// ---------------------------------------------------------------- avatar

TVellAvatarMobile::TVellAvatarMobile(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    SetSizeModes({});
    SetSize(QSizeF(48, 48));
}

void TVellAvatarMobile::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::BeforeDrawContent(canvas);
    // The recoloured picture is built once and reused. If the catalogue gives none, the member
    // stays null and the next paint tries again.
    if (!FDrawingBmp.isNull())
        return;
    const QImage picture = ModelPicture(*this, 0);
    if (!picture.isNull())
        FDrawingBmp = RecolorBitmap(picture, 0xFF666666);
}

void TVellAvatarMobile::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    const QRectF local = LocalRect();
    const qreal W = Width(), H = Height();
    canvas.FillRect(local, 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFFFFFFFF));
    // The 2 wide stroke is centred on a rectangle inset by 1, so its outer edge meets the
    // component's edge. The picture is inset by 2 to lie inside it.
    canvas.DrawRect(local.adjusted(1, 1, -1, -1), 0, 0, Fmx::AllCorners, Opaque, SolidStroke(0xFF666666, 2));
    if (!FDrawingBmp.isNull())
        canvas.DrawBitmap(FDrawingBmp, QRectF(QPointF(), FDrawingBmp.size()), local.adjusted(2, 2, -2, -2), Opaque);
    // A triangle in the bottom right corner, a quarter of each side long: at 48 by 48 its points
    // are (48, 48), (48, 36) and (36, 48). It is filled last, over the border.
    FCornerMark = QPolygonF({{W, H}, {W, H - H / 4}, {W - W / 4, H}});
    canvas.FillPolygon(FCornerMark, Opaque, SolidFill(0xFF41C7DB));
}

// ---------------------------------------------------------------- static pictures

TVellMobileStaticPicture::TVellMobileStaticPicture(IVellGroup* AParentGroup, const QString& AComTypeID,
                                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsAutoDrawlSkin = false;
    FPicture = KindPictureOf(*this);
    if (!FPicture.isNull())
        SetSize(QSizeF(FPicture.size()));
}

TVellQuickContact::TVellQuickContact(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMobileStaticPicture(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // On a phone page the contact card fills the page.
    const TVellComponent* root = IsMobileOrPadPage(*this) ? RootGroupComOf(*this) : nullptr;
    // With no root or an empty one, the size set by the base constructor stays.
    if (root && !root->Size().isEmpty())
        SetSize(root->Size());
}

TVellTimePicker::TVellTimePicker(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellMobileStaticPicture(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SpanPhonePage();
}

void TVellMobileStaticPicture::SpanPhonePage()
{
    // On a phone page the picker spans the page, its picture's proportions
    // kept.
    const TVellComponent* root = IsMobileOrPadPage(*this) ? RootGroupComOf(*this) : nullptr;
    // Leaves the size untouched when there is no page to span or no picture to take proportions
    // from.
    if (!root || root->Width() <= 0 || FPicture.isNull() || FPicture.width() == 0)
        return;
    const qreal width = root->Width();
    // The height is cut to a whole number: a 320 by 200 picture on a page 375 wide becomes 375 by
    // 234, from 234.375.
    SetSize(QSizeF(width, std::trunc(width / FPicture.width() * FPicture.height())));
}

void TVellMobileStaticPicture::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    if (!FPicture.isNull())
        canvas.DrawBitmap(FPicture, QRectF(QPointF(), FPicture.size()), LocalRect(), Opaque);
}

void RegisterMobilePictureKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "Keyboard", TVellKeyboard, "IsAutoSize");
    // The property names here are the ones PropertyToXML writes and XMLToProperty reads, so a
    // renaming has to reach all three.
    PLV_COM_DEFAULTS(registry, "Keyboard", {"direction", "SmVert"}, {"keyboardType", "ktLetter"});
    PLV_COM_KIND(registry, "Avatar(Mobile)", TVellAvatarMobile);
    PLV_COM_DEFAULTS(registry, "Avatar(Mobile)");
    PLV_COM_KIND(registry, "QuickContact", TVellQuickContact);
    PLV_COM_DEFAULTS(registry, "QuickContact");
    PLV_COM_KIND(registry, "TimePicker", TVellTimePicker);
    PLV_COM_DEFAULTS(registry, "TimePicker");
    PLV_COM_KIND(registry, "TimePicker2", TVellTimePicker2);
    PLV_COM_DEFAULTS(registry, "TimePicker2");
}
