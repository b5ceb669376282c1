// How a group gets children: new components of a type ID, components built
// from component XML, imports and clones.
#include "model/components/core/UVellGroup.h"
#include "base/core/NestingLimits.h"

#include "model/components/core/UComSheetPacker.h"
#include "model/components/core/UVellChildrenSurvey.h"
#include "model/components/kinds/mobile/UVellComExtsMobilePictures.h"
#include "model/components/kinds/mobile/UVellComExtsSwitches.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComInterface.h"
#include "model/components/core/UVellComStoredID.h"
#include "model/components/core/UVellComXmlTransform.h"
#include "model/components/core/UVellKindCast.h"
#include "model/components/core/UVellPageWorkerCopyHelper.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellUnknownCom.h"
#include "model/components/kinds/containers/UVellRepeater.h"
#include "model/components/kinds/containers/UVellRepeaterPaste.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/utils/UXmlHelpers.h"
#include "base/utils/UXmlUtf8Int.h"
#include "platform/rtl/TMessageManager.h"

#include <QSet>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>
#include <vector>

namespace {

const QString GroupTypeID = QStringLiteral("__group__");
const QString RepeaterItemTypeID = QStringLiteral("RepeaterItem");

// Stacking numbers follow the place in the group's list, from `from` on.
void RenumberGroupItemsZOrder(const QList<TVellComponent*>& items, int from)
{
    for (int i = std::max(0, from); i < items.size(); ++i)
        items.at(i)->SetZOrder(i);
}

// The attributes read of every element a page loads, looked up by their
// stored names: comparing each attribute's name with a text cost more than
// making the rest of a small component. The first attribute of a name
// counts, as everywhere else.
int StoredInt(pugi::xml_node element, const char* name)
{
    const pugi::xml_attribute attr = element.attribute(name);
    const int64_t value = attr ? XmlUtf8ToInt64(attr.value(), 0) : 0;
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        return 0;
    return int(value);
}

QString StoredText(pugi::xml_node element, const char* name)
{
    const pugi::xml_attribute attr = element.attribute(name);
    return attr ? QString::fromUtf8(attr.value()) : QString();
}

// A known kind's id is the kind table's own text, which every component of
// the kind then shares instead of holding a copy; the kind found is kept for
// making the component, which need not search the kinds again.
QString StoredTypeID(pugi::xml_node element, const TVellComKindEntry*& kind)
{
    kind = nullptr;
    const pugi::xml_attribute attr = element.attribute("controlTypeID");
    if (!attr)
        return QString();
    kind = TVellFactory::FindKindUtf8(attr.value());
    return kind ? kind->TypeID : QString::fromUtf8(attr.value());
}

constexpr int MaxGroupNesting = TVellChildrenSurvey::Limit;

[[noreturn]] void FailGroupNesting()
{
    throw EPlainError(QStringLiteral("Groups are nested deeper than %1 levels; the components were not created.")
                          .arg(MaxGroupNesting));
}

// The groups above the component, counted up to the page's root group.
int GroupLevelOf(const TVellComponent& com)
{
    int level = 0;
    for (const IVellGroup* group = com.ParentGroup(); group; group = group->GroupCom().ParentGroup())
        ++level;
    return level;
}

// Writes the child's place as its "zOrder", unless the element says exactly
// that already, as a page read back from its own save does.
void KeepZOrderAttr(pugi::xml_node element, int z)
{
    pugi::xml_attribute attr = element.attribute("zOrder");
    if (!attr) {
        attr = element.append_attribute("zOrder");
    } else {
        char text[16];
        const auto written = std::to_chars(text, text + sizeof(text), z);
        const size_t length = size_t(written.ptr - text);
        const char* stored = attr.value();
        if (std::strlen(stored) == length && std::memcmp(stored, text, length) == 0)
            return;
    }
    attr.set_value(z);
}

// groupLevels: the deepest nesting of group children elements below the
// children about to be built.
void CheckGroupNesting(const TVellGroup& group, int groupLevels)
{
    if (GroupLevelOf(group) + 1 + groupLevels > MaxGroupNesting)
        FailGroupNesting();
}

void CheckGroupNesting(const TVellGroup& group, pugi::xml_node children)
{
    CheckGroupNesting(group, TVellChildrenSurvey(children, false).GroupLevels());
}

// Which kinds a group takes as children, asked once a kind for a walk over
// its children: the answer depends on the kind and on the group only, and a
// page holds a few kinds many times over.
class TAcceptedKinds {
public:
    explicit TAcceptedKinds(const TVellComponent& group) : FGroup(group) {}

    bool Accepts(const QString& typeID)
    {
        for (const auto& [known, accepted] : FKnown)
            if (known == typeID)
                return accepted;
        const bool accepted = FGroup.AcceptsChildType(typeID);
        FKnown.emplace_back(typeID, accepted);
        return accepted;
    }

private:
    const TVellComponent& FGroup;
    std::vector<std::pair<QString, bool>> FKnown;
};

struct TZOrderSuspension {
    explicit TZOrderSuspension(TVellGroup& group) : Group(group) { Group.SetIsStopZOrderChangedNotify(true); }
    ~TZOrderSuspension() { Group.SetIsStopZOrderChangedNotify(false); }
    TVellGroup& Group;
};

} // namespace

bool TVellGroup::MayCreateChild(const QString& typeID) const
{
    if (FIsForceCreateChild)
        return true;
    if (FEditMode == TModeGroupEditMode::emCreateDeleteChildDeny)
        return false;
    return IsRootGroup() || !ComFactory().IsInvisualInteractiveCom(typeID);
}

TVellComponent* TVellGroup::CreateNewCom(const QString& typeID, const QPointF& pos, bool isAddUndo,
                                         const QString& alias)
{
    if (!MayCreateChild(typeID))
        return nullptr;
    std::unique_ptr<TVellComponent> created = ComFactory().CreateComponent(typeID, this, PageLayer(), -1);
    if (!created)
        return nullptr;
    IVellGroupPageWorker* worker = GroupWorker();
    created->SetAlias(alias);
    TVellComponent* com = &InsertItem(int(FItems.size()), std::move(created));
    com->SetZOrder(int(FItems.size()) - 1);
    if (typeID == QLatin1String("Line")) {
        if (worker)
            worker->AttachCurveAdjuster(com);
        // "IsCurved" means straight: a line from the library starts straight,
        // an arrow stays curved.
        com->SetComponentPropValue(QStringLiteral("IsCurved"), true);
    }
    BringInvisualInteractiveComsToTop();
    const QPointF checked = worker ? worker->VerifyComPos(float(pos.x()), float(pos.y()), com->Width(), com->Height())
                                   : pos;
    com->SetPoisition(float(checked.x()), float(checked.y()));
    TVellGroup* group = AsVellGroup(com);
    if (group)
        group->CreateDefaultChildren();
    if (isAddUndo)
        RecordAddUndo({com});
    if (worker)
        worker->ContentChanged(TPageContentChangedType::CcComCreated);
    if (OnComCreated)
        OnComCreated(this, com, group != nullptr);
    PlaceOnPage(com);
    if (group)
        group->doAfterNewComCreated();
    NotificationComsAdd({com});
    DispatchEvent(std::make_unique<TVellCreateNewComMessage>(this, com));
    return com;
}

namespace {

float BottomBarHeight(const TVellComponent& com, float width)
{
    if (const auto* keyboard = dynamic_cast<const TVellKeyboard*>(&com))
        return keyboard->CalRatioHeightBySpecifiedWidth(width);
    if (const auto* bar = dynamic_cast<const TVellNavigationBar*>(&com))
        return bar->CalRatioHeightBySpecifiedWidth(width);
    return com.Width() > 0 ? float(com.Height() / com.Width() * width) : float(com.Height());
}

} // namespace

// Bars, keyboards and full-screen kinds dropped on a phone or pad page take
// their place at once.
void TVellGroup::PlaceOnPage(TVellComponent* com)
{
    if (!IsRootGroup() || !com->IsOnMobilePage())
        return;
    const QString type = com->TypeID();
    const float rw = Width(), rh = Height();
    static const QStringList topBars = {QStringLiteral("Contexual ActionBar"), QStringLiteral("Top ActionBar"),
                                        QStringLiteral("StatusBar(Android)"), QStringLiteral("StatusBar(IOS)")};
    if (topBars.contains(type)) {
        com->SetBounds(0, 0, rw, com->Height());
    } else if (type == QLatin1String("Keyboard") || type == QLatin1String("NavigationBar")) {
        // The kind keeps its picture's ratio at the new width.
        const float h = BottomBarHeight(*com, rw);
        com->SetBounds(0, rh - h, rw, h);
    } else if (type == QLatin1String("LetterNavigation")) {
        com->SetBounds(rw - com->Width(), 0, com->Width(), rh);
    } else if (type == QLatin1String("ModalScreen")) {
        com->SetBounds(0, 0, rw, rh);
    }
}

// ---------------------------------------------------------------- from XML

void TVellGroup::CreateComItemsByXMLStr(const QString& xml, QList<TVellComponent*>& result, const QPointF& offsetPos,
                                        TCreateComFromXMLZOrderMode zOrderMode, bool isForceAsRepeater)
{
    result.clear();
    pugi::xml_document doc;
    const QByteArray utf8 = xml.toUtf8();
    const pugi::xml_parse_result parsed = doc.load_buffer(utf8.constData(), size_t(utf8.size()));
    if (!parsed)
        throw EPlainError(QString::fromUtf8(parsed.description()));
    CheckXmlNesting(doc, QStringLiteral("The component XML"));
    CreateComItemsByXMLNode(doc.document_element(), &result, offsetPos, zOrderMode, isForceAsRepeater);
}

void TVellGroup::CreateComItemsByXMLNode(pugi::xml_node comItemsNode, QList<TVellComponent*>* result,
                                         const QPointF& offsetPos, TCreateComFromXMLZOrderMode zOrderMode,
                                         bool isForceAsRepeater)
{
    if (result)
        result->clear();
    CheckGroupNesting(*this, comItemsNode);
    CreateChildrenFromXml(this, zOrderMode, isForceAsRepeater, offsetPos, result, comItemsNode);
    if (IVellGroupPageWorker* worker = GroupWorker())
        worker->ContentChanged(TPageContentChangedType::CcComCreated);
}

void TVellGroup::CreateCountedItemsByXMLNode(pugi::xml_node comItemsNode, int groupLevels)
{
    CheckGroupNesting(*this, groupLevels);
    CreateChildrenFromXml(this, TCreateComFromXMLZOrderMode::zmForceEqual, false, QPointF(0, 0), nullptr,
                          comItemsNode);
    if (IVellGroupPageWorker* worker = GroupWorker())
        worker->ContentChanged(TPageContentChangedType::CcComCreated);
}

TVellComponent* TVellGroup::CreateChildFromElement(pugi::xml_node element, const TVellComKindEntry* kind,
                                                   const QString& typeID, int n, TCreateComFromXMLZOrderMode zOrderMode)
{
    using M = TCreateComFromXMLZOrderMode;
    const int z = StoredInt(element, "zOrder");
    int index = -1;
    if (zOrderMode == M::zmForceEqual || zOrderMode == M::zmForceEqualEx)
        index = z;
    else if (zOrderMode == M::zmReference || zOrderMode == M::zmReferenceEx)
        index = z + n + 1;
    // Placed by reference, the component is a new one and keeps its own id.
    const bool keepsStoredID = zOrderMode != M::zmReference && zOrderMode != M::zmAuto;
    const QString id = keepsStoredID ? StoredText(element, "controlID") : QString();
    std::unique_ptr<TVellComponent> created;
    {
        const TVellComStoredID storedID(!id.isEmpty());
        created = CreateKindOrStandIn(kind, typeID, index);
    }
    if (!id.isEmpty())
        created->_ResetID_(id);
    if (index < 0 || index > FItems.size())
        index = int(FItems.size());
    TVellComponent* com = &InsertItem(index, std::move(created));
    com->SetZOrder(index);
    return com;
}

// A stored component of a kind this program does not know is kept by a
// stand-in: refusing it would refuse the whole page, and dropping it would
// lose it at the next save. The factory's own answer stays an error. kind is
// the entry of typeID as the caller found it (null for none): made from it,
// the component does not search the kinds again, as the factory would.
std::unique_ptr<TVellComponent> TVellGroup::CreateKindOrStandIn(const TVellComKindEntry* kind, const QString& typeID,
                                                                int index)
{
    if (typeID.isEmpty())
        return ComFactory().CreateComponent(typeID, this, PageLayer(), index);
    if (kind)
        return kind->Create(this, typeID, PageLayer(), index);
    TLogger::GetInstance()->Error(typeID + QStringLiteral(" not found; kept as stored"));
    return TVellUnknownCom::Make(this, typeID, PageLayer(), index);
}

// A component that cannot read its element (a style name of a newer
// version, say) raises; it gives way to a stand-in that keeps the element, so
// that the page still opens and the element is saved as it was. A group
// stays an error: its children would be lost with it.
TVellComponent* TVellGroup::ReadElementOrStandIn(TVellComponent* com, pugi::xml_node element)
{
    try {
        com->SetXmlNode(element);
        return com;
    } catch (const std::exception& error) {
        if (AsVellGroup(com))
            throw;
        TLogger::GetInstance()->Error(QStringLiteral("%1 %2 cannot be read (%3); kept as stored")
                                          .arg(com->TypeID(), com->ID(), QString::fromUtf8(error.what())));
    }
    const int index = int(FItems.indexOf(com));
    const QString typeID = com->TypeID();
    const QString id = com->ID();
    ExtractItem(com).reset();
    std::unique_ptr<TVellComponent> standIn = TVellUnknownCom::Make(this, typeID, PageLayer(), index);
    standIn->_ResetID_(id);
    TVellComponent* placed = &InsertItem(index, std::move(standIn));
    placed->SetZOrder(index);
    placed->SetXmlNode(element);
    return placed;
}

void TVellGroup::CreateChildrenFromXml(TVellGroup* topGroup, TCreateComFromXMLZOrderMode zOrderMode,
                                       bool isForceAsRepeater, const QPointF& offsetPos,
                                       QList<TVellComponent*>* result, pugi::xml_node node)
{
    IVellGroupPageWorker* worker = GroupWorker();
    const bool preview = IsPreviewing();
    // Each new child takes its place in the stacking order at once (its
    // "zOrder" is written from it; the child is given its place in the list
    // as its number), but only the children from its place on need new
    // numbers: numbering the whole group again for every child
    // made loading a large page quadratic. The first child numbers them all,
    // as any earlier numbers may be stale.
    bool renumberAll = true;
    TAcceptedKinds acceptedKinds(*this);
    // Told with every new child; the same for all of them.
    TVellGroup* const parentGroup = dynamic_cast<TVellGroup*>(ParentGroup());
    // A group that held nothing before and is given no child of a kind that
    // must lie on top has none to move there: its children, cold in memory
    // by then, need not be visited again.
    const bool wasEmpty = FItems.isEmpty();
    bool anyOnTop = false;
    int n = 0;
    for (pugi::xml_node element = node.first_child(); element; element = element.next_sibling(), ++n) {
        if (element.type() != pugi::node_element) {
            --n;
            continue;
        }
        const TVellComKindEntry* kind = nullptr;
        QString typeID = StoredTypeID(element, kind);
        if (isForceAsRepeater && typeID == GroupTypeID) {
            typeID = RepeaterItemTypeID;
            kind = TVellFactory::FindKind(typeID);
            SetXmlAttrText(element, QStringLiteral("controlTypeID"), typeID);
            SetXmlAttrText(element, QStringLiteral("caption"), ComFactory().GetGroupDisplayName(typeID));
        }
        // A kind this group may not hold ends the walk here.
        if (!acceptedKinds.Accepts(typeID))
            return;
        anyOnTop = anyOnTop || ComFactory().IsInvisualInteractiveCom(typeID);
        TVellComponent* com = CreateChildFromElement(element, kind, typeID, n, zOrderMode);
        if (!preview) {
            RenumberGroupItemsZOrder(FItems, renumberAll ? 0 : com->ZOrder());
            renumberAll = false;
            KeepZOrderAttr(element, com->ZOrder());
            if (zOrderMode != TCreateComFromXMLZOrderMode::zmForceEqual && this == topGroup) {
                const float x = float(GetXmlAttrInt(element, QStringLiteral("x"), 0) + offsetPos.x());
                const float y = float(GetXmlAttrInt(element, QStringLiteral("y"), 0) + offsetPos.y());
                const float w = GetXmlAttrFloat(element, QStringLiteral("w"), com->Width());
                const float h = GetXmlAttrFloat(element, QStringLiteral("h"), com->Height());
                const QPointF checked = worker ? worker->VerifyComPos(x, y, w, h) : QPointF(x, y);
                com->SetPoisition(float(checked.x()), float(checked.y()));
                SetXmlAttrInt(element, QStringLiteral("x"), int(std::lrint(checked.x())));
                SetXmlAttrInt(element, QStringLiteral("y"), int(std::lrint(checked.y())));
            }
        }
        com = ReadElementOrStandIn(com, element);
        if (!preview) {
            if (!IsRootGroup() && !(worker && worker->WorkerRootGroup() == this)) {
                ConfirmSizeModeAndMinSize();
                if (worker)
                    worker->RecordComLayoutRatios(com, this);
            }
            com->SetHitTest(IsEditing() && !com->Locked());
        }
        if (this == topGroup && result)
            result->append(com);
        TVellGroup* group = KindCast<TVellGroup>(com);
        if (OnComCreated)
            OnComCreated(parentGroup, com, group != nullptr);
        if (group)
            BuildNestedChildren(group, element, topGroup, zOrderMode, offsetPos, result);
        if (auto* includePage = KindCast<IIncludePage>(com))
            includePage->AfterLoadFromXml();
    }
    // One notice for the whole batch of new children.
    if (!preview && !renumberAll)
        NotificationComsZOrderChanged();
    // The children's handlers may have added others.
    if (!wasEmpty || anyOnTop || FItems.size() != n)
        BringInvisualInteractiveComsToTop();
}

void TVellGroup::BuildNestedChildren(TVellGroup* group, pugi::xml_node element, TVellGroup* topGroup,
                                     TCreateComFromXMLZOrderMode zOrderMode, const QPointF& offsetPos,
                                     QList<TVellComponent*>* result)
{
    // A master may hold an instance of itself; the checks on entry cannot see that.
    if (GroupLevelOf(*group) >= MaxGroupNesting)
        FailGroupNesting();
    if (group->TypeID() == QLatin1String("Master")) {
        BuildMasterChildren(group, element);
        group->doAfterNewComCreated();
        return;
    }
    const pugi::xml_node descriptors = element.child("groupChildrenDescriptors");
    if (descriptors && group->ImmediatelyResolveChildNodes()) {
        using M = TCreateComFromXMLZOrderMode;
        const M nested = (zOrderMode == M::zmReference || zOrderMode == M::zmAuto) ? M::zmAuto : M::zmForceEqual;
        // Built from the element itself: the pending copy goes first, so that
        // a deep nest does not hold one copy per level while it is built.
        group->FPendingChildren.reset();
        group->CreateChildrenFromXml(topGroup, nested, false, offsetPos, result, descriptors);
    }
    group->doAfterNewComCreated();
}

namespace {

// The ids of the components the page holds so far.
QSet<QString> IdsOnPage(IVellGroupPageWorker& worker)
{
    QSet<QString> ids;
    if (TVellRootGroup* root = worker.WorkerRootGroup()) {
        QList<TVellComponent*> all;
        root->GetAllChildComs(all);
        for (const TVellComponent* com : all)
            ids.insert(com->ID());
    }
    return ids;
}

// Every component below the group, depth first.
void CollectMasterMembers(TVellGroup& group, QList<TVellComponent*>& members)
{
    for (TVellComponent* com : group.Items()) {
        members.append(com);
        if (TVellGroup* inner = AsVellGroup(com))
            CollectMasterMembers(*inner, members);
    }
}

} // namespace

// A master's content is never read from the page: every instance builds a
// fresh copy of its master document's children. An instance whose master is
// gone from the project keeps the copy it stored, so that reading and saving
// the page loses nothing.
void TVellGroup::BuildMasterChildren(TVellGroup* master, pugi::xml_node element)
{
    IVellGroupPageWorker* worker = GroupWorker();
    if (!worker)
        return;
    const QString masterID = GetXmlAttrText(element, QStringLiteral("masterID"), QString());
    pugi::xml_node stored = element.child("groupChildrenDescriptors");
    if (!stored)
        stored = master->PendingChildrenNode();
    pugi::xml_document source;
    if (masterID.isEmpty() || !LoadXmlText(source, worker->MasterChildrenXml(masterID))) {
        source.reset();
        if (!stored)
            return;
        source.append_copy(stored);
    }
    pugi::xml_document copy;
    pugi::xml_node root = copy.append_child("root");
    pugi::xml_node descriptors = root.append_copy(source.document_element());
    // The members keep the ids the page stored for them, so that a save
    // writes what was read and references to members hold; only an id
    // already on the page (a second instance of the same master) is renewed.
    KeepOrRenewComIDsInSubtree(root, stored, [taken = IdsOnPage(*worker)](const QString& id) {
        return taken.contains(id);
    });
    master->FPendingChildren.reset();
    master->CreateChildrenFromXml(master, TCreateComFromXMLZOrderMode::zmForceEqual, false, QPointF(0, 0), nullptr,
                                  descriptors);
    QList<TVellComponent*> members;
    CollectMasterMembers(*master, members);
    worker->CacheAllMasterChildItems(members);
}

void TVellGroup::ResolveChildNodes()
{
    if (FImmediatelyResolveChildNodes)
        return;
    IVellGroupPageWorker* worker = GroupWorker();
    if (const pugi::xml_node descriptors = PendingChildrenNode()) {
        // The element must outlive the walk, which replaces the pending copy.
        CheckGroupNesting(*this, descriptors);
        std::unique_ptr<pugi::xml_document> pending = std::move(FPendingChildren);
        QList<TVellComponent*> built;
        BeginUpdate();
        try {
            CreateChildrenFromXml(this, TCreateComFromXMLZOrderMode::zmForceEqual, false, QPointF(0, 0), &built,
                                  pending->first_child());
        } catch (...) {
            EndUpdate();
            FPendingChildren = std::move(pending);
            throw;
        }
        EndUpdate();
        QList<TVellComponent*> all;
        GetAllChildComs(all);
        const bool preview = IsPreviewing();
        for (TVellComponent* com : all) {
            com->SetIsPreview(preview);
            com->SetLinkAreaOpacity(LinkAreaOpacity());
            com->SetRemarkTextFlagVisible(RemarkTextFlagVisible() && !preview);
            com->SetLinkFlagVisible(LinkFlagVisible() && !preview);
            com->SetInteractiveFlagVisible(InteractiveFlagVisible() && !preview);
            if (IVellGroup* parent = com->ParentGroup())
                com->SetIsShowLinkAreaWhenHover(parent->GroupCom().IsShowLinkAreaWhenHover());
        }
    }
    // Marked first, so that a subscriber asking again builds nothing twice.
    FImmediatelyResolveChildNodes = true;
    Rtl::TMessageManager::DefaultManager().SendMessage(static_cast<const TVellComponent*>(this),
                                                       std::make_unique<TScrollAreaThreadLoadedMessage>(this));
    if (worker)
        worker->StartOnLoadInteraction(this);
}

// ---------------------------------------------------------------- imports and clones

namespace {

// The repeater cell the group is or lies in; null outside repeaters.
TVellRepeaterItem* CellOfGroup(TVellGroup& group)
{
    auto* cell = dynamic_cast<TVellRepeaterItem*>(&group);
    if (!cell)
        cell = CellAbove(&group);
    return cell && cell->Repeater() ? cell : nullptr;
}

} // namespace

// What comes into a cell comes into every attached cell, as one step, or
// into none; kinds a cell cannot hold are refused as a paste refuses them.
void TVellGroup::AddToCells(TVellRepeaterItem& cell, const QString& sheet, QList<TVellComponent*>& list,
                            const QPointF& offset, TCreateComFromXMLZOrderMode mode)
{
    {
        TZOrderSuspension suspension(*this);
        TRepeaterPaste::RunChecked(cell, *this, sheet, list, offset, mode);
        if (IVellGroupPageWorker* worker = GroupWorker())
            worker->ClearInvalidInteractiveTarget(list);
        NotificationComsAdd(list);
    }
    for (TVellComponent* com : list)
        AddComToSelItems(com);
    SelCurrentItems();
}

void TVellGroup::ImportCom(const QString& xmlDataStr, QList<TVellComponent*>& list, const QPointF& pos)
{
    SelNone(true);
    if (xmlDataStr.isEmpty() || !MayCreateChild(QString()))
        return;
    QString xml = xmlDataStr;
    auto* copyWorker = dynamic_cast<IVellCopyPasteWorker*>(PageWorker());
    if (copyWorker) {
        const QString adjusted = CopyHelper().DoAdjustComsXMLDataToWorkSpace(
            xml, *copyWorker, true, QPoint(int(std::lrint(pos.x())), int(std::lrint(pos.y()))), false);
        if (!adjusted.isEmpty())
            xml = adjusted;
    }
    RenewComIDsInXml(xml, int(FItems.size()));
    if (!RepeatID().isEmpty() || IsRepeaterItem())
        RenewRepeatIDsInXml(xml);
    else
        ClearRepeatIDsOutsideRepeaterItems(xml);
    if (TVellRepeaterItem* cell = CellOfGroup(*this)) {
        AddToCells(*cell, xml, list, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual);
        return;
    }
    std::exception_ptr error;
    {
        TZOrderSuspension suspension(*this);
        try {
            CreateComItemsByXMLStr(xml, list, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqual, false);
            if (IVellGroupPageWorker* worker = GroupWorker())
                worker->ClearInvalidInteractiveTarget(list);
        } catch (...) {
            error = std::current_exception();
        }
        NotificationComsAdd(list);
    }
    for (TVellComponent* com : list)
        AddComToSelItems(com);
    SelCurrentItems();
    RecordAddUndo(list);
    DispatchEvent(
        std::make_unique<TVellCreateComsFromXMLMessage>(xml, TCreateComFromXMLZOrderMode::zmForceEqual, QPointF()));
    if (error)
        std::rethrow_exception(error);
}

void TVellGroup::CloneCom(const QPointF& offset)
{
    if (FEditMode == TModeGroupEditMode::emCreateDeleteChildDeny) {
        RefreshSelectFrame();
        return;
    }
    if (FSelItems.isEmpty())
        return;
    QString sheet;
    auto* copyWorker = dynamic_cast<IVellCopyPasteWorker*>(PageWorker());
    if (copyWorker) {
        sheet = ComSheetPacker().PackCopyData(*copyWorker, FSelItems);
    } else {
        sheet = QStringLiteral("<ComponentCopyData>");
        for (TVellComponent* com : FSelItems)
            sheet += ElementText(com);
        sheet += QStringLiteral("</ComponentCopyData>");
    }
    if (sheet.isEmpty())
        return;
    SelNone(false);
    if (TVellRepeaterItem* cell = CellOfGroup(*this)) {
        RenewRepeatIDsInXml(sheet);
        RenewComIDsInXml(sheet, -1);
        QList<TVellComponent*> copies;
        try {
            AddToCells(*cell, sheet, copies, offset, TCreateComFromXMLZOrderMode::zmReferenceEx);
        } catch (const std::exception&) {
            // A cell that cannot take the copies leaves every cell as it was.
        }
        return;
    }
    TZOrderSuspension suspension(*this);
    try {
        if (!RepeatID().isEmpty())
            RenewRepeatIDsInXml(sheet);
        // Stored z-orders stay: each copy goes directly above its original.
        RenewComIDsInXml(sheet, -1);
        QList<TVellComponent*> copies;
        CreateComItemsByXMLStr(sheet, copies, offset, TCreateComFromXMLZOrderMode::zmReferenceEx, false);
        if (IVellGroupPageWorker* worker = GroupWorker())
            worker->ClearInvalidInteractiveTarget(copies);
        for (TVellComponent* com : copies)
            AddComToSelItems(com);
        SelCurrentItems();
        NotificationComsAdd(copies);
        RecordAddUndo(copies);
        DispatchEvent(std::make_unique<TVellCreateComsFromXMLMessage>(
            sheet, TCreateComFromXMLZOrderMode::zmForceEqualEx, offset));
    } catch (const std::exception&) {
        // A broken sheet duplicates nothing more.
    }
}

void TVellGroup::RecordUndo(TGroupUndoCommand command)
{
    IVellGroupPageWorker* worker = GroupWorker();
    if (!worker)
        return;
    if (!command.GroupPath)
        command.GroupPath = ChildGroupPath();
    worker->AddUndoCommand(command);
}

void TVellGroup::RecordAddUndo(const QList<TVellComponent*>& coms)
{
    TGroupUndoCommand add;
    add.Kind = TGroupUndoCommand::TKind::Add;
    for (TVellComponent* com : coms)
        add.Coms.append({com->ID(), ElementText(com)});
    RecordUndo(std::move(add));
}

QString TVellGroup::ChildGroupPath() const
{
    if (IsRootGroup())
        return QString();
    const QString path = GetGroupPathToRootGroup();
    return path.isEmpty() ? ID() : path + QLatin1Char(',') + ID();
}
