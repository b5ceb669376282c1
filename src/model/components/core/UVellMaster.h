#pragma once
// A master instance: a read-only group that shows a copy of a master page of
// the project. It stores only the master's ID; its children are built afresh
// from the master each time the page is read (see the group's building of
// nested children), so that a change of the master shows on every page.
#include "model/components/kinds/containers/UVellCreateChildableGroup.h"

class TVellMaster : public TVellCreateChildableGroup {
public:
    TVellMaster(IVellGroup* AParentGroup, const QString& AComTypeID, IPageWorkerLayer* APageLayer, int AZOrder);

    // The master's title; "Master" until the instance has read its master.
    const QString& MasterName() const { return FMasterName; }

    // Takes the master's size (capped like every stored side) and title.
    // A master missing from the project changes nothing here: the instance
    // keeps the content it stored. The document makes lost masters again
    // when a page's content is first read, before any instance is built
    // from it (see model/document/UVellLostMasters.h).
    void XMLToProperty(pugi::xml_node comNode) override;
    QSizeF GetMinSize() const override;
    // Made new on the canvas: the editor never enters it for group editing.
    void CreateDefaultChildren() override;
    // Link, remark and comment belong to the master's own components, and
    // the size is the master's.
    void RefreshInspectorPropStates() override;

    // The largest side a master gives its instances.
    static constexpr int MaxMasterSide = 6000;
    static int CapMasterSide(int value) { return value > MaxMasterSide - 1 ? MaxMasterSide : value; }

protected:
    // An instance is never entered for editing, so it shows hover and
    // selection as one component does, not as a group does; its dashed pink
    // frame tells it apart from components placed on the page itself.
    void DrawSelectionState(Fmx::TCanvas& canvas) override;
    void DrawHoverFrame(Fmx::TCanvas& canvas) override;
    void DrawSelectedFrame(Fmx::TCanvas& canvas) override;

private:
    QString FMasterName;
};

class TVellComKindRegistry;
void RegisterMasterKinds(TVellComKindRegistry& registry);
