#pragma once
// A page worker for undo tests: a real root group (from the group tests'
// worker) plus the page's modified flags and an undo manager.
#include "components/GroupTestWorker.h"

#include "editor/TUndoManager.h"
#include "editor/UUndoWorkerIntf.h"

#include <pugixml.hpp>

#include <functional>
#include <memory>

namespace UndoTest {

class TUndoTestWorker : public GroupTest::TFakeGroupWorker, public IUndoPageWorker {
public:
    TUndoTestWorker() : Manager(this) { Manager.SetPageID("page1"); }

    TUndoManager Manager;
    bool HasPage = true;
    bool Modified = false;
    bool SpecialModified = false;

    TVellRootGroup* UndoRootGroup() override { return Root; }
    TVellGroup* UndoActiveGroup() override { return Active; }
    void UpdateSelection() override { GroupTest::TFakeGroupWorker::UpdateSelection(); }
    bool HasUndoPage() const override { return HasPage; }
    bool IsPageSpecialModified() const override { return SpecialModified; }
    void SetPageSpecialModified() override { SpecialModified = true; }
    void SetPageModified(bool value) override { Modified = value; }
    TUndoManager* UndoManager() override { return &Manager; }

    // The page's components as the page document would store them.
    QString PageXml()
    {
        pugi::xml_document doc;
        pugi::xml_node controls = doc.append_child("controls");
        Root->WriteChildrenXml(controls);
        return Text(controls);
    }
};

// A command whose steps run the given functions.
class TScriptCmd : public TCommandBase {
public:
    explicit TScriptCmd(std::function<void()> undo = {}, std::function<void()> redo = {})
        : FUndo(std::move(undo)), FRedo(std::move(redo))
    {
    }
    int Count() const override { return 1; }
    void Execute() override
    {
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
