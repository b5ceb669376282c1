#include "base/core/NestingLimits.h"

#include "base/core/Error.h"

#include <pugixml.hpp>

#include <algorithm>

void CheckJsonNesting(const char* text, size_t size, int maxDepth)
{
    const qsizetype at = JsonTooDeepAt(text, size, maxDepth);
    if (at >= 0)
        throw EJsonError(QStringLiteral("Invalid JSON at offset %1: nested deeper than %2 levels").arg(at).arg(maxDepth));
}

namespace {

// The library's own walk follows sibling and parent links, so no stack grows
// with the depth, and it costs one call per node: a page of thousands of
// components is walked before every save to choose its indent.
class TDepthWalker : public pugi::xml_tree_walker {
public:
    explicit TDepthWalker(int limit) : FLimit(limit) {}
    bool for_each(pugi::xml_node& node) override
    {
        if (node.type() != pugi::node_element)
            return true;
        FDeepest = std::max(FDeepest, depth() + 1);
        return FDeepest <= FLimit;
    }
    int Deepest() const { return FDeepest; }

private:
    int FLimit;
    int FDeepest = 0;
};

} // namespace

int XmlNestingDepth(const pugi::xml_node& node, int limit)
{
    TDepthWalker walker(limit);
    pugi::xml_node root = node; // a handle: walking does not change the tree
    root.traverse(walker);
    return walker.Deepest();
}

void CheckXmlNesting(const pugi::xml_node& node, const QString& what, int maxDepth)
{
    if (XmlNestingDepth(node, maxDepth) > maxDepth)
        throw EKarvexError(QStringLiteral("%1 cannot be read: its elements are nested deeper than %2 levels.")
                               .arg(what)
                               .arg(maxDepth));
}

const char* XmlIndentFor(const pugi::xml_node& node)
{
    constexpr int MaxIndentedDepth = 32;
    return XmlNestingDepth(node, MaxIndentedDepth) > MaxIndentedDepth ? "" : "  ";
}
