#pragma once
// A page's root group as the components its content document writes and
// builds.
#include "model/document/UVellPageComponents.h"

class TVellRootGroup;

class TVellRootGroupPageComponents : public IVellPageComponents {
public:
    explicit TVellRootGroupPageComponents(TVellRootGroup& root) : FRoot(root) {}

    QList<TVellComponent*> PageComs() const override;
    int AllComsCount() const override;
    // Builds with the stored IDs and stacking order, without offset.
    void CreateComsFromControls(pugi::xml_node controls) override;
    // The same, for controls whose group levels were counted already.
    void CreateComsFromCountedControls(pugi::xml_node controls, int groupLevels);

private:
    TVellRootGroup& FRoot;
};
