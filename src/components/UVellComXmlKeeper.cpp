/*
 * Copies an element's unused attributes and child elements into a private document and later adds
 * them to a written element. Names decide both ways: a name the component used is not kept, and
 * one already present in the target is not overwritten.
 */
#include "components/UVellComXmlKeeper.h"

void TVellComXmlKeeper::Keep(pugi::xml_node element, const TNameUsed& attributeUsed, const TNameUsed& elementUsed)
{
    // Dropped first, so that an element understood whole leaves nothing over from an earlier call.
    FKept.reset();
    auto unusedChild = [&elementUsed](pugi::xml_node child) {
        // Text and comments directly under the element are not kept, only child elements.
        return child.type() == pugi::node_element && !elementUsed(child.name());
    };
    // Nearly every element is understood whole: then nothing is made.
    bool any = false;
    for (pugi::xml_attribute attr : element.attributes())
        any = any || !attributeUsed(attr.name());
    for (pugi::xml_node child : element.children())
        any = any || unusedChild(child);
    if (!any)
        return;
    auto kept = std::make_unique<pugi::xml_document>();
    // WriteBack looks this root up by the same name, so both must change together.
    pugi::xml_node root = kept->append_child("control");
    for (pugi::xml_attribute attr : element.attributes())
        if (!attributeUsed(attr.name()))
            root.append_copy(attr);
    for (pugi::xml_node child : element.children())
        if (unusedChild(child))
            root.append_copy(child);
    FKept = std::move(kept);
}

void TVellComXmlKeeper::WriteBack(pugi::xml_node element) const
{
    if (!FKept)
        return;
    const pugi::xml_node root = FKept->child("control");
    for (pugi::xml_attribute attr : root.attributes())
        if (!element.attribute(attr.name()))
            element.append_copy(attr);
    for (pugi::xml_node child : root.children())
        if (!element.child(child.name()))
            element.append_copy(child);
}
