/*
 * Builds a component from a frame shape, an icon, a label and a badge, and works out its own size
 * and the place of each part from the icon size, style and text side. Compute does the arithmetic
 * on plain numbers, and Layout feeds it the measured parts and applies the result. Setters change
 * a field or a part and, where the geometry depends on it, call RequestLayout, which lays out at
 * once or leaves FIsResetLayout set for BeforeDrawContent. The part pointers stay null until
 * BindParts has looked the children up by alias, so the accessors check them first. The derived
 * kinds differ only in the style and visibility flags their constructors set.
 */
#include "model/components/kinds/icons/UVellComExtsIconButton.h"

#include "platform/rtl/TRounding.h"
#include "model/components/core/UVellComExts.h"
#include "model/components/kinds/icons/UVellComExtsIcons.h"
#include "model/components/kinds/texts/UVellComExtsLabels.h"
#include "model/components/kinds/shapes/UVellComExtsShapes.h"
#include "model/components/core/UVellComKindRegistry.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellPageWorkerLayer.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The aliases tie the child map given in the constructor to the ChildByAlias lookups. A lookup
// with a different spelling would leave that part unbound.
const QString ShapeAlias = QStringLiteral("shape");
const QString IconAlias = QStringLiteral("icon");
const QString LabelAlias = QStringLiteral("label");
const QString AlarmAlias = QStringLiteral("alarm");
// What Color() reports while no icon part is bound.
constexpr Fmx::TAlphaColor NoIconColour = 0xFF666666;
// Serves as the text size of a new label, as the answer of TextSize() without a label, and as the
// one value that SetTextSize does not treat as a departure from the default.
constexpr int PlainTextSize = 12;
// Gap between the frame, the label and the component's edge.
constexpr float Gap = 4;
// The side of a square divided by its diagonal, about 0.707. Compute divides by it to get from the
// icon to a circle around it, and multiplies by it to get from the badge to a square inside it.
const double Cos45 = std::cos(M_PI / 4);

// The tolerance is absolute: 24 and 24.0005 count as equal, 24 and 24.01 do not. It keeps float
// noise in a size from being reported as a change.
bool SameFloat(float a, float b)
{
    return std::fabs(a - b) < 1e-3f;
}

} // namespace

// ---------------------------------------------------------------- layout arithmetic

TIconButtonLayout TIconButtonLayout::Compute(TVellIconButtonStyle2 style, TVellIconLabelDirection direction,
                                             bool showText, QSizeF iconSize, QSizeF labelSize,
                                             const QString& badgeText,
                                             const std::function<float(int)>& badgeTextWidth)
{
    // Positions not assigned below stay at (0, 0). Without text that holds for the frame, which
    // then fills the whole component, and for the label, which Layout hides.
    TIconButtonLayout r;
    // A frame holds the icon's diagonal with a tenth to spare.
    const float f = style == TVellIconButtonStyle2::ibsNone ? float(iconSize.width())
                                                             : RoundEven(iconSize.width() / Cos45 / 0.9);
    // For a 24 wide icon the framed styles give 24 / 0.707 / 0.9 = 37.7, rounded to 38. Without a
    // frame it is the icon width itself, 24.
    r.FrameSize = f;
    const float lw = float(labelSize.width());
    const float lh = float(labelSize.height());
    if (!showText) {
        r.Size = QSizeF(f, f);
    } else if (direction == TVellIconLabelDirection::MiTextBottom) {
        // The gap is spare width here, shared by both sides. With a frame of 24 and a label of 40
        // by 15 the size is 44 by 43, the frame sits at x 10 and the label at (2, 28), which
        // leaves 4 between the frame's bottom and the label.
        const float w = std::max(f, lw) + Gap;
        const float h = lh + f + Gap;
        r.Size = QSizeF(w, h);
        r.FramePos = QPointF(RoundEven((w - f) / 2), 0);
        r.LabelPos = QPointF(RoundEven((w - lw) / 2), h - lh);
    } else {
        // Beside the icon the gap lies between frame and label. A frame of 24 and a label of 40 by
        // 16 give 68 by 24, with the label at y 4. Text on the left puts the frame at x 44, text
        // on the right puts the label at x 28.
        const float w = lw + f + Gap;
        // Only the label gets the gap as spare height; a frame taller than that sets the height
        // alone.
        const float h = std::max(lh + Gap, f);
        r.Size = QSizeF(w, h);
        if (direction == TVellIconLabelDirection::MiTextLeft) {
            r.LabelPos = QPointF(0, RoundEven((h - lh) / 2));
            r.FramePos = QPointF(lw + Gap, RoundEven((h - f) / 2));
        } else {
            r.FramePos = QPointF(0, RoundEven((h - f) / 2));
            r.LabelPos = QPointF(f + Gap, RoundEven((h - lh) / 2));
        }
    }
    // The icon is centred in the frame, so it moves with FramePos: 24 in a frame of 38 is inset by
    // 7. Without a frame the horizontal inset is 0.
    r.IconPos = r.FramePos + QPointF(RoundEven((f - iconSize.width()) / 2), RoundEven((f - iconSize.height()) / 2));

    // Badge height: a sixth of the frame but at least 6 for a plain dot, a third but at least 12
    // when it carries text. A frame of 38 gives 6 or 13, an unframed icon of 24 gives 6 or 12.
    const float a = badgeText.isEmpty() ? std::max(float(RoundEven(f / 6.0)), 6.0f) : std::max(float(RoundEven(f / 3.0)), 12.0f);
    // Side of the square that fits inside the round badge, less 1. A height of 13 gives 8.19, so
    // the text size becomes 8.
    const double inner = a * Cos45 - 1;
    r.BadgeTextSize = int(RoundEven(inner));
    float badgeWidth = a;
    // A longer text widens the badge but never narrows it below its height. At height 13 the
    // padding is 2 * (13 - 8.19) = 9.6, so a text 10 wide gives a badge of 19.6, while a text 3
    // wide leaves it at 13.
    if (!badgeText.isEmpty() && badgeTextWidth)
        badgeWidth = std::max(a, float(badgeTextWidth(r.BadgeTextSize) + 2 * (a - inner)));
    r.BadgeSize = QSizeF(badgeWidth, a);
    // Flush with the top right corner. A badge wider than the component gets a negative x and
    // reaches out on the left.
    r.BadgePos = QPointF(r.Size.width() - badgeWidth, 0);
    return r;
}

// ---------------------------------------------------------------- construction

TVellIconButtonBase::TVellIconButtonBase(IVellGroup* AParentGroup, const QString& AComTypeID,
                                         IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellCompositeComBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    FIsFirstDisplay = true;
    // The list holds pairs of a child kind and its alias. Frame and badge are both of kind
    // "Shape", so only the alias tells them apart.
    SetChildComMap({QStringLiteral("Shape"), ShapeAlias, QStringLiteral("Icon"), IconAlias, QStringLiteral("Label"),
                    LabelAlias, QStringLiteral("Shape"), AlarmAlias});
    FStyle = TVellIconButtonStyle2::ibsNone;
    FShowText = true;
    FShowAlarm = false;
    SetSize(QSizeF(DefaultIconSize(), DefaultIconSize()));
    SetComMinSize(QSizeF(8, 8));
    // The parts are placed by the layout alone, never scaled with the group.
    SetIsAllowChildChangeByResize(false);
}

TVellIconButtonCommon::TVellIconButtonCommon(IVellGroup* AParentGroup, const QString& AComTypeID,
                                             IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellIconButtonBase(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetSizeModes({});
}

TVellIconLabel2::TVellIconLabel2(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellIconButtonCommon(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // The base constructor has already set this style, so the call returns early; it spells out
    // what the kind stands for.
    SetStyle(TVellIconButtonStyle2::ibsNone);
    SetShowText(true);
}

TVellIconButton2::TVellIconButton2(IVellGroup* AParentGroup, const QString& AComTypeID,
                                   IPageWorkerLayer* APageLayer, int AZOrder)
    : TVellIconButtonCommon(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    // No part is bound during construction, so the layout these setters may ask for finds nothing
    // to place and only the fields change.
    SetStyle(TVellIconButtonStyle2::ibsCircle);
    SetShowText(false);
}

TVellAlarmIcon2::TVellAlarmIcon2(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                                 int AZOrder)
    : TVellIconButtonCommon(AParentGroup, AComTypeID, APageLayer, AZOrder)
{
    SetStyle(TVellIconButtonStyle2::ibsNone);
    SetShowText(false);
    SetShowAlarm(true);
}

void TVellIconButtonBase::doCreateNewComChildren()
{
    TVellCompositeComBase::doCreateNewComChildren();
    // The cast yields null when the child is absent or of another type, and its starting look is
    // then skipped.
    if (auto* alarm = dynamic_cast<TVellShape*>(ChildByAlias(AlarmAlias))) {
        alarm->SetColor(0xFFFF0000);
        alarm->SetTextColor(0xFFFFFFFF);
        // Starting text of a new badge. As it is not empty, the layout uses the larger badge with
        // a height of at least 12.
        alarm->SetMultiLineText(QStringLiteral("2"));
    }
    if (auto* label = dynamic_cast<TVellLabel*>(ChildByAlias(LabelAlias))) {
        label->SetTextSize(PlainTextSize);
        label->SetTextHAlign(THoriAlign::HaCenter);
    }
}

void TVellIconButtonBase::doAfterNewComCreated()
{
    TVellCompositeComBase::doAfterNewComCreated();
    BindParts();
}

// Looks up the four parts and stores plain pointers to them. A missing or differently typed child
// leaves its pointer null, which the accessors answer with a default.
void TVellIconButtonBase::BindParts()
{
    FShape = dynamic_cast<TVellShape*>(ChildByAlias(ShapeAlias));
    FIcon = dynamic_cast<TVellIcon*>(ChildByAlias(IconAlias));
    FLabel = dynamic_cast<TVellLabel*>(ChildByAlias(LabelAlias));
    FAlarm = dynamic_cast<TVellShape*>(ChildByAlias(AlarmAlias));
    // The badge's shape is fixed here and not left to a property: no border and a radius of 100
    // percent, so it has round ends at whatever width the layout gives it.
    if (FAlarm) {
        FAlarm->SetBorderVisible(false);
        FAlarm->SetRadiusIsPercent(true);
        FAlarm->Radius()->SetValue(100);
    }
    // An incomplete set of parts gets no first layout, no read-only edit mode and no text colour
    // command.
    if (!FShape || !FIcon || !FLabel || !FAlarm)
        return;
    RequestLayout(true);
    SetEditMode(TModeGroupEditMode::emReadonly);
    // TextColor() reads the label and gives 0 before it is bound, so this command takes its start
    // value here and not in InitSupportedCommands.
    if (IVellInteractiveCommandList* commands = InteractiveCmdsSupported())
        commands->InitSetTextColorCmd(TextColor());
}

// ---------------------------------------------------------------- layout

void TVellIconButtonBase::RequestLayout(bool now)
{
    // While the component is still being built there is nothing to place
    // on; the next draw does it.
    if (now && !IsCreateRuning()) {
        // Cleared before the layout runs, so that a pending request is not carried out a second
        // time at the next draw.
        FIsResetLayout = false;
        Layout();
        RepaintCom();
    } else {
        // A request already pending stays pending until a layout clears it.
        FIsResetLayout = FIsResetLayout || now;
    }
}

void TVellIconButtonBase::Layout()
{
    // The badge is not required here; each use of it below has its own check.
    if (!FLabel || !FIcon || !FShape)
        return;
    // Kept for the comparison at the end, which decides whether the editor hears of a new size.
    const QSizeF before = Size();
    // While this is set, Resize does not ask for another layout. Without it the SetSize below
    // could mark the layout as pending again, and each draw would lead to the next.
    FInLayout = true;
    // Must come before Compute, which is given the icon part's size and not FIconSize.
    FIcon->SetSize(QSizeF(FIconSize.Value(), FIconSize.Value()));
    const QString badgeText = FAlarm ? FAlarm->Text() : QString();
    // Compute calls the lambda only for a non-empty badge text, and the text is empty when FAlarm
    // is null, so the lambda can use FAlarm without a check.
    const TIconButtonLayout layout = TIconButtonLayout::Compute(
        FStyle, FTextDirection, FShowText, FIcon->Size(), FLabel->Size(), badgeText, [this, &badgeText](int size) {
            Fmx::TFont font = FAlarm->TextFont();
            font.Size = float(size);
            return PaddedTextWidth(font, badgeText);
        });
    FShape->SetSize(QSizeF(layout.FrameSize, layout.FrameSize));
    // The group's own resize must not move the parts while they are placed.
    SetSize(layout.Size);
    FShape->SetPoisition(float(layout.FramePos.x()), float(layout.FramePos.y()));
    FIcon->SetPoisition(float(layout.IconPos.x()), float(layout.IconPos.y()));
    FLabel->SetPoisition(float(layout.LabelPos.x()), float(layout.LabelPos.y()));
    // The text is aligned towards the icon: a label on the left ends at it, a label on the right
    // starts at it.
    switch (FTextDirection) {
    case TVellIconLabelDirection::MiTextLeft: FLabel->SetTextHAlign(THoriAlign::HaRight); break;
    case TVellIconLabelDirection::MiTextRight: FLabel->SetTextHAlign(THoriAlign::HaLeft); break;
    default: FLabel->SetTextHAlign(THoriAlign::HaCenter); break;
    }
    FLabel->SetVisible(FShowText);
    if (FAlarm) {
        FAlarm->SetVisible(FShowAlarm);
        FAlarm->SetTextSize(layout.BadgeTextSize);
        FAlarm->SetSize(layout.BadgeSize);
        FAlarm->SetPoisition(float(layout.BadgePos.x()), float(layout.BadgePos.y()));
    }
    FShape->SetVisible(FStyle != TVellIconButtonStyle2::ibsNone);
    // The unframed style also gets the rectangle type, which does not show because the line above
    // hides the shape.
    FShape->SetShapeType(FStyle == TVellIconButtonStyle2::ibsCircle ? TShapeType::SbEllipse : TShapeType::SbRectangle);
    FInLayout = false;
    // The first layout only brings the component to its natural size, so it is not reported to the
    // editor as a property change.
    if (FIsFirstDisplay) {
        FIsFirstDisplay = false;
        return;
    }
    if (SameFloat(float(before.width()), Width()) && SameFloat(float(before.height()), Height()))
        return;
    // Width and height change here as a side effect of other settings, so the editor has to be
    // told about them. Without a page layer or an editor there is nobody to tell.
    if (IWorkerEditor* editor = PageLayer() ? PageLayer()->GetWorkerEditor() : nullptr)
        editor->NotifyPropertiesChange(this, {QStringLiteral("Width"), QStringLiteral("Height")});
}

void TVellIconButtonBase::BeforeDrawContent(Fmx::TCanvas& canvas)
{
    TVellCompositeComBase::BeforeDrawContent(canvas);
    if (!FIsResetLayout)
        return;
    // Layout is called directly and not through RequestLayout, since a draw is already under way
    // and needs no repaint request.
    FIsResetLayout = false;
    Layout();
}

// Tells a resize from outside apart from the layout's own by FInLayout, and waits until the icon
// is bound and the mapped children exist.
void TVellIconButtonBase::Resize()
{
    TVellCompositeComBase::Resize();
    // A size given from outside is taken back by the layout at the next draw.
    if (!FInLayout && FIcon && HasAllMappedChildren())
        FIsResetLayout = true;
}

// ---------------------------------------------------------------- own settings

void TVellIconButtonBase::SetStyle(TVellIconButtonStyle2 value)
{
    if (FStyle == value)
        return;
    FStyle = value;
    // The style decides which frame and radius rows the inspector shows.
    RefreshRows();
    RequestLayout(true);
}

void TVellIconButtonBase::SetIconSize(TRange* value)
{
    // Only the number is taken over. FIconSize remains the component's own range, the one
    // IconSize() hands out by pointer.
    FIconSize.SetValue(value->Value());
    RequestLayout(true);
}

void TVellIconButtonBase::SetShowText(bool value)
{
    FShowText = value;
    RefreshRows();
    RequestLayout(true);
}

void TVellIconButtonBase::SetTextDirection(TVellIconLabelDirection value)
{
    FTextDirection = value;
    RequestLayout(true);
}

void TVellIconButtonBase::SetShowAlarm(bool value)
{
    FShowAlarm = value;
    RefreshRows();
    RequestLayout(true);
}

// ---------------------------------------------------------------- the icon

Fmx::TAlphaColor TVellIconButtonBase::Color() const
{
    return FIcon ? FIcon->Color() : NoIconColour;
}

void TVellIconButtonBase::SetColor(Fmx::TAlphaColor value)
{
    if (FIcon)
        FIcon->SetColor(value);
}

QVariant TVellIconButtonBase::IconDataValue() const
{
    return FIcon ? FIcon->IconDataValue() : QVariant();
}

void TVellIconButtonBase::SetIconDataValue(const QVariant& value)
{
    if (FIcon)
        FIcon->SetIconDataValue(value);
}

QVariant TVellIconButtonBase::SvgDataValue() const
{
    return FIcon ? FIcon->SvgDataValue() : QVariant();
}

void TVellIconButtonBase::SetSvgDataValue(const QVariant& value)
{
    if (!FIcon)
        return;
    FIcon->SetSvgDataValue(value);
    // Whether there is SVG data decides if the RotationAngle row is shown, so the rows are
    // refreshed after the icon has taken the value.
    RefreshRows();
}

void TVellIconButtonBase::SetIconData(const IIconAssetData* value)
{
    if (FIcon)
        FIcon->SetIconData(value);
    RefreshRows();
}

void TVellIconButtonBase::SetSvgData(const ISvgAssetData* value)
{
    if (FIcon)
        FIcon->SetSvgData(value);
    RefreshRows();
}

TRotationAngle TVellIconButtonBase::IconRotation() const
{
    return FIcon ? FIcon->RotationAngle() : TRotationAngle::TdZero;
}

void TVellIconButtonBase::SetIconRotation(TRotationAngle value)
{
    if (FIcon)
        FIcon->SetRotationAngle(value);
}

// ---------------------------------------------------------------- the frame

Fmx::TAlphaColor TVellIconButtonBase::BackgroundColor() const
{
    return FShape ? FShape->Color() : 0;
}

void TVellIconButtonBase::SetBackgroundColor(Fmx::TAlphaColor value)
{
    if (FShape)
        FShape->SetColor(value);
}

void TVellIconButtonBase::SetBorderVisible(bool value)
{
    // The base class receives the value as well as the frame, so this setter has an effect even
    // before a frame is bound.
    TVellCompositeComBase::SetBorderVisible(value);
    if (FShape)
        FShape->SetBorderVisible(value);
}

Fmx::TAlphaColor TVellIconButtonBase::BorderColor() const
{
    return FShape ? FShape->BorderColor() : TVellCompositeComBase::BorderColor();
}

void TVellIconButtonBase::SetBorderColor(Fmx::TAlphaColor value)
{
    if (FShape)
        FShape->SetBorderColor(value);
}

TRange* TVellIconButtonBase::Thickness() const
{
    // This is the frame's own range, not a copy, and it is null without a frame, so callers have
    // to check it.
    return FShape ? FShape->Thickness() : nullptr;
}

void TVellIconButtonBase::SetThickness(TRange* value)
{
    if (FShape && value)
        FShape->SetThickness(value);
}

TRange* TVellIconButtonBase::Radius() const
{
    return FShape ? FShape->Radius() : nullptr;
}

void TVellIconButtonBase::SetRadius(TRange* value)
{
    if (FShape && value)
        FShape->SetRadius(value);
}

bool TVellIconButtonBase::RadiusIsPercent() const
{
    return FShape && FShape->RadiusIsPercent();
}

void TVellIconButtonBase::SetRadiusIsPercent(bool value)
{
    if (FShape)
        FShape->SetRadiusIsPercent(value);
}

// ---------------------------------------------------------------- the label

QString TVellIconButtonBase::Text() const
{
    return FLabel ? FLabel->Text() : QString();
}

void TVellIconButtonBase::SetTextValue(const QString& value)
{
    if (!FLabel)
        return;
    FLabel->SetText(value);
    // Layout measures the label part, so a change of text, font family, text size or font styles
    // has to be followed by a new layout. A change of text colour does not.
    RequestLayout(true);
}

QString TVellIconButtonBase::TextFontFamily() const
{
    return FLabel ? FLabel->TextFontFamily() : QString();
}

void TVellIconButtonBase::SetTextFontFamily(const QString& value)
{
    if (!FLabel)
        return;
    FLabel->SetTextFontFamily(value);
    RequestLayout(true);
}

Fmx::TAlphaColor TVellIconButtonBase::TextColor() const
{
    return FLabel ? FLabel->TextColor() : 0;
}

void TVellIconButtonBase::SetTextColor(Fmx::TAlphaColor value)
{
    if (FLabel)
        FLabel->SetTextColor(value);
}

int TVellIconButtonBase::TextSize() const
{
    return FLabel ? FLabel->TextSize() : PlainTextSize;
}

void TVellIconButtonBase::SetTextSize(int value)
{
    if (!FLabel)
        return;
    FLabel->SetTextSize(value);
    // Passing 12 leaves the flag as it is; it does not switch the default size back on.
    if (value != PlainTextSize)
        FLabel->SetUseDefaultTextSize(false);
    RequestLayout(true);
}

TFontStylesEnum* TVellIconButtonBase::StylesEnum() const
{
    return FLabel ? FLabel->StylesEnum() : nullptr;
}

void TVellIconButtonBase::SetStylesEnum(TFontStylesEnum* value)
{
    if (!FLabel || !value)
        return;
    FLabel->SetStylesEnum(value);
    RequestLayout(true);
}

// ---------------------------------------------------------------- the badge

Fmx::TAlphaColor TVellIconButtonBase::AlarmColor() const
{
    // FAlarmColor is only a fallback for when no badge is bound; the colour on display belongs to
    // the badge part.
    return FAlarm ? FAlarm->Color() : FAlarmColor;
}

void TVellIconButtonBase::SetAlarmColor(Fmx::TAlphaColor value)
{
    if (FAlarm)
        FAlarm->SetColor(value);
}

QString TVellIconButtonBase::AlarmText() const
{
    return FAlarm ? FAlarm->Text() : FAlarmText;
}

void TVellIconButtonBase::SetAlarmText(const QString& value)
{
    if (!FAlarm)
        return;
    // Whether the text is empty switches the badge between dot and text size, so the layout has to
    // follow even if only one character changes.
    FAlarm->SetMultiLineText(value);
    RequestLayout(true);
}

// ---------------------------------------------------------------- editing

bool TVellIconButtonBase::CanInputAt(float x, float y) const
{
    // The point is in the component's coordinates, the same ones the label's bounds are placed in.
    // A hidden label takes no input.
    return FLabel && FShowText && FLabel->BoundsRect().contains(QPointF(x, y));
}

void TVellIconButtonBase::DoDoubleClickAfterSelected(float mouseX, float mouseY)
{
    TVellCompositeComBase::DoDoubleClickAfterSelected(mouseX, mouseY);
    // The icon expects coordinates relative to itself. With the icon at (10, 0), a click at (17,
    // 9) is passed on as (7, 9).
    if (FIcon && FIcon->BoundsRect().contains(QPointF(mouseX, mouseY)))
        FIcon->DoDoubleClickAfterSelected(mouseX - FIcon->Position().x(), mouseY - FIcon->Position().y());
}

bool TVellIconButtonBase::DoExecuteReturnKey()
{
    // The base class's result is dropped and false is returned in every case. The key does the
    // same as a double click on the icon's top left corner.
    TVellCompositeComBase::DoExecuteReturnKey();
    if (FIcon)
        FIcon->DoDoubleClickAfterSelected(0, 0);
    return false;
}

void TVellIconButtonBase::InitSupportedCommands()
{
    IVellInteractiveCommandList* commands = InteractiveCmdsSupported();
    if (!commands)
        return;
    commands->InitVisibilityCmd();
    commands->InitMoveCmd();
    commands->InitScaleCmd();
    // Color() falls back to NoIconColour if this runs before the icon is bound.
    commands->InitSetColorCmd(Color());
}

void TVellIconButtonBase::RefreshRows()
{
    // Setters also run while the component is being built, when the inspector rows are not to be
    // touched yet.
    if (!IsCreateRuning())
        RefreshInspectorPropStates();
}

void TVellIconButtonBase::RefreshInspectorPropStates()
{
    TVellCompositeComBase::RefreshInspectorPropStates();
    if (IsPreview())
        return;
    // Text rows stay visible and are only disabled without text, whereas the badge and frame rows
    // below are hidden altogether.
    for (const char* name : {"Text", "TextFontFamily", "TextSize", "TextColor", "StylesEnum", "TextDirection"})
        EnablePropInInspector(QString::fromLatin1(name), FShowText);
    for (const char* name : {"AlarmColor", "AlarmText"})
        ShowPropInInspector(QString::fromLatin1(name), FShowAlarm, false);
    const bool framed = FStyle != TVellIconButtonStyle2::ibsNone;
    for (const char* name : {"BorderVisible", "Thickness", "BorderColor", "BackgroundColor"})
        ShowPropInInspector(QString::fromLatin1(name), framed, false);
    // A radius matters only to the rectangle, since the circle style is drawn as an ellipse.
    for (const char* name : {"Radius", "RadiusIsPercent"})
        ShowPropInInspector(QString::fromLatin1(name), FStyle == TVellIconButtonStyle2::ibsRectangle, false);
    // Hidden for each style, as the layout sets the size itself.
    ShowPropInInspector(QStringLiteral("SizeLocked"), false, false);
    // Offered while the icon holds no SVG data, and also while no icon part is bound.
    ShowPropInInspector(QStringLiteral("RotationAngle"), !FIcon || FIcon->SvgData().IsEmpty(), false);
}

// ---------------------------------------------------------------- stored form

void TVellIconButtonBase::PropertyToXML(pugi::xml_node comNode)
{
    TVellCompositeComBase::PropertyToXML(comNode);
    WriteXmlPropString("style", EnumToText(FStyle));
    WriteXmlPropString("textDirection", EnumToText(FTextDirection));
    // Stored as a whole number, so an icon size of 24.4 comes back as 24.
    WriteXmlPropInt("iconSize", qint64(RoundEven(FIconSize.Value())));
    WriteXmlPropBool("showText", FShowText);
    WriteXmlPropBool("showAlarm", FShowAlarm);
    // These are the component's own fields, which only XMLToProperty assigns. SetAlarmColor and
    // SetAlarmText change the badge part instead.
    WriteXmlPropInt("AlarmColor", qint64(FAlarmColor));
    WriteXmlPropString("AlarmText", FAlarmText);
}

void TVellIconButtonBase::XMLToProperty(pugi::xml_node comNode)
{
    TVellCompositeComBase::XMLToProperty(comNode);
    // The fields are assigned directly, so reading triggers none of the layout or inspector
    // refreshes that the setters would.
    FStyle = EnumOrFirst<TVellIconButtonStyle2>(ReadXmlPropString("style"));
    FTextDirection = EnumOrFirst<TVellIconLabelDirection>(ReadXmlPropString("textDirection"));
    // Outside its bounds a stored size would draw nothing or flood the page.
    FIconSize.SetValue(std::clamp(float(ReadXmlPropInt64("iconSize")), FIconSize.Min(), FIconSize.Max()));
    FShowText = ReadXmlPropBool("showText");
    FShowAlarm = ReadXmlPropBool("showAlarm");
    FAlarmColor = Fmx::TAlphaColor(ReadXmlPropInt64("AlarmColor"));
    FAlarmText = ReadXmlPropString("AlarmText");
}

void RegisterIconButtonKinds(TVellComKindRegistry& registry)
{
    PLV_COM_KIND(registry, "IconButtonCommon", TVellIconButtonCommon,
                 "Style", "Color", "IconSize", "IconData", "SvgData", "BorderVisible", "Thickness", "RadiusIsPercent",
                 "RotationAngle", "ShowText", "TextDirection", "Text", "TextFontFamily", "TextColor", "TextSize",
                 "StylesEnum", "ShowAlarm", "AlarmColor", "AlarmText", "Radius");
    PLV_COM_KIND(registry, "IconLabel2", TVellIconLabel2, "Radius", "Thickness");
    // The keys are the names PropertyToXML writes, and the values repeat the state the kind's
    // constructor leaves behind. A change to one of the three places has to be carried over to the
    // others.
    PLV_COM_DEFAULTS(registry, "IconLabel2", {"style", "ibsNone"}, {"textDirection", "MiTextBottom"},
                     {"iconSize", "24"}, {"showText", "True"}, {"showAlarm", "False"}, {"AlarmColor", "0"},
                     {"AlarmText", ""});
    PLV_COM_KIND(registry, "IconButton2", TVellIconButton2, "Radius", "Thickness");
    // Differs from IconLabel2 in the circle style and the hidden text, as set in the
    // TVellIconButton2 constructor.
    PLV_COM_DEFAULTS(registry, "IconButton2", {"style", "ibsCircle"}, {"textDirection", "MiTextBottom"},
                     {"iconSize", "24"}, {"showText", "False"}, {"showAlarm", "False"}, {"AlarmColor", "0"},
                     {"AlarmText", ""});
    PLV_COM_KIND(registry, "AlarmIcon2", TVellAlarmIcon2, "Radius", "Thickness");
    // The only one of the three default sets with showAlarm on; like IconButton2 it hides the
    // text.
    PLV_COM_DEFAULTS(registry, "AlarmIcon2", {"style", "ibsNone"}, {"textDirection", "MiTextBottom"},
                     {"iconSize", "24"}, {"showText", "False"}, {"showAlarm", "True"}, {"AlarmColor", "0"},
                     {"AlarmText", ""});
}
