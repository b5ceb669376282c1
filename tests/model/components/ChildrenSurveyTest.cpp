// The walk a build makes before it starts: group levels and whether the
// stored stacking orders already are the components' places.
#include "model/components/core/UVellChildrenSurvey.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Builds one control element with its order in plain decimal and places inner, if given, within
// it.
std::string StoredCtl(int z, const std::string& inner = {})
{
    return "<control controlTypeID=\"Button\" zOrder=\"" + std::to_string(z) + "\">" + inner +
           "</control>";
}

// Wraps controls in the element that opens a further group level, inside which orders start from 0
// again.
std::string StoredChildren(const std::string& inner)
{
    return "<groupChildrenDescriptors>" + inner + "</groupChildrenDescriptors>";
}

// A chain of depth groups, each the only child of the one above.
std::string StoredNest(int depth)
{
    // Works from the innermost control outwards, so depth 2 gives three controls within one
    // another. Each is an only child, so order 0 is its right place on every level.
    std::string xml = StoredCtl(0);
    for (int level = 0; level < depth; ++level)
        xml = StoredCtl(0, StoredChildren(xml));
    return xml;
}

} // namespace

TEST(ChildrenSurvey, CountsGroupLevelsAndChecksStoredOrders)
{
    // Levels is the deepest nesting of children elements, 0 for a flat list. Numbered says whether
    // each stored order is exactly the text of the control's place among its sibling controls,
    // which is why "01" fails at place 1.
    struct TCase {
        const char* Name;
        std::string Inner;
        int Levels;
        bool Numbered;
    };
    // In the row with three nests side by side, the depths 3, 5 and 2 give 5 levels, and the
    // orders are wrong because all three outer controls say 0. The 400 nested groups are reported
    // as one more than the limit, not as 400.
    const TCase cases[] = {
        {"empty", "", 0, true},
        {"places in order", StoredCtl(0) + StoredCtl(1) + StoredCtl(2), 0, true},
        {"a gap", StoredCtl(0) + StoredCtl(2), 0, false},
        {"a repeat", StoredCtl(0) + StoredCtl(0), 0, false},
        {"written with a leading zero", StoredCtl(0) + "<control zOrder=\"01\"/>", 0, false},
        {"left out", StoredCtl(0) + "<control/>", 0, false},
        {"other elements take no place", StoredCtl(0) + "<note zOrder=\"9\"/>" + StoredCtl(1), 0, true},
        {"members number from 0 again", StoredCtl(0) + StoredCtl(1, StoredChildren(StoredCtl(0) + StoredCtl(1))), 1,
         true},
        {"a member out of place", StoredCtl(0, StoredChildren(StoredCtl(1))), 1, false},
        {"the deepest branch decides", StoredNest(3) + StoredNest(5) + StoredNest(2), 5, false},
        {"a second children element is not built",
         StoredCtl(0, StoredChildren(StoredCtl(0)) + StoredChildren(StoredCtl(7))), 1, true},
        {"children elements count wherever they stand",
         StoredCtl(0, "<kept>" + StoredChildren(StoredChildren("")) + "</kept>"), 2, true},
        {"counting stops beyond the limit", StoredNest(400), TVellChildrenSurvey::Limit + 1, true},
        {"texts between elements change nothing",
         "x" + StoredCtl(0, "x" + StoredChildren("x" + StoredCtl(0, "x") + "x" + StoredCtl(1)) + "x") + "x" +
             StoredCtl(1),
         1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_string(("<controls>" + c.Inner + "</controls>").c_str()));
        const TVellChildrenSurvey survey(doc.first_child(), true);
        EXPECT_EQ(survey.GroupLevels(), c.Levels);
        // Once the limit is passed the walk has stopped early, so the order result is not compared
        // for that row.
        if (c.Levels <= TVellChildrenSurvey::Limit)
            EXPECT_EQ(survey.Numbered(), c.Numbered);
        // Without the order check the survey must still find the same number of levels.
        EXPECT_EQ(TVellChildrenSurvey(doc.first_child(), false).GroupLevels(), c.Levels);
    }
}

// Code may make an element without a name; what it holds still counts at
// its own level, not at the level of whatever stood there before.
TEST(ChildrenSurvey, NamelessElementHoldsItsChildrenLevel)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string(("<controls>" + StoredCtl(0, StoredChildren(StoredCtl(0))) + StoredCtl(1) +
                                 "</controls>")
                                    .c_str()));
    // Appending a node by type alone gives an element with an empty name, placed inside the second
    // control.
    pugi::xml_node nameless = doc.first_child().last_child().append_child(pugi::node_element);
    nameless.append_child("groupChildrenDescriptors").append_child(pugi::node_pcdata).set_value("x");
    // Both groups open directly below a top control, so the deepest level is 1. Counting on from
    // the level of the first group would give 2.
    EXPECT_EQ(TVellChildrenSurvey(doc.first_child(), true).GroupLevels(), 1);
    // The added group holds only text, which takes no place, so the stored orders still match.
    EXPECT_TRUE(TVellChildrenSurvey(doc.first_child(), true).Numbered());
}
