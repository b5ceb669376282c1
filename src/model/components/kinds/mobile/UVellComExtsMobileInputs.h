/*
 * Declares three text components, the picture enum for the button's direction and the function
 * that registers the kinds. The classes fill in hooks of TVellTextComponent: one supplies the
 * default text, one receives new text, and others draw, save and load. Public setters store a
 * value and refresh what depends on it, so code that writes a field directly must do that refresh
 * itself. Nothing here paints at once; a setter asks for a repaint and the drawing hooks later
 * read the fields.
 */
#pragma once
// The single-text mobile kinds: the input line that can be typed into in run
// mode (with place holder, password and number modes and a send icon), the
// drop-down field and the button whose side ends in a point.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellTypes.h"

#include <QImage>

// Combines the drawn text component with IComEdit. The stored text, the input mode and the status
// together decide what is drawn; a password is masked only in the drawing, and FText keeps the
// real characters.
class TVellTextField : public TVellTextComponent, public IComEdit {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(bool, ShowIcon, true)
    PLV_TRAITS(ShowIcon, "PerState StyleCopy Repaints")
    Q_PROPERTY(bool CanInput READ CanInput WRITE SetCanInput)
    PLV_TRAITS(CanInput, "StyleCopy")
    Q_PROPERTY(QString PlaceHolder READ PlaceHolder WRITE SetPlaceHolder)
    PLV_TRAITS(PlaceHolder, "StyleCopy")
    Q_PROPERTY(UVellTypes::TEditInputModel InputModel READ InputModel WRITE SetInputModel)
    PLV_TRAITS(InputModel, "StyleCopy")

public:
    TVellTextField(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    bool CanInput() const { return FCanInput; }
    void SetCanInput(bool value);
    QString PlaceHolder() const override { return FPlaceHolder; }
    void SetPlaceHolder(const QString& value);
    TEditInputModel InputModel() const override { return FInputModel; }
    void SetInputModel(TEditInputModel value);
    void SetStatus(TVellComStatus2 value) override;
    // What the last drawing showed: the text, the place holder, or one dot
    // per character for a password.
    QString ShownText() const { return FShownText; }

protected:
    void ResetTextToTypeID() override;
    // Leaves the text empty, unlike ResetTextToTypeID, which puts in the default message.
    void InitDefaultText() override { FText.clear(); }
    void DoTextItemsChanged(const QString& value) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    // Has to run after a change of FText or FInputModel, since either can leave a text that is no
    // number in number mode.
    void CheckNumber();

    // FSendIcon is the source picture and FSendIconTmp its copy in the colour of the current
    // status. A null copy means that it must be made again before drawing.
    QImage FSendIcon, FSendIconTmp;
    // Set through SetCanInput, which also tells the base class.
    bool FCanInput = true;
    QString FPlaceHolder;
    TEditInputModel FInputModel = TEditInputModel::emText;
    // Written by DrawContent only, so it lags behind FText until the next drawing.
    QString FShownText;
};

class TVellSpinner : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellSpinner(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void ResetTextToTypeID() override;
    void InitDefaultText() override { FText.clear(); }
    // An empty value is kept as it is; there is no return to the default text as in
    // TVellPointyButton.
    void DoTextItemsChanged(const QString& value) override { FText = value; }
    void DrawContent(Fmx::TCanvas& canvas) override;
};

// Where the pointy button's point is, as the property panel's row of pictures.
class TPointyTypeEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::THoriAlign PointyType READ PointyType WRITE SetPointyType)
public:
    TPointyTypeEnum();
    THoriAlign PointyType() const { return FPointyType; }
    void SetPointyType(THoriAlign value) { FPointyType = value; }

private:
    // Just a copy of the button's direction when reached through PointyDirectionEnum, which
    // overwrites it on each call.
    THoriAlign FPointyType = THoriAlign::HaRight;
};

// The direction is held as a plain THoriAlign and offered to the property system as a
// TPointyTypeEnum object; the getter and setter convert between the two.
class TVellPointyButton : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool ShowMenu READ ShowMenu WRITE SetShowMenu)
    PLV_TRAITS(ShowMenu, "StyleCopy")
    Q_PROPERTY(TPointyTypeEnum* PointyDirection READ PointyDirectionEnum WRITE SetPointyDirectionEnum)
    PLV_TRAITS(PointyDirection, "StyleCopy Repaints")
    PLV_FIELD(UVellTypes::THoriAlign, PointyDirection, THoriAlign::HaRight)

public:
    TVellPointyButton(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

    bool ShowMenu() const { return FIsShowMenu; }
    void SetShowMenu(bool value);
    TPointyTypeEnum* PointyDirectionEnum() const;
    void SetPointyDirectionEnum(TPointyTypeEnum* value);
    float ShowMenuSize() const { return FShowMenuSize; }
    // The outline for the point's side.
    QPainterPath Outline() const;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    // Replaced in the constructor by the button's real starting height.
    float FDefaultHeight = 24;
    bool FIsShowMenu = false;
    // Worked out in SetShowMenu from the text size: 8, or 16 for text larger than 40.
    float FShowMenuSize = 8;
    // Mutable because the const getter refreshes it before handing out its address.
    mutable TPointyTypeEnum FPointyEnum;
};

class TVellComKindRegistry;
// Adds the three kinds to the given registry; the forward declaration above is enough for the
// reference.
void RegisterMobileInputKinds(TVellComKindRegistry& registry);
