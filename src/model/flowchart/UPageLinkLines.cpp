/*
 * Reads link areas straight out of page XML and looks up routed lines by point. GetPageLinkAreas
 * sends a collector down the component tree, which moves each link's area from component to page
 * coordinates and drops what lies away from the page; the function then keeps, clips or drops the
 * rest. Sums are made in 64 bits and narrowed to int last, after a rectangle has been held against
 * the page. The two list classes own the paths handed to them, so a pointer from a lookup is good
 * only while its list lives.
 */
#include "model/flowchart/UPageLinkLines.h"

#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellTypes.h"
#include "base/core/GeometryText.h"
#include "base/utils/UXmlHelpers.h"

#include <pugixml.hpp>

#include <algorithm>
#include <limits>

namespace {

// The group depth that pages may hold; deeper levels give no areas rather
// than a stack that grows with whatever a file says.
constexpr int MaxLinkGroupDepth = 256;

// Sides are 64 bits wide because the offsets of nested groups add up: two levels at x = 2000000000
// already give 4000000000, more than an int holds.
struct TWideRect {
    qint64 Left, Top, Right, Bottom;
};

bool Overlaps(const TWideRect& a, const TWideRect& b)
{
    // The comparisons are strict, so rectangles that only share an edge do not overlap: 0..10 and
    // 10..20 give false.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Inside(const TWideRect& inner, const TWideRect& outer)
{
    return inner.Left >= outer.Left && inner.Top >= outer.Top && inner.Right <= outer.Right &&
           inner.Bottom <= outer.Bottom;
}

bool CountsAsPageLink(const pugi::xml_node& link)
{
    if (GetXmlAttrText(link, QStringLiteral("targetPageID"), QString()).isEmpty())
        return false;
    return StrToLinkType(GetXmlAttrText(link, QStringLiteral("linkType"), QString())) == TVellLinkType::ltPageLink;
}

struct TCollector {
    TWideRect Page;
    TWideRect Near; // the page inflated by one pixel
    std::vector<std::pair<TWideRect, QString>> Found;

    // dx and dy are the container's own position on the page, and a child's x and y count from
    // there. A group at x = 100 holding a component at x = 20 with a link area starting at 5 gives
    // 100 + 20 + 5 = 125. A component's own links are found before those of its children.
    void Collect(const pugi::xml_node& container, qint64 dx, qint64 dy, int depth)
    {
        if (depth > MaxLinkGroupDepth)
            return;
        for (pugi::xml_node com = container.first_child(); com; com = com.next_sibling()) {
            if (com.type() != pugi::node_element)
                continue;
            const qint64 x = dx + GetXmlAttrInt(com, QStringLiteral("x"), 0);
            const qint64 y = dy + GetXmlAttrInt(com, QStringLiteral("y"), 0);
            // A component without a "links" element gives a null node here, whose first child is
            // null too, so the loop simply does not run.
            for (pugi::xml_node link = com.child("links").first_child(); link; link = link.next_sibling())
                AddLink(link, x, y);
            if (pugi::xml_node children = com.child("groupChildrenDescriptors"))
                Collect(children, x, y, depth + 1);
        }
    }

    void AddLink(const pugi::xml_node& link, qint64 x, qint64 y)
    {
        if (link.type() != pugi::node_element || !CountsAsPageLink(link))
            return;
        const pugi::xml_node area = link.child("area");
        if (!area)
            return;
        const TPixRect r = ToPixRect(TextToRect(GetXmlAttrText(area, QStringLiteral("coords"), QString())));
        if (r.IsEmpty())
            return;
        const TWideRect moved{r.Left + x, r.Top + y, r.Right + x, r.Bottom + y};
        if (Inside(moved, Near) || Overlaps(moved, Near))
            Found.emplace_back(moved, GetXmlAttrText(link, QStringLiteral("targetPageID"), QString()));
    }
};

// The casts check nothing, so the rectangle must already have been held against the page.
TPixRect Narrow(const TWideRect& r)
{
    return {int(r.Left), int(r.Top), int(r.Right), int(r.Bottom)};
}

} // namespace

void GetPageLinkAreas(QList<TLinkArea>& areas, const pugi::xml_node& pageRoot)
{
    areas.clear();
    // A missing or negative size counts as 0. The 64-bit type also lets w + 1 below go past the
    // largest int without overflowing.
    const qint64 w = std::max(0, GetXmlAttrInt(pageRoot, QStringLiteral("measureW"), 0));
    const qint64 h = std::max(0, GetXmlAttrInt(pageRoot, QStringLiteral("measureH"), 0));
    TCollector collector;
    collector.Page = {0, 0, w, h};
    collector.Near = {-1, -1, w + 1, h + 1};
    collector.Collect(pageRoot.child("controls"), 0, 0, 0);
    // The collector's test against Near is only a coarse one. An area from -10 to 0 overlaps Near
    // but is neither inside it nor over the page itself, so it falls through both branches and is
    // dropped.
    for (const auto& [rect, pageID] : collector.Found) {
        if (Inside(rect, collector.Near)) {
            areas.append({Narrow(rect), pageID});
        } else if (Overlaps(rect, collector.Page)) {
            // On a page 800 wide, an area from 790 to 850 is cut to 790..800, while one from 790
            // to 801 was inside Near and kept its extra pixel.
            const TWideRect& p = collector.Page;
            areas.append({Narrow({std::max(rect.Left, p.Left), std::max(rect.Top, p.Top), std::min(rect.Right, p.Right),
                                  std::min(rect.Bottom, p.Bottom)}),
                          pageID});
        }
    }
}

const TLinkLinePath* TPageLinkLineList::FinLinkLinePath(QPoint point) const
{
    for (auto it = FLines.rbegin(); it != FLines.rend(); ++it)
        if ((*it)->ContainPoint(point))
            return it->get();
    return nullptr;
}

void TDocumentLinkLines::AddLinePath(const TVellPage* page, std::unique_ptr<TLinkLinePath> path)
{
    if (!page || !path)
        return;
    TPageLinkLineList* list = GetLineListByPage(page);
    // The first path of a page creates its list. The lists are held by pointer, so this address
    // stays good when FLists grows later.
    if (!list)
        list = FLists.emplace_back(std::make_unique<TPageLinkLineList>(page)).get();
    list->Add(std::move(path));
}

TPageLinkLineList* TDocumentLinkLines::GetLineListByPage(const TVellPage* page) const
{
    // Pages are told apart by address, not by content.
    for (const auto& list : FLists)
        if (list->Page() == page)
            return list.get();
    return nullptr;
}

const TLinkLinePath* TDocumentLinkLines::FinLinkLinePath(QPoint point) const
{
    // The order of the lists goes before the order of the lines: a line on a later page's list
    // wins even over one added afterwards to an earlier list.
    for (auto it = FLists.rbegin(); it != FLists.rend(); ++it)
        if (const TLinkLinePath* found = (*it)->FinLinkLinePath(point))
            return found;
    return nullptr;
}
