#pragma once
// A page link dropped on a content panel: the panel's shown layer includes
// that page and is named after it. The panel's own link and its layer
// change together, as one undo step.
#include <QString>

class TVellContentPanel;
class TVellPageWorker;

class TContentPanelLink {
public:
    // The panel's first link was just aimed at a page; oldLinkContent is
    // the panel's "LinkContent" before. False when the panel shows no layer
    // that could include a page (nothing changed, nothing recorded).
    static bool Apply(TVellPageWorker& worker, TVellContentPanel& panel, const QString& oldLinkContent);

private:
    // The page's title when the project has the page and it is not the one
    // being edited, else empty.
    static QString IncludableTitle(TVellPageWorker& worker, const QString& pageID);
};
