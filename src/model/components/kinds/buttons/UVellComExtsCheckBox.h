#pragma once
// Check boxes: one check box with its caption, and the group whose text
// lines ("[x]Done", "[]Open", "-[]Locked-") are items laid out in columns,
// each toggling on its own in run mode with its own link.
#include "model/components/core/UVellComMarkItem.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComMarkItemsGroup.h"
#include "model/components/core/UVellTextSizeMemo.h"

class TVellCheckBox : public TVellMarkItemCom {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    PLV_TRAITS(Size, "PerState StyleCopy")
    Q_PROPERTY(TRange* GAP READ Gap WRITE SetGap)
    PLV_TRAITS(GAP, "PerState StyleCopy")

public:
    TVellCheckBox(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* Gap() const { return &FGap; }
    void SetGap(TRange* value);

    void FillSupportedEvents(TInteractiveEventList& list) const override;
    void FillEventsAsTarget(TInteractiveEventList& list) const override { AddDefaultEvents(list); }

protected:
    void ResetTextToTypeID() override;
    // An emptied caption stays empty: the box shrinks to its mark.
    void InitDefaultText() override { FText.clear(); }
    void DoTextChanged() override { FitToCaption(); }
    // Grows to hold the mark and the caption; never shrinks while there is a
    // caption.
    void FitToCaption() override;
    void DoPreviewMouseDown() override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    mutable TRange FGap{5, 1, 64, 1};
    TVellTextSizeMemo FMeasuredText;
};

// One line of a check box group: its state and its caption.
struct TCheckItemLine {
    TVellComStatus State = TVellComStatus::MfEnabled;
    QString Caption;
};
TCheckItemLine ParseCheckItemLine(const QString& line);

class TVellCheckBoxGroup : public TVellMarkItemsGroup {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    PLV_TRAITS(Size, "PerState StyleCopy")

public:
    TVellCheckBoxGroup(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);

    // Whether item index is checked now.
    bool IsItemChecked(int index) const { return index >= 0 && index < FSelectedList.size() && FSelectedList[index]; }

    void FillSupportedEvents(TInteractiveEventList& list) const override;

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DoSelectedIndexChanged(int index) override;
    float MinItemHeight(const Fmx::TFont& font) const override;
    float ItemWidth(const Fmx::TFont& font, const QString& line) const override;
    void DrawItem(Fmx::TCanvas& canvas, int index, TMarkItemParams& params) override;
    // No more columns than items, whatever bound was handed over.
    void LimitColumnCount() override;

private:
    void RebuildSelectedList();

    QList<bool> FSelectedList;
};

class TVellComKindRegistry;
void RegisterCheckBoxKinds(TVellComKindRegistry& registry);
