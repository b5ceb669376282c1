#pragma once
// The components of a page as its content document sees them: what it
// writes into its "controls" element and what builds components from it.
// The page's root group stands behind this on the editing canvas.
#include <QList>
#include <pugixml.hpp>

class TVellComponent;

class IVellPageComponents {
public:
    virtual ~IVellPageComponents() = default;
    // The components directly on the page, in stacking order; each writes
    // its own children.
    virtual QList<TVellComponent*> PageComs() const = 0;
    // Every component of the page, at all levels.
    virtual int AllComsCount() const = 0;
    // Builds the page's components from the children of a "controls"
    // element.
    virtual void CreateComsFromControls(pugi::xml_node controls) = 0;
};
