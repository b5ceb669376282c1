#pragma once
// The edits of a component's interaction entry made in the interaction
// panel and the settings dialog. Each edit asks the page worker first
// whether the page may be edited, makes its change on a copy of the entry's
// data and hands the page's gate one step that puts the copy in place: a
// refused edit, or one that fails part way, leaves the entry as it was and
// records nothing. Typed parameter values are the exception: the editor
// has changed the command already, so they are recorded as made and put
// back when the gate refuses them.
#include "model/components/core/UVellInteractionIntf.h"
#include "ui/editor/UInteractiveDataIntf.h"
#include "platform/rtl/TMessageManager.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class IUndoPageWorker;
class TCommandBase;
class TInteractiveCmd;
class TInteractiveCommand;
class TInteractiveData;
class TInteractiveEntry;
class TInteractiveEvent;
class TInteractiveTarget;
class TInteractiveBehaviour;
class TVellComponent;

// An interaction entry's data was replaced as a whole (undo, redo or a
// rolled back edit): views holding its nodes show it again.
class TInteractiveDataReplacedMessage : public Rtl::TMessage {
public:
    explicit TInteractiveDataReplacedMessage(const TVellComponent* com) : FCom(com) {}
    const TVellComponent* Com() const { return FCom; }

private:
    const TVellComponent* FCom;
};

class TInteractiveEdits {
public:
    explicit TInteractiveEdits(IUndoPageWorker* worker = nullptr);
    ~TInteractiveEdits();
    void SetWorker(IUndoPageWorker* worker);
    IUndoPageWorker* Worker() const { return FWorker; }

    // The entry of a component, or null.
    static TInteractiveEntry* EntryOf(const TVellComponent* com, int entryIndex);

    // A node of an entry's data by where it lies, so that a change can find
    // in the copy the node the user chose in the data shown: the event of
    // EventType, the Target-th target of its behaviour and that target's
    // Command-th command (-1: none).
    struct TPath {
        QString EventType;
        int Target = -1;
        int Command = -1;
    };
    static TPath PathOf(const TInteractiveEvent* event, const TInteractiveTarget* target = nullptr,
                        const TInteractiveCommand* command = nullptr);
    // The nodes of a path in data; null where the path leads nowhere.
    static TInteractiveEvent* EventAt(TInteractiveData& data, const TPath& path);
    static TInteractiveBehaviour* BehaviourAt(TInteractiveData& data, const TPath& path);
    static TInteractiveTarget* TargetAt(TInteractiveData& data, const TPath& path);
    static TInteractiveCommand* CommandAt(TInteractiveData& data, const TPath& path);

    // Asks the worker whether the page may be edited; then runs change on a
    // copy of the entry's data and hands the gate the step that puts the
    // copy in place. While change runs the copy stands in the entry, so the
    // component's own operations on its entries change the copy too; change
    // reaches nodes only through its argument (by a TPath), never through
    // nodes of the data shown. False (nothing changed, nothing recorded)
    // without a worker or entry, when the page may not be edited, when
    // change returns false or raises, or when the gate refuses the step.
    bool Edit(TVellComponent& com, int entryIndex, const std::function<bool(TInteractiveData&)>& change);
    // Whether the worker lets the page be edited now.
    bool MayEdit() const;

    // Parameter edits of an editor: Begin keeps the data from before the
    // change, End records it. A run of changes of the same parameter of the
    // same command stays one step, from where the run began.
    void BeginParamChange(TVellComponent& com, int entryIndex);
    bool EndParamChange(TVellComponent& com, int entryIndex, const TInteractiveCommand* command,
                        const QString& paramName);
    // The next parameter change starts a step of its own.
    void EndParamRun();

    // Adds under the entry's event a copy of target's command cmdName and,
    // when paramName is given, sets that parameter in the same step. When
    // the command cannot be added or the parameter cannot take the value,
    // nothing is added; the reason goes to error.
    bool AddCommand(TVellComponent& source, int entryIndex, const QString& eventType, TVellComponent& target,
                    const QString& cmdName, const QString& paramName, const QVariant& value,
                    TInteractiveRecord& result, QString* error = nullptr);

    // ---- Changes of one entry's data, for Edit. Each returns false when
    // there was nothing to change.
    static bool SwapTargets(TInteractiveEvent& event, int from, int to);
    // The command at from goes to index to (a move, not a swap).
    static bool MoveCommand(TInteractiveTarget& target, int from, int to);
    // Removes the command; a target left without commands goes, and an
    // event left without targets goes too.
    static bool DeleteCommand(TInteractiveData& data, TInteractiveEvent& event, TInteractiveTarget& target,
                              TInteractiveCommand& command);
    static bool DeleteTarget(TInteractiveData& data, TInteractiveEvent& event, TInteractiveTarget& target);
    static bool DeleteEvent(TInteractiveData& data, TInteractiveEvent& event);
    // Sets a parameter only when the command has it and the value converts
    // to the parameter's kind; false otherwise.
    static bool SetParamStrict(TInteractiveCommand& command, const QString& paramName, const QVariant& value);
    // Checks or unchecks the deepest node the path names.
    static bool SetChecked(TInteractiveData& data, const TPath& path, bool checked);

private:
    bool Record(TVellComponent& com, int entryIndex, const TInteractiveData& before, const TCommandBase* replacing,
                const TCommandBase** made);
    static std::unique_ptr<TInteractiveCmd> Draft(TVellComponent& com, int entryIndex,
                                                  const std::function<bool(TInteractiveData&)>& change);
    static void PutBack(TVellComponent& com, int entryIndex, std::unique_ptr<TInteractiveData> before);

    IUndoPageWorker* FWorker = nullptr;
    std::unique_ptr<TInteractiveData> FParamBefore;
    // The run of parameter changes being merged.
    std::unique_ptr<TInteractiveData> FRunStart;
    const TCommandBase* FRunStep = nullptr;
    QString FRunKey;
};
