#pragma once
// Phones and tablets drawn around a screen area. The vector shells hold a
// shell frame control that draws the device; the picture shells, kept for
// older documents, stretch a catalogue picture of the device over the
// component. Snapping aligns other components to the screen area.
#include "model/components/kinds/devices/UShellBox.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTypes.h"

#include <QImage>

namespace UVellComExtsDeviceShells {
Q_NAMESPACE
// The look of a picture phone's screen; stored by these names.
enum class TPhoneScreenType { PtAllWhite, PtTopOnly, PtTopAndBottom, PtAllBlack };
Q_ENUM_NS(TPhoneScreenType)
} // namespace UVellComExtsDeviceShells

using UVellComExtsDeviceShells::TPhoneScreenType;

// The direction of a device as the property panel's row of pictures.
class TScreenDirectionEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TComSizeMode Direction READ Direction WRITE SetDirection)
public:
    TScreenDirectionEnum();
    TComSizeMode Direction() const { return FDirection; }
    void SetDirection(TComSizeMode value) { FDirection = value; }

private:
    TComSizeMode FDirection = TComSizeMode::SmVert;
};

// The look of a picture phone's screen as the property panel's row of pictures.
class TPhoneStatusEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellComExtsDeviceShells::TPhoneScreenType PhoneType READ PhoneType WRITE SetPhoneType)
public:
    TPhoneStatusEnum();
    TPhoneScreenType PhoneType() const { return FPhoneType; }
    void SetPhoneType(TPhoneScreenType value) { FPhoneType = value; }

private:
    TPhoneScreenType FPhoneType = TPhoneScreenType::PtAllWhite;
};

class TVellMobileShellBase : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TScreenDirectionEnum* ScreenDirection READ ScreenDirectionEnum WRITE SetScreenDirectionEnum)
    PLV_TRAITS(ScreenDirection, "StyleCopy")

public:
    TVellMobileShellBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder);

    TComSizeMode ScreenDirection() const { return FPrveDirection; }
    // Turns the device: the sides swap, or with automatic size the device
    // takes its reference size in the new direction.
    void SetScreenDirection(TComSizeMode value);
    TScreenDirectionEnum* ScreenDirectionEnum() const;
    void SetScreenDirectionEnum(TScreenDirectionEnum* value);
    void SetColor(Fmx::TAlphaColor value) override;
    void SetBorderColor(Fmx::TAlphaColor value) override;
    TShellBox& ShellBox() const { return *FShellBox; }
    // The device's upright size.
    QSizeF ReferenceSize() const;
    QRectF CalcContentRect() const override;

protected:
    QRectF GetSnapAlignInnerRect() const override { return CalcContentRect().translated(1, 1); }
    void DoAutoSizeChanged(bool value) override;
    void DoSetIsShow(bool value) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void SetShellType(TShellType type);

private:
    void ApplyAutoSize();

    TShellBox* FShellBox = nullptr;
    TComSizeMode FPrveDirection = TComSizeMode::SmVert;
    mutable TScreenDirectionEnum FScreenDirection;
};

class TVellVectorPhoneBase : public TVellMobileShellBase {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool IsFullScreen READ IsFullScreen WRITE SetIsFullScreen)
    PLV_TRAITS(IsFullScreen, "PerState StyleCopy")
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    PLV_TRAITS(Transparent, "PerState StyleCopy")
public:
    TVellVectorPhoneBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                         int AZOrder);
    bool IsFullScreen() const { return FIsFullScreen; }
    void SetIsFullScreen(bool value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool value);

protected:
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    bool FIsFullScreen = false;
    bool FTransparent = false;
};

class TVellVectorIPhone : public TVellVectorPhoneBase {
public:
    TVellVectorIPhone(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);
};
class TVellVectorAndroid : public TVellVectorPhoneBase {
public:
    TVellVectorAndroid(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);
};
class TVellVectorIPad : public TVellMobileShellBase {
public:
    TVellVectorIPad(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
};
class TVellVectorTablet : public TVellMobileShellBase {
public:
    TVellVectorTablet(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);
};

// The picture shells: the device picture with its screen rectangle, turned
// a quarter for landscape; the phones add a status bar and bar lines.
class TVellPictureShell : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TScreenDirectionEnum* ScreenDirection READ ScreenDirectionEnum WRITE SetScreenDirectionEnum)
    PLV_TRAITS(ScreenDirection, "StyleCopy")
    Q_PROPERTY(TPhoneStatusEnum* PhoneStatus READ PhoneStatusEnum WRITE SetPhoneStatusEnum)
    PLV_TRAITS(PhoneStatus, "StyleCopy Repaints")
    PLV_FIELD(UVellComExtsDeviceShells::TPhoneScreenType, PhoneStatus, TPhoneScreenType::PtAllWhite)
    PLV_PROPERTY(bool, IsFullScreen, false)
    PLV_TRAITS(IsFullScreen, "PerState StyleCopy Repaints")
    PLV_PROPERTY(bool, Transparent, false)
    PLV_TRAITS(Transparent, "PerState StyleCopy Repaints")

public:
    TVellPictureShell(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

    bool IsPhone() const { return FIsPhone; }
    TComSizeMode ScreenDirection() const { return FPrveDirection; }
    // Swaps the sides only while the shell has the catalogue size.
    void SetScreenDirection(TComSizeMode value);
    TScreenDirectionEnum* ScreenDirectionEnum() const;
    void SetScreenDirectionEnum(TScreenDirectionEnum* value);
    TPhoneStatusEnum* PhoneStatusEnum() const;
    void SetPhoneStatusEnum(TPhoneStatusEnum* value);
    // The screen rectangle in picture pixels for a direction.
    QRectF PictureScreen(TComSizeMode direction) const;
    QRectF CalcContentRect() const override;
    // The bar lines of the last drawing.
    const QList<QRectF>& BarLines() const { return FBarLines; }

protected:
    QRectF GetSnapAlignInnerRect() const override;
    void DoAutoSizeChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    QSizeF DefaultSize() const { return {FDefaultWidth, FDefaultHeight}; }
    const QImage& DirectionPicture() const;
    void DrawPhoneScreen(Fmx::TCanvas& canvas, const QRectF& screen);

    bool FIsPhone = false;
    TComSizeMode FPrveDirection = TComSizeMode::SmVert;
    mutable TScreenDirectionEnum FScreenDirection;
    mutable TPhoneStatusEnum FPhoneStatusEnum;
    float FDefaultWidth = 400, FDefaultHeight = 702;
    float FStateBarHeight = 20, FTopBarHeight = 40, FBottomBarHeight = 40;
    QImage FPortrait, FLandscape, FStatusBarBmp, FToolBarBmp;
    QRectF FScaleVertRect, FToolBarSlices;
    QList<QRectF> FBarLines;
};

class TVellIPhone : public TVellPictureShell {
public:
    using TVellPictureShell::TVellPictureShell;
};
class TVellAndroidPhone : public TVellPictureShell {
public:
    using TVellPictureShell::TVellPictureShell;
};
class TVellIPad : public TVellPictureShell {
public:
    using TVellPictureShell::TVellPictureShell;
};
class TVellAndroidPad : public TVellPictureShell {
public:
    using TVellPictureShell::TVellPictureShell;
};

class TVellComKindRegistry;
void RegisterDeviceShellKinds(TVellComKindRegistry& registry);
