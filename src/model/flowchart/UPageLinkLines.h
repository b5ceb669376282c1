#pragma once
// The page links of a page as the flow chart draws them: one link area per
// page link of its components, read straight from the page XML (no
// components are built), and the routed lines grouped by the page they
// start on. Page XML is outside input: numbers are clamped, group nesting
// is bounded, links without a target page are skipped.
#include "model/flowchart/ULinkLinePath.h"

#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace pugi {
class xml_node;
}
class TVellPage;

struct TLinkArea {
    // In page coordinates: pixels from the page's top-left corner at scale 1.
    TPixRect Rect;
    QString PageID;
    bool operator==(const TLinkArea&) const = default;
};

// Fills areas (cleared first) from the page document's root element: areas
// that stick out of the page by at most one pixel are kept whole, others
// that overlap it are clipped to it, the rest dropped.
void GetPageLinkAreas(QList<TLinkArea>& areas, const pugi::xml_node& pageRoot);

// The routed lines that start on one page, in the order they were added.
class TPageLinkLineList {
public:
    explicit TPageLinkLineList(const TVellPage* page) : FPage(page) {}
    const TVellPage* Page() const { return FPage; }
    void Add(std::unique_ptr<TLinkLinePath> path) { FLines.push_back(std::move(path)); }
    int Count() const { return int(FLines.size()); }
    const TLinkLinePath& Item(int index) const { return *FLines.at(size_t(index)); }
    // The line under the point; the one added last wins where lines overlap.
    const TLinkLinePath* FinLinkLinePath(QPoint point) const;

private:
    const TVellPage* FPage;
    std::vector<std::unique_ptr<TLinkLinePath>> FLines;
};

class TDocumentLinkLines {
public:
    // Takes the path; a null page or path adds nothing.
    void AddLinePath(const TVellPage* page, std::unique_ptr<TLinkLinePath> path);
    TPageLinkLineList* GetLineListByPage(const TVellPage* page) const;
    // Pages added last are searched first.
    const TLinkLinePath* FinLinkLinePath(QPoint point) const;
    int Count() const { return int(FLists.size()); }
    // The lists in the order their pages were first added.
    const TPageLinkLineList& List(int index) const { return *FLists.at(size_t(index)); }
    void Clear() { FLists.clear(); }

private:
    std::vector<std::unique_ptr<TPageLinkLineList>> FLists;
};
