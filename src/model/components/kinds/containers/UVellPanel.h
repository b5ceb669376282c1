#pragma once
// The plain panel ("Panel"): a filled rectangle the user drops components
// into. Its border is drawn by a "Border" child that fills it and lies in
// front of the other children except while the panel is being edited, so
// that the frame stays on top of whatever the user placed inside.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPanelGroupBase.h"

class TVellBorder;

class TVellPanel : public TVellPanelGroupBase, public ICompositeCom {
    Q_GADGET
    PLV_PUBLISHED
    Q_PROPERTY(UVellTypes::TVellStrokeDash DashMode READ DashMode WRITE SetDashMode)
    PLV_TRAITS(DashMode, "PerState StyleCopy")

public:
    // The thickest border a panel takes, new or stored.
    static constexpr float MaxThickness = 16;

    TVellPanel(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    TRange* Thickness() const { return &FThickness; }
    void SetThickness(TRange* value);
    TRange* ThicknessRange() const override { return Thickness(); }
    void SetThicknessRange(TRange* value) override { SetThickness(value); }
    TVellStrokeDash DashMode() const { return FDashMode; }
    void SetDashMode(TVellStrokeDash value);
    void SetBorderColor(Fmx::TAlphaColor value) override;
    void SetBorderVisible(bool value) override;
    // Off: hiding or showing the panel reaches only its border layer (pop-up
    // contents show their own children).
    void SetIsRecursionSetChildIsShow(bool value) { FIsRecursionSetChildIsShow = value; }
    TVellBorder* BorderLayer() const { return FBorderLayer; }
    // The hint the panel shows now, empty for none.
    QString HintText() const;

    void doCreateNewComChildren() override;
    void doAfterNewComCreated() override;
    QRectF GetContentAbsoluteBounds() const override { return AbsoluteRect(); }
    bool IsCanEditChildren() const override { return true; }
    bool IsCanTransToPopup() const override { return true; }
    bool IsCanTransToMaster() const override { return true; }

protected:
    void doSetIsEditing(bool value) override;
    void DoSetIsShow(bool value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void ApplyBorderLayer();
    bool IsEmptyPanel() const;

    TVellBorder* FBorderLayer = nullptr;
    mutable TRange FThickness{1, 1, MaxThickness, 1};
    TVellStrokeDash FDashMode = TVellStrokeDash::SdSolid;
    bool FIsRecursionSetChildIsShow = true;
};

class TVellComKindRegistry;
void RegisterPanelKinds(TVellComKindRegistry& registry);
