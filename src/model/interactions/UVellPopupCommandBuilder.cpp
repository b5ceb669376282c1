/*
 * Rebuilds the first interactive entry of a pop-up as the list of commands that shows it for value
 * 0 and hides it for any other value. BuildPopupCommands clears the entry, adds the background's
 * visibility change and then hands the content to BuildDrawer, to a plain hide or to BuildShow.
 * Showing with a motion takes three steps: put the content into its start state, make it visible,
 * then animate it to its end state. AddCommand turns each step into a checked command; nothing is
 * played here, and positions and sizes are those at the time of building.
 */
#include "model/interactions/UVellPopupCommandBuilder.h"

#include "model/components/kinds/containers/UVellPopupPanels.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveEntries.h"

#include <QVariant>

#include <utility>
#include <vector>

namespace {

using TParamList = std::vector<std::pair<const char*, QVariant>>;
const QString OwnFireEvent = QStringLiteral("atFire");

// Adds a checked command with its table defaults and the given values to
// the entry's "atFire" target for the component.
void AddCommand(TInteractiveEntry& entry, TVellComponent& target, const QString& name, const TParamList& params,
                TInteractiveExecuteMode mode)
{
    TInteractiveRecord record;
    entry.CreateNewTarget(OwnFireEvent, target.ID(), record, true);
    TInteractiveTarget* node = record.Target.get();
    node->ExecMode = mode;
    // The list is a scratch maker: one Init call fills it with a single command holding the table
    // defaults, so At(0) below is that command. The name must be one of these four, or there would
    // be no command to assign to.
    TInteractiveCommandList maker;
    if (name == InteractiveCommands::ChangeVisibility)
        maker.InitVisibilityCmd();
    else if (name == InteractiveCommands::Move)
        maker.InitMoveCmd();
    else if (name == InteractiveCommands::Scale)
        maker.InitScaleCmd();
    else if (name == InteractiveCommands::Resize)
        maker.InitResizeCmd();
    // Runs after the Init call, so the given values override the defaults; a parameter that is not
    // given keeps its default.
    for (const auto& [param, value] : params)
        maker.AssignParam(name, QLatin1String(param), QString(), value);
    auto command = std::make_unique<TInteractiveCommand>();
    // The maker dies with this function, so its command is copied into one that the target owns.
    command->Assign(*maker.At(0));
    command->IsChecked = true;
    node->CommandItems.Add(std::move(command));
}

// The parameters shared by the commands built here. Reverse and loop are set to false outright, so
// that a table default cannot make a pop-up play back or repeat.
TParamList Ani(int interpolation, int durationMs)
{
    return {{"AniInterpolation", interpolation}, {"AniDuration", durationMs}, {"AniAutoReverse", false},
            {"AniLoop", false}};
}

TParamList Join(TParamList a, const TParamList& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The middle step of the three-step shows. Value 0 stands for visible here and 1 for hidden, the
// same way round as the value given to BuildPopupCommands.
const TParamList ShowAtOnce = Join(Ani(0, 200), {{"ForceFromInitValue", true}, {"ForceSetVisible", true}, {"Value", 0}});

void BuildDrawer(TInteractiveEntry& entry, TVellSlidingDrawer& drawer, TVellComponent& content, int value, int delay)
{
    const bool fromRight = drawer.DrawerSlideDirection() == TDrawerSlideDirecton::sdRight;
    const double w = content.Width();
    // A right-hand drawer starts at the root's right edge; without a root group the drawer's own
    // width stands in for it.
    const double rootWidth = drawer.RootGroup() ? drawer.RootGroup()->Width() : drawer.Width();
    // Relative moves get the current Y and a distance of 0, so the drawer slides sideways only.
    const TParamList lastY = {{"FromY", content.Y()}, {"ByY", 0}};
    const auto seq = TInteractiveExecuteMode::emSequence;
    if (value != 0) {
        // Hiding moves the content by its own width from wherever it stands: +100 for a right-hand
        // drawer 100 wide, -100 for a left-hand one.
        AddCommand(entry, content, InteractiveCommands::Move,
                   Join(Join(Ani(1, 200), {{"MoveMode", 0}, {"ValueFromCurrent", true}, {"Delay", delay},
                                            {"ByX", fromRight ? w : -w}}),
                        lastY),
                   seq);
        return;
    }
    // Parks the content just outside its side before the next command shows it; in the other order
    // it would appear at its old place first.
    AddCommand(entry, content, InteractiveCommands::Move,
               Join(Ani(0, 200), {{"ValueFromCurrent", true}, {"MoveMode", 1}, {"ToX", fromRight ? rootWidth : -w},
                                  {"ToY", content.Y()}}),
               seq);
    AddCommand(entry, content, InteractiveCommands::ChangeVisibility, ShowAtOnce, seq);
    // With a root 400 wide and content 100 wide, a right-hand drawer goes from 400 by -100 and
    // ends at 300; a left-hand one goes from -100 by 100 and ends at 0. The delay sits on this
    // last move, not on the preparation as in BuildShow.
    AddCommand(entry, content, InteractiveCommands::Move,
               Join(Join(Ani(1, 200), {{"MoveMode", 0}, {"ValueFromCurrent", false}, {"Delay", delay},
                                        {"FromX", fromRight ? rootWidth : -w}, {"ByX", fromRight ? -w : w}}),
                    lastY),
               seq);
}

void BuildShow(TInteractiveEntry& entry, TVellPopupPanelBase& popup, TVellComponent& content, int delay)
{
    using M = UVellPopupPanels::TPopupPanelAniType_Mobile;
    // The desktop kind is cast to the mobile one by number, so enumerators common to both must
    // keep equal values.
    const M kind = popup.IsOnMobilePage() ? popup.AniType_Mobile() : M(int(popup.AniType()));
    const int d = qRound(popup.AniDuration()->Value());
    const double w = content.Width(), h = content.Height(), x = content.X(), y = content.Y();
    const QSizeF root = popup.RootGroup() ? QSizeF(popup.RootGroup()->Width(), popup.RootGroup()->Height())
                                          : QSizeF(popup.Width(), popup.Height());
    const auto seq = TInteractiveExecuteMode::emSequence;
    const QString& visibility = InteractiveCommands::ChangeVisibility;
    switch (kind) {
    case M::aniNone:
    case M::aniFade:
        AddCommand(entry, content, visibility,
                   Join(kind == M::aniNone ? Ani(0, 200) : Ani(1, d),
                        {{"ForceFromInitValue", true}, {"ForceSetVisible", true}, {"Value", 0}, {"Delay", delay}}),
                   seq);
        return;
    case M::aniZoomIn:
        // Shrinks to scale 0 while still unseen, so that the visible part can grow back to 1. The
        // delay goes on this first step and thereby holds back the whole sequence.
        AddCommand(entry, content, InteractiveCommands::Scale,
                   Join(Ani(0, 200), {{"Delay", delay}, {"ValueFromCurrent", true}, {"ValueMode", 1},
                                      {"ScaleDirection", 0}, {"ToScaleX", 0}, {"ToScaleY", 0}}),
                   seq);
        AddCommand(entry, content, visibility, ShowAtOnce, seq);
        AddCommand(entry, content, InteractiveCommands::Scale,
                   Join(Ani(1, d), {{"ValueFromCurrent", true}, {"ValueMode", 1}, {"ScaleDirection", 0},
                                    {"ToScaleX", 1}, {"ToScaleY", 1}}),
                   seq);
        return;
    case M::aniExpandDown:
    case M::aniExpandRight: {
        const QSizeF minimum = content.ComMinSize();
        const bool right = kind == M::aniExpandRight;
        // Only the growing side starts at the minimum. Content of 300 by 200 with a minimum of 20
        // by 10 expands down from 300 by 10, and right from 20 by 200.
        AddCommand(entry, content, InteractiveCommands::Resize,
                   Join(Ani(0, 200), {{"Delay", delay}, {"ValueFromCurrent", true}, {"ValueMode", 1},
                                      {"ResizeDirection", 0}, {"ToWidth", right ? minimum.width() : w},
                                      {"ToHeight", right ? h : minimum.height()}}),
                   seq);
        AddCommand(entry, content, visibility, ShowAtOnce, seq);
        // The width and height read at the top are the goal, as the size itself will have been
        // changed by the first step when this runs.
        AddCommand(entry, content, InteractiveCommands::Resize,
                   Join(Ani(1, d), {{"ValueFromCurrent", true}, {"ValueMode", 1}, {"ResizeDirection", 0},
                                    {"ToWidth", w}, {"ToHeight", h}}),
                   seq);
        return;
    }
    // Takes every kind without a case of its own and starts below the root: with a root 600 high
    // and content 200 high, Y goes from 600 by -200 to 400.
    default: {
        // Each move ends with the content flush with the side it came from.
        QPointF start(x, root.height());
        QPointF by(0, -h);
        if (kind == M::aniMoveDown) {
            start = QPointF(x, -h);
            by = QPointF(0, h);
        } else if (kind == M::aniMoveRight) {
            start = QPointF(-w, y);
            by = QPointF(w, 0);
        } else if (kind == M::aniMoveLeft) {
            start = QPointF(root.width(), y);
            by = QPointF(-w, 0);
        }
        AddCommand(entry, content, InteractiveCommands::Move,
                   Join(Ani(0, 200), {{"Delay", delay}, {"ValueFromCurrent", true}, {"MoveMode", 1},
                                      {"ToX", start.x()}, {"ToY", start.y()}}),
                   seq);
        AddCommand(entry, content, visibility, ShowAtOnce, seq);
        // A relative move from the parked position, so the end point follows from start plus by
        // and not from the content's original place.
        AddCommand(entry, content, InteractiveCommands::Move,
                   Join(Ani(1, d), {{"ValueFromCurrent", true}, {"MoveMode", 0}, {"ByX", by.x()}, {"ByY", by.y()}}),
                   seq);
        return;
    }
    }
}

} // namespace

void TVellPopupCommandBuilder::BuildPopupCommands(TVellPopupPanelBase& popup, int value)
{
    auto* entries = dynamic_cast<TInteractiveEntries*>(popup.InteractiveEntries());
    TVellComponent* background = popup.Background();
    TVellComponent* content = popup.Content();
    if (!entries || !entries->Entry(0) || !background || !content)
        return;
    TInteractiveEntry& entry = *entries->Entry(0);
    // Drops the commands of the previous build, which would otherwise run along with the new ones.
    entry.Clear();
    const int delay = qRound(popup.DelayBeforePopup()->Value());
    AddCommand(entry, *background, InteractiveCommands::ChangeVisibility,
               Join(Ani(popup.IsBackgroundFade() ? 1 : 0, 200),
                    {{"ForceFromInitValue", true}, {"ForceSetVisible", true}, {"Value", value != 0 ? 1 : 0}}),
               TInteractiveExecuteMode::emParallel);
    // Tested before the value, because a drawer slides both in and out and takes no notice of the
    // animation kind.
    if (auto* drawer = dynamic_cast<TVellSlidingDrawer*>(&popup)) {
        BuildDrawer(entry, *drawer, *content, value, delay);
        return;
    }
    // Other pop-ups hide in one way whatever their animation kind: a visibility change with
    // neither motion nor delay.
    if (value != 0) {
        AddCommand(entry, *content, InteractiveCommands::ChangeVisibility,
                   Join(Ani(0, 200), {{"ForceSetVisible", true}, {"Value", 1}}), TInteractiveExecuteMode::emSequence);
        return;
    }
    BuildShow(entry, popup, *content, delay);
}
