/*
 * Declares three components that work mainly through overridden hooks: the base classes report
 * text changes, presses, drawing, saving and loading, and the overrides here answer. The button
 * builds straight on the text component, while the two radio kinds build on shared mark classes
 * that also serve the check boxes. The free parser is declared beside the group because a group
 * line is stored with its marks and has to be stripped before it is shown.
 */
#pragma once
// Buttons and radio buttons: the rounded button with its text, one radio
// mark with its text, and the radio group whose text lines are items laid
// out in rows and columns, each with its own page link.
#include "model/components/core/UVellComExts.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComMarkItem.h"
#include "model/components/core/UVellComMarkItemsGroup.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UWorkerTypes.h"

// Keeps its radius, border thickness and text colour mode itself, while text, font, fill and
// border colour come from the base class. Changes should go through the setters, which also refit
// or repaint.
class TVellButton : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(UVellTypes::TButtonStatus, ButtonStatus, TButtonStatus::BsNormal)
    PLV_TRAITS(ButtonStatus, "StyleCopy Repaints")
    Q_PROPERTY(bool IsAutoTextColor READ IsAutoTextColor WRITE SetIsAutoTextColor)

public:
    TVellButton(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* Radius() const override { return FRadiusObject.Radius(); }
    void SetRadius(TRange* value) override;
    bool RadiusIsPercent() const override { return FRadiusObject.IsPercent(); }
    void SetRadiusIsPercent(bool value) override;
    const TRadiusObject& RadiusObject() const { return FRadiusObject; }
    // Points at the member itself, so the pointer is good for as long as the button lives.
    // SetThickness is the way in that also refits and repaints.
    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    // The same range under the base class's name, so both property routes read and change one
    // value.
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    bool IsAutoTextColor() const { return FIsAutoTextColor; }
    void SetIsAutoTextColor(bool value);
    // The size reached at the end of construction; later resizing does not alter it.
    QSizeF DefaultSize() const { return {FDefaultWidth, FDefaultHeight}; }
    // The colour the text is drawn in.
    Fmx::TAlphaColor DrawnTextColor() const;

protected:
    void ResetTextToTypeID() override;
    // Leaves the caption empty, unlike ResetTextToTypeID, which fills in the default wording.
    void InitDefaultText() override { FText.clear(); }
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    // AutoSize does not look at word wrap, so a repaint is enough and the size stays.
    void DoTextWordWrapChanged() override { RepaintCom(); }
    void RefreshInspectorPropStates() override;
    void Resize() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void AutoSize();

    float FDefaultWidth = 0;
    float FDefaultHeight = 0;
    TRadiusObject FRadiusObject{this};
    // Mutable because the const getter Thickness() hands out a pointer through which the range can
    // be changed.
    mutable TRange FThickness{1, 1, 16, 1};
    bool FIsAutoTextColor = false;
};

// Adds just the gap to what it inherits: mark size, status and the layout switch come from its
// base classes.
class TVellRadioButton : public TVellMarkItemCom {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    PLV_TRAITS(Size, "PerState StyleCopy")

public:
    TVellRadioButton(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

protected:
    void ResetTextToTypeID() override;
    void DoTextChanged() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoPreviewMouseDown() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    // Grows to a line of text and to the mark with its caption.
    void FitToCaption() override;

private:
    // No setter changes it and it is not saved, so a loaded button has the same 5 as a new one.
    float FGap = 5;
};

// The label of a radio group line: its selection marks removed.
QString ParseRadioItemText(const QString& line);

// Has no data members of its own. Its overrides say how high and wide an item is and how one is
// drawn, and the inherited layout places the items.
class TVellRadioButtonGroup : public TVellMarkItemsGroup {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    PLV_TRAITS(Size, "PerState StyleCopy")

public:
    TVellRadioButtonGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                          int AZOrder);

    void FillSupportedEvents(TInteractiveEventList& list) const override;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    float MinItemHeight(const Fmx::TFont& font) const override;
    float ItemWidth(const Fmx::TFont& font, const QString& line) const override;
    // The index must be a valid position in the item list, as the line is read without a range
    // check.
    void DrawItem(Fmx::TCanvas& canvas, int index, TMarkItemParams& params) override;
};

// A forward declaration is enough, since the registry is passed by reference here.
class TVellComKindRegistry;
void RegisterButtonKinds(TVellComKindRegistry& registry);
