#pragma once
// The editing tools' view of the interactions subsystem's data: a component's
// TInteractiveEntries as an IInteractiveEntryList, each entry's
// TInteractiveData as an IInteractiveData. The last shown position is the
// component's LastInteractiveRec, held by names here and by node there.
#include "ui/editor/UInteractiveDataIntf.h"

#include <map>
#include <memory>

class TInteractiveData;
class TInteractiveEntries;
class TInteractiveEntry;
class TVellComponent;

class TInteractiveDataAdapter : public IInteractiveData {
public:
    // Owns the data.
    explicit TInteractiveDataAdapter(std::unique_ptr<TInteractiveData> data);
    // Reads data that its owner keeps alive for as long as this lives.
    explicit TInteractiveDataAdapter(const TInteractiveData& data);
    // Reads whatever data the entry holds at the time of asking.
    explicit TInteractiveDataAdapter(const TInteractiveEntry& entry);
    ~TInteractiveDataAdapter() override;

    // Null only for an entry whose data was taken away.
    const TInteractiveData* Data() const;
    // The owned data, or a copy of data owned elsewhere.
    std::unique_ptr<TInteractiveData> TakeData();

    std::unique_ptr<IInteractiveData> Clone() const override;
    QString FirstEventType() const override;
    bool HasEvent(const QString& eventType) const override;
    QString FirstTargetID(const QString& eventType) const override;
    bool HasTarget(const QString& eventType, const QString& targetID) const override;
    QString FirstCommandName(const QString& eventType, const QString& targetID) const override;
    bool HasCommand(const QString& eventType, const QString& targetID, const QString& name) const override;

private:
    std::unique_ptr<TInteractiveData> FOwned;
    const TInteractiveData* FData = nullptr;
    const TInteractiveEntry* FEntry = nullptr;
};

class TInteractiveEntriesAdapter : public IInteractiveEntryList {
public:
    // owner: the component that keeps the entries.
    TInteractiveEntriesAdapter(TInteractiveEntries& entries, TVellComponent& owner);
    ~TInteractiveEntriesAdapter() override;

    // Null when the component keeps no entries of the interactions subsystem.
    static std::unique_ptr<TInteractiveEntriesAdapter> Of(TVellComponent& com);

    int EntryCount() const override;
    QString EntryTitle(int index) const override;
    // Valid as long as this adapter and the entry live; it follows the
    // entry's data through replacements.
    const IInteractiveData* EntryData(int index) const override;
    // Takes data given by this subsystem's adapters (a copy of borrowed
    // data); raises EPlainError for any other kind of data.
    std::unique_ptr<IInteractiveData> ReplaceEntryData(int index, std::unique_ptr<IInteractiveData> data) override;
    TInteractivePosition LastShownPosition() const override;
    // Parts the entry's data does not hold are left out of the record.
    void SetLastShownPosition(const TInteractivePosition& position) override;

private:
    TInteractiveEntries& FEntries;
    TVellComponent& FOwner;
    mutable std::map<const TInteractiveEntry*, std::unique_ptr<TInteractiveDataAdapter>> FViews;
};
