/*
 * Shows the links of one selected component and turns clicks and drops into requests to the owner.
 * LoadProperties sets the current page and component, and the actions work from these and the
 * list's current row. An action checks them, calls its hook if one is set, and most then read the
 * target back from the component, so the target field shows what the component holds after the
 * request. The transition picker is filled on the same load and is fitted again whenever its host
 * gets a new width.
 */
#include "ui/props/UPageLinkPanel.h"

#include "base/core/Error.h"
#include "base/core/Logger.h"
#include "base/texts/UMessageID.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellAbstractDocument.h"
#include "model/document/UVellPage.h"
#include "model/document/UVellPageDocument.h"
#include "model/components/core/UVellComponent.h"
#include "model/components/core/UVellInteractionIntf.h"
#include "model/components/core/UVellTextComponent.h"
#include "model/components/kinds/containers/UVellContentPanel.h"
#include "platform/widgethost/TControlHost.h"
#include "model/interactions/UAnimate.h"
#include "ui/props/ULinkListBox.h"
#include "ui/props/ULinkListDragButton.h"
#include "ui/props/UTargetPageSelector.h"
#include "ui/props/UPropLayout.h"
#include "ui/props/UVellPropPanelBase.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <algorithm>
#include <memory>
#include <utility>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int LinkRowHeight = 20;
constexpr int LinkRowsShown = 6;

// A row shows its item on one line: a break inside the item (a site map box
// of two lines) reads as a space, as the canvas shows the words apart, and
// the blanks at its ends, which the canvas does not show either, go.
QString OneLineTitle(QString title)
{
    // The pair goes first so that it gives one space: "A\r\nB" becomes "A B", while replacing the
    // single characters first would leave two spaces.
    title.replace(QLatin1String("\r\n"), QLatin1String(" "));
    title.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    return title.trimmed();
}

} // namespace

TPageLinkPanel::TPageLinkPanel(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PageLinkPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(6, 0, 6, 12);
    column->setSpacing(4);
    FLinkList = new TLinkListBox(this);
    column->addWidget(FLinkList);
    FLinkEditArea = new QWidget(this);
    auto* editColumn = new QVBoxLayout(FLinkEditArea);
    editColumn->setContentsMargins(0, 0, 0, 0);
    editColumn->setSpacing(4);
    auto* toolbar = new QHBoxLayout();
    FLabTitle = new QLabel(FLinkEditArea);
    toolbar->addWidget(FLabTitle);
    toolbar->addStretch(1);
    FBtnBack = new QPushButton(QStringLiteral("\u21A9"), FLinkEditArea);
    FBtnSkip = new QPushButton(QStringLiteral("\u2192"), FLinkEditArea);
    FBtnNewPage = new QPushButton(QStringLiteral("+"), FLinkEditArea);
    FBtnRemove = new QPushButton(QStringLiteral("\u2715"), FLinkEditArea);
    FBtnBack->setObjectName(QStringLiteral("Btn_LinkBack"));
    FBtnSkip->setObjectName(QStringLiteral("Btn_LinkSkip"));
    FBtnNewPage->setObjectName(QStringLiteral("Btn_LinkNewPage"));
    FBtnRemove->setObjectName(QStringLiteral("Btn_LinkRemove"));
    for (QPushButton* button : {FBtnBack, FBtnSkip, FBtnNewPage, FBtnRemove}) {
        button->setFixedSize(22, 20);
        toolbar->addWidget(button);
    }
    editColumn->addLayout(toolbar);
    FTargetField = new QPushButton(FLinkEditArea);
    FTargetField->setObjectName(QStringLiteral("LinkTarget"));
    FTargetField->setFixedHeight(24);
    editColumn->addWidget(FTargetField);
    FAniHost = new Fmx::TControlHost(FLinkEditArea);
    FAniHost->setObjectName(QStringLiteral("LinkAniSelector"));
    // The host receives the selector through a unique_ptr, so FAniSelector is only a borrowed
    // pointer and must not be deleted here.
    FAniSelector = &static_cast<TAniSelector&>(FAniHost->SetRoot(std::make_unique<TAniSelector>()));
    // A pick concerns the component's links as a whole, so no link index goes with it.
    // LoadAniSelector takes this hook off while it shows the stored transition.
    FAniSelector->OnItemSelectedChange = [this](TAniSelector*, TAniSelectorItem* item) {
        if (FCurrentCom && OnLinkAnimateSelected)
            OnLinkAnimateSelected(FCurrentCom, item->AniType());
    };
    // Resizes of the host reach eventFilter this way, which wraps the icons to the new width.
    FAniHost->installEventFilter(this);
    editColumn->addWidget(FAniHost);
    FLinkPropPanel = TVellPropPanelBase::CreateLinkPanel(FLinkEditArea);
    FLinkPropPanel->Initia();
    editColumn->addWidget(FLinkPropPanel);
    column->addWidget(FLinkEditArea);
    column->addStretch(1);
    FPageChooser = new TTargetPageSelector(this);
    FPageChooser->OnSelected = [this] { ChooseTarget(FPageChooser->SelectedPage()); };
    // Undoes the setDown(true) of ShowPageChooser.
    FPageChooser->OnClosed = [this] { FTargetField->setDown(false); };
    // Must come after the widgets are built: it writes to the label, the buttons, the list's
    // handles, the link property panel and the target field without testing them for null.
    ResetPropTitleString();

    // The target field is brought up to date before the owner is told, so a handler finds the
    // panel already showing the new link.
    connect(FLinkList, &QListWidget::currentRowChanged, this, [this](int row) {
        UpdateTarget();
        if (OnCurrentLinkChanged)
            OnCurrentLinkChanged(row);
    });
    connect(FTargetField, &QPushButton::clicked, this, [this] { ShowPageChooser(); });
    connect(FBtnRemove, &QPushButton::clicked, this, [this] { RemoveTarget(); });
    connect(FBtnBack, &QPushButton::clicked, this, [this] { CreateGoBackLink(); });
    connect(FBtnNewPage, &QPushButton::clicked, this, [this] { CreateNewPageFromLink(); });
    connect(FBtnSkip, &QPushButton::clicked, this, [this] { SkipToTargetPage(); });
    FLinkList->OnLinkDropped = [this](int from, int to) { DropLinkOnRow(from, to); };
}

// Handles already in the list are given the new text here; those added later fetch it in their
// constructor. UpdateTarget runs last because the target field may itself hold a translated
// message.
void TPageLinkPanel::ResetPropTitleString()
{
    FLabTitle->setText(MessageText(TVellMessageID::msgTarget));
    FBtnRemove->setToolTip(MessageText(TVellMessageID::msgPageLinkRemove));
    FBtnNewPage->setToolTip(MessageText(TVellMessageID::msgPageLinkCreateNewPage));
    FBtnSkip->setToolTip(MessageText(TVellMessageID::msgPageLinkSkipToPage));
    FBtnBack->setToolTip(MessageText(TVellMessageID::msgPageLinkCreateBackLink));
    for (TLinkListDragButton* handle : FLinkList->DragButtons())
        handle->setToolTip(MessageText(TVellMessageID::msgInteractionDragHereSetTarget));
    FLinkPropPanel->ResetPropTitleString();
    UpdateTarget();
}

QListWidget* TPageLinkPanel::LinkList() const
{
    return FLinkList;
}

const QList<TLinkListDragButton*>& TPageLinkPanel::LinkDragButtons() const
{
    return FLinkList->DragButtons();
}

void TPageLinkPanel::SetLinkEditVisible(bool visible)
{
    FLinkEditArea->setVisible(visible);
}

void TPageLinkPanel::EnableLinkTools(bool enabled)
{
    for (QWidget* tool : {static_cast<QWidget*>(FTargetField), static_cast<QWidget*>(FBtnBack),
                          static_cast<QWidget*>(FBtnRemove), static_cast<QWidget*>(FBtnNewPage),
                          static_cast<QWidget*>(FBtnSkip)})
        tool->setEnabled(enabled);
}

void TPageLinkPanel::LoadProperties(TVellPage* page, const QList<TVellComponent*>& coms)
{
    {
        // A fill is no change of the current link.
        const QSignalBlocker quiet(FLinkList);
        FLinkList->ClearRows();
    }
    FCurrentPage = page;
    // While this is null, CurrentLinkIndex gives -1 and the link actions do nothing. It is set
    // again only once the selection has proved to be a single link source.
    FCurrentCom = nullptr;
    // The tests run from left to right, so the component is asked only when there is exactly one.
    // Links() is checked for null here, which lets the other methods use FCurrentCom->Links()
    // without a test of their own.
    const bool single = page && coms.size() == 1 && coms.first()->IsSupportSetAsSource() && coms.first()->Links();
    // Independent of single: several components that can all be link sources have no list, but
    // they still share the link property panel.
    const bool editable = IsLinkEditable(coms);
    FLinkList->setVisible(single);
    EnableLinkTools(single && editable);
    FLinkPropPanel->setVisible(editable);
    if (editable) {
        // An EPlainError is logged and goes no further, so the list, the target and the transition
        // picker are still brought up to date for the new selection.
        try {
            FLinkPropPanel->LoadProperties(coms);
        } catch (const EPlainError& error) {
            TLogger::GetInstance()->Error(QString::fromUtf8(error.what()));
        }
    }
    // Web and desktop pages change without a transition: its timing and
    // its picker have nothing to act on there.
    const bool moves = IsMobilePlatform();
    // Runs after the property panel has loaded, so the platform has the last word on these
    // editors. A timing without a row or without an editor is passed over.
    for (const char* timing : {"LinkAniAutoDelay", "LinkAniDuration"})
        if (TPropLayout* row = FLinkPropPanel->FindRow(QLatin1String(timing)); row && row->Editor())
            row->Editor()->setEnabled(moves);
    FAniHost->setVisible(moves && editable);
    if (!single) {
        // With no current component this puts the information message in the target field in place
        // of the former target.
        UpdateTarget();
        return;
    }
    FCurrentCom = coms.first();
    int count = FCurrentCom->Links()->Count();
    auto* textCom = dynamic_cast<TVellTextComponent*>(FCurrentCom);
    // Several links of a text component are matched to its items, so 5 links and 3 items give 3
    // rows. The limit also keeps Items().at(i) below in range.
    if (count > 1 && textCom)
        count = std::min(count, int(textCom->Items().size()));
    {
        const QSignalBlocker quiet(FLinkList);
        for (int i = 0; i < count; ++i) {
            QString title = FCurrentCom->DisplayName();
            if (count > 1)
                title = textCom ? textCom->Items().at(i) : title + QLatin1Char(' ') + QString::number(i + 1);
            FLinkList->AddRow(OneLineTitle(title), i);
        }
    }
    // Fits the rows up to six, plus 2 pixels: 3 links give 20 * 3 + 2 = 62, and 10 links give 122,
    // with the others reached by scrolling.
    FLinkList->setFixedHeight(LinkRowHeight * std::min(count, LinkRowsShown) + 2);
    LoadAniSelector();
    // Signals are on again here, so choosing the first row reaches OnCurrentLinkChanged. Without
    // rows the current row stays -1 and no signal comes, hence the direct UpdateTarget after it.
    FLinkList->setCurrentRow(count > 0 ? 0 : -1);
    UpdateTarget();
}

// A content panel shows the pages its layers include; run mode follows
// those, never a link of the panel itself, so a target set here would lead
// nowhere.
bool TPageLinkPanel::IsLinkEditable(const QList<TVellComponent*>& coms)
{
    // The test for an empty list is needed because all_of is true for an empty range.
    return !coms.isEmpty() && std::all_of(coms.begin(), coms.end(), [](TVellComponent* com) {
        return com->IsSupportSetAsSource() && !dynamic_cast<TVellContentPanel*>(com);
    });
}

int TPageLinkPanel::LinkCount() const
{
    return FLinkList->count();
}

int TPageLinkPanel::CurrentLinkIndex() const
{
    // Rows are added in link order from 0, so the current row is the link index.
    return FCurrentCom ? FLinkList->currentRow() : -1;
}

void TPageLinkPanel::SetCurrentLinkIndex(int index)
{
    FLinkList->setCurrentRow(index);
}

void TPageLinkPanel::SetProjectManager(TProjectManager* manager)
{
    FProjectManager = manager;
    FPageChooser->SetProjectManager(manager);
}

TVellPage* TPageLinkPanel::FindPage(const QString& id) const
{
    if (id.isEmpty())
        return nullptr;
    // A PageSource that is set is the only place searched: a page it does not list is not looked
    // for in the project's document.
    if (!PageSource) {
        TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
        return document ? document->FindPageByID(id) : nullptr;
    }
    for (TVellPage* page : PageSource())
        if (page->ID() == id)
            return page;
    return nullptr;
}

// Reads the target afresh from the component. Without a page or component the field shows the
// information message; without a current row, or when the target's ID matches no page that can be
// found, it shows the text for none.
void TPageLinkPanel::UpdateTarget()
{
    if (!FCurrentPage || !FCurrentCom) {
        FTargetField->setText(MessageText(TVellMessageID::msgPageLinkErrorInformation));
        FTargetField->setToolTip(QString());
        return;
    }
    const int index = CurrentLinkIndex();
    TVellPage* target = index >= 0 ? FindPage(FCurrentCom->Links()->TargetPageID(index)) : nullptr;
    FTargetField->setText(target ? target->Title() : MessageText(TVellMessageID::msgNone));
    FTargetField->setToolTip(target ? target->Title() : QString());
}

void TPageLinkPanel::ShowPageChooser()
{
    // A chooser that is already open is left as it is. The target is marked before the popup, so
    // the chooser opens with it known.
    const int index = CurrentLinkIndex();
    if (!FCurrentCom || index < 0 || FPageChooser->isVisible())
        return;
    FPageChooser->SetCurrentPageID(FCurrentCom->Links()->TargetPageID(index));
    // The field stays pressed while its chooser is open.
    FTargetField->setDown(true);
    FPageChooser->Popup(*FTargetField, width());
}

void TPageLinkPanel::ChooseTarget(TVellPage* page)
{
    const int index = CurrentLinkIndex();
    // A null page stops here because OnTargetLinkSelected takes null as a wish to remove the
    // target; only RemoveTarget sends that.
    if (!FCurrentCom || index < 0 || !page || page->ID() == FCurrentCom->Links()->TargetPageID(index))
        return;
    // Shown at once, before the request. UpdateTarget then puts back the component's own target if
    // the request changed nothing.
    FTargetField->setText(page->Title());
    if (OnTargetLinkSelected)
        OnTargetLinkSelected(FCurrentCom, index, page);
    UpdateTarget();
}

void TPageLinkPanel::RemoveTarget()
{
    const int index = CurrentLinkIndex();
    if (!FCurrentCom || index < 0)
        return;
    FTargetField->setText(MessageText(TVellMessageID::msgNone));
    if (OnTargetLinkSelected)
        OnTargetLinkSelected(FCurrentCom, index, nullptr);
    UpdateTarget();
}

void TPageLinkPanel::CreateGoBackLink()
{
    // The request needs a component and a current row, but the target field is refreshed either
    // way.
    const int index = CurrentLinkIndex();
    if (FCurrentCom && index >= 0 && OnCreateGoBackLink)
        OnCreateGoBackLink(FCurrentCom, index);
    UpdateTarget();
}

void TPageLinkPanel::CreateNewPageFromLink()
{
    const int index = CurrentLinkIndex();
    if (FCurrentCom && index >= 0 && OnCreateNewPageFromLink)
        OnCreateNewPageFromLink(FCurrentCom->ID(), index);
    UpdateTarget();
}

void TPageLinkPanel::SkipToTargetPage()
{
    const int index = CurrentLinkIndex();
    if (!OnSkipToTargetPage || !FCurrentCom || index < 0 || !FCurrentCom->Links()->IsValid(index))
        return;
    // Both IDs are copied now, since the current component or row may be another one by the time
    // the timer fires. With the panel as its context, the call is dropped if the panel is
    // destroyed first, and the hook is tested again because it may have been cleared.
    const QString comID = FCurrentCom->ID();
    const QString pageID = FCurrentCom->Links()->TargetPageID(index);
    // Opening a page reloads this panel: not while its button is being clicked.
    QTimer::singleShot(0, this, [this, comID, pageID] {
        if (OnSkipToTargetPage)
            OnSkipToTargetPage(comID, pageID);
    });
}

void TPageLinkPanel::DropLinkOnRow(int fromRow, int toRow)
{
    // Both rows must exist in the list as it is now, and a drop on the same row asks for nothing.
    if (!FCurrentCom || fromRow == toRow || fromRow < 0 || toRow < 0 || fromRow >= LinkCount() ||
        toRow >= LinkCount())
        return;
    if (OnMoveLinkTarget)
        OnMoveLinkTarget(FCurrentCom, fromRow, toRow);
    // The selection follows the target: after dropping row 0 on row 2, row 2 is current. If row 2
    // was current already, no row change is signalled, so UpdateTarget is called as well.
    SetCurrentLinkIndex(toRow);
    UpdateTarget();
}

// A page without a document, or no page at all, counts as web and so has no transitions.
bool TPageLinkPanel::IsMobilePlatform() const
{
    const TVellPageDocument* document = FCurrentPage ? FCurrentPage->PageDocument() : nullptr;
    const TVellPlatform platform = document ? document->VellPlatform() : TVellPlatform::MtWeb;
    return platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad;
}

void TPageLinkPanel::FitAniSelector()
{
    // Before its first layout the host has no width of its own yet; the
    // layout's first width then comes as a resize.
    const bool laidOut = FAniHost->testAttribute(Qt::WA_Resized);
    // Never narrower than one icon. 180 stands in until the layout has given a width.
    const int width = laidOut ? std::max(FAniHost->width(), TAniSelector::ItemSide) : 180;
    // The width must be set first, as the height needed depends on how many icons fit in a row.
    // The host then takes that height plus 2, and the selector is stretched to fill it.
    FAniSelector->SetSize(QSizeF(width, TAniSelector::ItemSide));
    FAniHost->setFixedHeight(int(FAniSelector->NeededHeight()) + 2);
    FAniSelector->SetSize(QSizeF(width, FAniHost->height()));
}

// FitAniSelector changes the host's height, which brings another resize here. Only a changed width
// counts, so that resize does not start the fitting again.
bool TPageLinkPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The icons wrap to the width the panel gives them, so a new width may
    // need another number of rows.
    if (watched == FAniHost && event->type() == QEvent::Resize
        && static_cast<QResizeEvent*>(event)->oldSize().width() != FAniHost->width())
        FitAniSelector();
    return QWidget::eventFilter(watched, event);
}

void TPageLinkPanel::LoadAniSelector()
{
    const bool moves = IsMobilePlatform();
    // Rebuilt only when the offer changes, so that a hover survives a reload.
    const TVellLinkAnimateTypes offer = TVellLinkAnimateTypes::FromBits(moves ? 2047 : 1);
    // A picker without items is filled even when its Data() already equals the offer. The mask
    // 2047 has the lowest eleven bits set, the mask 1 only the lowest.
    if (FAniSelector->Data() != offer || FAniSelector->Items().empty())
        FAniSelector->SetData(offer);
    FitAniSelector();
    const IVellComLinks* links = FCurrentCom ? FCurrentCom->Links() : nullptr;
    const TVellLinkAnimateType type = links ? links->Animate() : TVellLinkAnimateType::AmNone;
    // Showing the component's transition is no pick of the user's.
    auto told = std::exchange(FAniSelector->OnItemSelectedChange, nullptr);
    // AmIris is shown as AmNone. The component keeps its own value, because the hook is off and
    // nothing is reported.
    FAniSelector->SetAniType(type == TVellLinkAnimateType::AmIris ? TVellLinkAnimateType::AmNone : type);
    FAniSelector->OnItemSelectedChange = std::move(told);
}
