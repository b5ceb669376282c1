#pragma once
// Rebuilds what is selected on the page as another kind of component. Each
// transform is one step of the page's history, and a transform that fails
// midway leaves the page as it was and records nothing.
#include <QList>
#include <QString>

class TVellComponent;
class TVellGroup;
class TVellPageWorker;
class TVellPopupPanel;
class TVellRepeater;

class TVellSelectionTransforms {
public:
    explicit TVellSelectionTransforms(TVellPageWorker& worker) : FWorker(worker) {}

    // The active group's selection becomes the first cell of a new repeater
    // in its place; a single selected plain group is the cell itself. Null
    // when nothing is selected or the transform failed (LastError says why).
    TVellRepeater* TransSelectionToRepeater();
    // The active group's selection moves into a new pop-up panel of the
    // page, keeping its place on the page. Null when nothing is selected or
    // the transform failed (LastError says why).
    TVellPopupPanel* TransSelectionToPopupPanel();
    // Ungrouping a repeater: the components of every cell are left in its
    // place as plain components, selected, in one step (when recorded).
    // False, with nothing changed, when the page cannot be edited now.
    bool ReleaseRepeater(TVellRepeater& repeater, bool isAddUndo, QList<TVellComponent*>* released);

    const QString& LastError() const { return FLastError; }

    // The menu commands: each checks what it needs, runs its transform and
    // tells the user why one could not be made.
    static void PopupPanelCommand(TVellPageWorker& worker);

private:
    // The components as a text the groups create from, under their IDs.
    static QString ElementsText(const QList<TVellComponent*>& coms);
    // The seed group's element placed at the origin, as a repeater's seed.
    static QString SeedText(TVellComponent& seed);
    // Puts the selection back after a failure: the repeater goes, the
    // components come back under their IDs.
    void Restore(TVellGroup& group, TVellComponent* repeater, const QString& oldData, const QStringList& ids);
    // Leaves an edited group whose every child is selected and that may not
    // be empty: the group itself is then what is transformed. The active
    // group afterwards.
    TVellGroup* LeaveGroupLeftEmpty(TVellGroup* active);

    TVellPageWorker& FWorker;
    QString FLastError;
};
