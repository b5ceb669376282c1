#pragma once
// What the editing tools need of a component's interaction data. The data
// model belongs to the interactions subsystem; TInteractiveEntriesAdapter
// offers a component's entries and their data through these interfaces.
#include <QString>

#include <memory>

// The data of one interaction entry: its events, behaviours, targets,
// commands and parameters, opaque here and copied whole.
class IInteractiveData {
public:
    virtual ~IInteractiveData() = default;
    // A deep copy that shares nothing with this data.
    virtual std::unique_ptr<IInteractiveData> Clone() const = 0;

    // Type of the first event; empty without events.
    virtual QString FirstEventType() const = 0;
    virtual bool HasEvent(const QString& eventType) const = 0;
    // ID of the first target of the event's first behaviour; empty when none.
    virtual QString FirstTargetID(const QString& eventType) const = 0;
    // A target of that ID anywhere under the event.
    virtual bool HasTarget(const QString& eventType, const QString& targetID) const = 0;
    // Name of the target's first command; empty when none.
    virtual QString FirstCommandName(const QString& eventType, const QString& targetID) const = 0;
    virtual bool HasCommand(const QString& eventType, const QString& targetID, const QString& name) const = 0;
};

// A place in a component's interaction tree: the last one the interaction
// panel showed. Empty texts and -1 stand for parts that are not there.
struct TInteractivePosition {
    int EntryIndex = -1;
    QString EventType;
    int BehaviourIndex = -1;
    QString TargetID;
    QString CommandName;

    bool operator==(const TInteractivePosition&) const = default;
};

// A component's interaction entries, each with a title unique within the
// component and its data.
class IInteractiveEntryList {
public:
    virtual ~IInteractiveEntryList() = default;
    virtual int EntryCount() const = 0;
    virtual QString EntryTitle(int index) const = 0;
    // Null for an index out of range.
    virtual const IInteractiveData* EntryData(int index) const = 0;
    // The entry takes the data over and hands back the data it had, so that
    // the caller keeps it alive until the panels showing it have refreshed.
    virtual std::unique_ptr<IInteractiveData> ReplaceEntryData(int index, std::unique_ptr<IInteractiveData> data) = 0;
    virtual TInteractivePosition LastShownPosition() const = 0;
    virtual void SetLastShownPosition(const TInteractivePosition& position) = 0;

    // The first entry with that title, or -1.
    int IndexOfTitle(const QString& title) const
    {
        for (int i = 0; i < EntryCount(); ++i)
            if (EntryTitle(i) == title)
                return i;
        return -1;
    }
};
