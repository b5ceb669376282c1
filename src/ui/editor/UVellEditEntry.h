#pragma once
// Where editing goes on to when a group is entered. A container whose
// content lives in a group of its own (a scroll view's content, a stack
// panel's shown panel, a repeater's cell, a pop-up's content) names that
// group, and entering the container goes straight on into it, so the user
// edits the content at once rather than a frame around it.
class TVellGroup;

class TVellEditEntry {
public:
    // The content group to enter next once the given group is being
    // edited; nil when it names none. Asked only after the group was
    // entered: a pop-up shows its content only while it is edited.
    static TVellGroup* Next(const TVellGroup& entered);
};
