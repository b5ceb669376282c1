#pragma once

// A component read from an element that holds its id is given that id as
// soon as it is made: making a fresh unique id first, only to overwrite it,
// was a large part of loading a page. While a TVellComStoredID stands with
// pending set, the next component made on this thread starts without an id,
// and whoever stands it must give that component its stored id right after.
// Only that one component is spared: the first constructor takes the mark, so
// children a kind makes while it is built get fresh ids as always.
class TVellComStoredID {
public:
    explicit TVellComStoredID(bool pending);
    ~TVellComStoredID();
    TVellComStoredID(const TVellComStoredID&) = delete;
    TVellComStoredID& operator=(const TVellComStoredID&) = delete;

    // Whether the component being made now is to get a stored id; clears
    // the mark.
    static bool Take();
};
