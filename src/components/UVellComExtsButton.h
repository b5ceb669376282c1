/*
 * Declares three text components that keep their settings in their own fields and publish them as
 * properties with a getter and a setter each. Range settings are handed out as pointers to live
 * objects, not as copies, so a reader sees later changes too. Each class overrides the drawing
 * hook and the pair of XML hooks of its base. The group adds a grid, a list of item rectangles and
 * a pending flag, since its items have to be placed before they can be drawn.
 */
#pragma once
// Buttons and radio buttons: the rounded button with its text, one radio
// mark with its text, and the radio group whose text lines are items laid
// out in rows and columns, each with its own page link.
#include "components/UVellComExts.h"
#include "components/UVellComInterface.h"
#include "components/UVellTextComponent.h"
#include "components/UWorkerTypes.h"

// The text is published as MultilineText, and the border settings are split: the radius and its
// percent flag live in FRadiusObject, the thickness in a range of the button's own.
class TVellButton : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(Fmx::TAlphaColor Color READ Color WRITE SetColor)
    Q_PROPERTY(bool IsAutoSize READ IsAutoSize WRITE SetIsAutoSize)
    Q_PROPERTY(bool BorderVisible READ BorderVisible WRITE SetBorderVisible)
    Q_PROPERTY(Fmx::TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(TTextVAlignEnum* TextVAlignEnum READ TextVAlignEnum WRITE SetTextVAlignEnum)
    Q_PROPERTY(bool TextWordWrap READ TextWordwrap WRITE SetTextWordwrap)
    Q_PROPERTY(QString MultilineText READ MultiLineText WRITE SetMultiLineText)
    Q_PROPERTY(UVellTypes::TButtonStatus ButtonStatus READ ButtonStatus WRITE SetButtonStatus)
    Q_PROPERTY(TRange* Radius READ Radius WRITE SetRadius)
    Q_PROPERTY(bool RadiusIsPercent READ RadiusIsPercent WRITE SetRadiusIsPercent)
    Q_PROPERTY(TRange* Thickness READ Thickness WRITE SetThickness)
    Q_PROPERTY(bool IsAutoTextColor READ IsAutoTextColor WRITE SetIsAutoTextColor)

public:
    TVellButton(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TButtonStatus ButtonStatus() const { return FButtonStatus; }
    void SetButtonStatus(TButtonStatus value);
    TRange* Radius() const { return FRadiusObject.Radius(); }
    // The published property has the type TRange*, so the setter takes a pointer as the getter
    // returns one; the two have to stay in step with the Q_PROPERTY line.
    void SetRadius(TRange* value);
    bool RadiusIsPercent() const { return FRadiusObject.IsPercent(); }
    void SetRadiusIsPercent(bool value);
    const TRadiusObject& RadiusObject() const { return FRadiusObject; }
    // Gives out the address of a member. The pointer must not be deleted or outlive the button,
    // and a change made through it does not pass through SetThickness.
    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    bool IsAutoTextColor() const { return FIsAutoTextColor; }
    void SetIsAutoTextColor(bool value);
    // Reads 0 by 0 until the two default fields have been filled in.
    QSizeF DefaultSize() const { return {FDefaultWidth, FDefaultHeight}; }
    // The colour the text is drawn in.
    Fmx::TAlphaColor DrawnTextColor() const;

protected:
    void ResetTextToTypeID() override;
    // Clears the field directly, so DoTextChanged is not run from here.
    void InitDefaultText() override { FText.clear(); }
    void DoTextChanged() override;
    void DoAutoSizeChanged(bool value) override;
    // A change of wrapping asks for a repaint alone; no size is worked out again here.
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
    TButtonStatus FButtonStatus = TButtonStatus::BsNormal;
    // Receives the button while it is still being constructed. The fields declared below it are
    // not initialised at that moment, so its constructor must not reach for them.
    TRadiusObject FRadiusObject{this};
    mutable TRange FThickness{1, 1, 16, 1};
    bool FIsAutoTextColor = false;
};

// One mark with one caption. It adds no Width or Height of its own to the published properties,
// just the Size of the mark, and publishes its text as Text where the other two classes publish
// MultilineText.
class TVellRadioButton : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVellComStatus CheckBoxStatus READ CheckBoxStatus WRITE SetCheckBoxStatus)
    Q_PROPERTY(UVellTypes::TVellTextDirection TextDirection READ TextDirection WRITE SetTextDirection)
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(Fmx::TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    TVellRadioButton(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                     int AZOrder);

    TVellComStatus CheckBoxStatus() const { return FStatus; }
    void SetCheckBoxStatus(TVellComStatus value);
    TVellTextDirection TextDirection() const { return FTextDirection; }
    void SetTextDirection(TVellTextDirection value);
    // Points at the member itself, under the same rules of lifetime and direct writing as the
    // button's Thickness.
    TRange* Size() const { return &FSize; }
    void SetSize(TRange* value);

protected:
    void ResetTextToTypeID() override;
    void DoTextChanged() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoPreviewMouseDown() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void Fit();

    TVellComStatus FStatus = TVellComStatus::MfSelected;
    TVellTextDirection FTextDirection = TVellTextDirection::tdRight;
    // Has neither a published property nor a getter or setter, so nothing outside the class can
    // change it.
    float FGap = 5;
    mutable TRange FSize{13, 6, 1000, 1};
    bool FCanUpdateLayout = true;
};

// The label of a radio group line: its selection marks removed.
QString ParseRadioItemText(const QString& line);

// Arranges the lines of FTextItemsList in the chosen number of columns. A change of the text asks
// for a new layout through RequestLayout, while LayoutRadioItems is the public way to have one at
// once. Both rule interfaces are answered from the column count, the second one together with the
// number of lines.
class TVellRadioButtonGroup : public TVellMultiLinksTextComponent,
                              public IInvalidDragButtonOverRightRule,
                              public IInvalidDragButtonOverTopRule {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(Fmx::TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(int SelectedIndex READ SelectedIndex WRITE SetSelectedIndex)
    Q_PROPERTY(QString MultilineText READ MultiLineText WRITE SetMultiLineText)
    Q_PROPERTY(UVellTypes::TVellTextDirection TextDirection READ TextDirection WRITE SetTextDirection)
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    Q_PROPERTY(TRange* ColumnCount READ ColumnCount WRITE SetColumnCount)
    Q_PROPERTY(TRange* ColumnGap READ ColumnGap WRITE SetColumnGap)
    Q_PROPERTY(TRange* RowGap READ RowGap WRITE SetRowGap)
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)

public:
    TVellRadioButtonGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                          int AZOrder);

    TVellTextDirection TextDirection() const { return FTextDirection; }
    void SetTextDirection(TVellTextDirection value);
    TRange* Size() const { return &FSize; }
    void SetSize(TRange* value);
    TRange* ColumnCount() const { return &FColumnCount; }
    void SetColumnCount(TRange* value);
    TRange* ColumnGap() const { return &FColumnGap; }
    void SetColumnGap(TRange* value);
    TRange* RowGap() const { return &FRowGap; }
    void SetRowGap(TRange* value);
    TRange* ItemHeight() const { return &FItemHeight; }
    void SetItemHeight(TRange* value);
    // Refers to the group's own list; a caller that needs the rectangles beyond the next change
    // has to copy them.
    const QList<QRectF>& ItemRects() const { return FItemRects; }
    // Reads the grid as it stands and does not start a layout, so while one is pending the count
    // can be behind the text and the column count.
    int RowCount() const { return FGridData.RowCount(); }

    // The count is rounded to a whole number before it is compared: 1.4 counts as one column and
    // gives false, 1.6 counts as two and gives true.
    bool IsInvalidDragButtonOverRight() const override { return std::lround(FColumnCount.Value()) != 1; }
    bool IsInvalidDragButtonOverTop() const override
    {
        // False just when the lines fill a single row: three lines in three columns give false,
        // five lines in three columns give true, and so do two lines in one column.
        return FTextItemsList.size() != std::lround(FColumnCount.Value());
    }
    void FillSupportedEvents(TInteractiveEventList& list) const override;
    // As a target the group offers the default events and adds nothing of its own; the events it
    // can raise are listed separately by FillSupportedEvents.
    void FillEventsAsTarget(TInteractiveEventList& list) const override { AddDefaultEvents(list); }
    // Lays the items out now.
    void LayoutRadioItems();

protected:
    void ResetTextToTypeID() override;
    // New text can change the number of items as well as their widths, so a repaint with the old
    // places would not be enough.
    void DoTextChanged() override { RequestLayout(); }
    void DoTextItemsChanged(const QString& value) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void RequestLayout();

    // The const getters return non-const pointers to these ranges, which is what mutable allows. A
    // const group therefore does not protect them from being changed.
    mutable TRange FSize{13, 6, 1000, 1};
    mutable TRange FRowGap{10, 1, 1000, 2};
    mutable TRange FColumnGap{10, 1, 1000, 5};
    mutable TRange FColumnCount{1, 1, 1000, 1};
    mutable TRange FItemHeight{16, 10, 1000, 1};
    float FGap = 5;
    TVellTextDirection FTextDirection = TVellTextDirection::tdRight;
    TGridData FGridData;
    TGridData FGridBounds;
    QList<QRectF> FItemRects;
    bool FCanUpdateLayout = true;
    // Starts true, so a new group counts as not laid out yet.
    bool FLayoutPending = true;
};

// Enough for the reference parameter below; code that calls on the registry has to include its
// header.
class TVellComKindRegistry;
void RegisterButtonKinds(TVellComKindRegistry& registry);
