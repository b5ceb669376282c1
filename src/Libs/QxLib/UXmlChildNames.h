#pragma once
// The names of an element's child elements, for code that asks an element
// for many children by name where most are missing (a component leaves out
// every value equal to its kind's default, and reading it asks for each).
// A missing name is answered from a set of hashed names, without walking the
// children; a name that may be there is looked up as FindXmlChild does, so
// the answer is always that of FindXmlChild. Children appended since the
// names were taken are seen: the names are taken again when the element's
// last child differs. Children removed only make a lookup walk.
#include "Libs/QxLib/UXmlKey.h"

#include <pugixml.hpp>

#include <cstdint>
#include <vector>

class TXmlChildNames {
public:
    // The first child element of that name, or an empty node.
    pugi::xml_node Find(pugi::xml_node element, const TXmlKey& name);
    // Forgets the names taken (the element is another or was rebuilt).
    void Reset();

private:
    void Take(pugi::xml_node element);
    bool MayHave(uint32_t hash) const;

    pugi::xml_node FElement;
    pugi::xml_node FLastChild;
    // One bit per hashed name, chosen by the hash's top bits: with the dozen
    // children an element has, most missing names are told by their bit
    // alone, before searching the sorted hashes.
    uint64_t FBits[2] = {0, 0};
    std::vector<uint32_t> FHashes;
};
