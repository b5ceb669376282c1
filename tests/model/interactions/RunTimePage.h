/*
 * Builds a page on which a test can hang commands on a component, click it and step time by hand.
 * TRunTimePage holds the parts as members, and their order of declaration is the order of set-up:
 * the clock, the registration, the worker, then the components made under the worker's root.
 * AddCommand gets a command from MakeCommand and adds it to a target of the source's event, Click
 * starts that event, and Advance moves the clock so that the commands play. The interaction
 * manager is reached through GetInteractiveManager and not owned by the page, which is why
 * TRegistration resets it at both ends.
 */
#pragma once
// A small page for the interaction run time's tests: a button, two
// rectangles and a pop-up panel on a page in run mode, the run time reset
// around each test, and a manual clock that the tests step.
#include "model/components/GroupTestWorker.h"

#include "platform/rtl/TScheduler.h"
#include "model/components/kinds/containers/UVellPopupPanelBase.h"
#include "model/interactions/UVellInteractionsRegistry.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellInteractiveManager.h"
#include "common/InteractionsRegistration.h"

#include <QStringList>
#include <QVariant>

#include <utility>
#include <vector>

namespace RunTimeTest {

using TParams = std::vector<std::pair<const char*, QVariant>>;

// A command with the defaults the command table gives it, then the
// parameters given; a parameter the defaults lack is added.
inline std::unique_ptr<TInteractiveCommand> MakeCommand(const QString& name, const TParams& params = {})
{
    // The list only supplies the defaults. One branch below puts the command in, and it is then
    // assigned to a separate object, because the list goes out of scope on return.
    TInteractiveCommandList list;
    if (name == InteractiveCommands::Move)
        list.InitMoveCmd();
    else if (name == InteractiveCommands::Resize)
        list.InitResizeCmd();
    else if (name == InteractiveCommands::Scale)
        list.InitScaleCmd();
    else if (name == InteractiveCommands::Rotate)
        list.InitRotateCmd();
    else if (name == InteractiveCommands::ChangeVisibility)
        list.InitVisibilityCmd();
    else if (name == InteractiveCommands::SetColor)
        list.InitSetColorCmd(0xFF000000);
    else if (name == InteractiveCommands::SetTextColor)
        list.InitSetTextColorCmd(0xFF000000);
    else if (name == InteractiveCommands::SetText)
        list.InitSetTextCmd(QString());
    else
        list.doCreateCommandInit(name);
    // Runs after the defaults are in place, so a given value wins over a default of the same name.
    for (const auto& [param, value] : params)
        list.AssignParam(name, QLatin1String(param), QString(), value);
    auto command = std::make_unique<TInteractiveCommand>();
    command->Assign(*list.At(0));
    command->IsChecked = true;
    return command;
}

struct TRegistration {
    TRegistration()
    {
        RegisterInteractions();
        GetInteractiveManager().Reset();
    }
    // The handlers are cleared because a test may set lambdas that capture its own locals, and the
    // manager would otherwise keep them for the next test.
    ~TRegistration()
    {
        GetInteractiveManager().Reset();
        GetInteractiveManager().ClearTrashPool();
        GetInteractiveManager().OnFinish = nullptr;
        GetInteractiveManager().OnNotice = nullptr;
        GetInteractiveManager().OnCommandError = nullptr;
        UnregisterInteractions();
    }
};

// Destruction runs in reverse: the worker goes first, then the manager is reset and the
// interactions unregistered, and the clock scope ends last.
class TRunTimePage {
public:
    Rtl::TManualClockScope Clock;
    TRegistration Registration;
    GroupTest::TFakeGroupWorker Worker;
    // These initialisers call Add, which uses Worker, so they must stay declared after it.
    TVellComponent* Button = Add("Button", QRectF(10, 10, 80, 30));
    TVellComponent* Rect1 = Add("Shape", QRectF(10, 100, 100, 50));
    TVellComponent* Rect2 = Add("Shape", QRectF(200, 100, 100, 50));
    TVellPopupPanelBase* Popup =
        dynamic_cast<TVellPopupPanelBase*>(Worker.Root->CreateNewCom(QStringLiteral("PopupPanel"), {}, false, {}));

    TVellComponent* Add(const char* kind, const QRectF& bounds)
    {
        TVellComponent* com = Worker.Root->CreateNewCom(QLatin1String(kind), bounds.topLeft(), false, QString());
        com->SetSize(bounds.size());
        return com;
    }

    // A checked command on a target of the source's click behaviour.
    TInteractiveTarget& AddCommand(TVellComponent* source, TVellComponent* target, const QString& name,
                                   const TParams& params = {}, const QString& eventType = QStringLiteral("atClick"))
    {
        // The cast to a reference throws std::bad_cast when the component's entries are of another
        // class, so a wrong set-up ends the test here.
        auto& entries = dynamic_cast<TInteractiveEntries&>(*source->InteractiveEntries());
        TInteractiveRecord record;
        entries.Entry(0)->CreateNewTarget(eventType, target->ID(), record, true);
        TInteractiveTarget& found = *record.Target.get();
        found.CommandItems.Add(MakeCommand(name, params));
        return found;
    }
    // Needs an event that already has a behaviour, so call AddCommand for the same source and
    // event type first.
    TInteractiveBehaviour& Behaviour(TVellComponent* source, const QString& eventType = QStringLiteral("atClick"))
    {
        auto& entries = dynamic_cast<TInteractiveEntries&>(*source->InteractiveEntries());
        return *entries.Entry(0)->Data->GetEvent(eventType)->BehaviourItems.At(0);
    }
    void Click(TVellComponent* source) { source->StartInteraction(QStringLiteral("atClick"), 0, nullptr); }
    void Advance(qint64 ms) { Clock.Advance(ms); }
    static TInteractiveManager& Manager() { return GetInteractiveManager(); }
};

} // namespace RunTimeTest
