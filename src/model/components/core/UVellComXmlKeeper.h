#pragma once
// Keeps what a component did not understand of the element it was read from
// (the values of kinds that are not built yet, newer attributes, elements of
// subsystems that are not there), so that reading and writing a page never
// loses data: it is added back to every element the component writes, unless
// the component wrote an attribute or element of that name itself.
#include <pugixml.hpp>

#include <memory>

class TVellComXmlKeeper {
public:
    // Copies the attributes and child elements of the element that were not
    // used: attributeUsed(const char* name) and elementUsed(pugi::xml_node
    // child) answer for each. Nearly every element is understood whole, so
    // the names are looked at once, called in place, and nothing is made
    // unless something is left over.
    template <class AttributeUsed, class ElementUsed>
    void Keep(pugi::xml_node element, const AttributeUsed& attributeUsed, const ElementUsed& elementUsed);
    // The reader found every attribute of the element used, and the element
    // stays as it is until the next Keep: that Keep looks at its children
    // only. Any Keep forgets the note, as does ForgetAttributesUsed.
    void NoteAttributesUsed(pugi::xml_node element) { FAttributesUsedOf = element; }
    void ForgetAttributesUsed() { FAttributesUsedOf = pugi::xml_node(); }
    void WriteBack(pugi::xml_node element) const;
    bool IsEmpty() const { return !FKept; }
    void Clear() { FKept.reset(); }

private:
    // The element of the kept copy, made on the first thing kept.
    pugi::xml_node KeptRoot();

    std::unique_ptr<pugi::xml_document> FKept;
    pugi::xml_node FAttributesUsedOf;
};

template <class AttributeUsed, class ElementUsed>
void TVellComXmlKeeper::Keep(pugi::xml_node element, const AttributeUsed& attributeUsed,
                             const ElementUsed& elementUsed)
{
    FKept.reset();
    const bool attributesUsed = element == FAttributesUsedOf;
    FAttributesUsedOf = pugi::xml_node();
    if (!attributesUsed)
        for (pugi::xml_attribute attr = element.first_attribute(); attr; attr = attr.next_attribute())
            if (!attributeUsed(attr.name()))
                KeptRoot().append_copy(attr);
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && !elementUsed(child))
            KeptRoot().append_copy(child);
}
