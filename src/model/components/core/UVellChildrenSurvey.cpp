#include "model/components/core/UVellChildrenSurvey.h"

#include <algorithm>
#include <charconv>
#include <cstring>

namespace {

const char* const ControlElement = "control";
const char* const ChildrenElement = "groupChildrenDescriptors";
const char* const SurveyedZOrderName = "zOrder";

bool IsElementNamed(const char* name, const char* wanted)
{
    return name[0] == wanted[0] && std::strcmp(name, wanted) == 0;
}

// Whether the attribute's text is exactly what writing the number gives, so
// that writing it again leaves the element byte for byte as it was.
bool HoldsExactly(pugi::xml_attribute attr, int number)
{
    if (!attr)
        return false;
    char text[16];
    const auto written = std::to_chars(text, text + sizeof(text), number);
    const size_t length = size_t(written.ptr - text);
    const char* value = attr.value();
    return std::strlen(value) == length && std::memcmp(value, text, length) == 0;
}

} // namespace

// The library's own walk follows the tree's links, so no stack grows with
// the depth, and costs one call per node; the levels kept here grow with the
// depth only, never with the number of components.
class TVellChildrenSurvey::TWalker : public pugi::xml_tree_walker {
public:
    TWalker(TVellChildrenSurvey& survey, bool checkNumbering) : FSurvey(survey), FCheckNumbering(checkNumbering)
    {
        FTop.Numbers = checkNumbering;
    }

    bool for_each(pugi::xml_node& node) override
    {
        // Most nodes of a page are the texts of its values: nameless, without
        // children, neither a group's children nor a control. Only an element
        // may hold children, even one made without a name.
        const char* name = node.name();
        if (!*name && node.type() != pugi::node_element)
            return true;
        const int at = depth();
        if (FLevels.size() <= size_t(at))
            FLevels.resize(size_t(at) + 1);
        TLevel& above = at == 0 ? FTop : FLevels[size_t(at - 1)];
        TLevel& own = FLevels[size_t(at)];
        own = TLevel();
        own.Groups = above.Groups;
        if (IsElementNamed(name, ChildrenElement) && node.type() == pugi::node_element) {
            own.Groups = above.Groups + 1;
            FSurvey.FDeepest = std::max(FSurvey.FDeepest, own.Groups);
            if (FSurvey.FDeepest > Limit)
                return false;
        }
        if (FCheckNumbering && FSurvey.FNumbered)
            Number(node, name, above, own);
        return true;
    }

private:
    void Number(pugi::xml_node node, const char* name, TLevel& above, TLevel& own)
    {
        if (above.Numbers && IsElementNamed(name, ControlElement)) {
            if (!HoldsExactly(node.attribute(SurveyedZOrderName), above.NextPlace++))
                FSurvey.FNumbered = false;
            own.NumberedControl = true;
        } else if (above.NumberedControl && !above.SawChildren && IsElementNamed(name, ChildrenElement)) {
            above.SawChildren = true;
            own.Numbers = true;
        }
    }

    TVellChildrenSurvey& FSurvey;
    bool FCheckNumbering;
    TLevel FTop;
    std::vector<TLevel> FLevels;
};

TVellChildrenSurvey::TVellChildrenSurvey(pugi::xml_node top, bool checkNumbering)
{
    if (!top)
        return;
    TWalker walker(*this, checkNumbering);
    top.traverse(walker);
}
