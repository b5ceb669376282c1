#pragma once
// What groups ask of the page worker they live on, beyond what every
// component asks (IVellPageWorker), and the undo records they hand to it.
// Implemented by the page editor canvas; the group finds it by asking its
// layer's page worker for this interface.
#include "platform/fmx/TControlTypes.h"
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

#include <pugixml.hpp>

class TVellComponent;
class TVellGroup;
class TVellRootGroup;

// What changed in the page's content.
enum class TPageContentChangedType {
    CcComCreated,
    CcComDeleted,
    CcComDeletedAll,
    CcComProperyChanged,
    CcContentPropChanged,
    CcUndo
};

// One component of an undo record: its ID and the text of its element.
struct TUndoComEntry {
    QString ComID;
    QString Xml;
    // Lock records: what this component went through, when a toggle took
    // the components of one record different ways; else the record's type.
    std::optional<TLockType> LockType{};
};

// One changed property value of a property record.
struct TUndoPropValue {
    QString ComID;
    QString PropName;
    QVariant OldValue;
    QVariant NewValue;
};

// One stacking move of an order record.
struct TUndoOrderEntry {
    QString ComID;
    int OldZOrder = 0;
    int NewZOrder = 0;
};

// An undo record of group edits, undone as one step.
struct TGroupUndoCommand {
    enum class TKind { Add, Delete, Group, Lock, LockSize, Array, Property, Order };
    TKind Kind = TKind::Add;
    // Group records: what happened to the group of GroupID.
    TGroupType GroupType = TGroupType::GtGroup;
    QString GroupID;
    // Lock records.
    TLockType LockType = TLockType::LtLock;
    QList<TUndoComEntry> Coms;
    QList<TUndoPropValue> Props;
    QList<TUndoOrderEntry> Orders;
    // Array records: the commands in order.
    std::vector<TGroupUndoCommand> Commands;
    // The group the record's components lie in, or lay in once they are
    // gone, as the path that names its children (its own group path, ","
    // and its ID; empty for the root group). A group that records fills in
    // its own; records of an array that have none take the array's.
    std::optional<QString> GroupPath;
};

// What a master instance reads of its master page.
struct TVellMasterInfo {
    QString Title;
    int Width = 0;
    int Height = 0;
};

class IVellGroupPageWorker {
public:
    virtual ~IVellGroupPageWorker() = default;

    virtual bool HasCurrentPage() const = 0;
    // While the page is cleared or the worker destroyed, groups may always
    // lose children.
    virtual bool IsClearingPage() const = 0;
    // May be null.
    virtual TVellGroup* ActiveGroup() = 0;
    virtual TVellRootGroup* WorkerRootGroup() = 0;

    virtual void UpdateSelection() = 0;
    virtual void RefreshSelectFrame() = 0;
    virtual void OffsetSelection(float dx, float dy, bool isChanged) = 0;
    // A press the group leaves to the page (rubber band), at an absolute point.
    virtual void WorkerMouseDown(Fmx::TMouseButton button, Fmx::TShiftState shift, const QPointF& absolutePoint) = 0;

    virtual void EndEditGroup(TVellGroup* group, bool isAddUndo, bool unGroup) = 0;
    // Dissolves the selected group of the active group.
    virtual void UnGroup(bool isAddUndo, bool isSelComsAfterUnGroup, QList<TVellComponent*>* resultComList) = 0;
    // Dissolves the given group into its parent.
    virtual void UnGroupItem(TVellGroup* group, bool isAddUndo, bool isSelComsAfterUnGroup,
                             QList<TVellComponent*>* resultComList) = 0;

    // Groups components of one group into a new group of that ID (a fresh
    // one when empty); null when the worker cannot.
    virtual TVellGroup* GroupItem(QList<TVellComponent*> items, bool isAddUndo, const QString& newGroupID)
    {
        Q_UNUSED(items);
        Q_UNUSED(isAddUndo);
        Q_UNUSED(newGroupID);
        return nullptr;
    }

    // Where components may be placed, in the active group's coordinates.
    virtual QRectF GetComsAvailablePositionArea() const = 0;
    // A top-left corrected into the area where components may be placed.
    virtual QPointF VerifyComPos(float x, float y, float w, float h) const = 0;
    virtual void RecordComLayoutRatios(TVellComponent* com, TVellGroup* group) = 0;
    virtual void AdjustComBound(TVellComponent* com, float dx, float dy, TVellGroup* group) = 0;
    virtual void ClearInvalidInteractiveTarget(const QList<TVellComponent*>& coms) = 0;
    virtual void StartOnLoadInteraction(TVellGroup* group) = 0;
    // The "groupChildrenDescriptors" element of the master document of an
    // ID, as text; empty when the document has none.
    virtual QString MasterChildrenXml(const QString& masterID) = 0;
    // Fills the children of a layer's element (control) with the page of
    // pageID as the page being edited shows it inside one of its layers;
    // false when the worker shows no included pages (nothing changed).
    virtual bool IncludePageContent(const QString& pageID, pugi::xml_node control)
    {
        Q_UNUSED(pageID);
        Q_UNUSED(control);
        return false;
    }
    // The title and size of the master of an ID; false when the project has
    // no such master (or the worker knows of no project).
    virtual bool FindMasterInfo(const QString& masterID, TVellMasterInfo& info)
    {
        Q_UNUSED(masterID);
        Q_UNUSED(info);
        return false;
    }
    // Master instances hand over the components they build from their
    // master while a page is read (nothing otherwise).
    virtual void CacheAllMasterChildItems(const QList<TVellComponent*>& items) { Q_UNUSED(items); }
    // Asks for the curved-line adjuster of a line on the page (may be null).
    virtual void AttachCurveAdjuster(TVellComponent* line) = 0;
    virtual void CloseCurvedLineAdjuster() = 0;
    // Clears and hides the in-place text editor.
    virtual void ClearInPlaceTextEditor() = 0;

    virtual void ContentChanged(TPageContentChangedType type) = 0;
    virtual void AddUndoCommand(const TGroupUndoCommand& command) = 0;
};
