// The page worker's size assignment with the proportion kept: a new width
// brings a height of the same proportion along (and the other way round),
// recorded as one step like any property assignment.
#include "ui/editor/UPageComponentEdits.h"

#include "ui/editor/UVellPageWorker.h"

#include "platform/rtl/TPublished.h"
#include "model/components/core/UVellComponent.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UVellSelectFrame.h"

#include <QScopeGuard>

#include <algorithm>
#include <cmath>

namespace {

// Works out a new rectangle for each component from the one given side, writes it property by
// property and, when a write is refused, puts the noted values back. The values under these names
// are read before the first write and serve both that way back and the recorded step. Radius is
// noted although no line here assigns it, so a change that comes with the new size is covered too.
// Names other than Width and Height go to the plain assignment before any check is made.
const QStringList RatioNotedNames{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                                  QStringLiteral("Height"), QStringLiteral("Radius")};

// The size of rect with one side set to given and the other in proportion,
// shrunk evenly so that it ends inside area; whole pixels, at least 1.
QSizeF SizeKeepingRatio(const QRectF& rect, bool isWidth, double given, const QRectF& area)
{
    // An empty side counts as 1, so the division below cannot fail. A 200 x 100 rect given a width
    // of 300 gets the height 150; if area leaves only 150 to the right of its left edge, scale is
    // 0.5 and the result 150 x 75.
    const double w = rect.width() > 0 ? rect.width() : 1, h = rect.height() > 0 ? rect.height() : 1;
    double newW = isWidth ? given : given * w / h;
    double newH = isWidth ? given * h / w : given;
    double scale = 1;
    if (rect.left() + newW > area.right() && newW > 0)
        scale = std::min(scale, (area.right() - rect.left()) / newW);
    if (rect.top() + newH > area.bottom() && newH > 0)
        scale = std::min(scale, (area.bottom() - rect.top()) / newH);
    // A rect that starts past the edge of area gives a negative scale; held at 0, it ends as 1 x 1
    // through the lower limit below.
    scale = std::max(scale, 0.0);
    return {std::max(1.0, std::round(newW * scale)), std::max(1.0, std::round(newH * scale))};
}

} // namespace

bool TPageComponentEdits::AssignComSizeKeepRatio(const QList<TVellComponent*>& comList, const QString& propName,
                                            const QVariant& value)
{
    const bool isWidth = propName == QLatin1String("Width");
    if (!isWidth && propName != QLatin1String("Height"))
        return AssignComPropValue(comList, propName, value);
    if (comList.isEmpty() || !FW.FCurrentPage)
        return true;
    if (FW.IsEditLocked()) {
        FW.RefuseLockedPageEdit();
        return false;
    }
    bool ok = false;
    const double given = value.toDouble(&ok);
    if (!ok || given <= 0) {
        ReportUnappliedValue(*comList.first(), propName, value);
        return false;
    }
    QList<TNotedPropValues> noted;
    for (TVellComponent* com : comList) {
        TNotedPropValues entry{com, {}};
        for (const QString& name : RatioNotedNames)
            if (Rtl::HasPublishedProperty(*com, name))
                entry.Values.append({name, com->GetComponentPropValue(name)});
        noted.append(entry);
    }
    const QRectF area = FW.GetComsAvailablePositionArea();
    {
        FW.SetIsValueFromInspector(true);
        // Clears the flag on the early return below as well as at the end of the block.
        auto fromInspector = qScopeGuard([this] { FW.SetIsValueFromInspector(false); });
        const bool asWhole =
            comList.size() > 1 && FW.FWorkerParams.MultiComAdjustBoundMode() == UPlotvaneOptionsTypes::TMultiComAdjustBoundMode::csmWhole;
        QRectF from = comList.first()->BoundsRect();
        for (TVellComponent* com : comList)
            from = from.united(com->BoundsRect());
        const QSizeF whole = SizeKeepingRatio(from, isWidth, given, area);
        for (int i = 0; i < comList.size(); ++i) {
            TVellComponent* com = comList.at(i);
            const QRectF r = com->BoundsRect();
            QRectF to;
            if (asWhole) {
                // The block keeps its proportion; each member its place and share in it.
                const qreal s = from.width() > 0 ? whole.width() / from.width() : 1;
                // For a block 200 wide from x = 100 and a new width of 300, s is 1.5: a member at
                // x = 180 goes to 100 + 80 * 1.5 = 220.
                const QSizeF size = ScaledComSize(*com, r.size(), s, s);
                to = QRectF(std::round(from.left() + (r.left() - from.left()) * s),
                            std::round(from.top() + (r.top() - from.top()) * s), std::round(size.width()),
                            std::round(size.height()));
            } else {
                // Each component takes the given side itself: at width 300, 200 x 100 becomes 300
                // x 150 and 100 x 100 becomes 300 x 300, room permitting.
                to = QRectF(r.topLeft(), SizeKeepingRatio(r, isWidth, given, area));
            }
            if (!AssignOneProp(*com, QStringLiteral("X"), to.left()) ||
                !AssignOneProp(*com, QStringLiteral("Y"), to.top()) ||
                !AssignOneProp(*com, QStringLiteral("Width"), to.width()) ||
                !AssignOneProp(*com, QStringLiteral("Height"), to.height())) {
                // i + 1 takes in the component that failed, since some of its properties may be
                // written already.
                RestoreNotedValues(noted, i + 1);
                ReportUnappliedValue(*com, propName, value);
                return false;
            }
        }
    }
    auto command = std::make_unique<TPropertyCmd>();
    // The new values are read back from the components, so the step holds what they took on, not
    // what was asked for.
    for (const TNotedPropValues& entry : noted)
        for (const auto& [name, old] : entry.Values)
            command->AddPropValue(entry.Com, name, old, entry.Com->GetComponentPropValue(name), false, false);
    FW.FEvents.PropertiesChanged.Raise({QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                               QStringLiteral("Height")});
    FW.UpdateSelection();
    FW.RecordEdit(std::move(command), TPageContentChangedType::CcComProperyChanged);
    return true;
}
