/*
 * Makes the zOrder of stored controls count 0, 1, 2 and so on in document order, starting again
 * inside each group. The constructor builds straight from the stored node when its numbers already
 * read that way, and otherwise from a renumbered copy. The stored node itself changes only when
 * KeepRenumbering runs the same numbering over it.
 */
#include "editor/UVellStoredControls.h"

#include <charconv>
#include <cstring>

namespace {

const char* const ControlElement = "control";
const char* const ZOrderAttr = "zOrder";
const char* const ChildrenElement = "groupChildrenDescriptors";

// Whether the attribute's text is exactly what writing the number gives, so
// that writing it again leaves the element byte for byte as it was.
bool HoldsExactly(pugi::xml_attribute attr, int number)
{
    if (!attr)
        return false;
    // Sixteen characters hold any 32-bit int, which needs at most 11 with its sign. to_chars
    // writes no terminator, so length and bytes are compared; "07" for 7 fails on length.
    char text[16];
    const auto written = std::to_chars(text, text + sizeof(text), number);
    const size_t length = size_t(written.ptr - text);
    const char* value = attr.value();
    return std::strlen(value) == length && std::memcmp(value, text, length) == 0;
}

} // namespace

TVellStoredControls::TVellStoredControls(pugi::xml_node stored) : FStored(stored)
{
    if (IsNumbered(stored)) {
        FBuildFrom = stored;
        return;
    }
    FBuildFrom = FCopy.append_copy(stored);
    Renumber(FBuildFrom);
}

void TVellStoredControls::KeepRenumbering()
{
    if (!BuildsInPlace())
        Renumber(FStored);
}

void TVellStoredControls::Renumber(pugi::xml_node parent)
{
    int index = 0;
    for (pugi::xml_node control : parent.children(ControlElement)) {
        pugi::xml_attribute z = control.attribute(ZOrderAttr);
        if (!z)
            z = control.append_attribute(ZOrderAttr);
        z.set_value(index++);
        if (pugi::xml_node children = control.child(ChildrenElement))
            Renumber(children);
    }
}

bool TVellStoredControls::IsNumbered(pugi::xml_node parent)
{
    int index = 0;
    for (pugi::xml_node control : parent.children(ControlElement)) {
        // The index advances for each sibling before its children are checked, and the recursive
        // call counts from 0 again, just as Renumber does.
        if (!HoldsExactly(control.attribute(ZOrderAttr), index++))
            return false;
        if (pugi::xml_node children = control.child(ChildrenElement); children && !IsNumbered(children))
            return false;
    }
    return true;
}
