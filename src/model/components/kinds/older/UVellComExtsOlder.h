#pragma once
// Kinds of earlier versions that pages still hold: the heading and
// sub-heading, the form described by its text, the drop-down box, the icon
// button, the icon with a caption, the alarm tile and the avatar picture.
// They open, draw and save back as they were; newer kinds replace them in the
// library.
#include "model/components/core/UVellComGraphics.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UWorkerTypes.h"
#include "model/components/kinds/older/UVellOlderIconLook.h"

#include <QImage>

#include <algorithm>
#include <functional>

namespace UVellComExtsOlder {
Q_NAMESPACE
enum class TVellIconButtonStyle { ISCircle, ISRectangle, ISRoundRectangle };
Q_ENUM_NS(TVellIconButtonStyle)
enum class TFormType { FmNone, FmInput, FmArea, FmCheck, FmCheckSelect, FmRadio, FmRadioSelect, FmCombo };
Q_ENUM_NS(TFormType)
} // namespace UVellComExtsOlder

using UVellComExtsOlder::TFormType;
using UVellComExtsOlder::TVellIconButtonStyle;

// An auto-sized heading; with automatic size off it only grows sideways.
class TVellTitle : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellTitle(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void ResetTextToTypeID() override;
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;

    void AutoSize();
    virtual QRectF TextRect() const { return CalcContentRect(); }
};

class TVellSubtitle : public TVellTitle {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellSubtitle(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void ResetTextToTypeID() override;
    void InitDefaultText() override { ResetTextToTypeID(); }
    QRectF TextRect() const override;
};

// One row of a form, as its text line describes it.
struct TFormRow {
    QString Label;
    QString Value;
    // Percent of the space right of the labels (input, area and combo rows).
    int Width = 0;
    TFormType Type = TFormType::FmNone;
    // Check and radio rows: their options.
    QStringList Options() const { return Value.split(QLatin1Char(',')); }
};

// One form row of a trimmed text line; minWidth is the narrowest field
// percentage (the width of "AAA" on the canvas).
TFormRow ParseFormLine(const QString& line, int minWidth);

class TVellFormComponent : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* GAP READ Gap WRITE SetGap)
    PLV_TRAITS(GAP, "PerState StyleCopy")

public:
    TVellFormComponent(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);

    TRange* Gap() const { return &FGap; }
    void SetGap(TRange* value);
    void SetBorderColor(Fmx::TAlphaColor value) override;
    const QList<TFormRow>& Rows() const { return FRows; }
    float RowHeight() const { return FRowHeight; }
    float LabelWidth() const { return FLabelWidth; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoTextChanged() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    QString GetDisplayName() const override { return FCaption; }
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void ParseRows();
    void UpdateHeight();
    void DrawField(Fmx::TCanvas& canvas, const TFormRow& row, qreal x, qreal top, qreal h);
    void DrawChoices(Fmx::TCanvas& canvas, const TFormRow& row, qreal x, qreal top, qreal h);

    mutable TRange FGap{10, 2, 40, 1};
    QList<TFormRow> FRows;
    float FLabelWidth = 0;
    float FRowHeight = 24;
};

class TVellComboBox : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(bool IsUnfolded READ IsUnfolded WRITE SetIsUnfolded)
    PLV_TRAITS(IsUnfolded, "PerState")

public:
    TVellComboBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    bool IsUnfolded() const { return FUnfolded; }
    void SetIsUnfolded(bool value);
    float BaseHeight() const { return FBaseHeight; }
    // The item lines (without the box's own entry in front).
    QStringList Lines() const { return FTextItemsList.mid(1); }
    int LineCount() const { return std::max(0, int(FTextItemsList.size()) - 1); }
    // The line the box shows.
    QString BoxText() const;

protected:
    void ResetTextToTypeID() override { FText = QStringLiteral(" "); }
    void DoTextItemsChanged(const QString& value) override;
    void DoSelectedIndexChanged(int index) override;
    void RefreshInspectorPropStates() override;
    void Resize() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    float RowHeight() const;
    void UpdateHeight();
    void TitleItemLinks(const QStringList& lines);

    bool FUnfolded = false;
    float FBaseHeight = 0;
    bool FSettingHeight = false;
};

// The bitmap icon of an older icon kind: the asset, its turn and flips, and
// the drawing made of it in one colour (rebuilt after any change).
class TOlderIcon {
public:
    TIconAssetData Data;
    TRotationAngle Rotation = TRotationAngle::TdZero;
    bool FlipHorizontal = false;
    bool FlipVertical = false;

    void Drop() { FDrawing = QImage(); }
    // Each change drops the drawing; the setters answer whether anything
    // changed. A new icon, or none, starts unturned.
    bool SetRotation(TRotationAngle value);
    bool SetFlipHorizontal(bool value);
    bool SetFlipVertical(bool value);
    void SetData(const IIconAssetData* value);
    // Tells the property panel that com's icon turned.
    static void TellTurned(TVellComponent& com);
    // The asset's bitmap (else fallback) in the colour, turned and flipped.
    const QImage& Drawing(const QImage& fallback, Fmx::TAlphaColor colour);

    // The "icon" element's "ID" and the "URL" property; the rotation is read
    // after the icon, since assigning an icon resets it.
    void Write(TVellComponent& com, pugi::xml_node comNode);
    void Read(TVellComponent& com, pugi::xml_node comNode);

private:
    QImage FDrawing;
};

class TVellIconButton : public TVellComponent, public IComIconAsset {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize)
    PLV_TRAITS(IconSize, "PerState StyleCopy")
    PLV_PROPERTY(UVellComExtsOlder::TVellIconButtonStyle, IconBorderMode, TVellIconButtonStyle::ISCircle)
    PLV_TRAITS(IconBorderMode, "Repaints")
    Q_PROPERTY(Fmx::TAlphaColor IconColor READ IconColor WRITE SetIconColor)
    PLV_TRAITS(IconColor, "PerState StyleCopy")
    PLV_OLDER_ICON_LOOK

public:
    TVellIconButton(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                    int AZOrder);

    TRange* IconSize() const { return &FIconSize; }
    void SetIconSize(TRange* value);
    Fmx::TAlphaColor IconColor() const { return FIconColor; }
    void SetIconColor(Fmx::TAlphaColor value);

    // The square the icon is drawn into, and the border's thickness.
    QRectF IconRect() const;
    float BorderThickness() const { return Width() > 48 ? 2 : 1; }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    QString GetDisplayName() const override { return QStringLiteral("IconButton"); }
    // A double click or Return asks for the icon library, where the user
    // picks the icon.
    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;
    bool DoExecuteReturnKey() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    mutable TRange FIconSize{24, 8, 128, 2};
    Fmx::TAlphaColor FIconColor = 0xFF444444;
    QImage FDefaultIcon;
};

class TVellIconLabel : public TVellTextComponent, public IComIconAsset {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize)
    PLV_TRAITS(IconSize, "PerState StyleCopy")
    Q_PROPERTY(UVellTypes::TVellIconLabelDirection TextDirection READ TextDirection WRITE SetTextDirection)
    PLV_TRAITS(TextDirection, "StyleCopy")
    PLV_OLDER_ICON_LOOK

public:
    TVellIconLabel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* IconSize() const { return &FIconSize; }
    void SetIconSize(TRange* value);
    TVellIconLabelDirection TextDirection() const { return FDirection; }
    void SetTextDirection(TVellIconLabelDirection value);
    void SetColor(Fmx::TAlphaColor value) override;

    // The icon's square and the text's rectangle for the current size.
    QRectF IconRect() const;
    QRectF TextRect() const;

protected:
    void ResetTextToTypeID() override;
    void DoTextChanged() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    QString GetDisplayName() const override { return QStringLiteral("IconLabel"); }
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    mutable TRange FIconSize{24, 8, 128, 2};
    TVellIconLabelDirection FDirection = TVellIconLabelDirection::MiTextBottom;
    QImage FDefaultIcon;
};

class TVellAlarmIcon : public TVellComponent, public IComIconAsset {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Size READ SizeRange WRITE SetSizeRange)
    PLV_TRAITS(Size, "PerState StyleCopy")
    PLV_OLDER_ICON_LOOK

public:
    TVellAlarmIcon(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* SizeRange() const { return &FSize; }
    void SetSizeRange(TRange* value);

    // Where the badge goes: the top right square of a seventh of two heights.
    QRectF BadgeRect() const;
    QRectF TileRect() const;

protected:
    void DrawComSkin(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void RefreshInspectorPropStates() override;
    QString GetDisplayName() const override { return QStringLiteral("AlarmIcon"); }
    // A double click or Return asks for the icon library, where the user
    // picks the icon.
    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;
    bool DoExecuteReturnKey() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    mutable TRange FSize{28, 48, 96, 4};
    QImage FFrame, FBadge, FDefaultIcon, FBadgeDrawing;
    QRectF FFrameCentre;
};

// The older avatar: the kind's picture and nothing else.
class TVellAvatar : public TVellComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellAvatar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
};

class TVellComKindRegistry;
void RegisterOlderComKinds(TVellComKindRegistry& registry);
