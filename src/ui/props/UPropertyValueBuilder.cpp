// Which properties get an editor and the property objects that stand for
// them. The editors and their filling are in UPropertyValueBuilderFill.cpp.
#include "ui/props/UPropertyValueBuilder.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "platform/rtl/TPublished.h"
#include "model/components/kinds/shapes/UVellComExtsConnectors.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPropConsts.h"
#include "model/components/core/UVellPropertyTraits.h"
#include "ui/editor/UVellPageWorker.h"

#include <algorithm>

namespace {

// The pieces join into one string that is split at the commas without trimming, so a piece that is
// continued has to end in a comma and no name may have a space beside it.
const char* const DefaultExcludedProps =
    "Name,StyleName,Tag,Touch,Position,Items,RotateAngle,RotationCenter,ScaleX,ScaleY,Hint,IconAsset,"
    "PointListContent,CoordinateContent,LinkContent,URL,HiddenEnumList,Visible,SvgData,IconData";

bool ListHasName(const QStringList& list, const QString& name)
{
    return list.contains(name, Qt::CaseInsensitive);
}

QString ComClassName(const TVellComponent* com)
{
    return QString::fromLatin1(com->metaObject()->className());
}

bool IsMobileOrPad(TVellPlatform platform)
{
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

} // namespace

TPropertyValueBuidler::TPropertyValueBuidler()
    : FExcludeDefaultPropsList(QString::fromLatin1(DefaultExcludedProps).split(u','))
{
}

TPropertyValueBuidler::~TPropertyValueBuidler() = default;

// The filters rank in this order: the default exclusions and a leading underscore win even over
// the include-only list, then a non-empty include-only list limits the names, then the extra
// exclusions apply. Case is ignored for the lists, so "url" is refused through "URL".
bool TPropertyValueBuidler::IsPropNameAllowed(const QString& name) const
{
    if (ListHasName(FExcludeDefaultPropsList, name) || name.startsWith(u'_'))
        return false;
    if (!FIncludeOnlyPropsList.isEmpty() && !ListHasName(FIncludeOnlyPropsList, name))
        return false;
    return FExcludePropsList.isEmpty() || !ListHasName(FExcludePropsList, name);
}

void TPropertyValueBuidler::SetCurrentComList(const QList<TVellComponent*>& coms)
{
    FComList = coms;
}

void TPropertyValueBuidler::BuildComPropjects()
{
    // The last component serves as the model for the selection below, so an empty selection cannot
    // be built.
    if (FComList.isEmpty())
        throw EPlainError(QStringLiteral("Com list count is zero."));
    const QString lastClass = ComClassName(FComList.last());
    const bool sameClass = std::all_of(FComList.begin(), FComList.end(),
                                       [&](const TVellComponent* com) { return ComClassName(com) == lastClass; });
    if (sameClass)
        ListSameClass(FComList.last());
    else
        ListMixedClass();
    // The names were added alphabetically or in list order; the rows follow the index of the
    // property map instead, and equal indexes keep the order of adding. Entry() is set for each
    // object here, because AddPropObject throws before storing one without an entry.
    std::stable_sort(FPropObjects.begin(), FPropObjects.end(),
                     [](const auto& a, const auto& b) { return a->Entry()->Index < b->Entry()->Index; });
}

// Components of one class publish the same names, so the given one answers for the whole
// selection.
void TPropertyValueBuidler::ListSameClass(TVellComponent* com)
{
    QStringList names = Rtl::PublishedPropertyNames(*com);
    // A kind may publish a name its base publishes already.
    names.removeDuplicates();
    names.sort();
    const bool isLineLike = dynamic_cast<TVellArrowBase*>(com) != nullptr;
    for (const QString& name : names) {
        if (!IsPropNameAllowed(name))
            continue;
        if (name == QLatin1String("SizeLocked") && isLineLike)
            continue;
        try {
            // AddPropObject throws for a name without a map row before it stores anything, so the
            // list stays whole and the loop goes on with the next name.
            AddPropObject(com, name);
        } catch (const EPlainError& error) {
            // One property without a row must not cost the user the others.
            TLogger::GetInstance()->Warn(QString::fromUtf8(error.what()) + QStringLiteral(" (") +
                                         ComClassName(com) + QStringLiteral(")"));
        }
    }
}

// Starts from the include-only list, or from the whole property map if that is empty, and strikes
// out what some selected kind does not publish. If one kind has X, Y and Text and another X, Y and
// Width, only X and Y remain.
void TPropertyValueBuidler::ListMixedClass()
{
    QStringList candidates = FIncludeOnlyPropsList;
    if (candidates.isEmpty())
        for (const auto& entry : TPropMap::GetItems())
            candidates << entry->Name;
    candidates.removeDuplicates();
    candidates.removeIf([&](const QString& name) { return !IsPropNameAllowed(name); });
    // Components of one kind publish the same names: a selection of a hundred
    // is asked once per kind in it, not once per component.
    QList<const QMetaObject*> kinds;
    for (const TVellComponent* com : std::as_const(FComList))
        if (const QMetaObject* meta = Rtl::GadgetOf(*com).Meta; !kinds.contains(meta))
            kinds << meta;
    for (const QMetaObject* meta : std::as_const(kinds))
        candidates.removeIf([&](const QString& name) { return !Rtl::HasPublishedProperty(*meta, name); });
    for (const QString& name : std::as_const(candidates)) {
        // Names from the include-only list may have no map row. They are skipped here because
        // AddPropObject would throw, and nothing in this loop catches it.
        if (!TPropMap::GetItem(name)) {
            TLogger::GetInstance()->Warn(QStringLiteral("No property map row for ") + name);
            continue;
        }
        AddPropObject(FComList.last(), name);
    }
}

// The component is needed only to find out whether the property is kept per state; null counts as
// not per state. The returned pointer is owned by FPropObjects and stays valid when the list grows
// or is sorted, as only the owning pointers move.
TVellPropObject* TPropertyValueBuidler::AddPropObject(TVellComponent* com, const QString& propName)
{
    const TPropMapEntry* entry = TPropMap::GetItem(propName);
    if (!entry)
        throw EPlainError(QStringLiteral("Property name ''APropName'' not found, please check the TPropMap."));
    auto object = std::make_unique<TVellPropObject>(propName);
    object->SetEntry(entry);
    object->SetIsPerState(com && PropertyTraits::IsPerState(*com, propName));
    // Phone and tablet pages know only the tap as a link event.
    if (propName == QLatin1String("LinkEvent") && FPageWorker && IsMobileOrPad(FPageWorker->GetPageDocumentPlatform()))
        object->SetPropHiddenEnumEntry({QStringLiteral("LinkEvent"), QStringLiteral("2,1")});
    FPropObjects.push_back(std::move(object));
    return FPropObjects.back().get();
}

// Unlike the name filters, this compares with case. An unknown name gives null.
TVellPropObject* TPropertyValueBuidler::FindPropObject(const QString& propName) const
{
    for (const auto& object : FPropObjects)
        if (object->PropName() == propName)
            return object.get();
    return nullptr;
}

// The way back from an editor to its property, used by the change handlers. Null means the control
// stands for no property object, and they then report nothing.
TVellPropObject* TPropertyValueBuidler::GetPropObjectFromControl(const QWidget* control) const
{
    for (const auto& object : FPropObjects)
        if (object->PropControl() == control)
            return object.get();
    return nullptr;
}

bool TPropertyValueBuidler::IsSelSameTypeCom(QString& sameTypeId) const
{
    // Cleared first, so the caller finds a type only together with a true result. An empty
    // selection gives false, a single component true.
    sameTypeId.clear();
    if (FComList.isEmpty())
        return false;
    // The comparison is by TypeID, whereas BuildComPropjects goes by class name, so the two tests
    // are not interchangeable.
    const QString last = FComList.last()->TypeID();
    const bool same = std::all_of(FComList.begin(), FComList.end(),
                                  [&](const TVellComponent* com) { return com->TypeID() == last; });
    if (same)
        sameTypeId = last;
    return same;
}
