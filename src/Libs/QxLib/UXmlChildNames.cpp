#include "Libs/QxLib/UXmlChildNames.h"


#include <algorithm>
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

pugi::xml_node FindNamed(pugi::xml_node element, const TXmlKey& name)
{
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element && name.NamesStored(child.name()))
            return child;
    return {};
}

} // namespace

void TXmlChildNames::Reset()
{
    FElement = pugi::xml_node();
    FLastChild = pugi::xml_node();
    FBits[0] = FBits[1] = 0;
    FHashes.clear();
}

void TXmlChildNames::Take(pugi::xml_node element)
{
    FElement = element;
    FLastChild = element.last_child();
    FBits[0] = FBits[1] = 0;
    FHashes.clear();
    // An element holds a dozen children or so: room for them at once.
    if (FHashes.capacity() == 0)
        FHashes.reserve(16);
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            if (const std::optional<uint32_t> hash = AsciiHash(child.name())) {
                FBits[BitOf(*hash) >> 6] |= uint64_t(1) << (BitOf(*hash) & 63);
                FHashes.push_back(*hash);
            }
    std::sort(FHashes.begin(), FHashes.end());
}

bool TXmlChildNames::MayHave(uint32_t hash) const
{
    return HasBit(hash) && std::binary_search(FHashes.begin(), FHashes.end(), hash);
}

pugi::xml_node TXmlChildNames::FindTaking(pugi::xml_node element, const TXmlKey& name)
{
    // A NUL ends a stored name early: such a text takes the plain walk.
    if (!name.IsPlain() || !element)
        return FindNamed(element, name);
    if (element != FElement || element.last_child() != FLastChild)
        Take(element);
    return MayHave(name.Hash()) ? FindNamed(element, name) : pugi::xml_node();
}
