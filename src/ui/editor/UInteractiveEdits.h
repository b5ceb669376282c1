#pragma once
// The edits of a component's interaction entry made in the interaction
// panel and the settings dialog. Each edit runs on the entry's data and is
// recorded through the page worker's one edit entry as one step that holds
// a copy of the data from before. An edit that fails part way puts the data
// back from that copy and records nothing, so the entry is never left half
// changed.
#include "model/components/core/UVellInteractionIntf.h"
#include "ui/editor/UInteractiveDataIntf.h"
#include "platform/rtl/TMessageManager.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class IUndoPageWorker;
class TCommandBase;
class TInteractiveCommand;
class TInteractiveData;
class TInteractiveEntry;
class TInteractiveEvent;
class TInteractiveTarget;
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
    TInteractiveEdits(TInteractiveEdits&&) noexcept;
    TInteractiveEdits& operator=(TInteractiveEdits&&) noexcept;
    void SetWorker(IUndoPageWorker* worker);
    IUndoPageWorker* Worker() const { return FWorker; }

    // The entry of a component, or null.
    static TInteractiveEntry* EntryOf(const TVellComponent* com, int entryIndex);

    // Runs change on the entry's data and records one step. False (nothing
    // recorded, data as before) without a worker or entry, when change
    // returns false or raises, or when the worker refuses the step.
    bool Edit(TVellComponent& com, int entryIndex, const std::function<bool(TInteractiveData&)>& change);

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

private:
    bool Record(TVellComponent& com, int entryIndex, const TInteractiveData& before, const TCommandBase* replacing,
                const TCommandBase** made);
    static void PutBack(TVellComponent& com, int entryIndex, std::unique_ptr<TInteractiveData> before);

    IUndoPageWorker* FWorker = nullptr;
    std::unique_ptr<TInteractiveData> FParamBefore;
    // The run of parameter changes being merged.
    std::unique_ptr<TInteractiveData> FRunStart;
    const TCommandBase* FRunStep = nullptr;
    QString FRunKey;
    TInteractivePosition FPositionBefore;
    bool FHasPositionBefore = false;
};
