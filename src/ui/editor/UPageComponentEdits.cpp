// The page worker's property assignment: the property panel hands over the
// components, a property and a value; the worker applies it to all of them or
// to none, keeps bounds inside the page and records one undo step.
#include "ui/editor/UPageComponentEdits.h"
#include "ui/editor/UWholeComponentNotes.h"

#include "ui/editor/UVellPageWorker.h"
#include "ui/editor/UVellSelectFrame.h"

#include "platform/rtl/TPublished.h"
#include "model/components/core/UScrollViewEditContentIntf.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/history/TCmdArray.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "ui/editor/TAddCmd.h"
#include "ui/editor/TItemEntriesCmd.h"
#include "ui/editor/TPropertyCmd.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

const QStringList BoundNames{QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                             QStringLiteral("Height")};

bool IsBound(const QString& name)
{
    return BoundNames.contains(name);
}

// Long texts are held packed in the history.
bool IsPacked(const QString& name)
{
    static const QStringList names{QStringLiteral("LinkContent"),   QStringLiteral("PointListContent"),
                                   QStringLiteral("Text"),          QStringLiteral("MultilineText"),
                                   QStringLiteral("RemarkText"),    QStringLiteral("CoordinateContent"),
                                   QStringLiteral("TableContent")};
    return names.contains(name);
}

// The property and the ones that change with it.
QStringList NotedNames(const QString& name)
{
    QStringList names{name};
    if (name == QLatin1String("IsAutoSize") || name == QLatin1String("SizeLocked") || IsBound(name))
        names << BoundNames;
    // A component lowers its corner radius to fit a smaller size; undo
    // gives it back after the size.
    if (IsBound(name))
        names << QStringLiteral("Radius");
    else if (name == QLatin1String("Text") || name == QLatin1String("MultilineText"))
        names << QStringLiteral("LinkContent");
    else if (name == QLatin1String("FontWeightStyle") || name == QLatin1String("TextFontFamily") ||
             name == QLatin1String("TextFontStyles"))
        names << QStringLiteral("FontWeightStyle") << QStringLiteral("TextFontFamily")
              << QStringLiteral("TextFontStyles");
    // A table's cell properties act on the selected cells: the step keeps
    // the whole table (kinds without it skip the name), noted last so that
    // it is what undo and redo leave.
    names << QStringLiteral("TableContent");
    names.removeDuplicates();
    return names;
}

bool IsColourProperty(const TVellComponent& com, const QString& name)
{
    const QString type = Rtl::PropertyTypeName(com, name);
    return type == QLatin1String("TAlphaColor") || type == QLatin1String("TColorValue");
}

void TellChanged(TVellComponent& com, const QString& name, const QVariant& value)
{
    if (IsBound(name))
        com.DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
    else
        com.DispatchEvent(std::make_unique<TVellComPropertyChangeMessage>(name, value, nullptr, false));
}

// Sets FIsValueFromInspector for the time of an assignment.
class TFromInspector {
public:
    TFromInspector(IVellPageWorker& worker) : FWorker(worker) { FWorker.SetIsValueFromInspector(true); }
    ~TFromInspector() { FWorker.SetIsValueFromInspector(false); }

private:
    IVellPageWorker& FWorker;
};

// Where a component of the block from lands when the block becomes to: its
// offset and size scale with the block along the sides it may be sized in.
QRectF RectWithinWhole(const TVellComponent& com, const QRectF& from, const QRectF& to)
{
    const QRectF r = com.BoundsRect();
    const qreal sx = from.width() > 0 ? to.width() / from.width() : 1;
    const qreal sy = from.height() > 0 ? to.height() / from.height() : 1;
    const QSizeF size = ScaledComSize(com, r.size(), sx, sy);
    const qreal w = size.width(), h = size.height();
    const qreal x = to.left() + (r.left() - from.left()) * sx;
    const qreal y = to.top() + (r.top() - from.top()) * sy;
    return QRectF(std::round(x), std::round(y), std::round(w), std::round(h));
}

// Where a component's start (X or Y) is held: the whole component inside
// the area when it fits there; one wider (taller) than the area keeps its
// start inside the area, where the user typed it, since holding its end
// would push the start off the area (a table wider than a phone page went
// to -126 whatever X was typed).
double HeldStart(double v, double start, double end, double extent)
{
    const double last = extent <= end - start ? end - extent : end;
    return std::clamp(v, start, last);
}

} // namespace

QVariant TPageComponentEdits::ClampBoundValue(const QString& propName, const QVariant& value, const QRectF& rect) const
{
    if (!IsBound(propName) || IsInScrollViewContent())
        return value;
    bool ok = false;
    const double given = value.toDouble(&ok);
    if (!ok)
        return value;
    double v = given;
    const QRectF area = FW.GetComsAvailablePositionArea();
    if (propName == QLatin1String("X"))
        v = HeldStart(v, area.left(), area.right(), rect.width());
    else if (propName == QLatin1String("Y"))
        v = HeldStart(v, area.top(), area.bottom(), rect.height());
    else if (propName == QLatin1String("Width") && v + rect.left() > area.right())
        v = area.right() - rect.left();
    else if (propName == QLatin1String("Height") && v + rect.top() > area.bottom())
        v = area.bottom() - rect.top();
    return v == given ? value : QVariant(v);
}

// A scroll view's content is larger than the page on purpose: its children
// live in the content's coordinates, which the page's area says nothing about.
bool TPageComponentEdits::IsInScrollViewContent() const
{
    return FW.FSelection.ActiveGroup() && FW.FSelection.ActiveGroup() != FW.FRootGroup && FW.FSelection.ActiveGroup()->IsEditing() &&
           dynamic_cast<IScrollViewEditContent*>(FW.FSelection.ActiveGroup());
}

bool TPageComponentEdits::AssignOneProp(TVellComponent& com, const QString& propName, const QVariant& value)
{
    if (!com.TrySetComponentPropValue(propName, value))
        return false;
    if (com.IsProportionAlways() && (propName == QLatin1String("Width") || propName == QLatin1String("Height"))) {
        const QString other = propName == QLatin1String("Width") ? QStringLiteral("Height") : QStringLiteral("Width");
        com.SetComponentPropValue(other, value);
    }
    if (propName == QLatin1String("TextSize") && Rtl::HasPublishedProperty(com, QStringLiteral("UseDefaultTextSize")))
        com.SetComponentPropValue(QStringLiteral("UseDefaultTextSize"), false);
    TellChanged(com, propName, value);
    return true;
}

bool TPageComponentEdits::AssignComPropValue(const QList<TVellComponent*>& comList, const QString& propName,
                                         const QVariant& value, IUndoValue* undoValue, bool isUpdateComSelection)
{
    if (comList.isEmpty() || !FW.FCurrentPage)
        return true;
    if (FW.IsEditLocked()) {
        FW.RefuseLockedPageEdit();
        return false;
    }
    const bool useUndoValue = undoValue && !undoValue->GetPropName().isEmpty();
    // Colours picked interactively are recorded by the colour editor itself.
    bool record = !(IsColourProperty(*comList.first(), propName) && !useUndoValue);
    QList<TNotedPropValues> noted;
    // Children dropped by the value come back only with the whole component.
    TWholeComponentNotes whole;
    for (int i = 0; i < comList.size(); ++i) {
        TVellComponent* com = comList.at(i);
        TNotedPropValues entry{com, {}};
        whole.Note(*com, {propName});
        for (const QString& name : NotedNames(propName)) {
            if (!Rtl::HasPublishedProperty(*com, name))
                continue;
            QVariant old = com->GetComponentPropValue(name);
            if (name == propName && useUndoValue && i < undoValue->GetValues().size())
                old = undoValue->GetValues().at(i);
            entry.Values.append({name, old});
        }
        noted.append(entry);
    }
    // A text that drops items drops their interaction entries: the step
    // keeps them, as it keeps their links.
    std::vector<std::unique_ptr<TItemEntriesCmd>> entrySteps;
    if (propName == QLatin1String("Text") || propName == QLatin1String("MultilineText"))
        for (TVellComponent* com : comList)
            entrySteps.push_back(std::make_unique<TItemEntriesCmd>(*com));
    bool clamped = false;
    {
        TFromInspector scope(FW);
        // "LinkContent" arrives already set by the link editor.
        const bool asWhole = IsBound(propName) && comList.size() > 1 &&
                             FW.FWorkerParams.MultiComAdjustBoundMode() == TMultiComAdjustBoundMode::csmWhole;
        if (asWhole) {
            if (!AssignBoundToWhole(comList, propName, value, clamped)) {
                RestoreNotedValues(noted, int(noted.size()));
                ReportUnappliedValue(*comList.first(), propName, value);
                return false;
            }
        } else if (propName != QLatin1String("LinkContent")) {
            for (int i = 0; i < comList.size(); ++i) {
                TVellComponent* com = comList.at(i);
                const QVariant v = ClampBoundValue(propName, value, com->BoundsRect());
                clamped = clamped || v != value;
                if (!AssignOneProp(*com, propName, v)) {
                    RestoreNotedValues(noted, i + 1);
                    ReportUnappliedValue(*com, propName, value);
                    return false;
                }
            }
        }
    }
    if (clamped)
        FW.FEvents.PropertiesChanged.Raise(BoundNames);
    if (isUpdateComSelection)
        FW.UpdateSelection();
    if (record) {
        auto command = std::make_unique<TPropertyCmd>();
        bool changed = false;
        for (const TNotedPropValues& entry : noted) {
            for (const auto& [name, old] : entry.Values) {
                const QVariant now = entry.Com->GetComponentPropValue(name);
                changed = changed || now != old;
                command->AddPropValue(entry.Com, name, old, now, IsPacked(name), false);
            }
        }
        std::vector<std::unique_ptr<TItemEntriesCmd>> changedEntries;
        for (int i = 0; i < int(entrySteps.size()); ++i)
            if (entrySteps[i]->TakeAfter(*comList.at(i)))
                changedEntries.push_back(std::move(entrySteps[i]));
        // A field confirmed again with the value it holds (left after a
        // save) is no edit: the page stays as saved.
        if (!changed && changedEntries.empty())
            return true;
        if (changedEntries.empty()) {
            FW.RecordEdit(whole.Wrap(std::move(command)), TPageContentChangedType::CcComProperyChanged);
        } else {
            auto step = std::make_unique<TCmdArray>();
            if (command->Count() > 0)
                step->AddCommand(std::move(command));
            for (auto& entries : changedEntries)
                step->AddCommand(std::move(entries));
            FW.RecordEdit(whole.Wrap(std::move(step)), TPageContentChangedType::CcComProperyChanged);
        }
    } else {
        FW.ContentChanged(TPageContentChangedType::CcComProperyChanged);
    }
    return true;
}

// The components up to count get back what they had.
void TPageComponentEdits::RestoreNotedValues(const QList<TNotedPropValues>& noted, int count)
{
    for (int i = 0; i < count && i < noted.size(); ++i) {
        TVellComponent& com = *noted.at(i).Com;
        for (const auto& [name, old] : noted.at(i).Values)
            com.SetComponentPropValue(name, old);
        for (const auto& [name, old] : noted.at(i).Values)
            TellChanged(com, name, old);
    }
}

void TPageComponentEdits::ReportUnappliedValue(const TVellComponent& com, const QString& propName, const QVariant& value)
{
    const QString message = QStringLiteral("%1 cannot take the value \"%2\" for %3; nothing was changed.")
                                .arg(com.ID(), value.toString(), propName);
    if (FW.OnError)
        FW.OnError(&FW, message);
}

// The listed components as one block: the rectangle around them takes the
// value (kept inside the area, whole pixels) and each component keeps its
// place and share within it.
bool TPageComponentEdits::AssignBoundToWhole(const QList<TVellComponent*>& comList, const QString& propName,
                                         const QVariant& value, bool& clamped)
{
    bool ok = false;
    value.toDouble(&ok);
    if (!ok)
        return false;
    QRectF from = comList.first()->BoundsRect();
    for (TVellComponent* com : comList)
        from = from.united(com->BoundsRect());
    const QVariant kept = ClampBoundValue(propName, value, from);
    clamped = kept != value;
    const double v = std::trunc(kept.toDouble());
    QRectF to = from;
    if (propName == QLatin1String("X"))
        to.moveLeft(v);
    else if (propName == QLatin1String("Y"))
        to.moveTop(v);
    else if (propName == QLatin1String("Width"))
        to.setWidth(std::max(v, 1.0));
    else
        to.setHeight(std::max(v, 1.0));
    for (TVellComponent* com : comList) {
        com->SetBoundsRect(RectWithinWhole(*com, from, to));
        TellChanged(*com, propName, value);
    }
    return true;
}

