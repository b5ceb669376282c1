#pragma once
// Nesting limits for JSON and XML that come from outside. Readers, writers and
// the code that walks a parsed tree recurse once per level, so a text nested
// a few hundred thousand levels deep would overflow the stack; such a text is
// refused before anything recursive sees it. The limits are far above what
// any file of ours holds.
#include "platform/rtl/TJsonNesting.h"

#include <QString>

#include <cstddef>

namespace pugi {
class xml_node;
}

// A group on a page takes three element levels (control, its children
// element, the child control), so a page with the deepest groups allowed
// still fits.
constexpr int MaxXmlNesting = 1024;

// Raises EJsonError naming the offset when the text nests too deeply.
void CheckJsonNesting(const char* text, size_t size, int maxDepth = MaxJsonNesting);

// The element levels below node (0 when it has no element child), counted
// without recursion and stopping once beyond limit.
int XmlNestingDepth(const pugi::xml_node& node, int limit = MaxXmlNesting);
// Raises EKarvexError when the node's elements nest deeper than maxDepth;
// what names the text in the message.
void CheckXmlNesting(const pugi::xml_node& node, const QString& what, int maxDepth = MaxXmlNesting);

// The indent to write a tree with: two blanks a level, or none for a tree
// nested so deeply that indenting would make its text grow with the square
// of its depth (readers ignore the blanks either way).
const char* XmlIndentFor(const pugi::xml_node& node);
