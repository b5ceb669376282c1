#include "Libs/QxLib/UXmlChildNames.h"

#include "Libs/QxLib/UXmlHelpers.h"

#include <algorithm>
#include <optional>

namespace {

constexpr uint32_t HashBasis = 2166136261u;
constexpr uint32_t HashPrime = 16777619u;

// Names are ASCII nearly always; the hash of an ASCII name is the same from
// its stored bytes and from the text asked for. Other names have none.
std::optional<uint32_t> AsciiHash(const char* utf8)
{
    uint32_t hash = HashBasis;
    for (const char* c = utf8; *c; ++c) {
        if (static_cast<unsigned char>(*c) >= 0x80)
            return std::nullopt;
        hash = (hash ^ static_cast<unsigned char>(*c)) * HashPrime;
    }
    return hash;
}

std::optional<uint32_t> AsciiHash(QStringView name)
{
    uint32_t hash = HashBasis;
    for (const QChar c : name) {
        // A NUL ends a stored name early: such a text takes the plain walk.
        if (c.unicode() >= 0x80 || c.unicode() == 0)
            return std::nullopt;
        hash = (hash ^ c.unicode()) * HashPrime;
    }
    return hash;
}

} // namespace

void TXmlChildNames::Reset()
{
    FElement = pugi::xml_node();
    FLastChild = pugi::xml_node();
    FHashes.clear();
}

void TXmlChildNames::Take(pugi::xml_node element)
{
    FElement = element;
    FLastChild = element.last_child();
    FHashes.clear();
    for (pugi::xml_node child = element.first_child(); child; child = child.next_sibling())
        if (child.type() == pugi::node_element)
            if (const std::optional<uint32_t> hash = AsciiHash(child.name()))
                FHashes.push_back(*hash);
    std::sort(FHashes.begin(), FHashes.end());
}

bool TXmlChildNames::MayHave(uint32_t hash) const
{
    return std::binary_search(FHashes.begin(), FHashes.end(), hash);
}

pugi::xml_node TXmlChildNames::Find(pugi::xml_node element, const QString& name)
{
    const std::optional<uint32_t> hash = AsciiHash(name);
    if (!hash || !element)
        return FindXmlChild(element, name);
    if (element != FElement || element.last_child() != FLastChild)
        Take(element);
    return MayHave(*hash) ? FindXmlChild(element, name) : pugi::xml_node();
}
