/*
 * Fills the selected components with sample text or pictures and records the result on the page
 * worker's history. The panel's choice arrives in DoAutoFitSelComs, which draws values from a
 * resource builder, applies them, and then sends a message through which counterparts in repeater
 * cells are filled by DoAutoFitOneCom. Property values are captured before each change and
 * compared with the state afterwards to form the undo step. The attached worker is not owned; a
 * free notification clears the pointer when it goes.
 */
#include "ui/editor/UAutoFitManager.h"

#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/document/UImageCacheStore.h"
#include "model/components/kinds/containers/UVellRepeaterStructure.h"
#include "ui/editor/FrameAutoFitSetting.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UAutoFitCategorys.h"
#include "ui/editor/UAutoFitResourceBuilder.h"
#include "ui/editor/UVellPageWorker.h"

#include <QWidget>

#include <algorithm>

namespace {

// A cast across to the component class; it gives null for a fillable object that is no component,
// so callers check the result.
TVellComponent* AutoFitComponentOf(IAutoFitCom* com)
{
    return dynamic_cast<TVellComponent*>(com);
}

// A sample picture goes on the page as a copy in the image cache: only
// those are stored in the project at a save, and the sample folder belongs
// to this installation. Empty (the component left as it was) when the copy
// cannot be made.
QString PlacedValue(const TAutoFitParams& params, const QString& value)
{
    // Text, and the empty value of a picture request that found no file, pass through unchanged.
    if (params.FitType != TAutoFitType::ftImage || value.isEmpty())
        return value;
    return TImageCacheStore::KeepFile(value);
}

} // namespace

TAutoFitManager& TAutoFitManager::I()
{
    static TAutoFitManager manager;
    return manager;
}

// The store is made first so that it outlives the manager and the unpacking
// thread the manager waits for when it goes.
TAutoFitManager::TAutoFitManager()
{
    TAutoFitCategorys::I();
}

TAutoFitManager::~TAutoFitManager()
{
    // Detaching first removes the notification that captured this object, so the worker cannot
    // call into it later.
    AttachPageWorker(nullptr);
    FExtractor.Wait();
}

void TAutoFitManager::ExtractResource()
{
    FExtractor.Start();
}

int TAutoFitManager::ResourceCount()
{
    return TAutoFitCategorys::I().Count();
}

void TAutoFitManager::Show(QWidget* master)
{
    if (!master)
        return;
    QWidget* form = master->window();
    // The panel is built on the first Show, with the category set in use at that moment, and
    // reused afterwards.
    if (!FPanel) {
        FPanel = new TFrame_AutoFitSetting(form, TAutoFitCategorys::I().Snapshot());
        FPanel->SetOnAutoFit([this](TAutoFitParams params) { DoAutoFitSelComs(params); });
    }
    // The panel goes 4 pixels below the button, or above it when it would not fit. In a form 600
    // high, a button at 560 with height 24 puts a panel of 200 at 588, which would end at 788, so
    // it moves to 560 - 4 - 200 = 356.
    const QPoint below = master->mapTo(form, QPoint(0, master->height() + 4));
    QPoint at = below;
    if (below.y() + FPanel->height() > form->height())
        at.setY(master->mapTo(form, QPoint(0, 0)).y() - 4 - FPanel->height());
    // The inner maximum keeps the upper limit from going negative when the panel is wider than the
    // form, as std::clamp needs a lower limit no greater than the upper.
    at.setX(std::clamp(at.x(), 0, std::max(0, form->width() - FPanel->width())));
    at.setY(std::max(0, at.y()));
    FPanel->move(at);
    FPanel->show();
    FPanel->raise();
    RefreshUIState();
}

void TAutoFitManager::Hide()
{
    if (FPanel)
        FPanel->HidePanel();
}

bool TAutoFitManager::IsPanelVisible() const
{
    return FPanel && FPanel->isVisible();
}

void TAutoFitManager::AttachPageWorker(TVellPageWorker* worker)
{
    if (worker == FPageWorker)
        return;
    // The old worker must drop its notification before the pointer changes, or its end would later
    // clear the new worker. An id of -1 means that none is registered.
    if (FPageWorker && FWorkerNotifyId >= 0)
        FPageWorker->RemoveFreeNotify(FWorkerNotifyId);
    FPageWorker = worker;
    FWorkerNotifyId = -1;
    if (FPageWorker)
        FWorkerNotifyId = FPageWorker->AddFreeNotify([this](Rtl::TFreeNotifier*) {
            // The worker is already going away here, so the fields are just reset and nothing is
            // removed from it.
            FPageWorker = nullptr;
            FWorkerNotifyId = -1;
        });
}

// A fill may change more than the property it fills (a picture also takes
// its fit mode and size): all of them go into the step.
TAutoFitManager::TFitBefore TAutoFitManager::FitBefore(const IAutoFitCom& fit, TVellComponent& com)
{
    // Call this before ApplyFitValue and give the result to RecordFit afterwards; taken later, the
    // old values would be lost.
    TFitBefore before;
    for (const QString& name : fit.FitChangedPropNames())
        before.append({name, com.GetComponentPropValue(name)});
    return before;
}

void TAutoFitManager::RecordFit(TPropertyCmd& command, TVellComponent& com, const TFitBefore& before)
{
    // The new value is read from the component at this point, so RecordFit has to run after the
    // change.
    for (const auto& [name, value] : before)
        command.AddPropValue(&com, name, value, com.GetComponentPropValue(name), false, true);
}

QList<IAutoFitCom*> TAutoFitManager::FillableSelection(TAutoFitType type) const
{
    QList<IAutoFitCom*> list;
    TVellGroup* group = FPageWorker && FPageWorker->CurrentPage() ? FPageWorker->ActiveGroup() : nullptr;
    if (!group)
        return list;
    for (TVellComponent* com : group->SelItems())
        if (auto* fit = dynamic_cast<IAutoFitCom*>(com); fit && fit->FitType() == type)
            list << fit;
    return list;
}

void TAutoFitManager::RefreshUIState()
{
    if (!FPanel)
        return;
    // Stays empty without a page, without a group or while editing is locked, and the panel is
    // then told that no fill type applies.
    TAutoFitTypes types;
    TVellGroup* group = FPageWorker && FPageWorker->CurrentPage() ? FPageWorker->ActiveGroup() : nullptr;
    if (group && !FPageWorker->IsEditLocked())
        for (TVellComponent* com : group->SelItems()) {
            if (auto* fit = dynamic_cast<IAutoFitCom*>(com))
                types.Include(fit->FitType());
            // Once both types are found, the rest of the selection cannot change the result.
            if (types.Contains(TAutoFitType::ftText) && types.Contains(TAutoFitType::ftImage))
                break;
        }
    FPanel->UpdateCategoryEnabledState(types);
}

void TAutoFitManager::DoAutoFitSelComs(TAutoFitParams params)
{
    if (!FPageWorker || FPageWorker->IsEditLocked())
        return;
    TVellPageWorker& worker = *FPageWorker;
    const std::unique_ptr<TAutoFitResourceBuilder> builder = CreateAutoFitResourceBuilder(params.FitType);
    auto command = std::make_unique<TPropertyCmd>();
    const QList<IAutoFitCom*> list = FillableSelection(params.FitType);
    // The last selected component decides for the whole request whether multi-line text is wanted;
    // params is a copy, so the caller's request is unaffected.
    if (params.FitType == TAutoFitType::ftText && !list.isEmpty())
        if (auto* text = dynamic_cast<IAutoFitTextCom*>(list.last()))
            params.NeedMultiText = text->NeedMultiText();
    // Values match components by position. A single component asks for one value, while several
    // ask for a batch in which the builder can avoid repeats.
    QStringList values;
    if (list.size() == 1)
        values << builder->GetResource(params);
    else if (list.size() > 1)
        values = builder->GetResources(params, int(list.size()));
    // Pictures are copied into the cache before any component changes, and a failed copy leaves an
    // empty entry that the loop below skips.
    for (QString& value : values)
        value = PlacedValue(params, value);
    // The builder may return fewer values than there are components, so both lengths limit the
    // loop.
    for (int i = 0; i < list.size() && i < values.size(); ++i) {
        TVellComponent* com = AutoFitComponentOf(list[i]);
        // A picture request that found no file leaves the component as it was.
        if (!com || (params.FitType == TAutoFitType::ftImage && values[i].isEmpty()))
            continue;
        const TFitBefore before = FitBefore(*list[i], *com);
        list[i]->ApplyFitValue(QVariant(values[i]));
        // What the component took is recorded: a picture it refused is no change.
        RecordFit(*command, *com, before);
        com->Repaint();
    }
    if (!list.isEmpty())
        worker.NotifyPropertiesChange(AutoFitComponentOf(list.last()), {list.last()->FitPropName()});
    // A component in a repeater's cell is filled in the other cells too (the
    // repeater does it on the message): the same step takes those back.
    QList<std::pair<TVellComponent*, TFitBefore>> twins;
    // The counterparts' old values have to be captured before the messages go out, because
    // handling those messages changes them.
    for (IAutoFitCom* fit : list)
        if (TVellComponent* com = AutoFitComponentOf(fit))
            for (TVellComponent* twin : TRepeaterStructure::Counterparts(*com))
                if (auto* twinFit = dynamic_cast<IAutoFitCom*>(twin))
                    twins.append({twin, FitBefore(*twinFit, *twin)});
    // The message carries a callback, so whoever handles it can fill further components with the
    // same request without knowing this class.
    for (IAutoFitCom* fit : list)
        if (TVellComponent* com = AutoFitComponentOf(fit))
            com->DispatchEvent(std::make_unique<TVellAutoFitMessage>(
                [this](IAutoFitCom* sender, const TAutoFitParams& p, bool addUndo) {
                    DoAutoFitOneCom(sender, p, addUndo);
                },
                params));
    // Built after all messages were sent, when the counterparts hold their new values.
    auto twinFills = std::make_unique<TPropertyCmd>();
    twinFills->IsAutoSelected = false;
    for (const auto& [twin, before] : twins)
        RecordFit(*twinFills, *twin, before);
    // Read now because the next line moves the command away.
    const bool changed = command->Count() > 0;
    std::unique_ptr<TCommandBase> step = std::move(command);
    // The selection's own fill and that of the counterparts are joined, so one undo takes back
    // both.
    if (twinFills->Count() > 0) {
        auto both = std::make_unique<TCmdArray>();
        both->AddCommand(std::move(step));
        both->AddCommand(std::move(twinFills));
        step = std::move(both);
    }
    if (changed)
        worker.RecordEdit(std::move(step), TPageContentChangedType::CcContentPropChanged);
    worker.UpdateSelection();
}

void TAutoFitManager::DoAutoFitOneCom(IAutoFitCom* fit, const TAutoFitParams& params, bool addUndo)
{
    TVellComponent* com = AutoFitComponentOf(fit);
    if (!com)
        return;
    // Draws a value of its own, so a component filled through the message may get different
    // content from the one that sent it.
    const std::unique_ptr<TAutoFitResourceBuilder> builder = CreateAutoFitResourceBuilder(params.FitType);
    const TFitBefore before = FitBefore(*fit, *com);
    const QString value = PlacedValue(params, builder->GetResource(params));
    // Leaves before anything was touched when no picture was found or its copy failed.
    if (params.FitType == TAutoFitType::ftImage && value.isEmpty())
        return;
    fit->ApplyFitValue(QVariant(value));
    com->Repaint();
    // With addUndo false the change stays off the history, and recording it is up to the caller.
    if (addUndo && FPageWorker) {
        auto command = std::make_unique<TPropertyCmd>();
        RecordFit(*command, *com, before);
        if (command->Count() > 0)
            FPageWorker->RecordEdit(std::move(command), TPageContentChangedType::CcContentPropChanged);
    }
}
