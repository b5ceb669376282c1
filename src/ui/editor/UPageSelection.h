#pragma once
// The selection on the open page. Only the group being edited holds the
// selection: the root group until the user enters groups, then the innermost
// of them. This keeps which groups are entered, answers what is selected and
// tells whoever follows the page (TPageEvents) when the selection changed.
// It draws nothing: the canvas shows the selection.
#include <QList>
#include <QStringList>

class TVellComponent;
class TVellGroup;
struct TPageEvents;

class TPageSelection {
public:
    explicit TPageSelection(TPageEvents& events) : FEvents(events) {}
    TPageSelection(const TPageSelection&) = delete;
    TPageSelection& operator=(const TPageSelection&) = delete;

    // The page's root group is edited and no group is entered: a new page,
    // or one whose components are going.
    void Reset(TVellGroup* root);
    // The group whose selection is the page's; null before a root is given.
    TVellGroup* ActiveGroup() const { return FActive; }
    // The groups entered, outermost first.
    const QList<TVellGroup*>& EnteredGroups() const { return FEntered; }
    bool IsEntered(const TVellGroup* group) const;
    // True while a group inside the page, not the root, is edited.
    bool IsInsideGroup() const;
    // The group becomes the innermost entered one and holds the selection.
    void Enter(TVellGroup& group);
    // Leaves the innermost entered group, which is returned (null when none
    // is entered); the group around it, or the root, holds the selection.
    TVellGroup* LeaveInnermost();

    // The selected components of the active group, in stacking order.
    const QList<TVellComponent*>& Items() const;
    // Tells the page's followers what is selected now.
    void Announce();

private:
    TPageEvents& FEvents;
    TVellGroup* FRoot = nullptr;
    TVellGroup* FActive = nullptr;
    QList<TVellGroup*> FEntered;
};
