#pragma once
// Keeps the attached cells of a repeater copies of each other: it listens to
// the components inside the cells and repeats a change of one of them in the
// component with the same repeat ID in every other attached cell. A detached
// cell keeps its own content.
#include "model/components/core/UVellDispatcherControl.h"
#include "model/components/kinds/containers/UVellRepeaterStructure.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

class TVellComponent;
class TVellGroup;
class TVellRepeater;
class TVellRepeaterItem;

// Switches the delivery of one message class off on a component for as long
// as it lives, so that a mirrored change is not mirrored back; the delivery
// comes back also when the change raises.
class TDeliveryOff {
public:
    TDeliveryOff(TVellDispatcherControl& control, std::type_index messageClass);
    ~TDeliveryOff();
    TDeliveryOff(const TDeliveryOff&) = delete;
    TDeliveryOff& operator=(const TDeliveryOff&) = delete;

private:
    TVellDispatcherControl& FControl;
    std::type_index FMessageClass;
    bool FWasDisabled;
};

class TRepeaterMirror {
public:
    explicit TRepeaterMirror(TVellRepeater& repeater) : FRepeater(repeater), FStructure(repeater, *this) {}
    // Components that left the repeater (ungrouped, say) still carry its
    // listeners: they are taken off every component that is still alive.
    ~TRepeaterMirror();
    TRepeaterMirror(const TRepeaterMirror&) = delete;
    TRepeaterMirror& operator=(const TRepeaterMirror&) = delete;

    // Listens to the cell and everything in it; listening twice is harmless.
    void ListenTo(TVellComponent& com);
    void StopListening(TVellComponent& com);

    // The component with that repeat ID at or below start; null when none.
    static TVellComponent* FindByRepeatID(TVellComponent& start, const QString& repeatID);
    // The group in target that stands for container, which lies in cell
    // (or is it); null when target has none.
    static TVellGroup* CounterpartIn(TVellRepeaterItem& target, TVellRepeaterItem& cell, TVellGroup& container);
    // Fresh repeat IDs where a component of the subtree has none.
    static void EnsureRepeatIDs(TVellComponent& com);
    // Empties the repeat IDs of everything below the group.
    static void ClearRepeatIDs(TVellGroup& group);
    // Whether the two subtrees hold components of the same kinds in the
    // same places, so that one can take the other's repeat IDs.
    static bool SameStructure(TVellComponent& source, TVellComponent& target);
    // Each component of target takes the repeat ID of the component in the
    // same place of source.
    static void CopyRepeatIDs(TVellComponent& source, TVellComponent& target);
    // Gives the cell's components IDs made from the repeater, the place and
    // their repeat IDs: a cell made again (undoing a resize, re-attaching)
    // comes back under the IDs it had, and no two cells share one.
    static void AssignCellIDs(TVellComponent& com, const QString& repeaterID, int row, int col);
    static QString CellID(const QString& repeaterID, int row, int col, const QString& repeatID);

    // Where a component lies below its cell, as child indexes from the cell
    // down. Attached cells are copies, so the same place in another cell
    // mostly holds the component's counterpart: one look instead of a search.
    using TCellPath = std::vector<int>;
    static TCellPath PathInCell(const TVellComponent& com, const TVellRepeaterItem& cell);
    // The component of that repeat ID below the cell (never the cell): the
    // one at path when it is that one, else the one a search finds.
    static TVellComponent* FindInCell(TVellRepeaterItem& cell, const QString& repeatID, const TCellPath& path);

    // Sets the property on the component of that repeat ID in the cell, with
    // its own change delivery off; false when the cell has no such component.
    bool SetPropByRepeatID(TVellRepeaterItem& cell, const QString& repeatID, const QString& propName,
                           const QVariant& value, const TCellPath& path = {});
    bool SetBoundsByRepeatID(TVellRepeaterItem& cell, const QString& repeatID, const QRectF& rect,
                             const TCellPath& path = {});

    // Names that stay different from cell to cell unless a change is forced.
    static bool IsPerCellText(const QString& propName);
    // Names that never travel as properties: positions and sizes go as
    // bounds.
    static bool IsBoundName(const QString& propName);

private:
    void OnPropertyChanged(TVellCustomMessage& message);
    void OnBoundsChanged(TVellCustomMessage& message);
    void OnStateChanged(TVellCustomMessage& message);
    // A deletion in a cell or in a group inside one; may free the repeater.
    void OnRemoved(TVellCustomMessage& message);
    void OnGrouped(TVellCustomMessage& message);
    void OnUngrouped(TVellCustomMessage& message);
    void OnCreated(TVellCustomMessage& message);
    // A component moved in its group's stacking order, or a group restacked
    // its selection: the other cells take the same order.
    void OnOrderChanged(TVellCustomMessage& message);
    void OnGroupOrderChanged(TVellCustomMessage& message);
    void SyncOrder(TVellRepeaterItem& source, TVellGroup& container);
    // A connector's points dragged.
    void OnArrowPointsChanged(TVellCustomMessage& message);
    // A component filled by auto-fill: its counterparts are filled the same
    // way (each with a value of its own, as texts and pictures differ from
    // cell to cell).
    void OnAutoFit(TVellCustomMessage& message);
    // The cell a group that sent a structure message is or lies in, when
    // it belongs to this repeater and the mirror is not repeating a change.
    TVellRepeaterItem* CellOfContainer(TVellGroup* container) const;
    // The components' own cell, when it is attached and the mirror is not
    // already repeating a change.
    TVellRepeaterItem* SourceCellOf(TVellComponent* sender) const;
    template <class F>
    void ForEachOtherAttached(TVellRepeaterItem& source, F&& action);

    void RemoveListeners(TVellComponent& com);

    TVellRepeater& FRepeater;
    bool FIsMirroring = false;
    TRepeaterStructure FStructure;
    std::vector<std::pair<TVellComponent*, std::weak_ptr<const void>>> FListened;
};
