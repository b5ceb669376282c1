#include "model/components/core/UNewComPageFit.h"

#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellGroupIntf.h"

#include <QPointF>
#include <QRectF>

#include <algorithm>
#include <memory>

namespace NewComPageFit {

namespace {

// The page is the root group; a component in a group within it is fitted in
// that group's own coordinates.
const TVellComponent* PageOf(const TVellComponent& com)
{
    const TVellComponent* at = &com;
    while (IVellGroup* parent = at->ParentGroup()) {
        at = dynamic_cast<const TVellComponent*>(parent);
        if (!at)
            return nullptr;
        if (parent->IsRootGroup())
            return at;
    }
    return nullptr;
}

} // namespace

bool FitToMobilePage(TVellComponent& com)
{
    if (!com.IsOnMobilePage())
        return false;
    const TVellComponent* page = PageOf(com);
    const auto* parent = dynamic_cast<const TVellComponent*>(com.ParentGroup());
    if (!page || !parent || page->Width() <= 0)
        return false;
    // The page's left and right edges in the parent group's coordinates.
    const qreal left = parent->AbsoluteToLocal(page->LocalToAbsolute(QPointF(0, 0))).x();
    const qreal right = parent->AbsoluteToLocal(page->LocalToAbsolute(QPointF(page->Width(), 0))).x();
    const qreal pageWidth = right - left;
    if (pageWidth <= 0)
        return false;
    bool changed = false;
    if (com.Width() > pageWidth) {
        com.SetWidth(pageWidth);
        changed = true;
    }
    // A kind that centres itself on the drop point may start left of the
    // page as well.
    const qreal x = std::max(left, std::min(qreal(com.X()), right - com.Width()));
    if (x != com.X()) {
        com.SetPoisition(float(x), com.Y());
        changed = true;
    }
    if (changed)
        com.DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
    return changed;
}

} // namespace NewComPageFit
