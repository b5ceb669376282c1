#pragma once
// The names of an element's child elements, for code that asks an element
// for many children by name where most are missing (a component leaves out
// every value equal to its kind's default, and reading it asks for each).
// The names are taken once: each with its hash and the position of the first
// child that holds it. A missing name is answered from a set of hashed
// names, without walking the children; a name that is there is found at its
// position and checked, and only a check that fails walks the children as
// FindXmlChild does, so the answer is always that of FindXmlChild.
//
// No node is kept but the element and its last child, which the caller
// keeps alive while it asks: a kind may remove children while it is read.
// Children appended since the names were taken are seen (the names are taken
// again when the element's last child differs); children removed move the
// later ones to other positions, which the check notices. An element the
// caller holds unchanged skips asking for its last child at every lookup.
#include "base/utils/UXmlKey.h"

#include <pugixml.hpp>

#include <bit>
#include <cstdint>

class TXmlChildNames {
public:
    // The first child element of that name, or an empty node.
    pugi::xml_node Find(pugi::xml_node element, const TXmlKey& name)
    {
        // The common answer, told by one bit without calling into the
        // parser: the element holds no such name and has gained no child.
        if (name.IsPlain() && !HasBit(name.Hash()) && SameNode(element, FElement) && Unchanged(element))
            return NoNode();
        return FindTaking(element, name);
    }
    // Whether the element is the held one whose names were taken and has no
    // child of that name: the common lookup, told with no call at all. False
    // says nothing (Find answers then).
    bool HeldWithout(pugi::xml_node element, const TXmlKey& name) const
    {
        if (!name.IsPlain() || HasBit(name.Hash()) || !SameNode(element, FElement) || !SameNode(element, FHeld))
            return false;
        CheckHeld(element);
        return true;
    }
    // Forgets the names taken (the element is another or was rebuilt), and
    // any element held.
    void Reset();
    // The caller promises that the element gains and loses no child until
    // Release or Reset: a reader that leaves the element it reads as it is.
    // The last child is then no longer asked for at every lookup (a call
    // into the parser each time, as dear as the rest of a missing lookup).
    void Hold(pugi::xml_node element) { FHeld = element; }
    void Release() { FHeld = pugi::xml_node(); }

    // An empty node and the test for one, made and told without a call into
    // the parser: most lookups answer with the one and ask the other.
    static pugi::xml_node NoNode() { return std::bit_cast<pugi::xml_node>(static_cast<void*>(nullptr)); }
    static bool IsNode(pugi::xml_node node) { return std::bit_cast<const void*>(node) != nullptr; }

private:
    // A node is a handle of one pointer: two are the same node exactly when
    // their bytes are equal, compared here without a call.
    static bool SameNode(pugi::xml_node a, pugi::xml_node b)
    {
        return std::bit_cast<const void*>(a) == std::bit_cast<const void*>(b);
    }
    // Whether the element, the one whose names were taken, holds the
    // children it held then (or the same ones, in the same places).
    bool Unchanged(pugi::xml_node element) const
    {
        if (SameNode(element, FHeld)) {
            CheckHeld(element);
            return true;
        }
        return SameNode(element.last_child(), FLastChild);
    }
#ifdef NDEBUG
    static void CheckHeld(pugi::xml_node) {}
#else
    // Debug builds test the promise, so that every test reading an element
    // in place proves it.
    void CheckHeld(pugi::xml_node element) const;
#endif
    bool HasBit(uint32_t hash) const
    {
        const uint32_t bit = BitOf(hash);
        return (FBits[bit >> 6] >> (bit & 63)) & 1;
    }
    // Which of the 128 bits a hash sets.
    static uint32_t BitOf(uint32_t hash) { return hash >> 25; }

    pugi::xml_node FindTaking(pugi::xml_node element, const TXmlKey& name);
    // The first child of the name, for a name whose bit is set.
    pugi::xml_node FindHeld(pugi::xml_node element, const TXmlKey& name) const;
    void Take(pugi::xml_node element);
    void Add(uint32_t hash, uint32_t place);

    // An element holds a dozen children or so; the names of the first ones
    // are kept in place, so that taking them allocates nothing.
    static constexpr int HeldNames = 16;
    // The place of a name held by more than one child (or sharing its hash
    // with another name), or at a place too far to note: found by the walk.
    static constexpr uint8_t WalkPlace = 0;

    pugi::xml_node FElement;
    pugi::xml_node FLastChild;
    pugi::xml_node FHeld;
    // One bit per hashed name, chosen by the hash's top bits: with the dozen
    // children an element has, most missing names are told by their bit
    // alone, before the names held are looked at.
    uint64_t FBits[2] = {0, 0};
    // The hashes of the first names, each with the position among all the
    // element's children of the first child holding it, plus one.
    uint32_t FHashes[HeldNames] = {};
    uint8_t FPlaces[HeldNames] = {};
    uint8_t FCount = 0;
    // Whether every hashed name is held (else one not held takes the walk).
    bool FComplete = true;
};
