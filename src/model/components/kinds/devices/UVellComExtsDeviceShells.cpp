/*
 * Implements device shells in two families: vector shells leave the drawing to a child TShellBox,
 * while picture shells paint a catalogue image and place the screen on it by scaling a rectangle
 * given in picture pixels. In both, FPrveDirection holds the orientation, and the content
 * rectangle drives snapping. Setters turn or resize the shell and ask for a repaint; loading from
 * XML assigns the direction directly, so a saved size is not turned again. Registration at the end
 * ties each type ID to its class and defaults, and the picture family also reads that ID to tell
 * phones from pads.
 */
#include "model/components/kinds/devices/UVellComExtsDeviceShells.h"

#include "base/utils/UGraphicUtils.h"
#include "platform/fmx/TCanvas.h"
#include "platform/fmx/TControlTypes.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/pictures/UVellComExtsPictures.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellComModels.h"
#include "model/components/core/UVellComPictureModel.h"

#include <QHash>
#include <QTransform>

#include <cmath>
#include <utility>

namespace {

const char* const ScreenDirectionIconNames[] = {"iphone_h", "iphone_v"};
// One icon for each TPhoneScreenType value, in the order of the enumerators; a new value needs its
// icon at the same position.
const char* const PhoneStatusIconNames[] = {"iphone_allwrite", "iphone_toponly", "iphone_topbackbottom",
                                            "iphone_allback"};

TDirection ShellDirection(TComSizeMode mode)
{
    return mode == TComSizeMode::SmHori ? TDirection::SmHori : TDirection::SmVert;
}

// Sizes are kept upright and turned only on use: 400 x 702 becomes 702 x 400 for SmHori and stays
// as it is for any other mode.
QSizeF Turned(const QSizeF& upright, TComSizeMode direction)
{
    return direction == TComSizeMode::SmHori ? upright.transposed() : upright;
}

// An empty rectangle stands for a missing model or an index past the end of the catalogue list.
// The index must not be negative, since only the upper bound is tested.
QRectF CatalogueRect(const TVellComponent& com, int index)
{
    TVellComModel* model = PictureModelOf(com);
    if (!model || index >= int(model->ImageAssetData().size()))
        return {};
    return model->ImageAssetData()[size_t(index)]->Scale9();
}

// The landscape picture is the portrait one turned a quarter counter-
// clockwise; made once per picture and shared by every shell of the kind.
QImage LandscapePicture(const QString& key, const QImage& portrait)
{
    // The key alone decides which picture comes back, so one key must always go with the same
    // portrait. Entries stay until the program ends, one for each key.
    static QHash<QString, QImage> cache;
    auto it = cache.find(key);
    if (it == cache.end())
        it = cache.insert(key, portrait.transformed(QTransform().rotate(270)));
    return it.value();
}

} // namespace

TScreenDirectionEnum::TScreenDirectionEnum() : TIconEnum(ScreenDirectionIconNames) {}

TPhoneStatusEnum::TPhoneStatusEnum() : TIconEnum(PhoneStatusIconNames) {}

// ---------------------------------------------------------------- vector shells

TVellMobileShellBase::TVellMobileShellBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                           IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The frame has to exist before the colour calls further down, because this class's SetColor
    // and SetBorderColor pass the value on to it.
    FShellBox = &Add<TShellBox>();
    FShellBox->SetAlign(Fmx::TAlignLayout::Contents);
    FShellBox->SetHitTest(false);
    // TShellBox starts sideways with a status bar. Both are reset here, so that the frame agrees
    // with the upright FPrveDirection and pads show no bar; the phone base class turns the bar on
    // again.
    FShellBox->SetDirection(TDirection::SmVert);
    FShellBox->SetShowStatusBar(false);
    FShellBox->SetMargins({1, 1, 1, 1});
    FIsAutoDrawlSkin = false;
    SetColor(0xFFF8F9F9);
    SetBorderColor(0xFF999999);
    FIsSnapAlignInnerRect = true;
}

// Meant for the constructors of the concrete devices, while the direction is still upright: the
// size set here is not turned. The type goes in first because ReferenceSize reads it back from the
// frame.
void TVellMobileShellBase::SetShellType(TShellType type)
{
    FShellBox->SetShellType(type);
    SetSize(ReferenceSize());
}

QSizeF TVellMobileShellBase::ReferenceSize() const
{
    // A default QSizeF is invalid (-1 x -1), and that is what the caller gets if ShellScreenSize
    // does not know the type.
    QSizeF size;
    TShellBox::ShellScreenSize(FShellBox->ShellType(), size);
    return size;
}

void TVellMobileShellBase::SetColor(Fmx::TAlphaColor value)
{
    TVellComponent::SetColor(value);
    FShellBox->SetShellBackground(value);
}

void TVellMobileShellBase::SetBorderColor(Fmx::TAlphaColor value)
{
    TVellComponent::SetBorderColor(value);
    FShellBox->SetShellBorderColor(value);
}

// Takes away the size modes, which DoAutoSizeChanged gives back when automatic size ends, and
// turns the reference size to the current direction. FPrveDirection must therefore be up to date
// before the call.
void TVellMobileShellBase::ApplyAutoSize()
{
    SetSizeModes({});
    SetSize(Turned(ReferenceSize(), FPrveDirection));
}

void TVellMobileShellBase::SetScreenDirection(TComSizeMode value)
{
    if (value != FPrveDirection) {
        FPrveDirection = value;
        if (IsAutoSize())
            ApplyAutoSize();
        else
            SetSize(QSizeF(Height(), Width()));
    }
    // Runs even for an unchanged direction, which brings the frame back in line with
    // FPrveDirection.
    FShellBox->SetDirection(ShellDirection(FPrveDirection));
    RepaintCom();
}

// Hands out a member that is refreshed on every call and stays owned by the component. Changing it
// through the pointer does not turn the device; that takes a call to SetScreenDirectionEnum.
TScreenDirectionEnum* TVellMobileShellBase::ScreenDirectionEnum() const
{
    FScreenDirection.SetDirection(FPrveDirection);
    return &FScreenDirection;
}

void TVellMobileShellBase::SetScreenDirectionEnum(TScreenDirectionEnum* value)
{
    if (value)
        SetScreenDirection(value->Direction());
}

void TVellMobileShellBase::DoAutoSizeChanged(bool value)
{
    TVellComponent::DoAutoSizeChanged(value);
    if (value)
        ApplyAutoSize();
    else if (!SizeLocked())
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
}

QRectF TVellMobileShellBase::CalcContentRect() const
{
    // The frame reports its screen in its own coordinates, so its position is added to get
    // component coordinates. After a resize the old rectangle remains until the frame paints
    // again.
    const QRectF screen = FShellBox->ScreenRect();
    // Before the first paint the frame has not placed its screen yet.
    return screen.isEmpty() ? LocalRect() : screen.translated(FShellBox->Position());
}

void TVellMobileShellBase::DoSetIsShow(bool value)
{
    TVellComponent::DoSetIsShow(value);
    // The frame is a control of its own and must be shown or hidden separately. It follows
    // IsShowInParent, asked after the base class has taken the new value, and not the bare
    // argument.
    FShellBox->SetVisible(IsShowInParent());
}

void TVellMobileShellBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    // The direction is saved as the enumerator's name, such as SmVert, so renaming an enumerator
    // changes what older documents are read as.
    WriteXmlPropString("direction", EnumToText(FPrveDirection));
}

void TVellMobileShellBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // The saved size already fits the saved direction: nothing swaps.
    FPrveDirection = EnumOrFirst<TComSizeMode>(ReadXmlPropString("direction"));
    // The frame holds its own copies of direction, colours and visibility, so each is pushed again
    // once the base class has loaded its part.
    FShellBox->SetDirection(ShellDirection(FPrveDirection));
    FShellBox->SetShellBackground(Color());
    FShellBox->SetShellBorderColor(BorderColor());
    FShellBox->SetVisible(IsShowInParent());
}

TVellVectorPhoneBase::TVellVectorPhoneBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                           IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMobileShellBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // FIsFullScreen already has its initial false here, so a new phone starts with the status bar
    // that the base constructor had switched off.
    ShellBox().SetShowStatusBar(!FIsFullScreen);
}

void TVellVectorPhoneBase::SetIsFullScreen(bool value)
{
    FIsFullScreen = value;
    ShellBox().SetShowStatusBar(!value);
    RepaintCom();
}

void TVellVectorPhoneBase::SetTransparent(bool value)
{
    // The top byte is alpha: zero leaves the screen area clear, 0xFF makes it solid white.
    ShellBox().SetScreenColor(value ? 0x00000000 : 0xFFFFFFFF);
    FTransparent = value;
    RepaintCom();
}

void TVellVectorPhoneBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellMobileShellBase::PropertyToXML(comNode);
    WriteXmlPropBool("isTransparent", FTransparent);
    WriteXmlPropBool("fullScreen", FIsFullScreen);
}

void TVellVectorPhoneBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellMobileShellBase::XMLToProperty(comNode);
    // Loading goes through the setters so that the frame receives the values along with the
    // fields.
    SetTransparent(ReadXmlPropBool("isTransparent"));
    SetIsFullScreen(ReadXmlPropBool("fullScreen"));
}

TVellVectorIPhone::TVellVectorIPhone(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellVectorPhoneBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetShellType(TShellType::stIOS);
}

TVellVectorAndroid::TVellVectorAndroid(IVellGroup* AParentGroup, const QString& AComTypeID,
                                       IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellVectorPhoneBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetShellType(TShellType::stAndroid);
}

TVellVectorIPad::TVellVectorIPad(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellMobileShellBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetShellType(TShellType::stIPad);
}

TVellVectorTablet::TVellVectorTablet(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellMobileShellBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetShellType(TShellType::stTablet);
}

// ---------------------------------------------------------------- picture shells

TVellPictureShell::TVellPictureShell(IVellGroup* AParentGroup, const QString& AComTypeID,
                                     IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellComponent(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The IDs must match those given in RegisterDeviceShellKinds. A picture kind with any other ID
    // is treated as a pad, with no status bar, bar lines or phone properties.
    FIsPhone = AComTypeID == QLatin1String("IPhone") || AComTypeID == QLatin1String("Phone");
    FIsAutoDrawlSkin = false;
    FIsSnapAlignInnerRect = true;
    TVellComponent::SetColor(0xFFFFFFFF);
    if (!FIsPhone) {
        FDefaultWidth = 537;
        FDefaultHeight = 702;
    }
    // Catalogue positions are fixed: 0 is the device, 1 the status bar and 2 the bar line. The
    // rectangle at 0 marks the screen, the one at 2 the slices for stretching the line.
    FPortrait = ModelPicture(*this, 0);
    FScaleVertRect = CatalogueRect(*this, 0);
    if (FIsPhone) {
        FStatusBarBmp = ModelPicture(*this, 1);
        FToolBarBmp = ModelPicture(*this, 2);
        FToolBarSlices = CatalogueRect(*this, 2);
    }
    if (!FPortrait.isNull()) {
        FLandscape = LandscapePicture(AComTypeID, FPortrait);
        SetSize(QSizeF(FPortrait.size()));
    } else {
        SetSize(DefaultSize());
    }
}

QRectF TVellPictureShell::PictureScreen(TComSizeMode direction) const
{
    if (direction == TComSizeMode::SmVert)
        return FScaleVertRect;
    const QRectF& v = FScaleVertRect;
    // Follows the quarter turn made in LandscapePicture, where a point (x, y) moves to (y, width -
    // x). In a portrait 400 wide, a screen at (20, 80) sized 360 x 540 has its right edge at 380
    // and lands at (80, 20) sized 540 x 360.
    return QRectF(v.top(), FPortrait.width() - v.right(), v.height(), v.width());
}

const QImage& TVellPictureShell::DirectionPicture() const
{
    return FPrveDirection == TComSizeMode::SmHori ? FLandscape : FPortrait;
}

void TVellPictureShell::SetScreenDirection(TComSizeMode value)
{
    if (value != FPrveDirection) {
        const QSizeF size(Width(), Height());
        // The test needs the old direction, so it comes before the assignment. A shell of another
        // size, say 300 x 500, keeps its sides and has the landscape picture stretched into them.
        if (size == Turned(DefaultSize(), FPrveDirection))
            SetSize(Turned(DefaultSize(), value));
        FPrveDirection = value;
    }
    RepaintCom();
}

TScreenDirectionEnum* TVellPictureShell::ScreenDirectionEnum() const
{
    FScreenDirection.SetDirection(FPrveDirection);
    return &FScreenDirection;
}

void TVellPictureShell::SetScreenDirectionEnum(TScreenDirectionEnum* value)
{
    if (value)
        SetScreenDirection(value->Direction());
}

TPhoneStatusEnum* TVellPictureShell::PhoneStatusEnum() const
{
    FPhoneStatusEnum.SetPhoneType(FPhoneStatus);
    return &FPhoneStatusEnum;
}

void TVellPictureShell::SetPhoneStatusEnum(TPhoneStatusEnum* value)
{
    if (value)
        SetPhoneStatus(value->PhoneType());
}

QRectF TVellPictureShell::CalcContentRect() const
{
    const QImage& picture = DirectionPicture();
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0)
        return LocalRect();
    const qreal w = Width(), h = Height(), pw = picture.width(), ph = picture.height();
    const QRectF S = PictureScreen(FPrveDirection);
    // Each axis has its own scale and is rounded to whole units. With a 400 x 702 picture on a 200
    // x 351 component, a screen at (20, 80) sized 360 x 540 gives (10, 40) sized 180 x 270.
    return QRectF(std::round(w * S.left() / pw), std::round(h * S.top() / ph), std::round(S.width() * w / pw),
                  std::round(S.height() * h / ph));
}

QRectF TVellPictureShell::GetSnapAlignInnerRect() const
{
    QRectF content = CalcContentRect();
    if (FIsPhone && !FIsFullScreen)
        content.setTop(content.top() + FStatusBarBmp.height());
    return content;
}

void TVellPictureShell::DoAutoSizeChanged(bool value)
{
    TVellComponent::DoAutoSizeChanged(value);
    if (value) {
        SetSizeModes({});
        SetSize(Turned(DefaultSize(), FPrveDirection));
    } else if (!SizeLocked()) {
        SetSizeModes({TComSizeMode::SmHori, TComSizeMode::SmVert});
    }
}

void TVellPictureShell::DrawPhoneScreen(Fmx::TCanvas& canvas, const QRectF& R)
{
    const QImage& picture = DirectionPicture();
    // Bar heights follow the vertical scale only. At half height the status bar of 20 is drawn 10
    // high.
    const qreal s = picture.isNull() ? 1 : Height() / picture.height();
    const float screenOpacity = FTransparent ? 0 : Opaque;
    qreal y = R.top();
    if (!FIsFullScreen) {
        const QRectF bar(R.left(), R.top(), R.width(), std::round(FStateBarHeight * s));
        // The black ground keeps the bar visible when there is no status bar picture. It stays
        // opaque on a transparent phone as well.
        canvas.FillRect(bar, 0, 0, Fmx::AllCorners, Opaque, SolidFill(0xFF000000));
        if (!FStatusBarBmp.isNull())
            canvas.DrawBitmap(FStatusBarBmp, QRectF(QPointF(), FStatusBarBmp.size()), bar, Opaque);
        if (TypeID() == QLatin1String("IPhone")) {
            canvas.Font() = Fmx::TFont();
            canvas.Font().Size = float(bar.height() / 2);
            canvas.Fill() = SolidFill(0xFFFFFFFF);
            canvas.FillText(bar, QStringLiteral("4:20 PM"), false, Opaque, {}, Fmx::TTextAlign::Center,
                            Fmx::TTextAlign::Center);
        }
        // From here on y is the top of the area below the status bar; in full screen it remains
        // the top of the screen.
        y = R.top() + bar.height();
    }
    const qreal line = FToolBarBmp.isNull() ? 1 : FToolBarBmp.height();
    const auto drawLine = [&](qreal top) {
        const QRectF rect(R.left(), top, R.width(), line);
        // Recorded even when there is no picture to draw, so BarLines still reports where the line
        // belongs.
        FBarLines << rect;
        if (!FToolBarBmp.isNull())
            canvas.DrawNineGridBitmap(FToolBarBmp, FToolBarSlices, Fmx::TCanvas::ngAll, false, false, false, false,
                                      true, rect, Opaque);
    };
    switch (FPhoneStatus) {
    case TPhoneScreenType::PtTopOnly:
        // The line's own thickness is not scaled, but it is taken off the bar height first. With a
        // line of 2, scale 0.5 and y at 90, the top is 38 * 0.5 + 90 = 109.
        drawLine(std::round((FTopBarHeight - line) * s + y));
        break;
    case TPhoneScreenType::PtTopAndBottom:
        drawLine(std::round((FTopBarHeight - line) * s + y));
        drawLine(R.bottom() - std::round(FBottomBarHeight * s));
        break;
    case TPhoneScreenType::PtAllBlack:
        // Starts at y to leave the status bar uncovered. With Transparent set the opacity is 0 and
        // the fill leaves no mark.
        canvas.FillRect(QRectF(QPointF(R.left(), y), R.bottomRight()), 0, 0, Fmx::AllCorners, screenOpacity,
                        SolidFill(0xFF3F3F3F));
        break;
    // Nothing to add: DrawContent has already filled the screen with white, or left it clear.
    case TPhoneScreenType::PtAllWhite:
        break;
    }
}

void TVellPictureShell::DrawContent(Fmx::TCanvas& canvas)
{
    TVellComponent::DrawContent(canvas);
    // DrawPhoneScreen appends to this list, so without clearing it would grow with every paint.
    FBarLines.clear();
    const QImage& picture = DirectionPicture();
    if (!picture.isNull())
        canvas.DrawBitmap(picture, QRectF(QPointF(), picture.size()), LocalRect(), Opaque);
    const QRectF screen = CalcContentRect();
    if (!FIsPhone) {
        // Pads show the component's Color on the screen and stop here; phones ignore that colour
        // and use white.
        canvas.FillRect(screen, 0, 0, Fmx::AllCorners, Opaque, SolidFill(Color()));
        return;
    }
    canvas.FillRect(screen, 0, 0, Fmx::AllCorners, FTransparent ? 0 : Opaque, SolidFill(0xFFFFFFFF));
    DrawPhoneScreen(canvas, screen);
}

void TVellPictureShell::PropertyToXML(pugi::xml_node comNode)
{
    TVellComponent::PropertyToXML(comNode);
    WriteXmlPropString("direction", EnumToText(FPrveDirection));
    if (!FIsPhone)
        return;
    WriteXmlPropString("phoneType", EnumToText(FPhoneStatus));
    WriteXmlPropBool("isTransparent", FTransparent);
    WriteXmlPropBool("fullScreen", FIsFullScreen);
}

void TVellPictureShell::XMLToProperty(pugi::xml_node comNode)
{
    TVellComponent::XMLToProperty(comNode);
    // Fields are set directly, without SetScreenDirection, which could swap the sides of a size
    // that was saved already turned. One repaint at the end covers all the changes.
    FPrveDirection = EnumOrFirst<TComSizeMode>(ReadXmlPropString("direction"));
    if (FIsPhone) {
        FPhoneStatus = EnumOrFirst<TPhoneScreenType>(ReadXmlPropString("phoneType"));
        FTransparent = ReadXmlPropBool("isTransparent");
        FIsFullScreen = ReadXmlPropBool("fullScreen");
    }
    RepaintCom();
}

// The default keys are the names that PropertyToXML writes, so the two must change together. Pads
// list no phone keys, as they neither write nor read them.
void RegisterDeviceShellKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "IPhone2", TVellVectorIPhone, "Color", "BorderColor", "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "IPhone2", {"color", "0xFFF8F9F9"}, {"borderColor", "0xFF999999"},
                     {"direction", "SmVert"}, {"isTransparent", "False"}, {"fullScreen", "False"});
    PLV_COM_KIND(registry, "Android", TVellVectorAndroid, "Color", "BorderColor", "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "Android", {"color", "0xFFF8F9F9"}, {"borderColor", "0xFF999999"},
                     {"direction", "SmVert"}, {"isTransparent", "False"}, {"fullScreen", "False"});
    PLV_COM_KIND(registry, "IPad2", TVellVectorIPad, "Color", "BorderColor", "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "IPad2", {"color", "0xFFF8F9F9"}, {"borderColor", "0xFF999999"},
                     {"direction", "SmVert"});
    PLV_COM_KIND(registry, "TabletPC2", TVellVectorTablet, "Color", "BorderColor", "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "TabletPC2", {"color", "0xFFF8F9F9"}, {"borderColor", "0xFF999999"},
                     {"direction", "SmVert"});
    // For the picture kinds the ID also serves as the key of the landscape cache and, for IPhone,
    // decides whether the clock text is drawn.
    PLV_COM_KIND(registry, "IPhone", TVellIPhone, "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "IPhone", {"direction", "SmVert"}, {"phoneType", "PtAllWhite"},
                     {"isTransparent", "False"}, {"fullScreen", "False"});
    PLV_COM_KIND(registry, "Phone", TVellAndroidPhone, "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "Phone", {"direction", "SmVert"}, {"phoneType", "PtAllWhite"},
                     {"isTransparent", "False"}, {"fullScreen", "False"});
    PLV_COM_KIND(registry, "IPad", TVellIPad, "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "IPad", {"direction", "SmVert"});
    PLV_COM_KIND(registry, "TabletPC", TVellAndroidPad, "IsAutoSize");
    PLV_COM_DEFAULTS(registry, "TabletPC", {"direction", "SmVert"});
}
