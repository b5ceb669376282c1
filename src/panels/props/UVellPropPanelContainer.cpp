/*
 * Shows either the page's properties or the editors of the selected components, and carries their
 * edits to the page worker. The builders of the property panels, the link settings and the state
 * pop-up share one report handler that ends in ApplyEdit, while link targets go through
 * ApplyLinkTarget. Loading a selection fills the panels with reporting switched off, so that
 * filling an editor is not taken for an edit. Without a page worker plain edits and link changes
 * are dropped, so SetPageWorker has to come before editing. FCurrentComList remembers the shown
 * components and is empty while the page's properties are shown.
 */
#include "panels/props/UVellPropPanelContainer.h"

#include "Karvex/Error.h"
#include "Karvex/Logger.h"
#include "PCommon/Pages/UVellPage.h"
#include "components/UVellComponent.h"
#include "editor/UVellPageWorker.h"
#include "panels/props/FramePageProperty.h"
#include "interactions/UVellLinksData.h"
#include "panels/props/UPageLinkPanel.h"
#include "panels/props/UPropLayout.h"
#include "panels/props/UVellPropPanelBase.h"
#include "panels/props/UVellPropStateManager.h"

#include <QFrame>
#include <QHBoxLayout>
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
    // Has to run before FPropPanelList is filled and the handlers are installed, as it creates the
    // panels they refer to.
    BuildComponentArea();
    FPagePropertyFrame = new TFrame_PageProperty(FStack);
    FStack->addWidget(FPagePropertyFrame);
    // The loops over the panels use this list. The link settings panel inside FPageLinkPanel is
    // not in it, so whatever it needs as well, such as the worker or a cleared selection, is
    // passed to it separately.
    FPropPanelList = {FPositionPanel, FSizePanel, FTextFontNamePanel, FTextPanel2, FCommonPropPanel};
    FStateManager = std::make_unique<TVellPropStateManager>();
    // Each builder receives its own copy of this handler. It captures the container, which also
    // owns the state manager and is the parent of the panels.
    const TPropValueChangeEvent report = [this](const QList<TVellComponent*>& coms, const QString& name,
                                                const QVariant& value, TVellComState* state,
                                                const IUndoValuePtr& undo, bool isUpdateSelection) {
        ApplyEdit(coms, name, value, state, undo, isUpdateSelection);
    };
    FStateManager->Builder().OnPropertyValueChange = report;
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList)) {
        panel->Initia();
        panel->Builder().OnPropertyValueChange = report;
        panel->OnStateButtonClick = [this](TVellPropPanelBase* sender, TPropLayout* row) { OpenStatePopup(sender, row); };
    }
    FStack->setCurrentWidget(FPagePropertyFrame);
    FPageLinkPanel->LinkPropertyPanel()->Builder().OnPropertyValueChange = report;
    FPageLinkPanel->OnTargetLinkSelected = [this](TVellComponent* com, int index, TVellPage* page) {
        // No page becomes an empty ID and an empty title, which removes the target.
        ApplyLinkTarget(com, index, page ? page->ID() : QString(), page ? page->Title() : QString());
    };
    FPageLinkPanel->OnCreateGoBackLink = [this](TVellComponent* com, int index) {
        // The command is stored in the place of a page ID, so going back needs no field of its own
        // in the link.
        ApplyLinkTarget(com, index, QStringLiteral("command:back"), QString());
    };
}

// Defined here because the header merely declares TVellPropStateManager, and unique_ptr needs the
// complete type to delete it.
TVellPropPanelContainer::~TVellPropPanelContainer() = default;

// The selection and the worker are handed over at each opening, since the pop-up's builder is not
// among the panels that LoadComProperties and SetPageWorker update. This must precede Popup, which
// does nothing for an empty selection. The panel opens at the lower left corner of the button.
void TVellPropPanelContainer::OpenStatePopup(TVellPropPanelBase* panel, TPropLayout* row)
{
    QToolButton* button = row->StateButton();
    FStateManager->Builder().SetCurrentComList(panel->Builder().ComList());
    FStateManager->Builder().SetPageWorker(FPageWorker);
    FStateManager->Popup(row->PropName(), button, button->mapToGlobal(QPoint(0, button->height())));
}

void TVellPropPanelContainer::BuildComponentArea()
{
    FComArea = new QWidget(FStack);
    auto* comColumn = new QVBoxLayout(FComArea);
    comColumn->setContentsMargins(0, 0, 0, 0);
    FSwitchBar = new QTabBar(FComArea);
    FSwitchBar->addTab(QStringLiteral("Properties"));
    FSwitchBar->addTab(QStringLiteral("Page links"));
    FSwitchBar->setExpanding(true);
    comColumn->addWidget(FSwitchBar);
    FComTabs = new QStackedWidget(FComArea);
    comColumn->addWidget(FComTabs, 1);
    FPageLinkPanel = new TPageLinkPanel(FComTabs);
    // Connected after the tabs are added, so adding the first tab does not call the switch while
    // the pages are still missing.
    connect(FSwitchBar, &QTabBar::currentChanged, this, [this](int index) { SwitchComPropChildPanel(index); });
    FLayout_Prop = new QWidget(FComTabs);
    FLayout_Prop->setObjectName(QStringLiteral("Layout_Prop"));
    auto* column = new QVBoxLayout(FLayout_Prop);
    column->setContentsMargins(6, 6, 0, 0);
    column->setSpacing(6);
    auto* sizePos = new QWidget(FLayout_Prop);
    auto* sizePosRow = new QHBoxLayout(sizePos);
    sizePosRow->setContentsMargins(0, 0, 6, 0);
    // The two fixed panels and the gap take 116 + 26 + 116 = 258 pixels; the stretch at the end
    // absorbs any extra width.
    sizePosRow->setSpacing(26);
    FPositionPanel = TVellPropPanelBase::CreatePositionPanel(sizePos);
    FSizePanel = TVellPropPanelBase::CreateSizePanel(sizePos);
    FPositionPanel->setFixedWidth(116);
    FSizePanel->setFixedWidth(116);
    sizePosRow->addWidget(FPositionPanel);
    sizePosRow->addWidget(FSizePanel);
    sizePosRow->addStretch(1);
    column->addWidget(sizePos);
    column->addWidget(PropSeparator(FLayout_Prop));
    FTextFontNamePanel = TVellPropPanelBase::CreateTextPanel(FLayout_Prop);
    FTextPanel2 = TVellPropPanelBase::CreateTextPanel2(FLayout_Prop);
    column->addWidget(FTextFontNamePanel);
    column->addWidget(FTextPanel2);
    FCommonPropPanelScrollBox = new QScrollArea(FLayout_Prop);
    FCommonPropPanelScrollBox->setFrameShape(QFrame::NoFrame);
    // The common panel follows the width of the scroll area, which fits with the horizontal bar
    // being off; it scrolls vertically.
    FCommonPropPanelScrollBox->setWidgetResizable(true);
    FCommonPropPanelScrollBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    FCommonPropPanel = TVellPropPanelBase::CreateCommonPanel(FCommonPropPanelScrollBox);
    FCommonPropPanelScrollBox->setWidget(FCommonPropPanel);
    column->addWidget(FCommonPropPanelScrollBox, 1);
    // The order must match the tabs of FSwitchBar, because the tab index is used directly as the
    // index in this stack.
    FComTabs->addWidget(FLayout_Prop);
    FComTabs->addWidget(FPageLinkPanel);
    FStack->addWidget(FComArea);
}

// Passing null also empties the builders and the page frame, so that neither goes on showing
// objects of the page being left.
void TVellPropPanelContainer::SetPageWorker(TVellPageWorker* worker)
{
    FPageWorker = worker;
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->Builder().SetPageWorker(worker);
    FPageLinkPanel->LinkPropertyPanel()->Builder().SetPageWorker(worker);
    if (!worker) {
        ClearBuilderComListAfterSelComsDelete();
        FPagePropertyFrame->SetPage(nullptr);
    }
}

// Called by code and by the tab bar's own signal. Setting the bar's index enters this method again
// through that signal; the comparison ends the recursion there.
void TVellPropPanelContainer::SwitchComPropChildPanel(int index)
{
    if (FSwitchBar->currentIndex() != index)
        FSwitchBar->setCurrentIndex(index);
    FComTabs->setCurrentIndex(index);
}

int TVellPropPanelContainer::ComPropChildPanel() const
{
    return FSwitchBar->currentIndex();
}

// Returns true when the worker accepted the change. False means there was no worker, no TVellLinks
// or no link at that index, or that the worker refused; the links then hold their former content.
// The component must not be null.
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
    // The link is changed in place first because the value given to the worker is the text of the
    // whole link set, not of a single link.
    links->Link(linkIndex)->ChangeTargetPageID(pageID);
    links->Link(linkIndex)->Title = title;
    if (FPageWorker->AssignComPropValue({com}, QStringLiteral("LinkContent"), links->ToXmlStr(), undo.get(), true))
        return true;
    // Refused: the saved text is read back, so the link panel, which refreshes right after this
    // callback, finds the former target.
    links->ImportFromXMLStr(before);
    return false;
}

bool TVellPropPanelContainer::IsShowingPageProperties() const
{
    return FStack->currentWidget() == FPagePropertyFrame;
}

// Loads the selection into all panels and brings the component area to the front. An empty
// selection goes to the page's properties instead.
void TVellPropPanelContainer::LoadComProperties(TVellPage* page, const QList<TVellComponent*>& coms)
{
    if (coms.isEmpty()) {
        LoadPageProperties(page);
        return;
    }
    FCurrentComList = coms;
    // An open pop-up still belongs to the previous selection.
    FStateManager->Close();
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList)) {
        // While this flag is set, NotifyPropValueChange returns at once. Catching EPlainError per
        // panel lets the remaining panels load and makes sure the flag is reset after such a
        // failure.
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
    // The same guard for the link settings. No try is needed for them here, as
    // TPageLinkPanel::LoadProperties catches their EPlainError itself.
    FPageLinkPanel->LinkPropertyPanel()->Builder().SetIsUpdateProperties(true);
    FPageLinkPanel->LoadProperties(page, coms);
    FPageLinkPanel->LinkPropertyPanel()->Builder().SetIsUpdateProperties(false);
    FStack->setCurrentWidget(FComArea);
}

void TVellPropPanelContainer::LoadPageProperties(TVellPage* page)
{
    // No component is edited now: no builder keeps one.
    ClearBuilderComListAfterSelComsDelete();
    // SetProjectManager merely stores the pointer, so it is passed on at each showing.
    FPagePropertyFrame->SetProjectManager(FProjectManager);
    FPagePropertyFrame->SetPage(page);
    FStack->setCurrentWidget(FPagePropertyFrame);
}

// Receives the edits reported by the builders. With a state, the value belongs to that state:
// OnStateValueChange takes precedence over the worker, and neither the undo value nor the deferred
// refresh is used. Without one, the plain value goes to the worker together with its undo value.
void TVellPropPanelContainer::ApplyEdit(const QList<TVellComponent*>& coms, const QString& propName,
                                        const QVariant& value, TVellComState* state, const IUndoValuePtr& undoValue,
                                        bool isUpdateSelection)
{
    if (state) {
        // A state's value goes to that state of every component, one step.
        if (OnStateValueChange)
            OnStateValueChange(coms, propName, *state);
        else if (FPageWorker)
            FPageWorker->AssignComPropValue(coms, propName, state->Value(), *state);
        return;
    }
    if (!FPageWorker)
        return;
    FPageWorker->AssignComPropValue(coms, propName, value, undoValue.get(), isUpdateSelection);
    // The worker may have kept a bound inside the page or refused the value:
    // once the editor's own event is over, show what the components hold.
    const QStringList names{propName, QStringLiteral("X"), QStringLiteral("Y"), QStringLiteral("Width"),
                            QStringLiteral("Height")};
    // With the container as context, the call is dropped if the container is destroyed first; the
    // names are captured by value because this method has returned by then.
    QTimer::singleShot(0, this, [this, names] { UpdatePropControlValue(names); });
}

void TVellPropPanelContainer::UpdatePropControlValue(const QStringList& propNames)
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->UpdatePropControlValue(propNames);
}

// The name is offered to all the panels in the list, without looking up which of them shows the
// property.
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

// Also run when the page's properties are shown and when the worker is detached. The pop-up is
// closed before its property objects are cleared, because its check boxes keep raw pointers to
// them.
void TVellPropPanelContainer::ClearBuilderComListAfterSelComsDelete()
{
    FCurrentComList.clear();
    FStateManager->Close();
    FStateManager->Builder().ClearPropObjects();
    FStateManager->Builder().SetCurrentComList({});
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->ClearSelection();
    FPageLinkPanel->LinkPropertyPanel()->ClearSelection();
    // Null and an empty list make the link panel forget its component and disable its buttons.
    FPageLinkPanel->LoadProperties(nullptr, {});
}

// Titles are renewed first, then a shown selection is loaded again. While the page's properties
// are shown the list is empty, so the view does not switch to the component area.
void TVellPropPanelContainer::NotifyLanguageChanged()
{
    for (TVellPropPanelBase* panel : std::as_const(FPropPanelList))
        panel->ResetPropTitleString();
    FPagePropertyFrame->SetTexts();
    // The map's rows were made anew: the property objects must not keep the old ones.
    if (!FCurrentComList.isEmpty())
        LoadComProperties(nullptr, QList<TVellComponent*>(FCurrentComList));
}

// Replaces any earlier handler; the container itself takes no part in applying page properties.
void TVellPropPanelContainer::SetOnPagePropApplyChange(TApplyPagePropertiesEvent event)
{
    FPagePropertyFrame->OnApply = std::move(event);
}
