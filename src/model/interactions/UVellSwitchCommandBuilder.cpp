/*
 * Rebuilds the first interactive entry of a component as the commands that replace one layer by
 * another. BuildSwitchCommands picks the commands by the plan's animation kind, and
 * AddSwitchCommand makes each a checked command on the layer it concerns. The commands are only
 * stored; running them is up to the caller.
 */
#include "model/interactions/UVellSwitchCommandBuilder.h"

#include "model/components/core/UVellComponent.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include <QVariant>

#include <utility>
#include <vector>

namespace {

using TSwitchParamList = std::vector<std::pair<const char*, QVariant>>;
const QString SwitchFireEvent = QStringLiteral("atFire");

void AddSwitchCommand(TInteractiveEntry& entry, TVellComponent& target, const QString& name, TSwitchParamList params,
                int duration)
{
    TInteractiveRecord record;
    entry.CreateNewTarget(SwitchFireEvent, target.ID(), record, true);
    TInteractiveTarget* node = record.Target.get();
    if (!node)
        return;
    node->ExecMode = TInteractiveExecuteMode::emSequence;
    TInteractiveCommandList maker;
    if (name == InteractiveCommands::Move)
        maker.InitMoveCmd();
    else
        maker.InitVisibilityCmd();
    // The list is taken by value so that the duration can be appended to it. A duration of 0 or
    // less is not passed on, and the command keeps its default.
    if (duration > 0)
        params.emplace_back("AniDuration", duration);
    for (const auto& [param, value] : params)
        maker.AssignParam(name, QLatin1String(param), QString(), value);
    auto command = std::make_unique<TInteractiveCommand>();
    command->Assign(*maker.At(0));
    command->IsChecked = true;
    node->CommandItems.Add(std::move(command));
}

} // namespace

bool TVellSwitchCommandBuilder::BuildSwitchCommands(TVellComponent& owner, const TVellSwitchPlan& plan)
{
    auto* entries = dynamic_cast<TInteractiveEntries*>(owner.InteractiveEntries());
    // Checked before anything is cleared: false means that the entry still holds its former
    // commands.
    if (!entries || !entries->Entry(0) || !plan.Incoming)
        return false;
    TInteractiveEntry& entry = *entries->Entry(0);
    entry.Clear();
    // If the same layer comes and goes, it counts as incoming only, as it would otherwise be shown
    // and hidden in one run. Without an outgoing layer the kind falls back to spaNone, which is
    // why the push and fade cases may dereference outgoing unchecked.
    TVellComponent* outgoing = plan.Outgoing != plan.Incoming ? plan.Outgoing : nullptr;
    const TStackPanelAniType type = outgoing ? plan.AniType : TStackPanelAniType::spaNone;
    const double from = plan.IncomingFromX;
    switch (type) {
    case TStackPanelAniType::spaPush:
    case TStackPanelAniType::spaSlide:
        AddSwitchCommand(entry, *plan.Incoming, InteractiveCommands::Move,
                   {{"MoveMode", 1}, {"ValueFromCurrent", false}, {"FromX", from}, {"ToX", 0}, {"AniInterpolation", 1}},
                   plan.Duration);
        // The outgoing layer leaves on the opposite side over the same distance: with from at 300
        // the incoming layer goes from 300 to 0 and the outgoing one from 0 to -300. With from at
        // -300 both run the other way.
        if (type == TStackPanelAniType::spaPush)
            AddSwitchCommand(entry, *outgoing, InteractiveCommands::Move,
                       {{"MoveMode", 1}, {"ValueFromCurrent", false}, {"FromX", 0}, {"ToX", -from},
                        {"AniInterpolation", 1}, {"AniAutoReverse", false}},
                       plan.Duration);
        break;
    case TStackPanelAniType::spaFade:
        // Value 0 shows the incoming layer and 1 hides the outgoing one; both get the same
        // duration, so the two fades overlap.
        AddSwitchCommand(entry, *plan.Incoming, InteractiveCommands::ChangeVisibility,
                   {{"ForceFromInitValue", true}, {"Value", 0}, {"AniInterpolation", 1}}, plan.Duration);
        AddSwitchCommand(entry, *outgoing, InteractiveCommands::ChangeVisibility,
                   {{"ForceFromInitValue", true}, {"Value", 1}, {"AniInterpolation", 1}}, plan.Duration);
        break;
    case TStackPanelAniType::spaNone:
        AddSwitchCommand(entry, *plan.Incoming, InteractiveCommands::ChangeVisibility,
                   {{"Value", 0}, {"AniInterpolation", 0}}, plan.Duration);
        if (outgoing)
            AddSwitchCommand(entry, *outgoing, InteractiveCommands::ChangeVisibility,
                       {{"Value", 1}, {"AniInterpolation", 0}}, plan.Duration);
        break;
    }
    return true;
}
