#pragma once
// The two action bars of the mobile widget set: the top bar, a title between
// a back icon and a menu icon that each have their own page link, and the
// contextual bar with its check mark, selection count and edit icons.
#include "model/components/core/UVellPaintedProperty.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "model/components/core/UVellTextComponent.h"

#include <QImage>

class TVellTopActionBar : public TVellTextComponent, public IInnerInteractiveCom {
    Q_GADGET
    PLV_PUBLISHED
    PLV_PROPERTY(bool, ShowBack, true)
    PLV_TRAITS(ShowBack, "StyleCopy Repaints")
    PLV_PROPERTY(bool, ShowMenu, true)
    PLV_TRAITS(ShowMenu, "StyleCopy Repaints")
    PLV_PROPERTY(Fmx::TAlphaColor, IconColor, 0xFF000000)
    PLV_TRAITS(IconColor, "PerState StyleCopy Repaints")

public:
    TVellTopActionBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer,
                      int AZOrder);

    static constexpr float IconSize = 24;
    // The hot spots of the last drawing: back, menu (empty when hidden).
    QRectF BackArea() const { return FAreas[0]; }
    QRectF MenuArea() const { return FAreas[1]; }

protected:
    void ResetTextToTypeID() override;
    // An emptied title stays empty.
    void DoTextItemsChanged(const QString& value) override { FText = value; }
    void InitDefaultText() override { ResetTextToTypeID(); }
    void DrawContent(Fmx::TCanvas& canvas) override;
    void PropertyToXML(pugi::xml_node comNode) override;
    void XMLToProperty(pugi::xml_node comNode) override;

private:
    void TitleLinks();
    void SetIconArea(Fmx::TCanvas& canvas, int index, const QRectF& icon, bool shown);

    QRectF FAreas[2];
};

class TVellContextBar : public TVellTextComponent {
    Q_GADGET
    PLV_PUBLISHED

public:
    TVellContextBar(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);
    // What the last drawing showed, by name: "check", "divider", "cut",
    // "paste", "selectAll", "title".
    const QStringList& DrawnParts() const { return FDrawnParts; }

protected:
    void ResetTextToTypeID() override;
    void DoTextItemsChanged(const QString& value) override;
    void DrawContent(Fmx::TCanvas& canvas) override;

private:
    QImage FCutBmp, FPasteBmp, FSelectAllBmp, FCheckMarkBmp;
    QStringList FDrawnParts;
};

class TVellComKindRegistry;
void RegisterActionBarKinds(TVellComKindRegistry& registry);
