#pragma once
// The icon-and-text kinds: a composite of four fixed parts (a frame shape,
// an icon, a label and a round badge) that places its parts itself from the
// icon size, the frame style and the side the text sits on. The parts keep
// what they show in their own elements; the composite keeps the layout.
#include "model/components/core/UVellComGraphics.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComTextInputer.h"
#include "model/components/core/UVellCompositeComBase.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UWorkerTypes.h"

namespace UVellComExtsIconButton {
Q_NAMESPACE
enum class TVellIconButtonStyle2 { ibsNone, ibsCircle, ibsRectangle };
Q_ENUM_NS(TVellIconButtonStyle2)
} // namespace UVellComExtsIconButton

using UVellComExtsIconButton::TVellIconButtonStyle2;

class TVellIcon;
class TVellShape;
class TVellLabel;

// Where the parts go for a frame style, text side, icon size and measured
// label; pure arithmetic, so that the layout can be checked on its own.
struct TIconButtonLayout {
    float FrameSize = 0;
    QSizeF Size;
    QPointF FramePos;
    QPointF IconPos;
    QPointF LabelPos;
    QSizeF BadgeSize;
    QPointF BadgePos;
    int BadgeTextSize = 0;

    // labelSize is the measured label; badgeTextWidth(size) measures the
    // badge text at a text size (only asked for when there is a text).
    static TIconButtonLayout Compute(TVellIconButtonStyle2 style, TVellIconLabelDirection direction, bool showText,
                                     QSizeF iconSize, QSizeF labelSize, const QString& badgeText,
                                     const std::function<float(int)>& badgeTextWidth);
};

class TVellIconButtonBase : public TVellCompositeComBase, public IComIconAsset, public IComTextInputer {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(Fmx::TAlphaColor AlarmColor READ AlarmColor WRITE SetAlarmColor DESIGNABLE false)
    PLV_TRAITS(AlarmColor, "PerState StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor TextColor READ TextColor WRITE SetTextColor DESIGNABLE false)
    PLV_TRAITS(TextColor, "PerState StyleCopy")
    Q_PROPERTY(QString AlarmText READ AlarmText WRITE SetAlarmText DESIGNABLE false)
    PLV_TRAITS(AlarmText, "PerState")
    Q_PROPERTY(QString Text READ Text WRITE SetTextValue DESIGNABLE false)
    PLV_TRAITS(Text, "PerState")
    Q_PROPERTY(QString TextFontFamily READ TextFontFamily WRITE SetTextFontFamily DESIGNABLE false)
    PLV_TRAITS(TextFontFamily, "StyleCopy")
    Q_PROPERTY(QVariant IconData READ IconDataValue WRITE SetIconDataValue DESIGNABLE false)
    Q_PROPERTY(QVariant SvgData READ SvgDataValue WRITE SetSvgDataValue DESIGNABLE false)
    Q_PROPERTY(TFontStylesEnum* StylesEnum READ StylesEnum WRITE SetStylesEnum DESIGNABLE false)
    PLV_TRAITS(StylesEnum, "StyleCopy")
    Q_PROPERTY(TRange* IconSize READ IconSize WRITE SetIconSize DESIGNABLE false)
    PLV_TRAITS(IconSize, "PerState StyleCopy")
    Q_PROPERTY(UVellComExtsIconButton::TVellIconButtonStyle2 Style READ Style WRITE SetStyle DESIGNABLE false)
    PLV_TRAITS(Style, "StyleCopy")
    Q_PROPERTY(UVellComGraphics::TRotationAngle RotationAngle READ IconRotation WRITE SetIconRotation DESIGNABLE false)
    PLV_TRAITS(RotationAngle, "PerState StyleCopy")
    Q_PROPERTY(UVellTypes::TVellIconLabelDirection TextDirection READ TextDirection WRITE SetTextDirection
               DESIGNABLE false)
    PLV_TRAITS(TextDirection, "StyleCopy")
    Q_PROPERTY(bool ShowAlarm READ ShowAlarm WRITE SetShowAlarm DESIGNABLE false)
    PLV_TRAITS(ShowAlarm, "PerState StyleCopy")
    Q_PROPERTY(bool ShowText READ ShowText WRITE SetShowText DESIGNABLE false)
    PLV_TRAITS(ShowText, "PerState StyleCopy")
    Q_PROPERTY(int TextSize READ TextSize WRITE SetTextSize DESIGNABLE false)
    PLV_TRAITS(TextSize, "PerState StyleCopy")
public:
    TVellIconButtonBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                        int AZOrder);

    TVellIconButtonStyle2 Style() const { return FStyle; }
    void SetStyle(TVellIconButtonStyle2 value);
    TRange* IconSize() const { return &FIconSize; }
    void SetIconSize(TRange* value);
    bool ShowText() const { return FShowText; }
    void SetShowText(bool value);
    TVellIconLabelDirection TextDirection() const { return FTextDirection; }
    void SetTextDirection(TVellIconLabelDirection value);
    bool ShowAlarm() const { return FShowAlarm; }
    void SetShowAlarm(bool value);

    // Pass-through to the parts; without the part a read gives the default
    // and a write does nothing.
    Fmx::TAlphaColor Color() const override;
    void SetColor(Fmx::TAlphaColor value) override;
    QVariant IconDataValue() const;
    void SetIconDataValue(const QVariant& value);
    QVariant SvgDataValue() const;
    void SetSvgDataValue(const QVariant& value);
    // The icon part's quarter turn; named apart from the free rotation every
    // control has, which the icon kinds do not publish.
    TRotationAngle IconRotation() const;
    void SetIconRotation(TRotationAngle value);
    Fmx::TAlphaColor BackgroundColor() const;
    void SetBackgroundColor(Fmx::TAlphaColor value);
    void SetBorderVisible(bool value) override;
    Fmx::TAlphaColor BorderColor() const;
    void SetBorderColor(Fmx::TAlphaColor value) override;
    TRange* Thickness() const;
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    TRange* Radius() const override;
    void SetRadius(TRange* value) override;
    bool RadiusIsPercent() const override;
    void SetRadiusIsPercent(bool value) override;
    QString Text() const;
    void SetTextValue(const QString& value);
    QString TextFontFamily() const;
    void SetTextFontFamily(const QString& value);
    Fmx::TAlphaColor TextColor() const;
    void SetTextColor(Fmx::TAlphaColor value);
    int TextSize() const;
    // A size other than 12 takes the label off the page's default text size.
    void SetTextSize(int value);
    TFontStylesEnum* StylesEnum() const;
    void SetStylesEnum(TFontStylesEnum* value);
    Fmx::TAlphaColor AlarmColor() const;
    void SetAlarmColor(Fmx::TAlphaColor value);
    QString AlarmText() const;
    void SetAlarmText(const QString& value);

    TVellIcon* IconPart() const { return FIcon; }
    TVellShape* FramePart() const { return FShape; }
    TVellLabel* LabelPart() const { return FLabel; }
    TVellShape* BadgePart() const { return FAlarm; }

    // Places the parts now (with a page to draw on) or at the next draw.
    void RequestLayout(bool now);
    void Layout();
    bool IsLayoutPending() const { return FIsResetLayout; }

    // IComIconAsset: the icon part takes the icon.
    void SetIconData(const IIconAssetData* value) override;
    void SetSvgData(const ISvgAssetData* value) override;

    // IComTextInputer: the label's one-line text.
    bool IsMultiLine() const override { return false; }
    QPointF GetInputPos() const override { return {0, 0}; }
    QString GetText() const override { return Text(); }
    void SetText(const QString& value) override { SetTextValue(value); }
    QString GetTextPropName() const override { return QStringLiteral("Text"); }
    bool IsTextInputIgnored() const override { return false; }
    bool CanInputAt(float x, float y) const override;

    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;
    void DoDoubleClickAfterSelected(float mouseX, float mouseY) override;
    bool DoExecuteReturnKey() override;

protected:
    void InitSupportedCommands() override;
    void RefreshInspectorPropStates() override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void Resize() override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void BindParts();
    void RefreshRows();

    bool FIsResetLayout = false;
    bool FInLayout = false;
    bool FIsFirstDisplay = true;
    TVellIconButtonStyle2 FStyle = TVellIconButtonStyle2::ibsNone;
    bool FShowAlarm = false;
    Fmx::TAlphaColor FAlarmColor = 0;
    QString FAlarmText;
    TVellIconLabelDirection FTextDirection = TVellIconLabelDirection::MiTextBottom;
    mutable TRange FIconSize{24, 8, 1000, 2};
    bool FShowText = true;
    TVellIcon* FIcon = nullptr;
    TVellShape* FShape = nullptr;
    TVellShape* FAlarm = nullptr;
    TVellLabel* FLabel = nullptr;
};

class TVellIconButtonCommon : public TVellIconButtonBase {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(Fmx::TAlphaColor BackgroundColor READ BackgroundColor WRITE SetBackgroundColor)
    PLV_TRAITS(BackgroundColor, "PerState StyleCopy")
    Q_PROPERTY(Fmx::TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    PLV_TRAITS(BorderColor, "PerState StyleCopy")

public:
    TVellIconButtonCommon(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                          int AZOrder);
};

// Icon with its text under it, no frame.
class TVellIconLabel2 : public TVellIconButtonCommon {
public:
    TVellIconLabel2(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
};

// Icon in a round frame, no text.
class TVellIconButton2 : public TVellIconButtonCommon {
public:
    TVellIconButton2(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
};

// Icon with a badge in its top right corner.
class TVellAlarmIcon2 : public TVellIconButtonCommon {
public:
    TVellAlarmIcon2(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
};

class TVellComKindRegistry;
void RegisterIconButtonKinds(TVellComKindRegistry& registry);
