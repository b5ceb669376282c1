#include "components/UVellComXmlKeeper.h"

void TVellComXmlKeeper::Keep(pugi::xml_node element, const QSet<QString>& usedAttributes,
                             const QSet<QString>& usedElements)
{
    FKept.reset();
    auto kept = std::make_unique<pugi::xml_document>();
    pugi::xml_node root = kept->append_child("control");
    for (pugi::xml_attribute attr : element.attributes())
        if (!usedAttributes.contains(QString::fromUtf8(attr.name())))
            root.append_copy(attr);
    for (pugi::xml_node child : element.children())
        if (child.type() == pugi::node_element && !usedElements.contains(QString::fromUtf8(child.name())))
            root.append_copy(child);
    if (root.first_attribute() || root.first_child())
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
