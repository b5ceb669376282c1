#pragma once
// Keeps what a component did not understand of the element it was read from
// (the values of kinds that are not built yet, newer attributes, elements of
// subsystems that are not there), so that reading and writing a page never
// loses data: it is added back to every element the component writes, unless
// the component wrote an attribute or element of that name itself.
#include <QSet>
#include <QString>
#include <pugixml.hpp>

#include <functional>
#include <memory>

class TVellComXmlKeeper {
public:
    // Whether the component used an attribute or element of that name.
    using TNameUsed = std::function<bool(const char* name)>;
    // Copies the attributes and child elements of the element whose names
    // were not used.
    void Keep(pugi::xml_node element, const TNameUsed& attributeUsed, const TNameUsed& elementUsed);
    void WriteBack(pugi::xml_node element) const;
    bool IsEmpty() const { return !FKept; }
    void Clear() { FKept.reset(); }

private:
    std::unique_ptr<pugi::xml_document> FKept;
};
