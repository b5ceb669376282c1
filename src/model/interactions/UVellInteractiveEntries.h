#pragma once
// The interaction entries of one component, in order. An entry normally
// covers the whole component; kinds that show several items keep one entry
// per item, index-aligned with the component's links.
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/interactions/UVellInteractiveData.h"

#include <functional>

// Hands a behaviour whose targets are bound to the run time; true when it
// was started. Without one nothing runs.
using TInteractiveStartHandler =
    std::function<bool(TVellComponent& source, TInteractiveBehaviour& behaviour, TVellComponent* rootSource)>;
void SetInteractiveStartHandler(TInteractiveStartHandler handler);

class TInteractiveEntries : public IVellInteractiveEntries,
                            public IVellTitledItems,
                            public IVellLastInteractiveRecord {
public:
    // owner: the component whose last interactive record the entries serve;
    // may be null.
    explicit TInteractiveEntries(TVellComponent* owner = nullptr) : FOwner(owner) {}

    TOwningList<TInteractiveEntry> Items;

    TInteractiveEntry* Entry(int index) const;
    int GetIndexByItem(const TInteractiveEntry* entry) const { return Items.IndexOf(entry); }
    TInteractiveEntry& AddNewEntry(const QRectF& area);
    // The entry takes the data over and hands back the data it had.
    std::unique_ptr<TInteractiveData> ReplaceEntryData(int index, std::unique_ptr<TInteractiveData> data);

    // ---- IVellInteractiveEntries.
    bool HasAvailableEntry() const override;
    // The "interactiveData" subtree: every entry, valid or not; events
    // without behaviours are left out.
    void ExportXml(pugi::xml_node node, const QString& comID) const override;
    // Clears, then reads every child element as an entry. An entry that
    // cannot be read is dropped and the others are kept.
    void ImportXml(pugi::xml_node node, const QString& comID) override;
    int Count() const override { return Items.Count(); }
    QRectF AreaRect(int index) const override;
    void SetAreaRect(int index, const QRectF& rect) override;
    TVellLinkAreaShape AreaShape(int index) const override;
    void SetAreaShape(int index, TVellLinkAreaShape shape) override;
    QString AreaAlt(int index) const override;
    void SetAreaAlt(int index, const QString& alt) override;
    int AddEntry(const QRectF& area) override;
    void Clear() override { Items.Clear(); }
    void RemoveTargetsByID(const QString& targetComID) override;
    QString Title(int index) const override;
    bool HasTarget(int index, const QString& eventType, const QString& targetComID) const override;
    bool HasEvents(int index) const override;
    bool IsValid(int index) const override;
    bool PrepareInteraction(int index, const QString& eventType, TVellComponent& source,
                            TVellComponent* rootSource) override;
    bool StartInteraction(int index, const QString& eventType, TVellComponent& source,
                          TVellComponent* rootSource) override;
    QString RecordTargetID(const TInteractiveRecord& record) const override;
    bool HasTerminateCmd(const TVellComponent& targetCom) const override;
    TInteractiveRecord AddInteractiveCmd(int index, const QString& eventType, TVellComponent& targetCom,
                                         const QString& cmdName, bool isChecked) override;

    // ---- IVellTitledItems.
    void SetItemTitle(int index, const QString& title) override;
    void DeleteItem(int index) override;

    // ---- IVellLastInteractiveRecord.
    int LastRecordEntryIndex() const override;
    QString LastRecordEventType() const override;
    void ResetLastRecord(const QString& eventType) override;

private:
    bool IsIndex(int index) const { return index >= 0 && index < Items.Count(); }
    TInteractiveEntry* ReadEntry(pugi::xml_node node);
    // The first behaviour of the entry's first checked event of the type.
    TInteractiveBehaviour* BehaviourToRun(int index, const QString& eventType) const;

    TVellComponent* FOwner;
};
