/*
 * Surveys the stored orders once on construction, then picks the stored element or a renumbered
 * copy as the source to build from.
 */
#include "ui/editor/UVellStoredControls.h"

#include "model/components/core/UVellChildrenSurvey.h"

namespace {

const char* const ControlElement = "control";
const char* const ZOrderAttr = "zOrder";
const char* const ChildrenElement = "groupChildrenDescriptors";

} // namespace

TVellStoredControls::TVellStoredControls(pugi::xml_node stored) : FStored(stored)
{
    const TVellChildrenSurvey survey(stored, true);
    FGroupLevels = survey.GroupLevels();
    if (survey.Numbered()) {
        FBuildFrom = stored;
        return;
    }
    // The copy lives in FCopy, so the node handed out is valid only as long as this object.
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
    // Counting restarts for each group, and old values are ignored: 3, 3, 7 become 0, 1, 2.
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

