#pragma once
// What the undo history and its commands ask of the page worker whose canvas
// they edit. Implemented by the page editor canvas.
#include "model/components/core/UVellGroupWorkerIntf.h"
#include "model/history/TEditRefusal.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class TVellComponent;
class TVellGroup;
class TVellRootGroup;
class TUndoManager;
class TCommandBase;

class IUndoPageWorker {
public:
    virtual ~IUndoPageWorker() = default;

    // The root group of the page on the canvas; null without a page.
    virtual TVellRootGroup* UndoRootGroup() = 0;
    // The group being edited; null without a page.
    virtual TVellGroup* UndoActiveGroup() = 0;
    virtual void UpdateSelection() = 0;

    // False without a page on the canvas.
    virtual bool HasUndoPage() const = 0;
    // Why the page may not be edited now (None: it may). Every edit asks
    // before it changes anything; panels ask it to show themselves off.
    virtual TEditRefusal EditRefusal() const = 0;
    // The gate for an edit not yet made: asks EditRefusal, then makes the
    // edit by running command forward (UnExecute) and records it as
    // RecordEdit does. Refused: nothing changes, the command is dropped and
    // false is returned.
    virtual bool ApplyEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change) = 0;
    // The same gate for an edit a live gesture has already made (a drag, a
    // typed value), which asked EditRefusal before it began: the step goes
    // into the page's history, the page's modified mark follows the history
    // and change, when given, is raised. A recording procedure that runs
    // inside a component's operation passes none: the component raises it
    // when done. Refused: the command is dropped, nothing is marked and
    // false is returned.
    virtual bool RecordEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change,
                            const TCommandBase* replacing = nullptr) = 0;
    // A change to the page that no history takes back (made while recording
    // was held off, or recording it failed): the page stays modified until
    // the next save, whatever the history says.
    virtual void NoteUnrecordedChange() = 0;
    // After undo, redo or a failed step: the mark follows the history.
    virtual void FollowHistory() = 0;

    // The worker's history; recording procedures find it through the
    // component's page worker.
    virtual TUndoManager* UndoManager() = 0;

    // ---- Group structure. Commands pass isAddUndo false: replaying a step
    // must not record another.
    // Groups the active group's selection into a new group, with newGroupID
    // as its ID when given, so that later steps still find it; null when
    // nothing was grouped.
    virtual TVellGroup* Group(bool isAddUndo, const QString& newGroupID) = 0;
    // The same, making a master instance.
    virtual TVellGroup* Master(bool isAddUndo, const QString& newID) = 0;
    // Dissolve the single selected group (master instance) of the active
    // group into it.
    virtual void UnGroup(bool isAddUndo, bool isSelComsAfterUnGroup, QList<TVellComponent*>* resultComList) = 0;
    virtual void UnMaster(bool isAddUndo, bool isSelComsAfterUnMaster, QList<TVellComponent*>* resultComList) = 0;
    // Makes the group the active, edited group (entering the groups above it
    // as needed); chainStart is the group an automatic chain began at, or null.
    virtual void EditGroup(TVellGroup* group, bool isAddUndo, TVellGroup* chainStart) = 0;
    // Leaves the editing of the group: its parent becomes active.
    virtual void EndEditGroup(TVellGroup* group, bool isAddUndo, bool unGroup) = 0;
    // Interaction data of a component changed: the panels showing it refresh.
    virtual void UpdateInteractiveFaceData() = 0;

protected:
    // What an implementation of RecordEdit does to the history itself; no
    // other code adds to a history. AddStep leaves command with the caller
    // when it raises; ReplaceStep is TUndoManager::ReplaceLastCommand.
    static void AddStep(TUndoManager& manager, std::unique_ptr<TCommandBase>& command);
    static bool ReplaceStep(TUndoManager& manager, const TCommandBase* last, std::unique_ptr<TCommandBase>& command);
};
