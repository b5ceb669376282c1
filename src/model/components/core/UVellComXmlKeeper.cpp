/*
 * Holds spare XML attributes and children under one "control" root, created on first use, and
 * copies them into an element on writing.
 */
#include "model/components/core/UVellComXmlKeeper.h"

pugi::xml_node TVellComXmlKeeper::KeptRoot()
{
    if (!FKept) {
        FKept = std::make_unique<pugi::xml_document>();
        return FKept->append_child("control");
    }
    return FKept->first_child();
}

void TVellComXmlKeeper::WriteBack(pugi::xml_node element) const
{
    if (!FKept)
        return;
    const pugi::xml_node root = FKept->child("control");
    for (pugi::xml_attribute attr : root.attributes())
        if (!element.attribute(attr.name()))
            element.append_copy(attr);
    // A child name the element already has wins outright; the two are not merged.
    for (pugi::xml_node child : root.children())
        if (!element.child(child.name()))
            element.append_copy(child);
}
