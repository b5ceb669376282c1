#pragma once
// One walk over the stored components below a top element (a page's
// "controls" or a group's children element) answering what a build must know
// before it makes anything: how deeply groups nest there, and whether every
// stored stacking order already is the component's place among the stored
// components beside it. A page load used to walk its whole page once for
// each question.
#include <pugixml.hpp>

#include <vector>

class TVellChildrenSurvey {
public:
    // Without checkNumbering only the group levels are counted.
    TVellChildrenSurvey(pugi::xml_node top, bool checkNumbering);

    // The deepest nesting of group children elements below top, wherever
    // they stand; counting stops once it is beyond limit.
    int GroupLevels() const { return FDeepest; }
    // Whether each "control" below top, and below the first children
    // element of each such control, holds its place as its "zOrder",
    // written exactly as writing the number gives it.
    bool Numbered() const { return FNumbered; }

    // Far above any real page: component reading and writing recurse per level.
    static constexpr int Limit = 256;

private:
    // What the walk knows of the last element seen at a depth: the parent
    // of the next element one level deeper.
    struct TLevel {
        int Groups = 0;
        // Its "control" children take the places 0, 1, 2 ...
        bool Numbers = false;
        int NextPlace = 0;
        // A numbered control, whose first children element numbers too.
        bool NumberedControl = false;
        bool SawChildren = false;
    };

    class TWalker;

    int FDeepest = 0;
    bool FNumbered = true;
};
