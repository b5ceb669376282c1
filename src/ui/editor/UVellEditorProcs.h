#pragma once
// Procedures between the canvas and the project document: the link-source
// index of pages, links to a deleted page and the built-in demo projects. The
// canvas writes a page size the user changes into the page's document itself,
// as the step of that gesture.
#include <QString>

class TProjectManager;
class TVellAbstractDocument;
class TVellAbstractPage;
class TVellComponent;
class TVellPageWorker;
class TVellPageWorkScrollArea;

// Keeps the link-source index of the pages the component links to in step
// (add or remove the entries "component of page links here"). A link to a
// page that no longer exists is emptied; the "back" command is no page.
void UpdateComLinkSources(TVellAbstractDocument* document, TVellAbstractPage* page, TVellComponent* com, bool add);
void UpdateComLinkSources(TProjectManager* manager, TVellAbstractPage* page, TVellComponent* com, bool add);
// Empties, on the page being edited, every link to that page, as one step
// of the page's history; the page being edited itself is left alone. True
// when a link was emptied.
bool ClearLinksToPage(TVellPageWorker* worker, const QString& pageID);
// Below the page's actual size, the view outlines where components may be
// placed (the canvas's area, as it shows zoomed out); at the actual size and
// above, and while the page runs, nothing.
void UpdateComAvailableArea(TVellPageWorker& worker, TVellPageWorkScrollArea& area);
// One of the built-in demo projects, opened from the demo folder and not
// grown beyond its pages.
bool IsDemoProject(TVellAbstractDocument* document, const QString& fileName);
bool IsDemoProject(TProjectManager* manager);
