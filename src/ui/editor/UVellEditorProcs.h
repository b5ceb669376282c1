#pragma once
// Procedures between the canvas and the project document: the link-source
// index of pages, links to a deleted page, the page size of the current page,
// and the built-in demo projects.
#include <QString>

class TProjectManager;
class TVellAbstractDocument;
class TVellAbstractPage;
class TVellComponent;
class TVellPageWorker;

// Keeps the link-source index of the pages the component links to in step
// (add or remove the entries "component of page links here"). A link to a
// page that no longer exists is emptied; the "back" command is no page.
void UpdateComLinkSources(TVellAbstractDocument* document, TVellAbstractPage* page, TVellComponent* com, bool add);
void UpdateComLinkSources(TProjectManager* manager, TVellAbstractPage* page, TVellComponent* com, bool add);
// Empties, on the page being edited, every link to that page; the page being
// edited itself is left alone. True when a link was emptied.
bool ClearLinksToPage(TVellPageWorker* worker, const QString& pageID);
// Writes the canvas's content size as the current page's size, gives the page
// a default size when it has none, and copies the canvas's project values
// into the project's.
void StorePageSizeToDocument(TVellPageWorker* worker, TProjectManager* manager);
// One of the built-in demo projects, opened from the demo folder and not
// grown beyond its pages.
bool IsDemoProject(TVellAbstractDocument* document, const QString& fileName);
bool IsDemoProject(TProjectManager* manager);
