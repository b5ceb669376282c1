#pragma once
// Three text kinds with a shaped frame: the tooltip bubble with its pointer
// in one of eight places, the rounded search box with a magnifier (typed
// into in run mode), and the alert box with a title, a message and up to
// two buttons, each button with its own page link and interaction entry.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellTypes.h"
#include "model/components/core/UWorkerTypes.h"

#include <QPainterPath>

namespace UVellComExtsTipSearchAlert {
Q_NAMESPACE
// Where the tooltip's pointer sits; stored by these names (those of the
// eight handles around a rectangle).
enum class TTooltipDirection { AdLeftTop, AdTop, AdRightTop, AdRight, AdRightBottom, AdBottom, AdLeftBottom, AdLeft };
Q_ENUM_NS(TTooltipDirection)
} // namespace UVellComExtsTipSearchAlert

using UVellComExtsTipSearchAlert::TTooltipDirection;

// The bubble's outline in rect: a body with corners of radius 4 and a
// pointer 9 deep on the named side or corner, starting at the pointer.
QPainterPath BuildBubblePath(TTooltipDirection direction, const QRectF& rect);

// The tooltip's pointer place as the property panel's row of pictures.
class TToolTipDirectionEnum : public TIconEnum {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellComExtsTipSearchAlert::TTooltipDirection TipDirection READ TipDirection WRITE SetTipDirection)
public:
    TToolTipDirectionEnum();
    TTooltipDirection TipDirection() const { return FTipDirection; }
    void SetTipDirection(TTooltipDirection value) { FTipDirection = value; }

private:
    TTooltipDirection FTipDirection = TTooltipDirection::AdLeftBottom;
};

class TVellTooltip : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TToolTipDirectionEnum* TooltipDirection READ TooltipDirectionEnum WRITE SetTooltipDirectionEnum)
    PLV_TRAITS(TooltipDirection, "StyleCopy Repaints")
    PLV_FIELD(UVellComExtsTipSearchAlert::TTooltipDirection, TooltipDirection, TTooltipDirection::AdLeftBottom)
public:
    TVellTooltip(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    TToolTipDirectionEnum* TooltipDirectionEnum() const;
    void SetTooltipDirectionEnum(TToolTipDirectionEnum* value);
    // Where the text goes (before its 6-pixel margin).
    QRectF TextRect() const;

protected:
    void ResetTextToTypeID() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    mutable TToolTipDirectionEnum FTooltipDirectionEnum;
};

class TVellSearchBox : public TVellTextComponent, public IComEdit {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVellComStatus1 Status READ SearchStatus WRITE SetSearchStatus)
    PLV_TRAITS(Status, "PerState StyleCopy")
    PLV_PROPERTY(UVellTypes::TVellTextDirection, TextDirection, TVellTextDirection::tdRight)
    PLV_TRAITS(TextDirection, "StyleCopy Repaints")
public:
    TVellSearchBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TVellComStatus1 SearchStatus() const { return FStatus; }
    void SetSearchStatus(TVellComStatus1 value);
    void SetBorderColor(Fmx::TAlphaColor value) override;
    TRange* Radius() const override { return FRadiusObject.Radius(); }
    void SetRadius(TRange* value) override;
    bool RadiusIsPercent() const override { return FRadiusObject.IsPercent(); }
    void SetRadiusIsPercent(bool value) override;
    float UsedRadius() const { return FRadiusObject.UsedRadiusValue(); }
    // The magnifier as drawn next; null until the next paint makes it.
    const QImage& MagnifierPicture() const { return FIconDrawing; }

    QString PlaceHolder() const override { return QString(); }
    TEditInputModel InputModel() const override { return TEditInputModel::emText; }

protected:
    void ResetTextToTypeID() override { FText.clear(); }
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void Resize() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    TVellComStatus1 FStatus = TVellComStatus1::CsEnabled;
    float FDefaultHeight = 24;
    TRadiusObject FRadiusObject{this};
    QImage FIconDrawing;
};

// An alert's text as shown: the first line is the title, the last (of two
// or more) the buttons between commas, the lines between the message.
struct TAlertText {
    QString Title, Message, Left, Right;
    bool ShowButtons = false, ShowLeft = false, ShowRight = false;
    bool operator==(const TAlertText&) const = default;
};
TAlertText ParseAlertText(const QString& text);

class TVellAlert : public TVellTextComponent, public IInvalidDragButtonOverTopRule {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(UVellTypes::TVellYesAndNo, BtnSelection, TVellYesAndNo::MBNone)
    PLV_TRAITS(BtnSelection, "StyleCopy Repaints")
public:
    TVellAlert(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    const TAlertText& Parts() const { return FParts; }
    // The label of a selection in the property panel's choice list.
    QString GetButtonSelectionText(TVellYesAndNo selection) const;
    bool IsInvalidDragButtonOverTop() const override { return true; }
    // The button rectangles of the last drawing (empty when not drawn).
    QRectF LeftButtonRect() const { return FLeftRect; }
    QRectF RightButtonRect() const { return FRightRect; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void ParseText();

    TAlertText FParts;
    QRectF FLeftRect, FRightRect;
};

class TVellComKindRegistry;
void RegisterTipSearchAlertKinds(TVellComKindRegistry& registry);
