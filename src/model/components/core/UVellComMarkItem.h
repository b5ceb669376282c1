#pragma once
// A mark with its caption: what the single check box and the single radio
// button share (the state, the caption's side of the mark, the mark's size
// and how these are stored). The kinds pick the mark and how the box fits
// its caption.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/core/UVellTextDrawing.h"

class TVellMarkItemCom : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVellComStatus CheckBoxStatus READ CheckBoxStatus WRITE SetCheckBoxStatus DESIGNABLE false)
    PLV_TRAITS(CheckBoxStatus, "PerState StyleCopy")
    Q_PROPERTY(UVellTypes::TVellTextDirection TextDirection READ TextDirection WRITE SetTextDirection DESIGNABLE false)
    PLV_TRAITS(TextDirection, "StyleCopy Repaints")
    PLV_FIELD(UVellTypes::TVellTextDirection, TextDirection, TVellTextDirection::tdRight)

public:
    TVellComStatus CheckBoxStatus() const { return FStatus; }
    void SetCheckBoxStatus(TVellComStatus value);
    TRange* Size() const { return &FSize; }
    void SetSize(TRange* value);

protected:
    TVellMarkItemCom(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder,
                     float maxMarkSize);

    // Grows the box to hold the mark and the caption.
    virtual void FitToCaption() = 0;
    // The whole box as one item, the mark and checked state from the state.
    TMarkItemParams ItemParams() const;

    void WriteStateAndDirection();
    void WriteMarkSize();
    // Reads the state, the side and the size without fitting in between.
    void ReadMarkProps();

    TVellComStatus FStatus = TVellComStatus::MfSelected;
    mutable TRange FSize;
    bool FCanLayout = true;
};

// Whether a state shows the mark checked.
bool IsCheckedStatus(TVellComStatus state);
