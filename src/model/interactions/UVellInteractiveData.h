#pragma once
// The interactions of one component as a tree: entry > data > event >
// behaviour > target > command > parameter. When an event happens on the
// component, the first behaviour of its first checked event drives each
// target through its commands. Every node belongs to exactly one list of its
// parent, which frees it with everything below it; component references are
// never owned and turn null when their component dies.
#include "platform/rtl/TFreeNotifier.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellTypes.h"
#include "model/interactions/UVellInteractiveTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

class TInteractiveBehaviour;
class TVellComponent;

// Told after a parameter value changed: (parameter name, new, old).
using TCmdValueChange = std::function<void(const QString& param, const QVariant& newValue, const QVariant& oldValue)>;
// Told when an interaction run ended; true when it was terminated.
using TInteractionFinishEvent = std::function<void(void* sender, bool isByTerminate)>;
using TInteractiveParamChangedEvent =
    std::function<void(void* sender, const QString& comandName, const QString& paramName, const QVariant& value)>;

// A list that owns its items, in order.
template <class T>
class TOwningList {
public:
    std::vector<std::unique_ptr<T>> Items;

    int Count() const { return int(Items.size()); }
    bool IsEmpty() const { return Items.empty(); }
    T* At(int index) const { return Items[size_t(index)].get(); }
    T& Add(std::unique_ptr<T> item)
    {
        Items.push_back(std::move(item));
        return *Items.back();
    }
    // Frees the item.
    void Delete(int index) { Items.erase(Items.begin() + index); }
    void Clear() { Items.clear(); }
    int IndexOf(const T* item) const
    {
        for (int i = 0; i < Count(); ++i)
            if (At(i) == item)
                return i;
        return -1;
    }
};

class TInteractiveCommandParam : public Rtl::TFreeNotifier {
public:
    TInteractiveCommandParam() = default;
    TInteractiveCommandParam(const QString& name, const QVariant& value) : ParamName(name), Value(value) {}

    QString ParamName;
    QVariant Value;
    QString Description;

    void Assign(const TInteractiveCommandParam& source);
};

class TInteractiveCmdParamList : public TOwningList<TInteractiveCommandParam> {
public:
    bool HasParam(const QString& name) const { return Find(name) != nullptr; }
    // The first parameter of that name, or null.
    TInteractiveCommandParam* Find(const QString& name) const;
};

class TInteractiveCommand : public Rtl::TFreeNotifier {
public:
    TInteractiveCmdParamList Params;
    QString Descrition;
    QString CmdName;
    // An unchecked command is skipped when the interaction runs.
    bool IsChecked = false;
    TCmdValueChange OnValueChange;
    std::function<void(TInteractiveCommand* sender)> OnValueChangeBefore;
    TComRef SourceCom;
    TComRef TargetCom;
    TComRef RootSourceCom;
    QString ID;
    // Run time: the "Delay" in force, in milliseconds.
    qint32 UsedDelay = 0;
    // Run time: the values with which the next recovery run moves the target
    // back. Not stored.
    QList<TKeyValue> RecoveryValueArray;

    // The first parameter's value; without one, 0 for "Delay" and null for
    // any other name.
    QVariant GetValue(const QString& paramName) const;
    // Changes an existing parameter only, and tells only about a real change.
    void SetValue(const QString& paramName, const QVariant& value);
    QVariant GetRecoveryValue(const QString& key) const;
    // The current language's title of the command name.
    QString GetTitle() const;
    // Name, description, checked flag and copies of the parameters; run-time
    // fields are not copied.
    void Assign(const TInteractiveCommand& source);
};

class TInteractiveCommandList : public TOwningList<TInteractiveCommand>, public IVellInteractiveCommandList {
public:
    TInteractiveCommand* FindByName(const QString& cmdName) const;
    // Finds or adds the command (an existing one keeps its description) and
    // its parameter (the command's own name for an empty paramName) and
    // stores the value without notifications.
    void AssignParam(const QString& cmdName, const QString& paramName, const QString& cmdDescription,
                     const QVariant& value) override;
    // On every command of that name.
    void SetCmdParamValue(const QString& cmdName, const QString& paramName, const QVariant& value);
    bool RemoveCmd(const QString& cmdName) override;

    // The makers of the command table (UVellInteractiveCommandFactory).
    void doCreateCommandInit(const QString& cmdName) override;
    void InitVisibilityCmd() override;
    void InitMoveCmd() override;
    void InitResizeCmd() override;
    void InitRotateCmd() override;
    void InitScaleCmd() override;
    void InitSetColorCmd(quint32 color) override;
    void InitSetTextColorCmd(quint32 color) override;
    void InitSetTextCmd(const QString& text) override;

    int CommandCount() const override { return Count(); }
    QString CommandName(int index) const override { return At(index)->CmdName; }
    bool HasCommand(const QString& cmdName) const override { return FindByName(cmdName) != nullptr; }
    void ClearCommands() override { Clear(); }
};

class TInteractiveTarget : public Rtl::TFreeNotifier {
public:
    bool IsChecked = false;
    TInteractiveCommandList CommandItems;
    // The behaviour that holds the target; set by CreateNewTarget only.
    TInteractiveBehaviour* Master = nullptr;
    TInteractiveExecuteMode ExecMode = TInteractiveExecuteMode::emSequence;
    bool IsLoop = false;
    // Every second run plays the commands backwards.
    bool IsAutoRecovery = false;
    // Run time: the next run is the recovery run. Not stored.
    bool ShouldRecovery = false;
    QString TargetID;

    // Run time. Setting one also sets it on every command.
    TVellComponent* TargetCom() const { return FTargetCom.get(); }
    TVellComponent* SourceCom() const { return FSourceCom.get(); }
    TVellComponent* RootSourceCom() const { return FRootSourceCom.get(); }
    void BindTargetCom(TVellComponent* com);
    void BindSourceCom(TVellComponent* com);
    void BindRootSourceCom(TVellComponent* com);

    // Raises EKarvexError "TInteractiveTarget is nil" without a destination.
    void AssignTo(TInteractiveTarget* dest) const;

private:
    TComRef FTargetCom;
    TComRef FSourceCom;
    TComRef FRootSourceCom;
};

class TInteractiveBehaviour : public Rtl::TFreeNotifier {
public:
    TOwningList<TInteractiveTarget> TargetItems;
    QString Title;
    bool IsChecked = false;
    bool IsWait = false;
    TInteractiveExecuteMode ExecMode = TInteractiveExecuteMode::emParallel;
    bool IsLoop = false;

    void RemoveTargetByID(const QString& targetID);
    void AssignTo(TInteractiveBehaviour* dest) const;
};

class TInteractiveEvent : public Rtl::TFreeNotifier {
public:
    // With one default behaviour.
    TInteractiveEvent();

    TOwningList<TInteractiveBehaviour> BehaviourItems;
    QString EventType;
    // Only a checked event starts at run time.
    bool IsChecked = false;

    // Behaviours left without targets go too.
    void RemoveTargetByID(const QString& targetID);
    void AssignTo(TInteractiveEvent* dest) const;
};

namespace UVellInteractiveData {

class TInteractiveEventList : public TOwningList<TInteractiveEvent> {
public:
    TInteractiveEvent* Find(const QString& eventType) const;
    // The last behaviour with a match wins; within one behaviour the first
    // target with the ID.
    TInteractiveTarget* FindTarget(const QString& eventType, const QString& targetID) const;
};

} // namespace UVellInteractiveData

class TInteractiveData : public Rtl::TFreeNotifier {
public:
    UVellInteractiveData::TInteractiveEventList EventItems;
    QString Title;

    TInteractiveEvent* GetEvent(const QString& eventType) const { return EventItems.Find(eventType); }
    TInteractiveTarget* FindTarget(const QString& eventType, const QString& targetID) const
    {
        return EventItems.FindTarget(eventType, targetID);
    }
    // A deep copy into dest; raises EKarvexError "TInteractiveData is nil"
    // without one.
    void AssignTo(TInteractiveData* dest) const;
    std::unique_ptr<TInteractiveData> Clone() const;
};

class TInteractiveEntry : public Rtl::TFreeNotifier {
public:
    QString Title;
    TVellLinkArea Area;
    std::unique_ptr<TInteractiveData> Data = std::make_unique<TInteractiveData>();

    // At least one event and an area that is not all zero.
    bool IsValidEntry() const;
    void Clear();
    TInteractiveTarget* FindTarget(const QString& eventType, const QString& targetID) const;
    // Events left without behaviours go too.
    void RemoveTargetByID(const QString& targetID);
    // Finds or makes the event, its first behaviour and a target of that ID;
    // raises EPlainError for an empty target ID. The record has entry index
    // 0, the event, the behaviour and the target.
    void CreateNewTarget(const QString& eventType, const QString& targetID, TInteractiveRecord& record,
                         bool setChecked);
};

// The empty third member of a trigger.
class TInteractiveState {};
