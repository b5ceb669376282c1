#pragma once
// What the undo history and its commands ask of the page worker whose canvas
// they edit. Implemented by the page editor canvas.

class TVellGroup;
class TVellRootGroup;
class TUndoManager;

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
    // A change the history cannot take back was made to the page since it
    // was saved; undoing back to the saved step must not clear the mark then.
    virtual bool IsPageSpecialModified() const = 0;
    virtual void SetPageSpecialModified() = 0;
    virtual void SetPageModified(bool value) = 0;

    // The worker's history; recording procedures find it through the
    // component's page worker.
    virtual TUndoManager* UndoManager() = 0;
};
