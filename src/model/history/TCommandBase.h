#pragma once
// An undoable edit. Execute takes the edit back, UnExecute makes it again.
// Commands name components by key (group path, "|", ID) and look them up at
// run time, because the components are deleted and re-created in between.
#include <QString>
#include <QStringList>

class IUndoPageWorker;
class TVellComponent;
class TVellGroup;

class TCommandBase {
public:
    virtual ~TCommandBase() = default;

    virtual bool HasChange() const { return Count() != 0; }
    virtual int Count() const { return 0; }
    // False for a step that only changes how the page is looked at (a
    // group entered or left): it can be taken back, yet the page is what it
    // was, so the project stays saved.
    virtual bool ChangesContent() const { return true; }
    // Raises when worker is null: a command only works on a page worker.
    virtual void BindWorker(IUndoPageWorker* worker);
    virtual void Execute() = 0;
    virtual void UnExecute() = 0;

    IUndoPageWorker* PageWorker() const { return FPageWorker; }

    // Splits a key at "|"; a key without one raises, leaving ControlID "-1".
    static void ParseKey(const QString& key, QString& groupPath, QString& controlID);
    static QString ComKey(const TVellComponent& com);
    // The path that names the group's own children: its key path followed
    // by its ID; empty for the root group.
    static QString ChildPathOf(const TVellGroup& group);

protected:
    // The group a path names below the root group, or null; an empty path is
    // the root group. Never creates groups.
    TVellGroup* FindGroupByPath(const QString& groupPath) const;
    // A direct child of the path's group, or null.
    TVellComponent* FindCom(const QString& groupPath, const QString& controlID) const;
    TVellComponent* FindComByKey(const QString& key) const;
    // Like FindGroupByPath, but a missing group raises: a component that is
    // to be re-created must not vanish without the user knowing.
    TVellGroup* RequireGroupByPath(const QString& groupPath, const QString& controlID) const;
    // Anywhere below the root group, or null.
    TVellComponent* FindComAnywhere(const QString& id) const;
    // Selects those direct children of the path's group, entering the
    // group's editing first when it is not being edited; nothing when none
    // of them is found.
    void SelectInGroup(const QString& groupPath, const QStringList& ids);
    // Ends the editing of the component and of every group inside it, so a
    // step that deletes it never leaves the worker editing a freed group.
    void LeaveEditingOf(const TVellComponent& com);

    IUndoPageWorker* FPageWorker = nullptr;
};
