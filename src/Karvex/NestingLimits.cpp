/*
 * Guards against documents nested too deeply, throwing for JSON and XML that pass a given depth.
 * The XML checks share XmlNestingDepth, which stops as soon as the limit is passed, so its result
 * is exact only up to that limit.
 */
#include "Karvex/NestingLimits.h"

#include "Karvex/Error.h"

#include <pugixml.hpp>

void CheckJsonNesting(const char* text, size_t size, int maxDepth)
{
    const qsizetype at = JsonTooDeepAt(text, size, maxDepth);
    if (at >= 0)
        throw EJsonError(QStringLiteral("Invalid JSON at offset %1: nested deeper than %2 levels").arg(at).arg(maxDepth));
}

int XmlNestingDepth(const pugi::xml_node& node, int limit)
{
    // Elements directly below the node count as level 1 and the node itself does not count: for a
    // holding b holding c, starting at a, the result is 2. Text and comments add no level.
    int depth = 0;
    int deepest = 0;
    pugi::xml_node current = node.first_child();
    // A walk by sibling and parent links: no stack grows with the depth.
    while (current && current != node) {
        const bool element = current.type() == pugi::node_element;
        if (element) {
            deepest = std::max(deepest, depth + 1);
            if (deepest > limit)
                return deepest;
        }
        if (element && current.first_child()) {
            current = current.first_child();
            ++depth;
            continue;
        }
        // Climbs to the nearest ancestor that has a next sibling. Stopping at the start node keeps
        // the walk from running on into that node's own siblings.
        while (current != node && !current.next_sibling()) {
            current = current.parent();
            --depth;
        }
        if (current != node)
            current = current.next_sibling();
    }
    return deepest;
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
    // A tree of 32 levels is still indented by two spaces a level; the count gives up at level 33.
    return XmlNestingDepth(node, MaxIndentedDepth) > MaxIndentedDepth ? "" : "  ";
}
