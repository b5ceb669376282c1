// The page worker's side of the assist toolbar (quick actions of the one
// selected component, each one undo step) and the text-size keys.
#include "ui/editor/UPageAssist.h"

#include "ui/editor/UVellPageWorker.h"

#include "model/document/UVellPage.h"
#include "platform/rtl/TPublished.h"
#include "platform/rtl/TScheduler.h"
#include "model/components/core/UAssistToolbarComIntf.h"
#include "model/components/core/UVellComMessages.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellTextComponent.h"
#include "ui/editor/TAddCmd.h"
#include "model/history/TCmdArray.h"
#include "ui/editor/TPropertyCmd.h"
#include "ui/editor/UVellSelectFrame.h"

namespace {

// Key presses closer than this to the previous one on the same selection
// continue its run: one undo step for a held or quickly repeated key.
constexpr qint64 TextSizeRunMs = 1000;
constexpr int MinKeyTextSize = 8;
constexpr int MaxKeyTextSize = 72;

bool TakesTextSizeKeys(const TVellComponent* com)
{
    return dynamic_cast<const TVellTextComponent*>(com) && !com->Locked() &&
           Rtl::HasPublishedProperty(*com, QStringLiteral("TextSize"));
}

} // namespace

void TPageAssist::RefreshAssistToolbar()
{
    if (!FAssistToolbar)
        return;
    if (FW.FSelectFrame && FW.FSelectFrame->IsDragging())
        FAssistToolbar->HideSelf();
    else
        FAssistToolbar->Refresh();
}

void TPageAssist::ExecuteAssistAction(TVellComponent* com, TVellComAssistActionKind kind, const QVariant& value)
{
    auto* assist = dynamic_cast<IAssistToolbarCom*>(com);
    if (!assist || !FW.FCurrentPage)
        return;
    if (FW.IsEditLocked()) {
        FW.RefuseLockedPageEdit();
        return;
    }
    // An action changes the component and what lies inside it: its element
    // before and after is the whole step, in place of any partial records
    // the kind makes itself (a kind may record a child it deletes but not
    // the child it shows next). Records of a change that leaves the element
    // as it was are kept, gathered into one step.
    const QString before = TComponentCommandBase::ComElementXml(*com);
    FW.FUndoManager.BeginCompound();
    try {
        assist->ExecuteAssistAction(kind, value);
        if (FW.FSelection.ActiveGroup()->Items().contains(com)) {
            const QString after = TComponentCommandBase::ComElementXml(*com);
            if (after != before) {
                FW.FUndoManager.ClearCompound();
                FW.RecordEdit(ComponentChangeStep(com, before, after), std::nullopt);
            }
        }
    } catch (...) {
        RecordAssistStep();
        throw;
    }
    RecordAssistStep();
    // An action may resize the component (a loaded picture takes its own
    // size): the frame, its grips and the panel's values follow at once.
    FW.UpdateSelection();
    if (OnAssistActionExecute)
        OnAssistActionExecute(&FW, com, kind);
}

// The steps gathered while an action ran become one step, when they hold
// any: an action that changes nothing marks nothing.
void TPageAssist::RecordAssistStep()
{
    if (std::unique_ptr<TCommandBase> step = FW.FUndoManager.EndCompound())
        FW.RecordEdit(std::move(step), TPageContentChangedType::CcComProperyChanged);
}

bool TPageAssist::CanStepTextSize() const
{
    if (!FW.FCurrentPage || FW.IsEditLocked())
        return false;
    const QList<TVellComponent*>& selection = FW.FSelection.ActiveGroup()->SelItems();
    return std::any_of(selection.begin(), selection.end(), TakesTextSizeKeys);
}

void TPageAssist::StepTextSize(int delta)
{
    if (!CanStepTextSize())
        return;
    QList<TVellComponent*> coms;
    QList<int> before;
    bool changed = false;
    for (TVellComponent* com : FW.FSelection.ActiveGroup()->SelItems()) {
        if (!TakesTextSizeKeys(com))
            continue;
        auto* text = static_cast<TVellTextComponent*>(com);
        coms << com;
        before << text->TextSize();
        const int size = text->TextSize() + delta;
        if (size < MinKeyTextSize || size > MaxKeyTextSize)
            continue;
        text->SetTextSize(size);
        com->DispatchEvent(std::make_unique<TVellComPropertyChangeMessage>(QStringLiteral("TextSize"), size,
                                                                           nullptr, false));
        changed = true;
    }
    if (!changed)
        return;
    RecordTextSizeStep(coms, before);
    FW.NotifyPropertiesChange(nullptr, {QStringLiteral("TextSize")});
    FW.UpdateSelection();
}

// Each press replaces the step of its run, which records the sizes the run
// started from, so the whole run is taken back at once.
void TPageAssist::RecordTextSizeStep(const QList<TVellComponent*>& coms, const QList<int>& before)
{
    const qint64 now = Rtl::TScheduler::Instance().NowMs();
    const bool continues = FTextSizeCommand && FTextSizeCommand == FW.FUndoManager.LastCommand() &&
                           FTextSizeComs == coms && now - FTextSizeTime <= TextSizeRunMs;
    if (!continues) {
        FTextSizeComs = coms;
        FTextSizeStart = before;
    }
    FTextSizeTime = now;
    auto command = std::make_unique<TPropertyCmd>();
    for (int i = 0; i < coms.size(); ++i)
        command->AddPropValue(coms.at(i), QStringLiteral("TextSize"), FTextSizeStart.at(i),
                              static_cast<TVellTextComponent*>(coms.at(i))->TextSize(), false, true);
    const TCommandBase* made = command.get();
    std::unique_ptr<TCommandBase> step = std::move(command);
    if (continues && FW.RecordEdit(std::move(step), TPageContentChangedType::CcComProperyChanged, FTextSizeCommand)) {
        FTextSizeCommand = made;
        return;
    }
    if (continues) {
        // The run cannot be extended (the page was saved in between): the
        // rest starts a run of its own.
        FTextSizeCommand = nullptr;
        RecordTextSizeStep(coms, before);
        return;
    }
    FW.RecordEdit(std::move(step), TPageContentChangedType::CcComProperyChanged);
    FTextSizeCommand = FW.FUndoManager.LastCommand() == made ? made : nullptr;
}
