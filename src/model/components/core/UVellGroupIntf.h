#pragma once
// What the component base and the composite base ask of a group: a component
// that holds child components. Implemented by the group classes.
#include "model/components/core/UVellTypes.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <memory>

class TVellComponent;

class IVellGroup {
public:
    virtual ~IVellGroup() = default;

    // The group itself as a component.
    virtual TVellComponent& GroupCom() = 0;
    virtual const TVellComponent& GroupCom() const = 0;

    // The children, in z-order.
    virtual const QList<TVellComponent*>& Items() const = 0;
    virtual const QList<TVellComponent*>& SelItems() const = 0;
    // Places a new child at an index of Items (Count appends) and takes it
    // over: the group owns its children.
    virtual TVellComponent& InsertItem(int index, std::unique_ptr<TVellComponent> com) = 0;
    // Moves a child from one index of Items to another, in the child order of
    // the control tree as well.
    virtual void MoveItem(int fromIndex, int toIndex) = 0;
    // Renumbers the children's z-order from 0 in their current order.
    virtual void ResetComsZOrder() = 0;

    virtual void SelNone(bool isUpdateSelection) = 0;
    virtual void SelOneItem(TVellComponent* com) = 0;
    // Adds a child to the selection (Shift or Ctrl press) and selects the
    // group's current items.
    virtual void AddToSelection(TVellComponent* com) {}

    // The page's root group.
    virtual bool IsRootGroup() const = 0;
    // A pop-up container (pop-up panel, hover panel, alert window, pop-up
    // menu, sliding drawer).
    virtual bool IsPopupContainer() const = 0;

    virtual TModeGroupEditMode EditMode() const = 0;
    virtual void SetEditMode(TModeGroupEditMode mode) = 0;
    // Set around child creation that the edit mode would refuse.
    virtual bool IsForceCreateChild() const = 0;
    virtual void SetIsForceCreateChild(bool value) = 0;
    // Creates a child of a type id at a position with an alias; null when
    // the edit mode refuses it.
    virtual TVellComponent* CreateNewCom(const QString& typeID, const QPointF& pos, const QString& alias) = 0;
    virtual TVellComponent* GetComByAlias(const QString& alias) const = 0;
    virtual TVellComponent* GetComByID(const QString& id, bool useRecursion) const = 0;
};
