/*
 * Declares a single check box and a group of them, both published to Qt's property system as
 * gadgets. The single box refits its size as soon as its text changes, while the group turns a
 * text change into a layout request. The group's item rectangles, row count and column widths are
 * read from stored members, not worked out on each call. Ranges such as size and gaps are members
 * handed out by pointer, so they stay owned by the component and are valid only as long as it
 * lives.
 */
#pragma once
// Check boxes: one check box with its caption, and the group whose text
// lines ("[x]Done", "[]Open", "-[]Locked-") are items laid out in columns,
// each toggling on its own in run mode with its own link.
#include "components/UVellComExts.h"
#include "components/UVellComInterface.h"
#include "components/UVellTextComponent.h"

// BorderColor, TextHAlignEnum and Text have no accessors declared here: those published names
// resolve to inherited members, so a change to them in a base class reaches this kind too.
class TVellCheckBox : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVellComStatus CheckBoxStatus READ CheckBoxStatus WRITE SetCheckBoxStatus)
    Q_PROPERTY(UVellTypes::TVellTextDirection TextDirection READ TextDirection WRITE SetTextDirection)
    Q_PROPERTY(Fmx::TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    Q_PROPERTY(TRange* GAP READ Gap WRITE SetGap)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(QString Text READ Text WRITE SetText)

public:
    TVellCheckBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TVellComStatus CheckBoxStatus() const { return FStatus; }
    void SetCheckBoxStatus(TVellComStatus value);
    TVellTextDirection TextDirection() const { return FTextDirection; }
    void SetTextDirection(TVellTextDirection value);
    // Returns the member's own address although the method is const: writing through the pointer
    // changes this box without passing through SetSize. Callers must not delete it.
    TRange* Size() const { return &FSize; }
    void SetSize(TRange* value);
    // Published under the name GAP; Qt property names are case-sensitive, so a lookup by name must
    // use that spelling.
    TRange* Gap() const { return &FGap; }
    void SetGap(TRange* value);

    void FillSupportedEvents(TInteractiveEventList& list) const override;
    void FillEventsAsTarget(TInteractiveEventList& list) const override { AddDefaultEvents(list); }

protected:
    void ResetTextToTypeID() override;
    // An emptied caption stays empty: the box shrinks to its mark.
    void InitDefaultText() override { FText.clear(); }
    void DoTextChanged() override { FitSize(); }
    void DoPreviewMouseDown() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void FitSize();

    // A new box starts selected, unlike a group line, whose State starts as MfEnabled.
    TVellComStatus FStatus = TVellComStatus::MfSelected;
    TVellTextDirection FTextDirection = TVellTextDirection::tdRight;
    // Mutable because the const getters return non-const pointers to these two ranges; without it
    // they would not compile.
    mutable TRange FSize{13, 6, 64, 1};
    mutable TRange FGap{5, 1, 64, 1};
    bool FCanLayout = true;
};

// One line of a check box group: its state and its caption.
struct TCheckItemLine {
    TVellComStatus State = TVellComStatus::MfEnabled;
    QString Caption;
};
TCheckItemLine ParseCheckItemLine(const QString& line);

// Callers find the two drag-button rules with a dynamic_cast, so those bases must stay public for
// the cast to succeed.
class TVellCheckBoxGroup : public TVellMultiLinksTextComponent,
                           public IInvalidDragButtonOverRightRule,
                           public IInvalidDragButtonOverTopRule {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(float Height READ Height WRITE SetHeight)
    Q_PROPERTY(float Width READ Width WRITE SetWidth)
    Q_PROPERTY(TRange* RowGap READ RowGap WRITE SetRowGap)
    Q_PROPERTY(TRange* ColumnGap READ ColumnGap WRITE SetColumnGap)
    Q_PROPERTY(TRange* ItemHeight READ ItemHeight WRITE SetItemHeight)
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    Q_PROPERTY(TRange* ColumnCount READ ColumnCount WRITE SetColumnCount)
    Q_PROPERTY(TTextHAlignEnum* TextHAlignEnum READ TextHAlignEnum WRITE SetTextHAlignEnum)
    Q_PROPERTY(UVellTypes::TVellTextDirection TextDirection READ TextDirection WRITE SetTextDirection)
    Q_PROPERTY(Fmx::TAlphaColor BorderColor READ BorderColor WRITE SetBorderColor)
    Q_PROPERTY(QString MultilineText READ MultiLineText WRITE SetMultiLineText)

public:
    TVellCheckBoxGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);

    TRange* RowGap() const { return &FRowGap; }
    void SetRowGap(TRange* value);
    TRange* ColumnGap() const { return &FColumnGap; }
    void SetColumnGap(TRange* value);
    TRange* ItemHeight() const { return &FItemHeight; }
    void SetItemHeight(TRange* value);
    TRange* Size() const { return &FSize; }
    void SetSize(TRange* value);
    TRange* ColumnCount() const { return &FColumnCount; }
    void SetColumnCount(TRange* value);
    TVellTextDirection TextDirection() const { return FTextDirection; }
    void SetTextDirection(TVellTextDirection value);

    // Whether item index is checked now.
    bool IsItemChecked(int index) const { return index >= 0 && index < FSelectedList.size() && FSelectedList[index]; }
    // Hands out the live list, not a copy: a caller that keeps the reference sees later changes,
    // and one that loops over it must not cause the list to change meanwhile.
    const QList<QRectF>& ItemRects() const { return FItemRects; }
    int RowCount() const { return FItemGrid.RowCount(); }
    // Widths are kept as one row of cells, so the row is fixed at 0 and the column is the second
    // index.
    float ColumnWidth(int column) const { return float(FColumnWidths.GetCell(0, column).toDouble()); }
    void LayoutItems();

    // False only for a single column. The count is rounded first: 1.4 counts as 1 and gives false,
    // 1.5 counts as 2 and gives true.
    bool IsInvalidDragButtonOverRight() const override { return std::lround(FColumnCount.Value()) != 1; }
    bool IsInvalidDragButtonOverTop() const override
    {
        // False only when there are exactly as many items as columns, which makes one full row: 3
        // items in 3 columns give false, 4 items in 3 columns give true.
        return FTextItemsList.size() != std::lround(FColumnCount.Value());
    }
    void FillSupportedEvents(TInteractiveEventList& list) const override;
    void FillEventsAsTarget(TInteractiveEventList& list) const override { AddDefaultEvents(list); }

protected:
    void ResetTextToTypeID() override;
    void DoTextChanged() override { RequestLayout(); }
    void DoTextItemsChanged(const QString& value) override;
    void DoSelectedIndexChanged(int index) override;
    void BeforeDrawContent(Fmx::TCanvas& canvas) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void RequestLayout();
    void RebuildSelectedList();

    // These five ranges are mutable so that the const getters above can return writable pointers
    // to them.
    mutable TRange FItemHeight{16, 10, 1000, 1};
    mutable TRange FColumnCount{1, 1, 1000, 1};
    mutable TRange FSize{13, 6, 1000, 1};
    mutable TRange FRowGap{10, 1, 1000, 2};
    mutable TRange FColumnGap{10, 1, 1000, 5};
    float FTextGap = 5;
    TVellTextDirection FTextDirection = TVellTextDirection::tdRight;
    // One flag per item index; an index outside the list reads as unchecked, so with 2 flags both
    // -1 and 2 give false.
    QList<bool> FSelectedList;
    TGridData FItemGrid;
    // ColumnWidth reads row 0 alone, so whatever fills this grid must put the widths there.
    TGridData FColumnWidths;
    QList<QRectF> FItemRects;
    bool FFirstDisplay = true;
    bool FLayoutPending = true;
    bool FCanLayout = true;
};

// A forward declaration is enough because the registry is only passed by reference here.
class TVellComKindRegistry;
void RegisterCheckBoxKinds(TVellComKindRegistry& registry);
