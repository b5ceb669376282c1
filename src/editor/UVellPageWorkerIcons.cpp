// Icons picked in the icon library reach the selected components here.
#include "editor/UVellPageWorker.h"

#include "components/UVellGroup.h"
#include "components/UWorkerTypes.h"

namespace {

const QString IconProp = QStringLiteral("IconData");
const QString SvgProp = QStringLiteral("SvgData");

} // namespace

void TVellPageWorker::DispatchLibraryChange(TLibType libType)
{
    if (OnLibraryChange)
        OnLibraryChange(this, libType);
}

namespace {

// Gives each selected component that carries an icon the new one and
// records both icon values before and after. The vector value goes first:
// setting it clears the bitmap value, so a step taken back sets it before
// the bitmap value it would otherwise wipe.
template <class TAssign>
bool AssignToSelection(const QList<TVellComponent*>& selection, TPropertyCmd& command, TAssign assign)
{
    bool any = false;
    for (TVellComponent* com : selection) {
        auto* target = dynamic_cast<IComIconAsset*>(com);
        if (!target || com->Locked())
            continue;
        // No icon reads as no value at all; an empty text sets "no icon" back.
        const QVariant oldSvg = com->GetComponentPropValue(SvgProp).toString();
        const QVariant oldIcon = com->GetComponentPropValue(IconProp).toString();
        assign(*target);
        command.AddPropValue(com, SvgProp, oldSvg, com->GetComponentPropValue(SvgProp).toString(), false, true);
        command.AddPropValue(com, IconProp, oldIcon, com->GetComponentPropValue(IconProp).toString(), false, true);
        any = true;
    }
    return any;
}

} // namespace

bool TVellPageWorker::SetIconOfSelection(const IIconAssetData& icon)
{
    if (!FCurrentPage || !FActiveGroup || IsEditLocked())
        return false;
    auto command = std::make_unique<TPropertyCmd>();
    if (!AssignToSelection(FActiveGroup->SelItems(), *command,
                           [&icon](IComIconAsset& target) { target.SetIconData(&icon); }))
        return false;
    return FinishIconStep(std::move(command));
}

bool TVellPageWorker::SetSvgOfSelection(const ISvgAssetData& glyph)
{
    if (!FCurrentPage || !FActiveGroup || IsEditLocked())
        return false;
    auto command = std::make_unique<TPropertyCmd>();
    if (!AssignToSelection(FActiveGroup->SelItems(), *command,
                           [&glyph](IComIconAsset& target) { target.SetSvgData(&glyph); }))
        return false;
    return FinishIconStep(std::move(command));
}

bool TVellPageWorker::FinishIconStep(std::unique_ptr<TPropertyCmd> command)
{
    if (!command->HasChange())
        return true;
    SetPageModified(true);
    std::unique_ptr<TCommandBase> step = std::move(command);
    FUndoManager.AddCommand(step);
    NotifyPropertiesChange(nullptr, {IconProp, SvgProp});
    return true;
}
