#pragma once
// The pages that the layers of the page being edited include. A layer's
// view port is filled with its page whenever the view port is read: as the
// page loads, and again on undo, redo and a changed link. The layers read
// while one page loads share one bound of included components; a layer read
// later on its own has the whole bound.
#include <QString>

namespace pugi {
class xml_node;
}

class TVellPage;

class TIncludedPages {
public:
    // A page starts loading: its layers start a new bound.
    void BeginLoad() { FLoadedComs = 0; }
    // Fills the children of control with the page of pageID as hostPage
    // shows it; false without a host page (nothing changed).
    bool Include(TVellPage* hostPage, bool isLoadingPage, const QString& pageID, pugi::xml_node control);

private:
    int FLoadedComs = 0;
};
