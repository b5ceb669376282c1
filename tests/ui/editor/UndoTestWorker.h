/*
 * Gives undo tests a page worker without the editor: it performs group edits on a real component
 * tree and sends their steps to an undo manager. An edit either builds its own step or passes a
 * group record to the recorder. RecordEdit then adds the step and brings the modified flag up to
 * date. Undo and redo call back into the same group operations with recording turned off, so an
 * operation must record only when asked to. The call log shows which operations ran.
 */
#pragma once
// A page worker for undo tests: a real root group (from the group tests'
// worker) plus the page's modified flags, an undo manager, the recorder
// that turns group records into steps, and the group operations the
// commands call, done the way the editor does them.
#include "model/components/GroupTestWorker.h"

#include "ui/controls/TScriptedAlertService.h"
#include "model/history/TCommandBase.h"
#include "ui/editor/TGroupCmd.h"
#include "model/history/TUndoManager.h"
#include "ui/editor/TUndoRecorder.h"
#include "model/history/UUndoWorkerIntf.h"

#include <pugixml.hpp>

#include <algorithm>
#include <functional>
#include <memory>

namespace UndoTest {

class TUndoTestWorker : public GroupTest::TFakeGroupWorker, public IUndoPageWorker {
public:
    // Both helpers receive this worker while it is still being built. Manager is declared before
    // Recorder and is initialised first.
    TUndoTestWorker() : Manager(this), Recorder(*this) { Manager.SetPageID("page1"); }

    // A failing step is reported here, never in a dialog that would block.
    QxComsTest::TScriptedAlertService Alerts;
    TUndoManager Manager;
    TUndoRecorder Recorder;
    bool HasPage = true;
    bool Modified = false;
    bool SpecialModified = false;
    int InteractiveUpdates = 0;
    int NewGroupCount = 0;

    TVellRootGroup* UndoRootGroup() override { return Root; }
    TVellGroup* UndoActiveGroup() override { return Active; }
    void UpdateSelection() override { GroupTest::TFakeGroupWorker::UpdateSelection(); }
    bool HasUndoPage() const override { return HasPage; }
    // The history recording procedures reach; tests may point it elsewhere.
    TUndoManager* ManagerInUse = &Manager;
    TEditRefusal EditRefusal() const override { return RunMode ? TEditRefusal::RunMode : TEditRefusal::None; }
    // The edit entry as the page worker keeps it, with the flags above in
    // place of the page's marks.
    bool ApplyEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change) override
    {
        // A refused edit returns before the command runs, so the page and the history both stay as
        // they were.
        if (!command || RunMode || !HasPage)
            return false;
        // The command needs its worker before it runs. UnExecute is the redo direction, so this
        // makes the change for the first time, and recording follows.
        command->BindWorker(this);
        command->UnExecute();
        return RecordEdit(std::move(command), change);
    }
    // Records a change that has already been made and does not run the command. With a step to
    // replace, a refused replacement returns false and raises no change.
    bool RecordEdit(std::unique_ptr<TCommandBase> command, std::optional<TPageContentChangedType> change,
                    const TCommandBase* replacing = nullptr) override
    {
        if (RunMode)
            return false;
        if (replacing) {
            if (!ReplaceStep(*ManagerInUse, replacing, command))
                return false;
        } else {
            AddStep(*ManagerInUse, command);
        }
        // Runs before the change is announced, so that the modified flag is already right when
        // ContentChanged is called.
        FollowHistory();
        if (change)
            ContentChanged(*change);
        return true;
    }
    // For changes that no step can take back. SpecialModified stays set, so undoing to the saved
    // state no longer clears Modified.
    void NoteUnrecordedChange() override
    {
        if (HasPage)
            SpecialModified = Modified = true;
    }
    void FollowHistory() override
    {
        if (HasPage && ManagerInUse->CurrentPage())
            Modified = !ManagerInUse->CurrentPage()->IsAtSavedState() || SpecialModified;
    }
    // Records a step that raises no change.
    void Record(std::unique_ptr<TCommandBase> command) { RecordEdit(std::move(command), std::nullopt); }
    using IUndoPageWorker::AddStep;
    bool RunMode = false;
    TUndoManager* UndoManager() override { return ManagerInUse; }
    IComUndoRecorder* UndoRecorder() override { return &Recorder; }
    void AddUndoCommand(const TGroupUndoCommand& command) override
    {
        // The base worker sees the record first, then the recorder tries to make a step of it.
        GroupTest::TFakeGroupWorker::AddUndoCommand(command);
        Recorder.AddGroupUndoCommand(command);
    }
    void UpdateInteractiveFaceData() override { ++InteractiveUpdates; }

    using TFakeGroupWorker::Group; // the lookup by ID
    TVellGroup* Group(bool isAddUndo, const QString& newGroupID) override
    {
        // Logs the ID as it was passed in, so a first grouping shows an empty ID and a redo shows
        // the old one.
        Calls << "Group:" + newGroupID;
        return MakeGroup(isAddUndo, newGroupID, TGroupType::GtGroup);
    }
    TVellGroup* Master(bool isAddUndo, const QString& newID) override
    {
        Calls << "Master:" + newID;
        return MakeGroup(isAddUndo, newID, TGroupType::GtMaster);
    }
    void UnGroup(bool isAddUndo, bool isSel, QList<TVellComponent*>* result) override
    {
        DissolveRecorded(isAddUndo, isSel, result, TGroupType::GtUnGroup);
    }
    void UnMaster(bool isAddUndo, bool isSel, QList<TVellComponent*>* result) override
    {
        Calls << "UnMaster";
        DissolveRecorded(isAddUndo, isSel, result, TGroupType::GtUnMaster);
    }
    // Moves the editing to the given group from wherever it is now. From the root, H inside G is
    // reached by entering G and then H. From H, a call for G only leaves H.
    void EditGroup(TVellGroup* group, bool isAddUndo, TVellGroup* chainStart) override
    {
        Calls << "Edit:" + group->ID();
        // Groups edited now that are not above the group are left first.
        while (Active != Root && Active != group && !Above(Active, group))
            TFakeGroupWorker::EndEditGroup(Active, false, false);
        QList<TVellGroup*> chain;
        // Walks upwards from the target but prepends, so the outermost group comes first and can
        // be entered first.
        for (TVellGroup* g = group; g && g != Active; g = dynamic_cast<TVellGroup*>(g->ParentGroup()))
            chain.prepend(g);
        for (TVellGroup* g : chain)
            Enter(g);
        // The chain start widens the step to all the groups entered. Without it the step covers
        // the target alone, and its undo stops in the parent.
        if (isAddUndo)
            RecordEditGroup(chainStart ? chainStart : group, TEditGroupType::egtEditGroup, group);
    }
    void EndEditGroup(TVellGroup* group, bool isAddUndo, bool unGroup) override
    {
        // The base is told not to record, because the step is made below and would otherwise exist
        // twice.
        TFakeGroupWorker::EndEditGroup(group, false, unGroup);
        if (isAddUndo)
            RecordEditGroup(group, TEditGroupType::egtEndEditGroup, group);
    }

    // The page's components as the page document would store them.
    QString PageXml()
    {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        Root->WriteChildrenXml(controls);
        return Text(controls);
    }
    // The IDs of the active group's selection, "," joined.
    QString Selected() const { return Ids(Active, true); }
    static QString Ids(const TVellGroup* group, bool selected = false)
    {
        QStringList ids;
        for (const TVellComponent* com : selected ? group->SelItems() : group->Items())
            ids << com->ID();
        return ids.join(',');
    }

private:
    static bool Above(const TVellGroup* upper, const TVellComponent* com)
    {
        // Starts at the parent, so a group does not count as above itself.
        for (const IVellGroup* p = com->ParentGroup(); p; p = p->GroupCom().ParentGroup())
            if (&p->GroupCom() == upper)
                return true;
        return false;
    }
    // The selection of the active group moved into a new group at the place
    // of its lowest member, keeping the members' places on the page.
    TVellGroup* MakeGroup(bool isAddUndo, const QString& id, TGroupType type)
    {
        // Returns null with nothing changed or recorded when the selection is empty.
        QList<TVellComponent*> members = Active->SelItems();
        if (members.isEmpty())
            return nullptr;
        // Lowest first, so that the group can take the first member's place in the order and the
        // children can be numbered from 0 without changing their relative order.
        std::sort(members.begin(), members.end(),
                  [](const TVellComponent* a, const TVellComponent* b) { return a->ZOrder() < b->ZOrder(); });
        auto record = std::make_unique<TGroupCmd>();
        record->GroupType = type;
        QRectF area;
        for (TVellComponent* com : members) {
            // Added while the members are still in their old places, before they are removed
            // below.
            record->AddComponent(com, QString());
            area = area.isNull() ? com->BoundsRect() : area.united(com->BoundsRect());
        }
        // The counter moves only when no ID is given, so a redo under an old ID uses up no new
        // name.
        const QString groupID = id.isEmpty() ? QStringLiteral("NG%1").arg(++NewGroupCount) : id;
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        pugi::xml_node group = controls.append_child("control");
        group.append_attribute("controlID").set_value(groupID.toUtf8().constData());
        group.append_attribute("controlTypeID").set_value("__group__");
        // Whole numbers only: a fractional position or size loses its fraction.
        group.append_attribute("x").set_value(int(area.x()));
        group.append_attribute("y").set_value(int(area.y()));
        group.append_attribute("w").set_value(int(area.width()));
        group.append_attribute("h").set_value(int(area.height()));
        group.append_attribute("zOrder").set_value(members.first()->ZOrder());
        pugi::xml_node children = group.append_child("groupChildrenDescriptors");
        int z = 0;
        for (TVellComponent* com : members) {
            pugi::xml_node element = children.append_child("control");
            // Writes the member as it is on the page, then three values are replaced. A member at
            // 100,40 in an area starting at 10,10 becomes 90,30. Setting a value on a missing
            // attribute does nothing in pugixml, so the element must already carry them.
            com->ComPropertyToXML(element);
            element.attribute("x").set_value(int(com->X() - area.x()));
            element.attribute("y").set_value(int(com->Y() - area.y()));
            element.attribute("zOrder").set_value(z++);
        }
        // Only after the elements are written, since the group's children are made from them. The
        // pointers in members do not refer to those new children.
        for (TVellComponent* com : members)
            Active->RemoveChildCom(com, false, false);
        QList<TVellComponent*> made;
        Active->CreateComItemsByXMLNode(controls, &made, QPointF(0, 0), TCreateComFromXMLZOrderMode::zmForceEqualEx,
                                        false);
        TVellGroup* result = made.isEmpty() ? nullptr : AsVellGroup(made.first());
        if (!result)
            return nullptr;
        // The new group becomes the selection, which is where dissolving looks for its group.
        Active->SelOneItem(result);
        record->SetGroupCom(result);
        if (isAddUndo)
            Record(std::move(record));
        return result;
    }
    void DissolveRecorded(bool isAddUndo, bool isSel, QList<TVellComponent*>* result, TGroupType type)
    {
        // Read before the group is dissolved, because afterwards there is no component to take the
        // key from. The key lets an undo rebuild the group under its old ID.
        TVellComponent* group = Active->GetSelOneItem();
        const QString key = group ? TCommandBase::ComKey(*group) : QString();
        QList<TVellComponent*> moved;
        TFakeGroupWorker::UnGroup(false, isSel, &moved);
        if (result)
            *result = moved;
        // If nothing was moved, no group was dissolved and there is no step to record.
        if (!isAddUndo || moved.isEmpty())
            return;
        auto record = std::make_unique<TGroupCmd>();
        record->GroupType = type;
        record->SetGroupComKey(key);
        for (TVellComponent* com : moved)
            record->AddComponent(com, QString());
        Record(std::move(record));
    }
};

// A command whose steps run the given functions.
class TScriptCmd : public TCommandBase {
public:
    // Either function may be left out, and that direction then does nothing.
    explicit TScriptCmd(std::function<void()> undo = {}, std::function<void()> redo = {})
        : FUndo(std::move(undo)), FRedo(std::move(redo))
    {
    }
    int Count() const override { return 1; }
    // Execute is the undo direction and UnExecute the redo, the reverse of what the names suggest.
    void Execute() override
    {
        // Calling an empty std::function would throw, hence the check.
        if (FUndo)
            FUndo();
    }
    void UnExecute() override
    {
        if (FRedo)
            FRedo();
    }

private:
    std::function<void()> FUndo;
    std::function<void()> FRedo;
};

} // namespace UndoTest
