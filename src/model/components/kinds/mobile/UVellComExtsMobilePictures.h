#pragma once
// Mobile kinds that show a catalogue picture: the on-screen keyboard, whose
// picture follows its type and direction, the contact avatar with its corner
// mark, and the quick-contact and time-picker pictures.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTypes.h"

#include <QImage>

// The keyboard's direction as the property panel's row of pictures.
class TKeyboardEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TComSizeMode Direction READ Direction WRITE SetDirection)
public:
    TKeyboardEnum();
    TComSizeMode Direction() const { return FDirection; }
    void SetDirection(TComSizeMode value) { FDirection = value; }

private:
    TComSizeMode FDirection = TComSizeMode::SmVert;
};

class TVellKeyboard : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TKeyboardEnum* KeyBoardDirection READ KeyBoardDirectionEnum WRITE SetKeyBoardDirectionEnum)
    PLV_TRAITS(KeyBoardDirection, "StyleCopy")
    Q_PROPERTY(UVellTypes::TVellKeyboardType KeyboardType READ KeyboardType WRITE SetKeyboardType)
    PLV_TRAITS(KeyboardType, "StyleCopy")

public:
    TVellKeyboard(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // SmHori is the landscape keyboard, SmVert the portrait one.
    TComSizeMode KeyBoardDirection() const { return FDirection; }
    // Takes the new direction's picture, and its default size when the
    // keyboard had the old direction's default size.
    void SetKeyBoardDirection(TComSizeMode value);
    TKeyboardEnum* KeyBoardDirectionEnum() const;
    void SetKeyBoardDirectionEnum(TKeyboardEnum* value);
    TVellKeyboardType KeyboardType() const { return FKeyboardType; }
    // Changes the picture, never the size.
    void SetKeyboardType(TVellKeyboardType value);
    // The height that keeps the picture's proportions at a width.
    float CalRatioHeightBySpecifiedWidth(float width) const;
    // The catalogue position of the picture in use.
    int PictureIndex() const;
    static QSizeF DefaultSize(TComSizeMode direction);

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void DoAutoSizeChanged(bool value) override;
    void Resize() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void ChoosePicture();

    TComSizeMode FDirection = TComSizeMode::SmVert;
    mutable TKeyboardEnum FDirectionEnum;
    TVellKeyboardType FKeyboardType = TVellKeyboardType::ktLetter;
    QImage FDrawBitmap;
    bool FShowDefaultSize = true;
};

class TVellAvatarMobile : public TVellComponent {
public:
    TVellAvatarMobile(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);
    // The corner mark of the last drawing.
    const QPolygonF& CornerMark() const { return FCornerMark; }

protected:
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QImage FDrawingBmp;
    QPolygonF FCornerMark;
};

// The quick contact and the two time pickers: the catalogue picture,
// stretched over the component.
class TVellMobileStaticPicture : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED
public:
    TVellMobileStaticPicture(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                             int AZOrder);

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void SpanPhonePage();

private:
    QImage FPicture;
};

class TVellQuickContact : public TVellMobileStaticPicture {
public:
    TVellQuickContact(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);
};
class TVellTimePicker : public TVellMobileStaticPicture {
public:
    TVellTimePicker(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
};
class TVellTimePicker2 : public TVellTimePicker {
public:
    using TVellTimePicker::TVellTimePicker;
};

class TVellComKindRegistry;
void RegisterMobilePictureKinds(TVellComKindRegistry& registry);
