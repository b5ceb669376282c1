#pragma once
// Page controls: the row of dots that shows which of several pages is
// visible. The older kind is a fixed row of five dots; the configurable one
// has a number of dots, their size and gap, round or square dots, colours
// and a selected dot, each dot with its own link and interactions.
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellUnmadeItemLinks.h"

class TVellPageControl : public TVellComponent {
public:
    TVellPageControl(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
};

class TVellPageControl2 : public TVellComponent, public IInnerInteractiveCom {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(Fmx::TAlphaColor, SelectedColor, 0xFF41C7DB)
    PLV_TRAITS(SelectedColor, "StyleCopy Repaints")
    Q_PROPERTY(TRange* ColumnCount READ ColumnCount WRITE SetColumnCount)
    PLV_TRAITS(ColumnCount, "StyleCopy")
    PLV_PROPERTY(int, SelectedIndex, 3)
    PLV_TRAITS(SelectedIndex, "Repaints")
    Q_PROPERTY(QStringList Items READ Items)
    Q_PROPERTY(TRange* Gap READ Gap WRITE SetGap)
    PLV_TRAITS(Gap, "PerState StyleCopy")
    Q_PROPERTY(TRange* Size READ Size WRITE SetSize)
    PLV_TRAITS(Size, "PerState StyleCopy")
    PLV_PROPERTY(UVellTypes::TVellPageControlShape, PageContrlShape, TVellPageControlShape::stRound)
    PLV_TRAITS(PageContrlShape, "StyleCopy Repaints")

public:
    TVellPageControl2(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

    TRange* ColumnCount() const { return &FColumnCount; }
    void SetColumnCount(TRange* value);
    // "1" to the number of dots.
    QStringList Items() const;
    TRange* Gap() const { return &FGap; }
    void SetGap(TRange* value);
    TRange* Size() const { return &FSize; }
    void SetSize(TRange* value);
    int DotCount() const { return int(std::trunc(FColumnCount.Value())); }
    float StartLeft() const { return FStartLeft; }

protected:
    void DrawContent(Fmx::TCanvas& canvas) override;
    // The dots set their areas while drawing.
    void SyncDefaultLinkArea(Fmx::TCanvas&) override {}
    void DoPreviewLinkMouseDown(int linkIndex) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;
    void DoLinksMade() override;
    int UnmadeLinkCount() const override { return FUnmadeLinks.Count(); }

private:
    void CalcWidth();
    // A link and an entry for each dot, titled with its number.
    void SyncLinks();
    // Painting gives each dot's link and entry the area it covers.
    void SetDotArea(int index, const QRectF& area);

    mutable TRange FColumnCount{5, 1, 20, 1};
    mutable TRange FGap{30, 1, 200, 1};
    mutable TRange FSize{10, 5, 200, 1};
    float FStartLeft = 0;
    // What the dots gave their links while these were not made.
    TVellUnmadeItemLinks FUnmadeLinks;
};

class TVellComKindRegistry;
void RegisterPageControlKinds(TVellComKindRegistry& registry);
