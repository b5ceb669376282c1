/*
 * Keeps old and new property values grouped by component key and writes one side back on undo or
 * redo. AddPropValue fills the list, packing long texts on request; Apply finds each component
 * again and lets SetValue unpack, assign and announce each value. The two functions at the end
 * serve size changes: one reads the limited values beforehand, the other adds those that differ
 * afterwards.
 */
#include "ui/editor/TPropertyCmd.h"

#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellPageWorkerLayer.h"
#include "ui/editor/TComponentCommandBase.h"
#include "model/history/TUndoManager.h"

namespace {

// Position and size are told as a bounds change, which is what the layouts
// and the selection frame listen to.
bool IsBoundsProperty(const QString& name)
{
    static const QStringList names = {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("w"),
                                      QStringLiteral("h"), QStringLiteral("X"), QStringLiteral("Y"),
                                      QStringLiteral("Width"), QStringLiteral("Height")};
    return names.contains(name);
}

} // namespace

// Packed entries count as a change without being compared, so one added with isCompareEqual off
// makes the step count even when its texts are equal.
bool TPropertyCmd::HasChange() const
{
    for (const auto& [key, entries] : FPropContent)
        for (const TPropEntry& entry : entries)
            if (entry.IsCompress || entry.Value != entry.OldValue)
                return true;
    return false;
}

void TPropertyCmd::AddPropValue(TVellComponent* com, const QString& propName, const QVariant& oldValue,
                                const QVariant& newValue, bool isCompress, bool isCompareEqual)
{
    // Equality is tested on the values as given, before any packing.
    if (!com || (isCompareEqual && oldValue == newValue))
        return;
    const QString key = ComKey(*com);
    QList<TPropEntry>* entries = nullptr;
    for (auto& item : FPropContent)
        if (item.first == key)
            entries = &item.second;
    if (!entries) {
        FPropContent.append({key, {}});
        // The pointer stays valid because nothing more is appended to FPropContent during this
        // call.
        entries = &FPropContent.last().second;
    }
    // The first entry wins whole: after 10 to 20, a later 20 to 30 for the same property is
    // dropped, and redo sets 20.
    for (const TPropEntry& entry : *entries)
        if (entry.PropName == propName)
            return;
    TPropEntry entry{com->TypeID(), propName, newValue, oldValue, isCompress};
    if (isCompress) {
        entry.Value = TComponentCommandBase::Pack(newValue.toString());
        entry.OldValue = TComponentCommandBase::Pack(oldValue.toString());
    }
    entries->append(entry);
}

// Assigns before it dispatches, so listeners that read the component find the restored value.
// Packed values come back as plain text in the assignment and in the message.
void TPropertyCmd::SetValue(TVellComponent& com, const TPropEntry& entry, bool useOld)
{
    const QVariant& stored = useOld ? entry.OldValue : entry.Value;
    const QVariant value =
        entry.IsCompress ? QVariant(TComponentCommandBase::Unpack(stored.toByteArray())) : stored;
    com.SetComponentPropValue(entry.PropName, value);
    if (IsBoundsProperty(entry.PropName))
        com.DispatchEvent(std::make_unique<TVellComBoundsChangeMessage>());
    else
        com.DispatchEvent(std::make_unique<TVellComPropertyChangeMessage>(entry.PropName, value, nullptr, false));
}

// A component that can't be found is skipped without an error, though its ID still goes into the
// selection list. Entries run in the order they were added, on undo as well as on redo.
void TPropertyCmd::Apply(bool useOld)
{
    QStringList ids;
    QString lastPath;
    for (const auto& [key, entries] : FPropContent) {
        QString path, id;
        ParseKey(key, path, id);
        if (TVellComponent* com = FindCom(path, id))
            for (const TPropEntry& entry : entries)
                SetValue(*com, entry, useOld);
        ids << id;
        lastPath = path;
    }
    if (IsAutoSelected && !FPropContent.isEmpty())
        SelectInGroup(lastPath, ids);
}

// Call before the size changes. A component without a valid value for a listed property
// contributes nothing, so the result may be empty.
TSizeBoundValues SizeBoundValuesOf(TVellComponent* com)
{
    static const QStringList names{QStringLiteral("Radius")};
    TSizeBoundValues values;
    for (const QString& name : names)
        if (const QVariant value = com->GetComponentPropValue(name); value.isValid())
            values.append({name, value});
    return values;
}

// Call once the new size is in place, as the new values are read from the component here. A Radius
// of 12 that fell to 8 is stored as old 12, new 8; one still at 12 adds nothing. Entries placed
// after the size ones let undo bring back the larger size before the larger radius.
void AddSizeBoundChanges(TPropertyCmd& command, TVellComponent* com, const TSizeBoundValues& before)
{
    for (const auto& [name, value] : before)
        command.AddPropValue(com, name, value, com->GetComponentPropValue(name), false, true);
}
