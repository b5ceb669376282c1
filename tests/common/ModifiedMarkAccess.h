#pragma once
// Tests set a node's modified mark directly to set up a case; the product
// changes it only through the document's operations and its save code.
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellAbstractNode.h"

struct TModifiedMarkTestAccess {
    static void Set(TVellAbstractNode& node, bool value) { node.SetIsModified(value); }
    static void SetSpecial(TVellAbstractNode& node, bool value) { node.SetIsSpecialModified(value); }
    static void Set(TVellAbstractDocument& document, bool value) { document.SetIsModified(value); }
};

// A node (or the document's main root) as saved / changed.
inline void SetModifiedMark(TVellAbstractNode* node, bool value)
{
    TModifiedMarkTestAccess::Set(*node, value);
}
inline void SetModifiedMark(TVellAbstractNode& node, bool value)
{
    TModifiedMarkTestAccess::Set(node, value);
}
inline void SetModifiedMark(TVellAbstractDocument& document, bool value)
{
    TModifiedMarkTestAccess::Set(document, value);
}
inline void SetSpecialModifiedMark(TVellAbstractNode* node, bool value)
{
    TModifiedMarkTestAccess::SetSpecial(*node, value);
}
inline void SetModifiedMark(TVellAbstractDocument* document, bool value)
{
    TModifiedMarkTestAccess::Set(*document, value);
}
