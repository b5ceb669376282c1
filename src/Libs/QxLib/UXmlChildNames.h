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

#include <bit>
#include <cstdint>
#include <vector>

class TXmlChildNames {
public:
    // The first child element of that name, or an empty node.
    pugi::xml_node Find(pugi::xml_node element, const TXmlKey& name)
    {
        // The common answer, told by one bit without calling into the
        // parser: the element holds no such name and has gained no child.
        if (name.IsPlain() && !HasBit(name.Hash()) && SameNode(element, FElement) &&
            SameNode(element.last_child(), FLastChild))
            return pugi::xml_node();
        return FindTaking(element, name);
    }
    // Forgets the names taken (the element is another or was rebuilt).
    void Reset();

private:
    // A node is a handle of one pointer: two are the same node exactly when
    // their bytes are equal, compared here without a call.
    static bool SameNode(pugi::xml_node a, pugi::xml_node b)
    {
        return std::bit_cast<const void*>(a) == std::bit_cast<const void*>(b);
    }
    bool HasBit(uint32_t hash) const
    {
        const uint32_t bit = BitOf(hash);
        return (FBits[bit >> 6] >> (bit & 63)) & 1;
    }
    // Which of the 128 bits a hash sets.
    static uint32_t BitOf(uint32_t hash) { return hash >> 25; }
    pugi::xml_node FindTaking(pugi::xml_node element, const TXmlKey& name);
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
