#include "ui/props/UVellPropPanelContainer.h"

#include "ui/props/UPropEditCommitter.h"
#include "ui/editor/UPageComponentEdits.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "model/document/UVellPage.h"
#include "model/components/core/UVellComponent.h"
#include "ui/editor/UPageSelection.h"
#include "ui/editor/UVellPageWorker.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UAlert.h"
#include "platform/rtl/TMessageManager.h"
#include "model/components/core/UVellGroup.h"
#include "model/components/core/UVellRootGroup.h"
#include "model/interactions/UVellInteractiveEntries.h"
#include "model/interactions/UVellLinksData.h"
#include "ui/controls/TQxSpinBox.h"
#include "ui/props/FrameInteractivePanel.h"
#include "ui/props/UComRowNames.h"
#include "ui/props/FramePageProperty.h"
#include "ui/props/ULinkListBox.h"
#include "ui/props/UPageLinkPanel.h"
#include "ui/props/UProportionLocker.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"
#include "ui/props/UVellPropStateManager.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QHBoxLayout>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QFrame* PropSeparator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setStyleSheet(QStringLiteral("color: #B9B9B9;"));
    line->setFixedHeight(1);
    return line;
}

} // namespace

TVellPropPanelContainer::TVellPropPanelContainer(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PropPanelContainer"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    FStack = new QStackedWidget(this);
    column->addWidget(FStack);
    BuildComponentArea();
    FPagePropertyFrame = new TFrame_PageProperty(FStack);
    FStack->addWidget(FPagePropertyFrame);
    FEmptyArea = new QWidget(FStack);
    FEmptyArea->setObjectName(QStringLiteral("PropEmptyArea"));
    FStack->addWidget(FEmptyArea);
    FPropPanelList = {FPositionPanel, FSizePanel, FTextFontNamePanel, FTextPanel2, FCommonPropPanel};
    FStateManager = std::make_unique<TVellPropStateManager>();
    const TPropValueChangeEvent report = [this](const QList<TVellComponent*>& coms, const QString& name,
                                                const QVariant& value, TVellComState* state,
                                                const IUndoValuePtr& undo, bool isUpdateSelection) {
        ApplyEdit(coms, name, value, state, undo, isUpdateSelection);
    };
    FStateManager->Builder().OnPropertyValueChange = report;
    // Colours picked and put away hand the keys back to the canvas, as
    // Escape in a field does; the canvas's Escape then leaves the group.
    const auto coloursPutAway = [this] {
        if (OnLeaveWithEscape)
            OnLeaveWithEscape(false);
    };
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList)) {
        panel->Initia();
        panel->Builder().OnPropertyValueChange = report;
        panel->Builder().OnColoursPutAway = coloursPutAway;
        panel->OnStateButtonClick = [this](TVellPropPanelBase* sender, TPropLayout* row) { OpenStatePopup(sender, row); };
    }
    FStack->setCurrentWidget(FPagePropertyFrame);
    new TPropEditCommitter(*this);
    FPageLinkPanel->LinkPropertyPanel()->Builder().OnPropertyValueChange = report;
    FPageLinkPanel->OnTargetLinkSelected = [this](TVellComponent* com, int index, TVellPage* page) {
        ApplyLinkTarget(com, index, page ? page->ID() : QString(), page ? page->Title() : QString());
    };
    FPageLinkPanel->OnCreateGoBackLink = [this](TVellComponent* com, int index) { CreateGoBackLink(com, index); };
    FPageLinkPanel->OnLinkAnimateSelected = [this](TVellComponent* com, TVellLinkAnimateType type) {
        ApplyLinkAnimate(com, type);
    };
    FPageLinkPanel->OnMoveLinkTarget = [this](TVellComponent* com, int from, int to) {
        MoveLinkTarget(com, from, to);
    };
    FPageLinkPanel->OnCurrentLinkChanged = [this](int row) {
        if (row >= 0)
            LoadComInteractions(FCurrentCom);
    };
    // A target row names the component as the user named it, and where it
    // sits when another component of the page has that name too.
    FInteractivePanel->TargetNameOf = [this](const QString& id) {
        TVellRootGroup* root = FPageWorker ? FPageWorker->RootGroup() : nullptr;
        TVellComponent* target = root ? root->GetComByID(id, true) : nullptr;
        return target ? TComRowNames(root).RowName(*target) : QString();
    };
    ApplyTab(ComPropChildPanel());
    Rtl::TMessageManager& messages = Rtl::TMessageManager::DefaultManager();
    FPageLockSubscription = messages.SubscribeToMessage<TVellPageLockedMessage>(
        [this](const TVellPageLockedMessage& message) {
            const TVellPage* page = FPageWorker ? FPageWorker->CurrentPage() : nullptr;
            FLockedPageID = page ? page->ID() : QString();
            SetLocked(!message.IsCanEdit());
        });
    // A link drag chose an entry: its row becomes the current one.
    FEntryIndexSubscription = messages.SubscribeToMessage<TVellEntryIndexChangedMessage>(
        [this](const TVellEntryIndexChangedMessage& message) {
            if (message.EntryIndex() >= 0 && message.EntryIndex() < FPageLinkPanel->LinkCount())
                FPageLinkPanel->SetCurrentLinkIndex(message.EntryIndex());
        });
}

void TVellPropPanelContainer::SetLocked(bool value)
{
    FIsLocked = value;
    ShowEnabled();
}

void TVellPropPanelContainer::SetRefused(bool value)
{
    FIsRefused = value;
    ShowEnabled();
}

void TVellPropPanelContainer::ShowEnabled()
{
    FStack->setEnabled(!FIsLocked && !FIsRefused);
}

// The lock is told for the page open when it changed; the message does not
// come again for a page opened later, so another page starts unlocked.
void TVellPropPanelContainer::FollowPageLock(const TVellPage* page)
{
    if (FIsLocked && (!page || page->ID() != FLockedPageID))
        SetLocked(false);
}

TVellPropPanelContainer::~TVellPropPanelContainer()
{
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FPageLockSubscription);
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FEntryIndexSubscription);
}

void TVellPropPanelContainer::OpenStatePopup(TVellPropPanelBase* panel, TPropLayout* row)
{
    QToolButton* button = row->StateButton();
    FStateManager->Builder().SetCurrentComList(panel->Builder().ComList());
    FStateManager->Builder().SetPageWorker(FPageWorker);
    FStateManager->Popup(row->PropName(), button, button->mapTo(button->window(), QPoint(0, button->height())));
}

void TVellPropPanelContainer::SetTabCaptions()
{
    FIsSettingTabs = true;
    FSwitchBar->setTabText(int(TVellComPropPanelType::PtProperty), MessageText(TVellMessageID::msgPropPanelTabProperties));
    FSwitchBar->setTabText(int(TVellComPropPanelType::PtInteraction),
                           MessageText(TVellMessageID::msgPropGroupIdInteraction));
    FSwitchBar->setTabText(int(TVellComPropPanelType::PtLink), MessageText(TVellMessageID::msgPropPanelTabPageLinks));
    FIsSettingTabs = false;
}

void TVellPropPanelContainer::BuildComponentArea()
{
    FComArea = new QWidget(FStack);
    auto* comColumn = new QVBoxLayout(FComArea);
    comColumn->setContentsMargins(0, 0, 0, 0);
    FSwitchBar = new QTabBar(FComArea);
    FSwitchBar->setObjectName(QStringLiteral("PropSwitchBar"));
    FIsSettingTabs = true;
    for (int i = 0; i < 3; ++i)
        FSwitchBar->addTab(QString());
    FIsSettingTabs = false;
    SetTabCaptions();
    FSwitchBar->setExpanding(true);
    // Three tabs share the narrow area: they shrink and elide, never scroll.
    FSwitchBar->setUsesScrollButtons(false);
    FSwitchBar->setElideMode(Qt::ElideRight);
    FSwitchBar->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 4px 5px; }"));
    comColumn->addWidget(FSwitchBar);
    FComTabs = new QStackedWidget(FComArea);
    comColumn->addWidget(FComTabs, 1);
    BuildInteractionArea();
    connect(FSwitchBar, &QTabBar::currentChanged, this, [this](int index) { OnTabSelected(index); });
    FLayout_Prop = new QWidget(FComTabs);
    FLayout_Prop->setObjectName(QStringLiteral("Layout_Prop"));
    auto* column = new QVBoxLayout(FLayout_Prop);
    column->setContentsMargins(6, 6, 0, 0);
    column->setSpacing(6);
    auto* sizePos = new QWidget(FLayout_Prop);
    auto* sizePosRow = new QHBoxLayout(sizePos);
    sizePosRow->setContentsMargins(0, 0, 6, 0);
    sizePosRow->setSpacing(10);
    FPositionPanel = TVellPropPanelBase::CreatePositionPanel(sizePos);
    FSizePanel = TVellPropPanelBase::CreateSizePanel(sizePos);
    FPositionPanel->setFixedWidth(116);
    FSizePanel->setFixedWidth(116);
    sizePosRow->addWidget(FPositionPanel);
    // The lock joins the width and height rows at their right.
    auto* sizeWithLock = new QHBoxLayout();
    sizeWithLock->setSpacing(2);
    sizeWithLock->addWidget(FSizePanel);
    FProportionLocker = new TProportionLocker(sizePos);
    FProportionLocker->setToolTip(MessageText(TVellMessageID::msgPropTitleProportionLock));
    sizeWithLock->addWidget(FProportionLocker, 0, Qt::AlignTop);
    sizePosRow->addLayout(sizeWithLock);
    sizePosRow->addStretch(1);
    column->addWidget(sizePos);
    column->addWidget(PropSeparator(FLayout_Prop));
    FTextFontNamePanel = TVellPropPanelBase::CreateTextPanel(FLayout_Prop);
    FTextPanel2 = TVellPropPanelBase::CreateTextPanel2(FLayout_Prop);
    column->addWidget(FTextFontNamePanel);
    column->addWidget(FTextPanel2);
    FCommonPropPanelScrollBox = new QScrollArea(FLayout_Prop);
    FCommonPropPanelScrollBox->setFrameShape(QFrame::NoFrame);
    FCommonPropPanelScrollBox->setWidgetResizable(true);
    FCommonPropPanelScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FCommonPropPanel = TVellPropPanelBase::CreateCommonPanel(FCommonPropPanelScrollBox);
    FCommonPropPanelScrollBox->setWidget(FCommonPropPanel);
    column->addWidget(FCommonPropPanelScrollBox, 1);
    FComTabs->insertWidget(0, FLayout_Prop);
    FStack->addWidget(FComArea);
}

// The links of the component, shared by the interactions and the page
// links tabs: the list chooses the entry whose interactions or link show.
void TVellPropPanelContainer::BuildInteractionArea()
{
    FLayout_Interaction = new QWidget(FComTabs);
    FLayout_Interaction->setObjectName(QStringLiteral("Layout_Interaction"));
    auto* column = new QVBoxLayout(FLayout_Interaction);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    FPageLinkPanel = new TPageLinkPanel(FLayout_Interaction);
    column->addWidget(FPageLinkPanel);
    FInteractivePanel = new TFrame_InteractivePanel(FLayout_Interaction);
    column->addWidget(FInteractivePanel, 1);
    FComTabs->addWidget(FLayout_Interaction);
}

const QList<TLinkListDragButton*>& TVellPropPanelContainer::LinkDragBtnItems() const
{
    return FPageLinkPanel->LinkDragButtons();
}

bool TVellPropPanelContainer::IsProportionLocked() const
{
    return FProportionLocker->IsSelected();
}

void TVellPropPanelContainer::SetPageWorker(TVellPageWorker* worker)
{
    if (worker != FPageWorker) {
        FPropertiesChanged = worker ? worker->Events().PropertiesChanged.Subscribe(
                                          [this](const QStringList& names) { UpdatePropControlValue(names); })
                                    : TEvent<const QStringList&>::TSubscription();
        // The area follows the canvas's selection by itself.
        FSelectionChanged = worker ? worker->Events().SelectionChanged.Subscribe(
                                         [this](const QList<TVellComponent*>*) { ShowWorkerSelection(); })
                                   : TEvent<const QList<TVellComponent*>*>::TSubscription();
        // Entering or leaving a group may leave nothing selected in another
        // group: the area shows what that calls for.
        FGroupChainChanged = worker ? worker->Events().GroupChainChanged.Subscribe([this] { ShowWorkerSelection(); })
                                    : TEvent<>::TSubscription();
        // A page that could not be opened leaves the canvas empty: nothing
        // of the page shown before may stay here to be edited.
        FCanvasEmptied = worker ? worker->Events().CanvasEmptied.Subscribe([this] { ShowWorkerSelection(); })
                                : TEvent<>::TSubscription();
        FRefusalChanged = worker ? worker->Events().EditRefusalChanged.Subscribe(
                                       [this](TEditRefusal refusal) { SetRefused(refusal != TEditRefusal::None); })
                                 : TEvent<TEditRefusal>::TSubscription();
    }
    FPageWorker = worker;
    SetRefused(worker && worker->EditRefusal() != TEditRefusal::None);
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->Builder().SetPageWorker(worker);
    FPageLinkPanel->LinkPropertyPanel()->Builder().SetPageWorker(worker);
    FInteractivePanel->SetPageWorker(worker);
    if (!worker) {
        ClearBuilderComListAfterSelComsDelete();
        FPagePropertyFrame->SetPage(nullptr);
    }
}

void TVellPropPanelContainer::SwitchComPropChildPanel(TVellComPropPanelType type)
{
    {
        // A hidden tab does not become current; applying it hides it again
        // when it has nothing to show.
        const QScopedValueRollback quiet(FIsSettingTabs, true);
        SetTabVisible(type, true);
    }
    // A change of tab runs OnTabSelected through the bar.
    if (FSwitchBar->currentIndex() != int(type))
        FSwitchBar->setCurrentIndex(int(type));
    else
        ApplyTab(type);
}

TVellComPropPanelType TVellPropPanelContainer::ComPropChildPanel() const
{
    const int index = FSwitchBar->currentIndex();
    return index < 0 ? TVellComPropPanelType::PtProperty : TVellComPropPanelType(index);
}

// Only a change goes to the bar: a call that changes nothing clears the
// bar's note that its tabs need laying out again, which an earlier call in
// the same pass may have made, and a shown tab would then get no room.
void TVellPropPanelContainer::SetTabVisible(TVellComPropPanelType tab, bool visible)
{
    if (FSwitchBar->isTabVisible(int(tab)) != visible)
        FSwitchBar->setTabVisible(int(tab), visible);
}

// A tab with nothing to show is hidden; while the chosen one is hidden the
// properties show, and the choice stays for the next selection.
TVellComPropPanelType TVellPropPanelContainer::ShowTabsWithContent(TVellComPropPanelType type, bool single)
{
    const IVellComLinks* links = single ? FCurrentCom->Links() : nullptr;
    const QScopedValueRollback quiet(FIsSettingTabs, true);
    SetTabVisible(TVellComPropPanelType::PtInteraction, single);
    SetTabVisible(TVellComPropPanelType::PtLink, links && links->Count() > 0);
    if (FSwitchBar->isTabVisible(int(type)))
        return type;
    FSwitchBar->setCurrentIndex(int(TVellComPropPanelType::PtProperty));
    return TVellComPropPanelType::PtProperty;
}

void TVellPropPanelContainer::ApplyTab(TVellComPropPanelType shown)
{
    const bool loaded = !FCurrentComList.isEmpty();
    const bool single = loaded && FCurrentComList.size() == 1 && FCurrentCom && FCurrentCom->IsSupportSetAsSource();
    const TVellComPropPanelType type = loaded ? ShowTabsWithContent(shown, single) : shown;
    FComTabs->setCurrentWidget(type == TVellComPropPanelType::PtProperty ? FLayout_Prop : FLayout_Interaction);
    FLayout_Prop->setVisible(loaded && type == TVellComPropPanelType::PtProperty);
    FPageLinkPanel->setVisible(single && type != TVellComPropPanelType::PtProperty);
    FPageLinkPanel->SetLinkEditVisible(type == TVellComPropPanelType::PtLink);
    FInteractivePanel->setVisible(single && type == TVellComPropPanelType::PtInteraction);
}

void TVellPropPanelContainer::OnTabSelected(int index)
{
    if (FIsSettingTabs || index < 0)
        return;
    const auto type = TVellComPropPanelType(index);
    ApplyTab(type);
    // A selection made while another tab showed left the Interactions tab
    // on the component before it: the tab is loaded again whenever it shows
    // another component than the selected one, so that what is added there
    // goes to the component the user chose.
    if (FCurrentCom != FOldCom) {
        FOldCom = FCurrentCom;
        LoadComInteractions(FCurrentCom);
    } else if (FCurrentCom && FInteractivePanel->CurrentCom() != FCurrentCom) {
        LoadComInteractions(FCurrentCom);
    }
    AppOption()->Properties()->ComPropertiesShow = type;
}

// The entry of the list's row, with the event, target and command last
// worked on when they still exist.
void TVellPropPanelContainer::LoadComInteractions(TVellComponent* com)
{
    const int row = FPageLinkPanel->CurrentLinkIndex();
    if (!com || row < 0 || ComPropChildPanel() != TVellComPropPanelType::PtInteraction ||
        !FInteractivePanel->isVisibleTo(this))
        return;
    auto* entries = dynamic_cast<TInteractiveEntries*>(com->InteractiveEntries());
    TInteractiveEntry* entry = entries ? entries->Entry(row) : nullptr;
    const TInteractiveRecord last = com->LastInteractiveRec;
    QString eventType = QStringLiteral("atClick");
    if (last.EntryIndex < FPageLinkPanel->LinkCount() && last.Event)
        eventType = last.Event->EventType;
    TInteractiveRecord record;
    record.EntryIndex = row;
    if (entry) {
        record.Event = entry->Data->GetEvent(eventType);
        TInteractiveTarget* lastTarget = last.Target.get();
        if (lastTarget) {
            record.Target = entry->FindTarget(eventType, lastTarget->TargetID);
            TInteractiveCommand* lastCommand = last.Command.get();
            if (record.Target && lastCommand && record.Target->CommandItems.IndexOf(lastCommand) >= 0)
                record.Command = lastCommand;
        }
    }
    com->LastInteractiveRec = record;
    FInteractivePanel->Update(com, record, true);
}

void TVellPropPanelContainer::ChangeSelectedLinkIndex(int index, bool isChanged)
{
    if (!FPageLinkPanel->LinkList() || FPageLinkPanel->CurrentLinkIndex() == index)
        return;
    if (isChanged) {
        FPageLinkPanel->SetCurrentLinkIndex(index);
        return;
    }
    const QSignalBlocker quiet(FPageLinkPanel->LinkList());
    FPageLinkPanel->SetCurrentLinkIndex(index);
}

bool TVellPropPanelContainer::MoveLinkTarget(TVellComponent* com, int fromRow, int toRow)
{
    auto* links = com ? dynamic_cast<TVellLinks*>(com->Links()) : nullptr;
    if (!FPageWorker || !links || !links->Link(fromRow) || !links->Link(toRow) || fromRow == toRow)
        return false;
    auto undo = std::make_shared<TUndoValueImpl>();
    undo->SetPropName(QStringLiteral("LinkContent"));
    const QString before = links->ToXmlStr();
    undo->AddValue(before);
    // What the rows lead to moves; where each row's area lies stays.
    struct TLinkTarget {
        QString PageID;
        QString Title;
        TVellLinkType Type;
        bool IsApplyIncludePage;
    };
    QList<TLinkTarget> targets;
    for (int i = 0; i < links->Count(); ++i) {
        const TVellLink* link = links->Link(i);
        targets.append({link->TargetPageID(), link->Title, link->LinkType, link->IsApplyIncludePage});
    }
    targets.move(fromRow, toRow);
    for (int i = 0; i < links->Count(); ++i) {
        TVellLink* link = links->Link(i);
        link->ChangeTargetPageID(targets.at(i).PageID);
        link->Title = targets.at(i).Title;
        link->LinkType = targets.at(i).Type;
        link->IsApplyIncludePage = targets.at(i).IsApplyIncludePage;
    }
    if (FPageWorker->AssignComPropValue({com}, QStringLiteral("LinkContent"), links->ToXmlStr(), undo.get(), true))
        return true;
    links->ImportFromXMLStr(before);
    return false;
}

bool TVellPropPanelContainer::ApplyLinkTarget(TVellComponent* com, int linkIndex, const QString& pageID,
                                              const QString& title)
{
    auto* links = dynamic_cast<TVellLinks*>(com->Links());
    if (!FPageWorker || !links || !links->Link(linkIndex))
        return false;
    // The links are set here and recorded by the worker against their old text.
    auto undo = std::make_shared<TUndoValueImpl>();
    undo->SetPropName(QStringLiteral("LinkContent"));
    const QString before = links->ToXmlStr();
    undo->AddValue(before);
    links->Link(linkIndex)->ChangeTargetPageID(pageID);
    links->Link(linkIndex)->Title = title;
    if (FPageWorker->AssignComPropValue({com}, QStringLiteral("LinkContent"), links->ToXmlStr(), undo.get(), true))
        return true;
    links->ImportFromXMLStr(before);
    return false;
}

// The way back to the page left last; asks first while the option says so.
bool TVellPropPanelContainer::CreateGoBackLink(TVellComponent* com, int linkIndex)
{
    TAppOption& options = *AppOption();
    if (options.IsPromptShowLinkedSourcePage) {
        bool promptAgain = true;
        const int answer = TAlert::PromptAgain({TDialogButtonType::BtOk, TDialogButtonType::BtCancel},
                                               MessageText(TVellMessageID::msgLinkLinkedSourcePageWill), promptAgain,
                                               QString(), QString());
        options.IsPromptShowLinkedSourcePage = promptAgain;
        if (answer != mrOk)
            return false;
    }
    return ApplyLinkTarget(com, linkIndex, BackCommandPageID, QString());
}

// A transition picked for a component's links: one step, like a new target;
// new links take the last pick.
bool TVellPropPanelContainer::ApplyLinkAnimate(TVellComponent* com, TVellLinkAnimateType type)
{
    auto* links = com ? dynamic_cast<TVellLinks*>(com->Links()) : nullptr;
    if (!FPageWorker || !links || links->Animate() == type)
        return false;
    auto undo = std::make_shared<TUndoValueImpl>();
    undo->SetPropName(QStringLiteral("LinkContent"));
    const QString before = links->ToXmlStr();
    undo->AddValue(before);
    links->ApplyAnimate(type);
    if (FPageWorker->AssignComPropValue({com}, QStringLiteral("LinkContent"), links->ToXmlStr(), undo.get(), true)) {
        AppOption()->Worker()->LastLinkAnimateType = type;
        return true;
    }
    links->ImportFromXMLStr(before);
    return false;
}

void TVellPropPanelContainer::LoadComProperties(TVellPage* page, const QList<TVellComponent*>& coms)
{
    if (FBusy > 0) {
        ShowSelectionLater();
        return;
    }
    FillComProperties(page, coms);
    SelectionShown.Raise();
}

void TVellPropPanelContainer::ShowSelectionLater()
{
    if (FFillPending)
        return;
    FFillPending = true;
    QTimer::singleShot(0, this, [this] {
        FFillPending = false;
        ShowWorkerSelection();
    });
}

void TVellPropPanelContainer::ShowWorkerSelection()
{
    if (FBusy > 0) {
        ShowSelectionLater();
        return;
    }
    TVellPage* page = FPageWorker ? FPageWorker->CurrentPage() : nullptr;
    TVellGroup* group = page ? FPageWorker->ActiveGroup() : nullptr;
    LoadComProperties(page, group ? group->SelItems() : QList<TVellComponent*>());
}

void TVellPropPanelContainer::FillComProperties(TVellPage* page, const QList<TVellComponent*>& coms)
{
    const QScopedValueRollback busy(FBusy, FBusy + 1);
    if (!page) {
        ShowNoPage();
        return;
    }
    if (coms.isEmpty()) {
        // The page's properties are no business of a group being edited:
        // with nothing selected in it the area stays empty.
        if (FPageWorker && FPageWorker->Selection().IsInsideGroup())
            ShowNothing(page);
        else
            ShowPageProperties(page);
        return;
    }
    FollowPageLock(page);
    FCurrentComList = coms;
    TVellComponent* const com = coms.first();
    FCurrentCom = com;
    FStateManager->Close();
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList)) {
        panel->Builder().SetIsUpdateProperties(true);
        try {
            panel->LoadProperties(coms);
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
        panel->Builder().SetIsUpdateProperties(false);
    }
    // The text rows show only for components with text.
    FTextFontNamePanel->setVisible(!FTextFontNamePanel->Builder().PropObjects().empty());
    FTextPanel2->setVisible(!FTextPanel2->Builder().PropObjects().empty());
    FCurrentPage = page;
    FPageLinkPanel->LinkPropertyPanel()->Builder().SetPageWorker(FPageWorker);
    FPageLinkPanel->LinkPropertyPanel()->Builder().SetIsUpdateProperties(true);
    {
        // The list's first fill is no choice of a link.
        const QSignalBlocker quiet(FPageLinkPanel->LinkList());
        FPageLinkPanel->LoadProperties(page, coms);
    }
    FPageLinkPanel->LinkPropertyPanel()->Builder().SetIsUpdateProperties(false);
    // The row of the entry last worked on; 0 when that entry is gone.
    int entryIndex = com->LastInteractiveRec.EntryIndex;
    const IVellInteractiveEntries* entries = com->InteractiveEntries();
    if (entryIndex < 0 || !entries || entryIndex >= entries->Count() || entryIndex >= FPageLinkPanel->LinkCount())
        entryIndex = 0;
    if (FPageLinkPanel->LinkCount() > 0)
        ChangeSelectedLinkIndex(entryIndex, false);
    FStack->setCurrentWidget(FComArea);
    FOldCom = nullptr;
    SwitchComPropChildPanel(AppOption()->Properties()->ComPropertiesShow);
    if (FOldCom != FCurrentCom) {
        FOldCom = FCurrentCom;
        LoadComInteractions(FCurrentCom);
    }
}

void TVellPropPanelContainer::SetProjectManager(TProjectManager* manager)
{
    FProjectManager = manager;
    FPageLinkPanel->SetProjectManager(manager);
}

void TVellPropPanelContainer::ShowPageProperties(TVellPage* page)
{
    FollowPageLock(page);
    // No component is edited now: no builder keeps one.
    ClearBuilderComListAfterSelComsDelete();
    FPagePropertyFrame->SetProjectManager(FProjectManager);
    FPagePropertyFrame->SetPage(page);
    FStack->setCurrentWidget(FPagePropertyFrame);
}

void TVellPropPanelContainer::ShowNoPage()
{
    ShowNothing(nullptr);
    FCurrentPage = nullptr;
    FPagePropertyFrame->SetPage(nullptr);
}

void TVellPropPanelContainer::ShowNothing(TVellPage* page)
{
    FollowPageLock(page);
    ClearBuilderComListAfterSelComsDelete();
    FStack->setCurrentWidget(FEmptyArea);
}

void TVellPropPanelContainer::ApplyEdit(const QList<TVellComponent*>& coms, const QString& propName,
                                        const QVariant& value, TVellComState* state, const IUndoValuePtr& undoValue,
                                        bool isUpdateSelection)
{
    const QScopedValueRollback busy(FBusy, FBusy + 1);
    if (state) {
        // A state's value goes to that state of every component, one step.
        if (OnStateValueChange)
            OnStateValueChange(coms, propName, *state);
        else if (FPageWorker)
            FPageWorker->ComEdits().AssignComPropValue(coms, propName, state->Value(), *state);
        // As below: the pop-up's rows show what the components hold once the
        // editor's own event is over.
        QTimer::singleShot(0, this, [this] { FStateManager->ShowHeldValues(); });
        return;
    }
    if (!FPageWorker)
        return;
    const bool isSize = propName == QLatin1String("Width") || propName == QLatin1String("Height");
    if (isSize && IsProportionLocked())
        FPageWorker->ComEdits().AssignComSizeKeepRatio(coms, propName, value);
    else
        FPageWorker->AssignComPropValue(coms, propName, value, undoValue.get(), isUpdateSelection);
    // The worker may have kept a bound inside the page or refused the value:
    // once the editor's own event is over, show what the components hold.
    const QStringList names{propName, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                            QStringLiteral("Height")};
    QTimer::singleShot(0, this, [this, names] { UpdatePropControlValue(names); });
}

void TVellPropPanelContainer::UpdatePropControlValue(const QStringList& propNames)
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->UpdatePropControlValue(propNames);
}

void TVellPropPanelContainer::SetComPropEnable(const QString& propName, bool isEnabled)
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->SetPropEnable(propName, isEnabled);
}

void TVellPropPanelContainer::SetComPropVisible(const QString& propName, bool isVisible)
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->SetPropVisible(propName, isVisible);
}

void TVellPropPanelContainer::ClearBuilderComListAfterSelComsDelete()
{
    FCurrentComList.clear();
    FCurrentCom = nullptr;
    FOldCom = nullptr;
    FInteractivePanel->Update(nullptr, {}, true);
    FStateManager->Close();
    FStateManager->Builder().ClearPropObjects();
    FStateManager->Builder().SetCurrentComList({});
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->ClearSelection();
    FPageLinkPanel->LinkPropertyPanel()->ClearSelection();
    FPageLinkPanel->LoadProperties(nullptr, {});
}

void TVellPropPanelContainer::NotifyLanguageChanged()
{
    SetTabCaptions();
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->ResetPropTitleString();
    FPageLinkPanel->ResetPropTitleString();
    FInteractivePanel->ResetTexts();
    FProportionLocker->setToolTip(MessageText(TVellMessageID::msgPropTitleProportionLock));
    FPagePropertyFrame->SetTexts();
    // The map's rows were made anew: the property objects must not keep the old ones.
    if (!FCurrentComList.isEmpty())
        LoadComProperties(FCurrentPage, QList<TVellComponent*>(FCurrentComList));
}

void TVellPropPanelContainer::SetOnPagePropApplyChange(TApplyPagePropertiesEvent event)
{
    FPagePropertyFrame->OnApply = std::move(event);
}

void TVellPropPanelContainer::keyPressEvent(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier || !OnLeaveWithEscape) {
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
    const bool dropped = DropUnconfirmedTyping(QApplication::focusWidget());
    OnLeaveWithEscape(!dropped);
}

bool TVellPropPanelContainer::DropUnconfirmedTyping(QWidget* focused)
{
    // A spin box first: its text lives in a line edit of its own.
    for (QWidget* widget = focused; widget && widget != this; widget = widget->parentWidget())
        if (auto* box = dynamic_cast<TQxSpinBox*>(widget)) {
            if (!box->IsTypedInto())
                return false;
            box->SetValue(box->Value());
            return true;
        }
    auto* edit = qobject_cast<QLineEdit*>(focused);
    if (!edit || !edit->isModified())
        return false;
    // The field's history starts at the value the area put there.
    while (edit->isUndoAvailable())
        edit->undo();
    edit->setModified(false);
    return true;
}
