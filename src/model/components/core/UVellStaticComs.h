#pragma once
// Components that are decoration only: they take no mouse input and take
// part in neither links nor interactions.
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellPaintedProperty.h"

class TVellStaticComBase : public TVellComponent {
public:
    TVellStaticComBase(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                       int AZOrder);
};

// A plain rectangular border; other kinds use a "Border" child as their
// border layer.
class TVellBorder : public TVellStaticComBase {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(float, Thickness, 1)
    PLV_TRAITS(Thickness, "PerState StyleCopy Repaints")
    PLV_PROPERTY(UVellTypes::TVellStrokeDash, DashMode, TVellStrokeDash::SdSolid)
    PLV_TRAITS(DashMode, "PerState StyleCopy Repaints")

public:
    TVellBorder(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);


protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    QString GetDisplayName() const override { return FTypeID; }
};

// The dash style of a stored name; any other name gives SdSolid.
TVellStrokeDash StrToStrokeDash(const QString& name);

class TVellComKindRegistry;
// Registers the kinds of this unit with the component factory.
void RegisterStaticComKinds(TVellComKindRegistry& registry);
