#include "base/utils/UXmlChildNames.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// Names are ASCII nearly always, and a key hashes an ASCII name as these
// bytes are hashed here. Other stored names have no hash: no ASCII key can
// name them, and other keys take the plain walk.
std::optional<uint32_t> AsciiHash(const char* utf8)
{
    uint32_t hash = TXmlKey::HashBasis;
    for (const char* c = utf8; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80)
            return std::nullopt;
        hash = TXmlKey::HashStep(hash, char16_t(static_cast<unsigned char>(*c)));
    }
    return hash;
}

bool IsNamed(pugi::xml_node child, const TXmlKey& name)
{
    return child.type() == pugi::node_element && name.NamesStored(child.name());
}

pugi::xml_node FindNamed(pugi::xml_node element, const TXmlKey& name)
{
    for (pugi::xml_node child = element.first_child(); TXmlChildNames::IsNode(child); child = child.next_sibling())
        if (IsNamed(child, name))
            return child;
    return {};
}

} // namespace

void TXmlChildNames::Reset()
{
    FElement = pugi::xml_node();
    FLastChild = pugi::xml_node();
    FHeld = pugi::xml_node();
    FBits[0] = FBits[1] = 0;
    FCount = 0;
    FComplete = true;
}

void TXmlChildNames::Add(uint32_t hash, uint32_t place)
{
    const uint32_t bit = BitOf(hash);
    uint64_t& word = FBits[bit >> 6];
    const uint64_t mask = uint64_t(1) << (bit & 63);
    if (word & mask) {
        // A second child of the name, or of another name of that hash.
        for (int i = 0; i < FCount; ++i)
            if (FHashes[i] == hash) {
                FPlaces[i] = WalkPlace;
                return;
            }
    }
    word |= mask;
    if (FCount == HeldNames) {
        FComplete = false;
        return;
    }
    FHashes[FCount] = hash;
    FPlaces[FCount] = place <= UINT8_MAX ? uint8_t(place) : WalkPlace;
    ++FCount;
}

#ifndef NDEBUG
void TXmlChildNames::CheckHeld(pugi::xml_node element) const
{
    if (!SameNode(element.last_child(), FLastChild)) {
        std::fprintf(stderr, "TXmlChildNames: an element held unchanged gained or lost a child\n");
        std::abort();
    }
}
#endif

void TXmlChildNames::Take(pugi::xml_node element)
{
    // Taking the names again keeps the element held, if it is.
    const pugi::xml_node held = FHeld;
    Reset();
    FHeld = held;
    FElement = element;
    FLastChild = element.last_child();
    uint32_t place = 1;
    for (pugi::xml_node child = element.first_child(); IsNode(child); child = child.next_sibling(), ++place)
        if (child.type() == pugi::node_element)
            if (const std::optional<uint32_t> hash = AsciiHash(child.name()))
                Add(*hash, place);
}

pugi::xml_node TXmlChildNames::FindHeld(pugi::xml_node element, const TXmlKey& name) const
{
    const uint32_t hash = name.Hash();
    for (int i = 0; i < FCount; ++i) {
        if (FHashes[i] != hash)
            continue;
        if (FPlaces[i] == WalkPlace)
            break;
        pugi::xml_node child = element.first_child();
        for (uint32_t at = 1; at < FPlaces[i] && IsNode(child); ++at)
            child = child.next_sibling();
        // Where nothing before the child was removed, it is the first of
        // its name: no child of the name came before it when the names were
        // taken, and one appended since would have made them be taken again.
        // Where something was, the child there now is another one.
        if (IsNode(child) && IsNamed(child, name))
            return child;
        break;
    }
    // Only a name the bits told apart from no other reaches here unheld.
    return FComplete && std::find(FHashes, FHashes + FCount, hash) == FHashes + FCount ? NoNode()
                                                                                    : FindNamed(element, name);
}

pugi::xml_node TXmlChildNames::FindTaking(pugi::xml_node element, const TXmlKey& name)
{
    // A NUL ends a stored name early: such a text takes the plain walk.
    if (!name.IsPlain() || !IsNode(element))
        return FindNamed(element, name);
    if (!SameNode(element, FElement) || !Unchanged(element))
        Take(element);
    return HasBit(name.Hash()) ? FindHeld(element, name) : NoNode();
}
