#pragma once
// The stored "controls" element a page's components are built from.
// Stored stacking orders may have gaps or repeats, while the components must
// be built in document order with their positions as orders, at every level.
// A page whose stored orders already are those positions (any page this
// program saved) is built from its own element: the build writes each order
// back unchanged, so a build that fails still leaves the page as stored, and
// a page of thousands of components is not copied for it. Any other page is
// built from a renumbered copy, and its own element is renumbered only once
// the build succeeded.
#include <pugixml.hpp>

class TVellStoredControls {
public:
    explicit TVellStoredControls(pugi::xml_node stored);
    TVellStoredControls(const TVellStoredControls&) = delete;
    TVellStoredControls& operator=(const TVellStoredControls&) = delete;

    // What to build from: the stored element or its renumbered copy.
    pugi::xml_node BuildFrom() const { return FBuildFrom; }
    // After a build that succeeded: the stored orders become positions too.
    void KeepRenumbering();
    // Whether the stored orders already were the positions.
    bool BuildsInPlace() const { return FBuildFrom == FStored; }
    // The deepest nesting of group children below the stored element, as the
    // walk that checked the orders counted it (counting stops beyond the
    // groups' limit).
    int GroupLevels() const { return FGroupLevels; }

    // Every stacking order below parent, at every level, set to its position.
    static void Renumber(pugi::xml_node parent);

private:
    pugi::xml_node FStored;
    pugi::xml_document FCopy;
    pugi::xml_node FBuildFrom;
    int FGroupLevels = 0;
};
