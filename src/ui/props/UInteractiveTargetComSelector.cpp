/*
 * Carries a chosen source entry and target through to a recorded interaction. Done checks its
 * input, runs the dialog, asks the source whether the pairing is allowed and then tries Reuse
 * before it adds a new command. Both ways of changing data go through FEdits, and both fill in the
 * result record for the caller. A false return covers cancelling as well as refusals, and only
 * refusals show a text.
 */
#include "ui/props/UInteractiveTargetComSelector.h"

#include "base/texts/UAlert.h"
#include "platform/rtl/TMessageManager.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/components/core/UVellTypes.h"
#include "ui/controls/UFormUtils.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "ui/props/FormInteractionSet.h"

TInteractiveTargetComSelector::TInteractiveTargetComSelector(TVellPageWorker* worker)
    : FPageWorker(worker), FEdits(worker)
{
    RunDialog = [](QDialog& dialog) { return dialog.exec(); };
    ShowRefusal = [](const QString& text) { TAlert::Ok(text); };
}

bool TInteractiveTargetComSelector::Done(TVellComponent* source, TInteractiveEntry* entry, TInteractiveRecord& result,
                                         const QVariant& value, const QString& paramName, const QString& newTargetID)
{
    auto* entries = source ? dynamic_cast<TInteractiveEntries*>(source->InteractiveEntries()) : nullptr;
    // Stays -1 when the source has no entries of the expected type or no entry was passed; the
    // test below then rejects the request before a dialog opens.
    const int entryIndex = entries && entry ? entries->GetIndexByItem(entry) : -1;
    TVellRootGroup* root = FPageWorker ? FPageWorker->RootGroup() : nullptr;
    TVellComponent* target = root ? root->GetComByID(newTargetID, true) : nullptr;
    // If the page worker is null, so is the target, so the lock is never queried through a null
    // pointer.
    if (entryIndex < 0 || !target || FPageWorker->IsEditLocked())
        return false;
    QString eventType, cmdName;
    {
        // Over the main window, on its screen, rather than wherever the
        // system puts a window of its own.
        TFrm_InteractionSet dialog(MainForm());
        dialog.SetCom(source, target);
        if (RunDialog(dialog) != QDialog::Accepted)
            return false;
        // The choices are copied out because the dialog is destroyed at the end of this block,
        // before any refusal is shown.
        eventType = dialog.SelEventType();
        cmdName = dialog.SelCommandName();
    }
    if (eventType.isEmpty() || cmdName.isEmpty())
        return false;
    // Sent before the source is asked, so listeners learn the entry index even if the pairing is
    // then refused.
    Rtl::TMessageManager::DefaultManager().SendMessage(this, TVellEntryIndexChangedMessage(entryIndex));
    const QString refusal = source->QueryCanSetAsInteractiveTarget(entryIndex, eventType, target, cmdName);
    if (!refusal.isEmpty()) {
        ShowRefusal(refusal);
        return false;
    }
    // False here means that no existing command was updated, and the request goes on as a new
    // command.
    if (Reuse(*source, entryIndex, eventType, *target, cmdName, paramName, value, result))
        return true;
    QString error;
    if (!FEdits.AddCommand(*source, entryIndex, eventType, *target, cmdName, paramName, value, result, &error)) {
        ShowRefusal(error);
        return false;
    }
    return true;
}

// A content panel keeps one target per event; a new pick only switches
// which of its items the existing command shows.
bool TInteractiveTargetComSelector::Reuse(TVellComponent& source, int entryIndex, const QString& eventType,
                                          TVellComponent& target, const QString& cmdName, const QString& paramName,
                                          const QVariant& value, TInteractiveRecord& result)
{
    TInteractiveEntry* entry = TInteractiveEdits::EntryOf(&source, entryIndex);
    // Other kinds of target leave this null and are always added as new commands.
    TInteractiveTarget* found = target.TypeID() == QLatin1String("ContentPanel") && entry
                                    ? entry->FindTarget(eventType, target.ID())
                                    : nullptr;
    if (!found || !found->CommandItems.FindByName(cmdName))
        return false;
    // Only the ID is carried into the edit: the callback gets its own data, in which the target
    // and command must be looked up again.
    const QString foundID = found->TargetID;
    TInteractiveRecord record;
    const bool done = FEdits.Edit(source, entryIndex, [&](TInteractiveData& data) {
        TInteractiveTarget* again = data.FindTarget(eventType, foundID);
        TInteractiveCommand* command = again ? again->CommandItems.FindByName(cmdName) : nullptr;
        // Returning false gives up the edit. An empty parameter name skips the assignment and
        // leaves the command's parameters alone.
        if (!command || (!paramName.isEmpty() && !TInteractiveEdits::SetParamStrict(*command, paramName, value)))
            return false;
        again->BindTargetCom(&target);
        record.EntryIndex = entryIndex;
        record.Event = data.GetEvent(eventType);
        record.Target = again;
        record.Command = command;
        // Stored on the source so that the position can be read back after the step; the local
        // record points into the data handed to the callback.
        source.LastInteractiveRec = record;
        return true;
    });
    // The step put a copy in place: its nodes are found again by the names
    // the step kept.
    if (done)
        result = source.LastInteractiveRec;
    return done;
}
