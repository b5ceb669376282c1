/*
 * Shows one component's interactions in three lists that narrow down, from events to the chosen
 * event's targets to the chosen target's commands, with a parameter frame for the chosen command
 * below. The selection lives in the component's LastInteractiveRec rather than in the widgets:
 * Fill, FillTargets and FillCommands rebuild the rows from it and replace what is no longer there.
 * EditEntry hands a change function to FEdits, then repairs the record and refills; its callers
 * name the item by a path. FFilling mutes the list signals while rows are rebuilt.
 */
#include "ui/props/FrameInteractivePanel.h"

#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "model/components/core/UVellComFactory.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellInteractiveEvents.h"
#include "model/components/core/UVellRootGroup.h"
#include "ui/editor/UVellPageWorker.h"
#include "model/interactions/UVellInteractiveCommandFactory.h"
#include "model/interactions/UVellInteractiveData.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "ui/props/UCmdParamFrame.h"
#include "ui/props/UInteractiveComSelector.h"
#include "ui/props/UListRowDrag.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QScrollArea>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// Event rows keep their EventType under this role; OnRowSelected and OnItemChanged look the event
// up by it, since the row shows only the caption.
constexpr int TypeRole = Qt::UserRole + 1;

const QString PopupPanelType = QStringLiteral("PopupPanel");

// The panel shows and edits only an event's first behaviour. Null stands for a null event as well
// as for one without behaviours, and Fill treats both as an event not in use.
TInteractiveBehaviour* FirstBehaviour(const TInteractiveEvent* event)
{
    return event && !event->BehaviourItems.IsEmpty() ? event->BehaviourItems.At(0) : nullptr;
}

// Kinds that take part in interactions without being seen on the page.
bool IsInvisibleKind(const TVellComponent& com)
{
    return ComFactory().IsInvisualInteractiveCom(com.TypeID());
}

void SetRowCheck(QListWidgetItem* item, bool checked)
{
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// BuildLists has to come first: ResetTexts writes to the labels, buttons and menus it makes and
// ends in Fill, which also sets their first enabled state.
TFrame_InteractivePanel::TFrame_InteractivePanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frame_InteractivePanel"));
    BuildLists();
    FReplacedSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TInteractiveDataReplacedMessage>(
        [this](const TInteractiveDataReplacedMessage& message) {
            // The first test matters when no component is shown: a message without a component
            // would otherwise equal the null CurrentCom() and cause a refill.
            if (message.Com() && message.Com() == CurrentCom())
                Fill();
        });
    ResetTexts();
}

// The subscription, the parameter frame and the picker each hold a callback that captures this
// panel, so all three are cut off before the members go.
TFrame_InteractivePanel::~TFrame_InteractivePanel()
{
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FReplacedSubscription);
    FreeParamPanel();
    if (FPicker)
        FPicker->OnSelected = nullptr;
}

QToolButton* TFrame_InteractivePanel::MakeButton(const QString& name, bool checkable)
{
    auto* button = new QToolButton(this);
    button->setObjectName(name);
    button->setCheckable(checkable);
    button->setFixedSize(checkable ? 22 : 22, 20);
    button->setAutoRaise(true);
    // A click takes the focus as well, which a QToolButton does not do by default. The event
    // filter sees the press before the button does, so eventFilter can stop it when the page has
    // become read-only.
    button->setFocusPolicy(Qt::StrongFocus);
    button->installEventFilter(this);
    return button;
}

// Returns the bar and stores its new label in the member passed by reference. The label takes the
// spare width, which keeps the buttons at the right end in the order given.
QWidget* TFrame_InteractivePanel::BuildToolbar(QWidget* parent, QLabel*& label, QList<QToolButton*> buttons)
{
    auto* bar = new QWidget(parent);
    // A plain QWidget does not paint its palette's window colour unless it fills its own
    // background.
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, QColor(0xFFE5E5E5));
    bar->setPalette(palette);
    bar->setFixedHeight(20);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(0);
    label = new QLabel(bar);
    row->addWidget(label, 1);
    for (QToolButton* button : buttons) {
        // MakeButton made the button a child of the panel; here it moves to the bar, with its
        // event filter still in place.
        button->setParent(bar);
        row->addWidget(button);
    }
    return bar;
}

void TFrame_InteractivePanel::BuildLists()
{
    // The sections scroll, so the tab asks the property area for no height
    // of its own. Inside, every section keeps the height its rows need: the
    // scrolled content is never squeezed below that, and whatever does not
    // fit above the Outline is reached with the scroll bar.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("VertScrollBox1"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    // The pointer entering the space between or below the sections is noticed here, so eventFilter
    // can check the read-only state there too.
    scroll->viewport()->installEventFilter(this);
    auto* content = new QWidget(scroll);
    scroll->setWidget(content);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(6, 0, 6, 0);
    column->setSpacing(0);
    auto list = [this, content](const QString& name, int height) {
        auto* box = new QListWidget(content);
        box->setObjectName(name);
        box->setFixedHeight(height);
        // Keys go to the list itself but mouse events to its viewport, so both are filtered;
        // eventFilter finds the list again as the viewport's parent.
        box->installEventFilter(this);
        box->viewport()->installEventFilter(this);
        // Both signals also fire when code changes the rows, so each handler returns at once while
        // FFilling is set.
        connect(box, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnItemChanged(item); });
        connect(box, &QListWidget::currentRowChanged, this, [this, box](int row) { OnRowSelected(box, row); });
        return box;
    };
    Btn_Add_Target = MakeButton(QStringLiteral("Btn_Add_Target"), false);
    Btn_Add_Target->setText(QStringLiteral("+"));
    Btn_TargetParallel = MakeButton(QStringLiteral("Btn_TargetParallel"), true);
    Btn_TargetParallel->setText(QStringLiteral("||"));
    Btn_Target_Menu = MakeButton(QStringLiteral("Btn_Target_Menu"), false);
    Btn_Target_Menu->setText(QStringLiteral("≡"));
    Btn_Add_Cmd = MakeButton(QStringLiteral("Btn_Add_Cmd"), false);
    Btn_Add_Cmd->setText(QStringLiteral("+"));
    Btn_AutoRecovery = MakeButton(QStringLiteral("Btn_AutoRecovery"), true);
    Btn_AutoRecovery->setText(QStringLiteral("↺"));
    Btn_Cmd_Parallel = MakeButton(QStringLiteral("Btn_Cmd_Parallel"), true);
    Btn_Cmd_Parallel->setText(QStringLiteral("||"));
    Btn_Cmd_Menu = MakeButton(QStringLiteral("Btn_Cmd_Menu"), false);
    Btn_Cmd_Menu->setText(QStringLiteral("≡"));

    column->addWidget(BuildToolbar(content, Lab_Events, {}));
    Lst_Events = list(QStringLiteral("Lst_Events"), 80);
    column->addWidget(Lst_Events);
    column->addWidget(BuildToolbar(content, Lab_Targets, {Btn_Add_Target, Btn_TargetParallel, Btn_Target_Menu}));
    Lst_Targets = list(QStringLiteral("Lst_Targets"), 114);
    // The new order is made in the data by DropTarget, and the refill that follows shows it; row
    // numbers serve directly as indexes into TargetItems.
    FTargetDrag = new TListRowDrag(Lst_Targets, [this](int from, int to) { DropTarget(from, to); });
    column->addWidget(Lst_Targets);
    column->addWidget(BuildToolbar(content, Lab_Comands, {Btn_Add_Cmd, Btn_AutoRecovery, Btn_Cmd_Parallel, Btn_Cmd_Menu}));
    Lst_Commands = list(QStringLiteral("Lst_Commands"), 114);
    FCommandDrag = new TListRowDrag(Lst_Commands, [this](int from, int to) { DropCommand(from, to); });
    column->addWidget(Lst_Commands);
    Lay_TargetParams = new QWidget(content);
    Lay_TargetParams->setObjectName(QStringLiteral("Lay_TargetParams"));
    FParamColumn = new QVBoxLayout(Lay_TargetParams);
    FParamColumn->setContentsMargins(0, 0, 0, 0);
    // Sits in the same column as the parameter frames and is shown in place of one that could not
    // be set up.
    FParamError = new QLabel(Lay_TargetParams);
    FParamError->setObjectName(QStringLiteral("Lab_ParamError"));
    FParamError->setStyleSheet(QStringLiteral("color: #808080;"));
    FParamError->hide();
    FParamColumn->addWidget(FParamError);
    column->addWidget(Lay_TargetParams);
    // Takes up the spare height, so the sections stay together at the top of a tall panel.
    column->addStretch(1);

    // The menus are made empty here; ResetTexts fills them.
    Pop_Target_Drop = new QMenu(this);
    Pop_Cmd_Drop = new QMenu(this);
    connect(Btn_Add_Target, &QToolButton::clicked, this, [this] { DoAddTarget(); });
    connect(Btn_Add_Cmd, &QToolButton::clicked, this, [this] { ShowAddCommandMenu(); });
    // The button has toggled itself by now; the data follows the click.
    connect(Btn_TargetParallel, &QToolButton::clicked, this, [this] { ToggleTargetParallel(); });
    connect(Btn_Cmd_Parallel, &QToolButton::clicked, this, [this] { ToggleCommandParallel(); });
    connect(Btn_AutoRecovery, &QToolButton::clicked, this, [this] { ToggleAutoRecovery(); });
    connect(Btn_Target_Menu, &QToolButton::clicked, this,
            [this] { Pop_Target_Drop->popup(Btn_Target_Menu->mapToGlobal(Btn_Target_Menu->rect().bottomLeft())); });
    connect(Btn_Cmd_Menu, &QToolButton::clicked, this,
            [this] { Pop_Cmd_Drop->popup(Btn_Cmd_Menu->mapToGlobal(Btn_Cmd_Menu->rect().bottomLeft())); });
}

// The worker's refusal event is followed so the panel can go read-only, or back, without the user
// touching it. The subscription is renewed only for a different worker and is empty for a null
// one. FEdits must get the same worker, since IsReadOnly asks FEdits. Nothing is refilled here.
void TFrame_InteractivePanel::SetPageWorker(TVellPageWorker* worker)
{
    if (worker != FPageWorker)
        FRefusalChanged = worker ? worker->Events().EditRefusalChanged.Subscribe([this](TEditRefusal) { FollowRefusal(); })
                                 : TEvent<TEditRefusal>::TSubscription();
    FPageWorker = worker;
    FEdits.SetWorker(worker);
}

// FCurrentCom is a bare pointer that counts only while the component's life token is alive. The
// rest of the class reads it through this method, so a freed component appears as null. A null
// component leaves an empty token, which counts as expired too.
TVellComponent* TFrame_InteractivePanel::CurrentCom() const
{
    return FComLife.expired() ? nullptr : FCurrentCom;
}

// The same question every edit of the page asks before it changes anything.
bool TFrame_InteractivePanel::IsReadOnly() const
{
    return !FEdits.MayEdit();
}

// The menus are rebuilt because their actions are created with the text. UpdateMenuState finds the
// actions by position, deleting one at 0 and deleting all at 1, so the order of the addAction
// calls has to stay.
void TFrame_InteractivePanel::ResetTexts()
{
    Lab_Events->setText(MessageText(TVellMessageID::msgTrigger));
    Lab_Targets->setText(MessageText(TVellMessageID::msgTarget));
    Lab_Comands->setText(MessageText(TVellMessageID::msgCommand));
    Btn_Add_Target->setToolTip(MessageText(TVellMessageID::msgInteractionAddTarget));
    Btn_Add_Cmd->setToolTip(MessageText(TVellMessageID::msgInteractionAddCommand));
    Btn_TargetParallel->setToolTip(MessageText(TVellMessageID::msgInteractionWorkerParallel));
    Btn_Cmd_Parallel->setToolTip(MessageText(TVellMessageID::msgInteractionWorkerParallel));
    Btn_AutoRecovery->setToolTip(MessageText(TVellMessageID::msgInteractionAutoRecovery));
    FParamError->setText(MessageText(TVellMessageID::msgInteractionCommandNotEditable));
    Pop_Target_Drop->clear();
    Pop_Target_Drop->addAction(MessageText(TVellMessageID::msgInteractionDeleteTarget), this,
                               [this] { DeleteSelectedTarget(); })->setObjectName(QStringLiteral("Mu_DeleteTarget"));
    Pop_Target_Drop->addAction(MessageText(TVellMessageID::msgInteractionDeleteAllTarget), this,
                               [this] { DeleteAllTargets(); })->setObjectName(QStringLiteral("Mu_DeleteAllTargets"));
    Pop_Cmd_Drop->clear();
    Pop_Cmd_Drop->addAction(MessageText(TVellMessageID::msgInteractionDeleteCommand), this,
                            [this] { DeleteSelectedCommand(); })->setObjectName(QStringLiteral("Mu_DeleteCmd"));
    Pop_Cmd_Drop->addAction(MessageText(TVellMessageID::msgInteractionDeleteAllCommand), this,
                            [this] { DeleteAllCommands(); })->setObjectName(QStringLiteral("Mu_DeleteAllCmds"));
    Fill();
}

// ---- Showing.

void TFrame_InteractivePanel::Update(TVellComponent* com, const TInteractiveRecord& record, bool isClearAll)
{
    // The remembered target and command per event type belong to one component and mean nothing
    // for another. The comparison has to come before FCurrentCom is replaced.
    if (com != CurrentCom())
        FEventMemory.clear();
    FCurrentCom = com;
    FComLife = com ? com->LifeToken() : std::weak_ptr<const void>();
    FSelEntryIndex = record.EntryIndex;
    // A record with an event becomes the component's position. Without one the old position is
    // cleared, except when isClearAll is set and the stored entry index equals the new one: with
    // both at 2 it is kept, with 1 stored and 2 asked for it goes.
    if (com && record.Event)
        com->LastInteractiveRec = record;
    else if (com && (!isClearAll || com->LastInteractiveRec.EntryIndex != FSelEntryIndex))
        com->LastInteractiveRec.Clear();
    // Set again after the branches above, since a cleared record must still name the entry that is
    // shown.
    if (com)
        com->LastInteractiveRec.EntryIndex = FSelEntryIndex;
    FEdits.EndParamRun();
    Fill();
}

// When FSelEntryIndex finds no entry the first one is used, though the index itself stays as it
// was. Without a living component, or with no entries, the result is null.
TInteractiveEntry* TFrame_InteractivePanel::CurrentEntry() const
{
    TVellComponent* com = CurrentCom();
    auto* entries = com ? dynamic_cast<TInteractiveEntries*>(com->InteractiveEntries()) : nullptr;
    if (!entries || entries->Count() == 0)
        return nullptr;
    TInteractiveEntry* entry = entries->Entry(FSelEntryIndex);
    return entry ? entry : entries->Entry(0);
}

// The recorded event counts only while the current entry's data still holds it. CurrentTarget and
// CurrentCommand repeat this check one level further down, each starting from the level above, so
// a lost event also yields no target and no command. A non-null result from any of the three
// therefore means CurrentCom() is not null.
TInteractiveEvent* TFrame_InteractivePanel::CurrentEvent() const
{
    TInteractiveEntry* entry = CurrentEntry();
    TInteractiveEvent* event = entry ? CurrentCom()->LastInteractiveRec.Event.get() : nullptr;
    return event && entry->Data->EventItems.IndexOf(event) >= 0 ? event : nullptr;
}

TInteractiveTarget* TFrame_InteractivePanel::CurrentTarget() const
{
    TInteractiveBehaviour* behaviour = FirstBehaviour(CurrentEvent());
    TInteractiveTarget* target = behaviour ? CurrentCom()->LastInteractiveRec.Target.get() : nullptr;
    return target && behaviour->TargetItems.IndexOf(target) >= 0 ? target : nullptr;
}

TInteractiveCommand* TFrame_InteractivePanel::CurrentCommand() const
{
    TInteractiveTarget* target = CurrentTarget();
    TInteractiveCommand* command = target ? CurrentCom()->LastInteractiveRec.Command.get() : nullptr;
    return command && target->CommandItems.IndexOf(command) >= 0 ? command : nullptr;
}


// Rebuilds all three lists from the data. FFilling stays set throughout, because clearing lists,
// setting check states and moving the current row emit signals that OnItemChanged and
// OnRowSelected would otherwise take for the user's doing. UpdateMenuState comes last, as it reads
// the row counts and the final selection.
void TFrame_InteractivePanel::Fill()
{
    FFilling = true;
    FreeParamPanel();
    Lst_Events->clear();
    Lst_Targets->clear();
    Lst_Commands->clear();
    TVellComponent* com = CurrentCom();
    TInteractiveEntry* entry = CurrentEntry();
    // Invisible kinds other than the timer have no events of their own.
    if (com && (!IsInvisibleKind(*com) || com->TypeID() == QLatin1String("Timer"))) {
        TInteractiveEventList events;
        com->QueryInteractiveEventsSupported(events, nullptr);
        // Without the checkable flag the box is still drawn from its check state, but a click does
        // not change it.
        const Qt::ItemFlags checkable = IsReadOnly() ? Qt::NoItemFlags : Qt::ItemIsUserCheckable;
        TInteractiveEvent* firstChecked = nullptr;
        for (const TEventReco& reco : events) {
            auto* item = new QListWidgetItem(reco.EventCaption, Lst_Events);
            item->setData(TypeRole, reco.EventType);
            TInteractiveEvent* event = entry ? entry->Data->GetEvent(reco.EventType) : nullptr;
            const bool used = FirstBehaviour(event) != nullptr;
            // Events without interactions are shown greyed.
            item->setFlags(used ? Qt::ItemIsEnabled | Qt::ItemIsSelectable | checkable : Qt::NoItemFlags);
            SetRowCheck(item, used && event->IsChecked);
            // Kept as the fallback selection: the first event that is both in use and ticked.
            if (used && !firstChecked && event->IsChecked)
                firstChecked = event;
        }
        TInteractiveEvent* event = CurrentEvent();
        // A recorded event wins as long as it has a behaviour, ticked or not. With nothing
        // recorded, A unused, B used but unticked and C used and ticked, C is selected; if C were
        // unticked too, no event would be.
        if (!FirstBehaviour(event))
            event = firstChecked;
        for (int i = 0; event && i < Lst_Events->count(); ++i)
            if (Lst_Events->item(i)->data(TypeRole).toString() == event->EventType)
                Lst_Events->setCurrentRow(i);
        // An event whose type the component does not list has no row. It is dropped here, so the
        // target list does not show targets under an event that cannot be seen.
        if (Lst_Events->currentRow() < 0)
            event = nullptr;
        com->LastInteractiveRec.EntryIndex = FSelEntryIndex;
        // Has to precede FillTargets, because CurrentTarget starts from the recorded event.
        com->LastInteractiveRec.Event = event;
        FillTargets(event);
    }
    FFilling = false;
    UpdateMenuState();
}

// Appends the rows of the event's first behaviour and settles which target is current, so the
// caller must have cleared Lst_Targets and recorded the event. The choice falls on the recorded
// target if it is still there, then on the one remembered for this event type, then on the first.
// A null event leaves the list empty, and FillCommands empties the next one.
void TFrame_InteractivePanel::FillTargets(TInteractiveEvent* event)
{
    TVellComponent* com = CurrentCom();
    TInteractiveRecord& record = com->LastInteractiveRec;
    TInteractiveBehaviour* behaviour = FirstBehaviour(event);
    record.Behaviour = behaviour;
    TInteractiveTarget* chosen = CurrentTarget();
    if (!chosen && event && FEventMemory.contains(event->EventType))
        chosen = FEventMemory.value(event->EventType).first.get();
    // setChecked does not emit clicked, so showing the state here does not run
    // ToggleTargetParallel.
    Btn_TargetParallel->setChecked(behaviour && behaviour->ExecMode == TInteractiveExecuteMode::emParallel);
    const Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | (IsReadOnly() ? Qt::NoItemFlags : Qt::ItemIsUserCheckable);
    TVellRootGroup* root = FPageWorker ? FPageWorker->RootGroup() : nullptr;
    for (int i = 0; behaviour && i < behaviour->TargetItems.Count(); ++i) {
        TInteractiveTarget* target = behaviour->TargetItems.At(i);
        QString text;
        if (target->TargetID == com->ID()) {
            text = MessageText(TVellMessageID::msgSelf);
        } else {
            TVellComponent* found = root ? root->GetComByID(target->TargetID, true) : nullptr;
            // The binding is renewed at each fill, with null when the id is not found on the page.
            // UpdateMenuState and AddableCommands read it later; a target that is the component
            // itself is not bound here, so they compare the ids first.
            target->BindTargetCom(found);
            // The name comes from TargetNameOf if that is set and answers, then from the
            // component's display name, and last from the bare id, so a target missing from the
            // page still has a readable row.
            text = TargetNameOf ? TargetNameOf(target->TargetID) : QString();
            if (text.isEmpty() && found)
                text = found->DisplayName();
            if (text.isEmpty())
                text = target->TargetID;
        }
        auto* item = new QListWidgetItem(text, Lst_Targets);
        item->setFlags(flags);
        SetRowCheck(item, target->IsChecked);
    }
    // A remembered target that has since been deleted gives -1 here, and the first target takes
    // its place. With no targets left the choice is null and the current row -1.
    if (behaviour && behaviour->TargetItems.IndexOf(chosen) < 0)
        chosen = behaviour->TargetItems.IsEmpty() ? nullptr : behaviour->TargetItems.At(0);
    Lst_Targets->setCurrentRow(behaviour && chosen ? behaviour->TargetItems.IndexOf(chosen) : -1);
    record.Target = chosen;
    FillCommands();
}

// Rebuilds the command rows for the current target and then the parameter frame. Unlike
// FillTargets it clears its own list, since OnRowSelected calls it directly when another target is
// chosen.
void TFrame_InteractivePanel::FillCommands()
{
    FreeParamPanel();
    Lst_Commands->clear();
    TVellComponent* com = CurrentCom();
    TInteractiveTarget* target = CurrentTarget();
    TInteractiveRecord& record = com->LastInteractiveRec;
    TInteractiveCommand* chosen = CurrentCommand();
    Btn_Cmd_Parallel->setChecked(target && target->ExecMode == TInteractiveExecuteMode::emParallel);
    Btn_AutoRecovery->setChecked(target && target->IsAutoRecovery);
    const Qt::ItemFlags flags =
        Qt::ItemIsEnabled | Qt::ItemIsSelectable | (IsReadOnly() ? Qt::NoItemFlags : Qt::ItemIsUserCheckable);
    for (int i = 0; target && i < target->CommandItems.Count(); ++i) {
        TInteractiveCommand* command = target->CommandItems.At(i);
        auto* item = new QListWidgetItem(TInteractiveCommandFactory::GetCommandTitle(command->CmdName), Lst_Commands);
        item->setFlags(flags);
        SetRowCheck(item, command->IsChecked);
    }
    // After a change of target the memory still names the former target's command. That one is not
    // in this list, IndexOf gives -1, and the new target's first command is chosen instead.
    if (target && !chosen && record.Event && FEventMemory.contains(record.Event->EventType)) {
        TInteractiveCommand* remembered = FEventMemory.value(record.Event->EventType).second.get();
        chosen = target->CommandItems.IndexOf(remembered) >= 0 ? remembered : nullptr;
    }
    if (target && !chosen && !target->CommandItems.IsEmpty())
        chosen = target->CommandItems.At(0);
    record.Command = chosen;
    Lst_Commands->setCurrentRow(target && chosen ? target->CommandItems.IndexOf(chosen) : -1);
    // The pair is stored even when it came from a fallback, so a return to this event type brings
    // back what was last shown.
    if (record.Event)
        FEventMemory[record.Event->EventType] = {record.Target, record.Command};
    ShowCommandEditor();
}

void TFrame_InteractivePanel::FreeParamPanel()
{
    FParamError->hide();
    if (!FParamFrame)
        return;
    // The frame may be the sender of the change that led here: it is put
    // away, never freed here.
    FParamFrame->OnCommandValueChange = nullptr;
    FParamFrame->OnCommandValueChangeBefore = nullptr;
    // With both callbacks gone, emptying the frame cannot reach FEdits as a change. It then idles
    // with no target or command until the next use.
    FParamFrame->SetIsChangeAllow(false);
    FParamFrame->SetCommandValue(nullptr, nullptr);
    FParamFrame->hide();
    // One idle frame is kept per command name. A different one already stored under this name
    // would be lost from the map by the insert, so it is released first.
    if (TCmdParamFrame* older = FIdleFrames.value(FParamFrame->CmdName()); older && older != FParamFrame)
        older->deleteLater();
    FIdleFrames.insert(FParamFrame->CmdName(), FParamFrame);
    FParamFrame = nullptr;
}

// An idle frame is taken out of the map, so it cannot be handed out twice; it is already in the
// column. A new one is held by the unique_ptr until it is in the layout, and from then on belongs
// to Lay_TargetParams as its Qt parent. Null means there is no frame for this command.
TCmdParamFrame* TFrame_InteractivePanel::TakeParamFrame(const QString& cmdName)
{
    if (TCmdParamFrame* idle = FIdleFrames.take(cmdName))
        return idle;
    std::unique_ptr<TCmdParamFrame> made = TCmdParamFrame::Create(cmdName, Lay_TargetParams);
    if (!made)
        return nullptr;
    FParamColumn->addWidget(made.get());
    return made.release();
}

// Puts the previous frame away, then sets one up for the current command. Without a current
// command, or for one that has no frame, the area below the lists stays empty and no error is
// shown.
void TFrame_InteractivePanel::ShowCommandEditor()
{
    FreeParamPanel();
    TVellComponent* com = CurrentCom();
    TInteractiveTarget* target = CurrentTarget();
    TInteractiveCommand* command = CurrentCommand();
    if (!com || !command)
        return;
    TCmdParamFrame* frame = TakeParamFrame(command->CmdName);
    if (!frame)
        return;
    try {
        TVellRootGroup* root = FPageWorker ? FPageWorker->RootGroup() : nullptr;
        // A target that is the component itself is resolved without the page, so its command can
        // be edited even when no page worker is set.
        TVellComponent* targetCom = target->TargetID == com->ID() ? com
                                    : root                       ? root->GetComByID(target->TargetID, true)
                                                                 : nullptr;
        target->BindTargetCom(targetCom);
        command->TargetCom = targetCom;
        // Changes stay disallowed and the callbacks unset while the frame takes over the values,
        // so filling its controls is not recorded as an edit.
        frame->SetIsChangeAllow(false);
        frame->SetCommandValue(target, command);
        frame->OnCommandValueChangeBefore = [this] {
            if (TVellComponent* current = CurrentCom())
                FEdits.BeginParamChange(*current, FSelEntryIndex);
        };
        // The command is captured as a bare pointer, so this callback has to be cut before the
        // command is removed. EditEntry and DoAddCommand do so by calling FreeParamPanel before
        // they touch the data.
        frame->OnCommandValueChange = [this, command](const QString& param) {
            if (TVellComponent* current = CurrentCom())
                FEdits.EndParamChange(*current, FSelEntryIndex, command, param);
        };
        frame->SetIsChangeAllow(!IsReadOnly());
        frame->setEnabled(!IsReadOnly());
        // Set only once the steps above have succeeded. If one of them throws, FParamFrame stays
        // null and FreeParamPanel will not put the failed frame among the idle ones.
        FParamFrame = frame;
        // A child added to a shown parent stays hidden until shown.
        FParamFrame->show();
    } catch (const std::exception& error) {
        // The command stays as it is; the user learns it cannot be edited here.
        TLogger::GetInstance()->Error(QStringLiteral("Command \"%1\" cannot be edited: %2")
                                          .arg(command->CmdName, QString::fromUtf8(error.what())));
        // A frame that failed half-way is not kept for another command.
        frame->OnCommandValueChange = nullptr;
        frame->OnCommandValueChangeBefore = nullptr;
        frame->hide();
        frame->deleteLater();
        FParamError->show();
    }
}

// Refills only when the read-only answer differs from the one last shown, which UpdateMenuState
// stores at the end of each Fill. The result tells eventFilter whether the panel has just changed
// under the user's hand. With no difference nothing is rebuilt, so calling this on each pointer
// entry does not disturb the selection.
bool TFrame_InteractivePanel::FollowRefusal()
{
    if (IsReadOnly() == FShownReadOnly)
        return false;
    Fill();
    return true;
}

// Derives the enabled state of buttons, menu actions and row dragging from the current selection.
// It changes no data, but it stores the read-only state now on show, which FollowRefusal compares
// with.
void TFrame_InteractivePanel::UpdateMenuState()
{
    TVellComponent* com = CurrentCom();
    FShownReadOnly = IsReadOnly();
    const bool editable = com && !FShownReadOnly;
    const bool hasTargets = Lst_Targets->count() > 0;
    const bool hasCommands = Lst_Commands->count() > 0;
    TInteractiveTarget* target = CurrentTarget();
    TInteractiveCommand* command = CurrentCommand();
    const TVellComponent* targetCom = target ? target->TargetCom() : nullptr;
    // FillTargets does not bind a target that is the component itself, so it is recognised by its
    // id here.
    if (com && target && target->TargetID == com->ID())
        targetCom = com;
    FTargetDrag->SetEnabled(editable);
    FCommandDrag->SetEnabled(editable);
    // Being editable includes having a component, so the dereference after it is reached only with
    // a valid one.
    Btn_Add_Target->setEnabled(editable && !IsInvisibleKind(*com));
    Btn_Target_Menu->setEnabled(Btn_Add_Target->isEnabled());
    Btn_TargetParallel->setEnabled(editable && hasTargets);
    Btn_Cmd_Parallel->setEnabled(editable && hasCommands);
    // Auto-recovery belongs to the target, yet the button is off while the target has no commands
    // or the selected one is Terminate.
    Btn_AutoRecovery->setEnabled(editable && hasCommands &&
                                 !(command && command->CmdName == InteractiveCommands::Terminate));
    Btn_AutoRecovery->setChecked(target && target->IsAutoRecovery);
    // Commands can be added only to a target that is found and is not of an invisible kind. The
    // menu next to it needs just a found target, so an invisible target's commands can still be
    // deleted.
    Btn_Add_Cmd->setEnabled(editable && targetCom && !IsInvisibleKind(*targetCom));
    Btn_Cmd_Menu->setEnabled(editable && targetCom);
    const QList<QAction*> targetActions = Pop_Target_Drop->actions();
    targetActions.at(0)->setEnabled(editable && target);
    targetActions.at(1)->setEnabled(editable && hasTargets);
    const QList<QAction*> commandActions = Pop_Cmd_Drop->actions();
    commandActions.at(0)->setEnabled(editable && command);
    commandActions.at(1)->setEnabled(editable && hasCommands);
}

// ---- Selection.

void TFrame_InteractivePanel::OnRowSelected(QListWidget* list, int row)
{
    TVellComponent* com = CurrentCom();
    TInteractiveEntry* entry = CurrentEntry();
    // Row -1 is what the list reports when it loses its current row, for example on being cleared;
    // it is no choice by the user.
    if (FFilling || row < 0 || !com || !entry)
        return;
    TInteractiveRecord& record = com->LastInteractiveRec;
    // Refilling the lower lists moves their current rows and would call this method again from
    // within itself.
    FFilling = true;
    if (list == Lst_Events) {
        TInteractiveEvent* event = entry->Data->GetEvent(list->item(row)->data(TypeRole).toString());
        record.Event = event;
        // Brings back the target and command last shown for this event type. They may have been
        // deleted since; FillTargets and FillCommands check them and fall back to the first ones.
        const auto memory = event ? FEventMemory.value(event->EventType) : decltype(FEventMemory)::mapped_type();
        record.Target = memory.first;
        record.Command = memory.second;
        // FillTargets only appends, so the former event's targets have to go first.
        Lst_Targets->clear();
        FillTargets(event);
    } else if (list == Lst_Targets) {
        TInteractiveBehaviour* behaviour = FirstBehaviour(CurrentEvent());
        record.Target = behaviour && row < behaviour->TargetItems.Count() ? behaviour->TargetItems.At(row) : nullptr;
        // Makes FillCommands choose anew among the new target's commands.
        record.Command = nullptr;
        FillCommands();
    } else if (list == Lst_Commands) {
        TInteractiveTarget* target = CurrentTarget();
        record.Command = target && row < target->CommandItems.Count() ? target->CommandItems.At(row) : nullptr;
        // In the other two branches FillCommands updates the memory. A change of command rebuilds
        // no list, so it is stored here and only the editor is replaced.
        if (record.Event)
            FEventMemory[record.Event->EventType] = {record.Target, record.Command};
        ShowCommandEditor();
    }
    FFilling = false;
    FEdits.EndParamRun();
    UpdateMenuState();
}

// ---- Editing.

bool TFrame_InteractivePanel::EditEntry(const std::function<bool(TInteractiveData&)>& change)
{
    // The common path of the edits that reshape the data. The parameter frame is put away first,
    // since the change may remove the command it edits. Afterwards the record is repaired and the
    // lists are refilled even if the change was refused, which returns a button that toggled
    // itself to what the data says. Without a component or an entry, or on a read-only page, it
    // returns false and touches nothing.
    TVellComponent* com = CurrentCom();
    if (!com || IsReadOnly() || !CurrentEntry())
        return false;
    FreeParamPanel();
    const bool done = FEdits.Edit(*com, FSelEntryIndex, change);
    RepairLastPosition();
    Fill();
    return done;
}

void TFrame_InteractivePanel::OnItemChanged(QListWidgetItem* item)
{
    if (FFilling)
        return;
    // The row shows the data again, and the panel shows itself off.
    if (IsReadOnly()) {
        Fill();
        return;
    }
    QListWidget* list = item->listWidget();
    const int row = list->row(item);
    const bool checked = item->checkState() == Qt::Checked;
    TVellComponent* com = CurrentCom();
    TInteractiveEntry* entry = CurrentEntry();
    if (!com || !entry)
        return;
    // The path names the item by its position, and a row's number equals its index because the
    // lists are filled in data order. The record moves to the ticked item as well, so the data and
    // the selection speak of the same one.
    TInteractiveEdits::TPath path;
    if (list == Lst_Events) {
        TInteractiveEvent* event = entry->Data->GetEvent(item->data(TypeRole).toString());
        path = TInteractiveEdits::PathOf(event);
        com->LastInteractiveRec.Event = event;
    } else if (list == Lst_Targets) {
        path = TInteractiveEdits::PathOf(CurrentEvent());
        path.Target = row;
        com->LastInteractiveRec.Target = TInteractiveEdits::TargetAt(*entry->Data, path);
    } else {
        path = TInteractiveEdits::PathOf(CurrentEvent(), CurrentTarget());
        // Without a current target the row number would belong to nothing, so the path names no
        // command.
        path.Command = path.Target >= 0 ? row : -1;
        com->LastInteractiveRec.Command = TInteractiveEdits::CommandAt(*entry->Data, path);
    }
    // Goes to FEdits directly rather than through EditEntry: the order of the items does not
    // change, so nothing is refilled here and the row stays in place.
    const bool done = FEdits.Edit(*com, FSelEntryIndex, [path, checked](TInteractiveData& data) {
        return TInteractiveEdits::SetChecked(data, path, checked);
    });
    // A refused or empty change leaves the data as it was, and the row
    // shows it again.
    if (!done) {
        // Putting the box back emits itemChanged again; without the flag that would start a second
        // edit.
        FFilling = true;
        SetRowCheck(item, !checked);
        FFilling = false;
    }
}

// Row numbers are indexes into the first behaviour's targets. A drop outside the list or onto the
// same row is ignored before any edit begins.
void TFrame_InteractivePanel::DropTarget(int from, int to)
{
    TInteractiveEvent* event = CurrentEvent();
    if (!event)
        return;
    TInteractiveBehaviour* behaviour = FirstBehaviour(event);
    const int count = behaviour ? behaviour->TargetItems.Count() : 0;
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    TInteractiveTarget* moved = behaviour->TargetItems.At(from);
    // The moved target becomes the current one before the edit, so the refill selects it at its
    // new place.
    CurrentCom()->LastInteractiveRec.Target = moved;
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(event);
    EditEntry([path, from, to](TInteractiveData& data) {
        TInteractiveEvent* copy = TInteractiveEdits::EventAt(data, path);
        return copy && TInteractiveEdits::SwapTargets(*copy, from, to);
    });
}

// Works like DropTarget one level down, within the current target's commands. It reorders with
// MoveCommand instead of SwapTargets, so the two lists need not shift their other rows in the same
// way.
void TFrame_InteractivePanel::DropCommand(int from, int to)
{
    TInteractiveTarget* target = CurrentTarget();
    const int count = target ? target->CommandItems.Count() : 0;
    if (from < 0 || to < 0 || from >= count || to >= count || from == to)
        return;
    CurrentCom()->LastInteractiveRec.Command = target->CommandItems.At(from);
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(CurrentEvent(), target);
    EditEntry([path, from, to](TInteractiveData& data) {
        TInteractiveTarget* copy = TInteractiveEdits::TargetAt(data, path);
        return copy && TInteractiveEdits::MoveCommand(*copy, from, to);
    });
}

// Flips the mode found in the data, not the one the button shows, so the two cannot drift apart.
// Without a behaviour there is nothing to flip, and Fill is called to show the data's state again.
void TFrame_InteractivePanel::ToggleTargetParallel()
{
    TInteractiveBehaviour* behaviour = FirstBehaviour(CurrentEvent());
    if (!behaviour) {
        Fill();
        return;
    }
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(CurrentEvent());
    EditEntry([path](TInteractiveData& data) {
        TInteractiveBehaviour* copy = TInteractiveEdits::BehaviourAt(data, path);
        if (!copy)
            return false;
        const bool parallel = copy->ExecMode == TInteractiveExecuteMode::emParallel;
        copy->ExecMode = parallel ? TInteractiveExecuteMode::emSequence : TInteractiveExecuteMode::emParallel;
        return true;
    });
}

// The mode changed here is the target's own ExecMode, while ToggleTargetParallel changes that of
// the behaviour. Each target thus has its own setting for its commands.
void TFrame_InteractivePanel::ToggleCommandParallel()
{
    TInteractiveTarget* target = CurrentTarget();
    if (!target) {
        Fill();
        return;
    }
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(CurrentEvent(), target);
    EditEntry([path](TInteractiveData& data) {
        TInteractiveTarget* copy = TInteractiveEdits::TargetAt(data, path);
        if (!copy)
            return false;
        const bool parallel = copy->ExecMode == TInteractiveExecuteMode::emParallel;
        copy->ExecMode = parallel ? TInteractiveExecuteMode::emSequence : TInteractiveExecuteMode::emParallel;
        return true;
    });
}

// The flag belongs to the target although its button stands above the commands, so it stays the
// same when another command of that target is selected.
void TFrame_InteractivePanel::ToggleAutoRecovery()
{
    TInteractiveTarget* target = CurrentTarget();
    if (!target) {
        Fill();
        return;
    }
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(CurrentEvent(), target);
    EditEntry([path](TInteractiveData& data) {
        TInteractiveTarget* copy = TInteractiveEdits::TargetAt(data, path);
        if (!copy)
            return false;
        copy->IsAutoRecovery = !copy->IsAutoRecovery;
        return true;
    });
}

// The path is taken from the selection before the edit, and the change looks the command up again
// in the data it is given.
void TFrame_InteractivePanel::DeleteSelectedCommand()
{
    TInteractiveEvent* event = CurrentEvent();
    TInteractiveTarget* target = CurrentTarget();
    TInteractiveCommand* command = CurrentCommand();
    if (!event || !target || !command)
        return;
    // With no recorded command, RepairLastPosition falls back to the first command the target has
    // left.
    CurrentCom()->LastInteractiveRec.Command = nullptr;
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(event, target, command);
    EditEntry([path](TInteractiveData& data) {
        TInteractiveCommand* copy = TInteractiveEdits::CommandAt(data, path);
        // The event and the target are dereferenced only after a command has been found beneath
        // them.
        return copy && TInteractiveEdits::DeleteCommand(data, *TInteractiveEdits::EventAt(data, path),
                                                        *TInteractiveEdits::TargetAt(data, path), *copy);
    });
}

// The commands go together with their target, so the target's row disappears as well and no target
// is left with an empty command list.
void TFrame_InteractivePanel::DeleteAllCommands()
{
    DeleteSelectedTarget();
}

// Both recorded levels are emptied first, so after the deletion the first remaining target and its
// first command become current.
void TFrame_InteractivePanel::DeleteSelectedTarget()
{
    TInteractiveEvent* event = CurrentEvent();
    TInteractiveTarget* target = CurrentTarget();
    if (!event || !target)
        return;
    CurrentCom()->LastInteractiveRec.Target = nullptr;
    CurrentCom()->LastInteractiveRec.Command = nullptr;
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(event, target);
    EditEntry([path](TInteractiveData& data) {
        TInteractiveTarget* copy = TInteractiveEdits::TargetAt(data, path);
        return copy && TInteractiveEdits::DeleteTarget(data, *TInteractiveEdits::EventAt(data, path), *copy);
    });
}

// Removes the whole event, since the targets hang below it. With no recorded event, Fill then
// selects the first event that is still in use and ticked.
void TFrame_InteractivePanel::DeleteAllTargets()
{
    TInteractiveEvent* event = CurrentEvent();
    if (!event)
        return;
    CurrentCom()->LastInteractiveRec.Event = nullptr;
    const TInteractiveEdits::TPath path = TInteractiveEdits::PathOf(event);
    EditEntry([path](TInteractiveData& data) {
        TInteractiveEvent* copy = TInteractiveEdits::EventAt(data, path);
        return copy && TInteractiveEdits::DeleteEvent(data, *copy);
    });
}

// Lists what the target's component supports, under its command names. The list is empty without a
// target or when the target is not on the page. A non-null target implies a component, because
// CurrentTarget starts from one, so com needs no test of its own.
QStringList TFrame_InteractivePanel::AddableCommands() const
{
    TInteractiveTarget* target = CurrentTarget();
    TVellComponent* com = CurrentCom();
    TVellComponent* targetCom = !target ? nullptr : target->TargetID == com->ID() ? com : target->TargetCom();
    const IVellInteractiveCommandList* supported = targetCom ? targetCom->InteractiveCmdsSupported() : nullptr;
    QStringList names;
    // A pop-up panel's command is chosen when it is made a target.
    if (!supported || targetCom->TypeID() == PopupPanelType)
        return names;
    for (int i = 0; i < supported->CommandCount(); ++i)
        names << supported->CommandName(i);
    return names;
}

void TFrame_InteractivePanel::ShowAddCommandMenu()
{
    const QStringList names = AddableCommands();
    if (names.isEmpty() || IsReadOnly())
        return;
    // popup returns at once, so the menu has to outlive this method; it frees itself when it
    // closes. Each action captures its name by value, as the list of names is gone by the time one
    // is chosen.
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("Pop_CmdItems"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const QString& name : names)
        menu->addAction(TInteractiveCommandFactory::GetCommandTitle(name), this, [this, name] { DoAddCommand(name); });
    menu->popup(Btn_Add_Cmd->mapToGlobal(Btn_Add_Cmd->rect().bottomLeft()));
}

// The conditions are checked again because the menu may have stayed open while the selection or
// the read-only state changed. The command must be one that the target current now supports.
void TFrame_InteractivePanel::DoAddCommand(const QString& cmdName)
{
    TVellComponent* com = CurrentCom();
    TInteractiveEvent* event = CurrentEvent();
    TInteractiveTarget* target = CurrentTarget();
    TVellComponent* targetCom = !target ? nullptr : target->TargetID == com->ID() ? com : target->TargetCom();
    if (!event || !targetCom || IsReadOnly() || !AddableCommands().contains(cmdName))
        return;
    FreeParamPanel();
    // On success the record filled by AddCommand becomes the position, so Fill selects from it. On
    // failure the old position stays.
    TInteractiveRecord record;
    if (FEdits.AddCommand(*com, FSelEntryIndex, event->EventType, *targetCom, cmdName, QString(), QVariant(), record))
        com->LastInteractiveRec = record;
    Fill();
}

// What is remembered is kept as far as the data still holds it.
void TFrame_InteractivePanel::RepairLastPosition()
{
    // Works from the top down. A lost event is not replaced, which leaves the choice to Fill; a
    // lost target or command gives way to the first one of its list. If the second of three
    // targets was current and has been deleted, the first becomes current together with its first
    // command, unless the recorded command is among that target's own.
    TVellComponent* com = CurrentCom();
    TInteractiveEntry* entry = CurrentEntry();
    if (!com || !entry)
        return;
    TInteractiveRecord& record = com->LastInteractiveRec;
    TInteractiveEvent* event = record.Event.get();
    // An event with an empty type counts as removed, even if it is still in the list.
    if (event && (entry->Data->EventItems.IndexOf(event) < 0 || event->EventType.isEmpty()))
        event = nullptr;
    TInteractiveBehaviour* behaviour = FirstBehaviour(event);
    TInteractiveTarget* target = record.Target.get();
    if (!behaviour || behaviour->TargetItems.IndexOf(target) < 0)
        target = behaviour && !behaviour->TargetItems.IsEmpty() ? behaviour->TargetItems.At(0) : nullptr;
    TInteractiveCommand* command = record.Command.get();
    if (!target || target->CommandItems.IndexOf(command) < 0)
        command = target && !target->CommandItems.IsEmpty() ? target->CommandItems.At(0) : nullptr;
    // Everything worth keeping has been read into locals by now, as clearing empties the record
    // they came from.
    record.Clear();
    record.EntryIndex = FSelEntryIndex;
    record.Event = event;
    record.Behaviour = behaviour;
    record.Target = target;
    record.Command = command;
}

// ---- Adding a target.

void TFrame_InteractivePanel::DoAddTarget()
{
    if (!CurrentCom() || IsReadOnly() || !FPageWorker)
        return;
    // An edit in progress elsewhere ends before the pick; the focus comes
    // back there afterwards rather than to the window's first control.
    const QPointer<QWidget> focused = window()->focusWidget();
    if (focused)
        focused->clearFocus();
    // A picker still open from an earlier click is closed before a new one takes its place.
    ReleasePicker();
    FPicker = new TInteractiveComSelector(this);
    FPicker->OnSelected = [this, focused](TVellComponent* picked) {
        // The pop-up closes first; it is freed only once this returns.
        FPicker->ClosePopup();
        TargetComSelected(picked);
        // The keys go back to the main window: a closed pop-up window would
        // otherwise keep them, and F5 or Ctrl+S would do nothing.
        window()->activateWindow();
        // The pick can refill the panel and so hide or free the widget that had the focus. The
        // QPointer is null for a freed one, and the target list takes the focus in both cases.
        if (focused && focused->isVisible())
            focused->setFocus(Qt::OtherFocusReason);
        else
            Lst_Targets->setFocus(Qt::OtherFocusReason);
    };
    FPicker->Popup(Btn_Add_Target, FPageWorker);
}

void TFrame_InteractivePanel::ReleasePicker()
{
    if (FPicker)
        FPicker->ClosePopup();
    FPicker = nullptr;
}

// Turns the picked component into a target id with a parameter name and value, and leaves the
// adding to OnInteractiveTargetSelect. Nothing happens without that handler, without an entry, or
// unless exactly one item is selected in the active group.
void TFrame_InteractivePanel::TargetComSelected(TVellComponent* picked)
{
    TVellComponent* com = CurrentCom();
    TInteractiveEntry* entry = CurrentEntry();
    TVellGroup* active = FPageWorker ? FPageWorker->ActiveGroup() : nullptr;
    if (!picked || !com || !entry || !active || active->SelItems().size() != 1 || !OnInteractiveTargetSelect)
        return;
    TVellRootGroup* root = FPageWorker->RootGroup();
    // The pick is looked up again by its id under the page's root; one that is not found there is
    // ignored.
    TVellComponent* found = root ? root->GetComByID(picked->ID(), true) : nullptr;
    if (!found)
        return;
    auto isSwitchPanel = [](const TVellComponent* c) {
        const QString kind = c ? c->TypeID() : QString();
        return kind == QLatin1String("StackPanel") || kind == QLatin1String("ImageSlider") ||
               kind == QLatin1String("ContentPanel");
    };
    auto* parent = dynamic_cast<TVellGroup*>(found->ParentGroup());
    // One of the three panel kinds becomes the target itself, starting at index 0. A direct child
    // of such a panel stands for its position in it: picking the third child of a StackPanel
    // targets the panel with the value 2. Another component is targeted with an empty parameter
    // name and value.
    if (isSwitchPanel(found))
        OnInteractiveTargetSelect(com, entry, found->ID(), QStringLiteral("SelecedIndex"), 0);
    else if (parent && isSwitchPanel(parent))
        OnInteractiveTargetSelect(com, entry, parent->ID(), QStringLiteral("SelecedIndex"),
                                  int(parent->Items().indexOf(found)));
    else
        OnInteractiveTargetSelect(com, entry, found->ID(), QString(), QString());
}

// Sees the events of the buttons, the lists and the scroll area before they do; returning true
// keeps an event from reaching its control. The read-only check comes first, so a press or key
// that finds the panel out of date only refreshes it.
bool TFrame_InteractivePanel::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    const bool reached = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                         type == QEvent::KeyPress;
    // A control reached after the page became uneditable (an export began,
    // the page was locked) shows itself off instead of acting.
    if (reached && FollowRefusal())
        return true;
    // Pointing at the panel is enough to show it as it is now: controls
    // shown off are not reached by the mouse.
    if (type == QEvent::Enter)
        FollowRefusal();
    QListWidget* list = qobject_cast<QListWidget*>(watched);
    // A list's viewport leads back to the list through its parent. For the buttons and the scroll
    // area's viewport the cast gives null, and their events pass on.
    if (!list && watched)
        list = qobject_cast<QListWidget*>(watched->parent());
    // The event list has no Delete key of its own; events are removed through the target menu.
    if (!list || list == Lst_Events)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        list == Lst_Targets ? DeleteSelectedTarget() : DeleteSelectedCommand();
        // The deletion has rebuilt the rows; with the focus on the list, pressing Delete again
        // acts on the row selected next.
        list->setFocus();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
