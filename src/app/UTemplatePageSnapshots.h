#pragma once
// The pictures of a project's pages for its template package: each page
// whole, as the page picture cache paints it (without the phone's shell,
// comments or what lies outside the page, at scale 1). Painting opens pages
// on the editing canvas; the page the user had open comes back afterwards.
#include <QImage>

class IProjectDisplay;
class TVellPage;
class TVellPageCacheQueryParameter;

class TTemplatePageSnapshots {
public:
    explicit TTemplatePageSnapshots(IProjectDisplay* display);
    ~TTemplatePageSnapshots();
    TTemplatePageSnapshots(const TTemplatePageSnapshots&) = delete;
    TTemplatePageSnapshots& operator=(const TTemplatePageSnapshots&) = delete;

    // A null image when the page could not be painted.
    QImage Take(TVellPage& page);
    static TVellPageCacheQueryParameter Query(const TVellPage& page);

private:
    IProjectDisplay* FDisplay;
    TVellPage* FOpenPage = nullptr;
};
