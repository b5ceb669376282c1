/*
 * Builds the project side panel: a toolbar over an area holding a page search box, plus a pop-up
 * of page status colours. Most buttons pass a command to the project's tree or to a callback and
 * then have SetButtonEnabledState ask the tree again what is possible. SetProjectManager connects
 * a project; AfterCreateProjectAction then brings the check marks and the toolbar offer in line
 * with its document. Checkable buttons hold the state themselves, and their handlers carry it to
 * the document, the options or the trash. An event filter on the search box, the pop-up and the
 * tree keeps search data, check marks and enabled states current.
 */
#include "ui/panels/FrameProjectPanel.h"

#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "platform/rtl/TMessageManager.h"
#include "ui/controls/UPopupPlacement.h"
#include "base/core/Error.h"
#include "base/core/SystemUtils.h"
#include "ui/controls/QxPanel.h"
#include "ui/controls/QxSearchEdit.h"
#include "ui/controls/UToast.h"
#include "base/utils/USysUtils.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellDocumentParams.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UVellProjectTree.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The colours of the status pop-up, top to bottom, with the status each
// one stands for.
struct TStatusBar {
    // Becomes the object name of the colour's button in BuildStatusPopup.
    const char* Name;
    QRgb Color;
    TVellPageStatus Status;
};
// The rows appear in this order, and the pop-up's fixed height is worked out for six of them, so
// another row needs a taller pop-up as well: seven would take 180 pixels.
const TStatusBar StatusBars[] = {
    {"Rect_PageStatusGray", 0xFF999999, TVellPageStatus::psGray},
    {"Rect_PageStatusBlue", 0xFF0E98D3, TVellPageStatus::psBlue},
    {"Rect_PageStatusGreen", 0xFF66CC99, TVellPageStatus::psGreen},
    {"Rect_PageStatusRed", 0xFFE85C00, TVellPageStatus::psRed},
    {"Rect_PageStatusWhite", 0xFFFFFFFF, TVellPageStatus::psWhite},
    {"Rect_PageStatusYellow", 0xFFE4BA0E, TVellPageStatus::psYellow},
};

// Keeps the tooltip and the bar's drop-down entry on the same words; setting the tooltip alone
// would leave the entry with its former text.
void SetButtonText(QToolButton* button, const QString& text)
{
    button->setToolTip(text);
    // The words of the button's entry when the bar has no room for it.
    button->setProperty("TagString", text);
}

} // namespace

// ---- Search data.

ISearchDataPtr TProjectSearchAdapter::GetItem(int index) const
{
    // An index outside the list yields a null pointer, so a stale index from the search box does
    // not read past the end. The check on the lower bound comes before the cast to size_t, which
    // would turn -1 into a huge number.
    return index >= 0 && index < int(FList.size()) ? FList[size_t(index)] : nullptr;
}

// Rebuilds the list from the document's pages as they are now. The entries are copies of titles
// and paths, so pages renamed or added later show up only after the next call; eventFilter makes
// one each time the search box gains focus.
void TProjectSearchAdapter::RefreshAdapter(TProjectManager* manager)
{
    // Emptied before the document is looked for, so that without a project no pages of the
    // previous one remain to be found.
    CleanAdapter();
    TVellAbstractDocument* document = manager ? manager->Document() : nullptr;
    if (!document)
        return;
    const bool isChinese = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese;
    document->TraverseAllPages([this, isChinese](TVellPage* page) {
        QString content = page->Title();
        // In the Chinese locale the match text is the title, a comma and the pinyin initials of
        // the title, so a page can also be found by typing Latin letters. The tree path is handed
        // over separately and is not part of this text.
        if (isChinese)
            content += QStringLiteral(",") + TextToPinyinInitials(page->Title());
        FList.push_back(std::make_shared<TSearchData>(page->ID(), page->GetTreePath(QStringLiteral("/")), content));
    });
}

// ---- The panel.

TFrame_ProjectPanel::TFrame_ProjectPanel(QWidget* owner) : QWidget(owner), FAdapter(std::make_shared<TProjectSearchAdapter>())
{
    // Children are created before anything that touches them: LoadLanguageTexts,
    // SetLibsExpandState and SetButtonEnabledState near the end use the buttons and the search box
    // without null checks.
    setObjectName(QStringLiteral("Frame_ProjectPanel"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    Pnl_ProjectToolbar = new QWidget(this);
    Pnl_ProjectToolbar->setObjectName(QStringLiteral("Pnl_ProjectToolbar"));
    Pnl_ProjectToolbar->setAttribute(Qt::WA_StyledBackground);
    // The selector matches the object name set above, so the two must change together. It also
    // keeps the grey off the child widgets, which a rule without a selector would reach.
    Pnl_ProjectToolbar->setStyleSheet(QStringLiteral("#Pnl_ProjectToolbar { background: #D9D9D9; }"));
    Pnl_ProjectToolbar->setFixedHeight(24);
    auto* bar = new QHBoxLayout(Pnl_ProjectToolbar);
    bar->setContentsMargins(2, 0, 2, 0);
    bar->setSpacing(0);
    column->addWidget(Pnl_ProjectToolbar);
    // The buttons sit on a bar of their own: whatever a narrowed panel has
    // no room for is offered behind the bar's "more" button.
    QxPanel1 = new TQxPanel(Pnl_ProjectToolbar);
    QxPanel1->setObjectName(QStringLiteral("QxPanel1"));
    QxPanel1->setFixedHeight(24);
    // With an ignored width the layout may squeeze the bar below the width its buttons ask for,
    // which is what lets the panel become narrow.
    QxPanel1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    bar->addWidget(QxPanel1, 1);

    Btn_NewPage = AddToolButton("Btn_NewPage", QStringLiteral("+"), false);
    BtnNewFolder = AddToolButton("BtnNewFolder", QStringLiteral("\u25A4"), false);
    Btn_ProjectMoveDown = AddToolButton("Btn_ProjectMoveDown", QStringLiteral("\u2193"), false);
    Btn_ProjectMoveUp = AddToolButton("Btn_ProjectMoveUp", QStringLiteral("\u2191"), false);
    Btn_MindMap = AddToolButton("Btn_MindMap", QStringLiteral("\u2740"), false);
    Btn_Search = AddToolButton("Btn_Search", QStringLiteral("\u2315"), true);
    Btn_ChangePageStatus = AddToolButton("Btn_ChangePageStatus", QStringLiteral("\u25CF"), true);
    Btn_Contributors = AddToolButton("Btn_Contributors", QStringLiteral("\u263A"), false);
    Btn_PageTemplate = AddToolButton("Btn_PageTemplate", QStringLiteral("\u25A6"), false);
    Btn_ShowIndexTitle = AddToolButton("Btn_ShowIndexTitle", QStringLiteral("#"), true);
    Btn_HideNode = AddToolButton("Btn_HideNode", QStringLiteral("\u25CC"), true);
    Btn_ShowPageTrash = AddToolButton("Btn_ShowPageTrash", QStringLiteral("\u2672"), true);
    Btn_PreviousPage = AddToolButton("Btn_PreviousPage", QStringLiteral("\u2039"), false);
    Btn_NextPage = AddToolButton("Btn_NextPage", QStringLiteral("\u203A"), false);
    // Comes after the last AddToolButton call, so that the order recorded covers the complete set.
    // Rect_Layout is made afterwards on the toolbar itself and stays outside the bar's overflow.
    QxPanel1->RecordDesignOrder();
    Rect_Layout = new QToolButton(Pnl_ProjectToolbar);
    Rect_Layout->setObjectName(QStringLiteral("Rect_Layout"));
    Rect_Layout->setFixedSize(15, 15);
    Rect_Layout->setAutoRaise(true);
    bar->addWidget(Rect_Layout);

    Lay_Tree = new QWidget(this);
    Lay_Tree->setObjectName(QStringLiteral("Lay_Tree"));
    auto* treeColumn = new QVBoxLayout(Lay_Tree);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    treeColumn->setSpacing(0);
    Edt_Search = new TQxSearchEdit(Lay_Tree);
    Edt_Search->setObjectName(QStringLiteral("Edt_Search"));
    Edt_Search->setFixedHeight(22);
    // The box shares the adapter with the panel, so refilling it in Edt_SearchEnter changes what
    // the box searches without setting it again.
    Edt_Search->SetAdapter(FAdapter);
    Edt_Search->SetDropItemHeight(30);
    Edt_Search->SetDropDownCount(10);
    Edt_Search->SetDropBackgoundColor(0xFFF0F0F0);
    Edt_Search->SetDropNavigationBarHeight(50);
    Edt_Search->SetOnSearchResult([this](const ISearchDataPtr& data) { Edt_SearchSearchResult(data); });
    Edt_Search->installEventFilter(this);
    Edt_Search->hide();
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(6, 0, 6, 4);
    searchRow->addWidget(Edt_Search);
    treeColumn->addLayout(searchRow);
    column->addWidget(Lay_Tree, 1);
    BuildStatusPopup();

    // The enabled states are read again after each of these four commands, because a new or moved
    // page changes what the tree allows next, such as moving up from the first place.
    connect(Btn_NewPage, &QToolButton::clicked, this, [this] { FCommands.NewPage(); SetButtonEnabledState(); });
    connect(BtnNewFolder, &QToolButton::clicked, this, [this] { FCommands.NewModule(); SetButtonEnabledState(); });
    connect(Btn_ProjectMoveUp, &QToolButton::clicked, this, [this] { FCommands.MovePrevious(); SetButtonEnabledState(); });
    connect(Btn_ProjectMoveDown, &QToolButton::clicked, this, [this] { FCommands.MoveNext(); SetButtonEnabledState(); });
    connect(Btn_MindMap, &QToolButton::clicked, this, [this] { if (FOnMindMapClick) FOnMindMapClick(); });
    connect(Btn_PageTemplate, &QToolButton::clicked, this, [this] { if (FOnPageTemplateClick) FOnPageTemplateClick(); });
    connect(Btn_Contributors, &QToolButton::clicked, this, [this] { Btn_ContributorsClick(); });
    // Search, page numbers and trash listen to toggled, which also fires when code changes the
    // check mark. SetCheckedAndRun depends on this to apply a state without a click.
    connect(Btn_Search, &QToolButton::toggled, this, [this](bool checked) { Btn_SearchCheckChanged(checked); });
    connect(Btn_ShowIndexTitle, &QToolButton::toggled, this, [this](bool checked) { Btn_ShowIndexTitleCheckChanged(checked); });
    connect(Btn_ShowPageTrash, &QToolButton::toggled, this, [this](bool checked) { Btn_ShowPageTrashCheckChanged(checked); });
    // Listens to clicked, not toggled: OnPageChange and OnPageSelectedChange set this check mark
    // merely to show the state of a node, and with toggled each such update would run the show or
    // hide command.
    connect(Btn_HideNode, &QToolButton::clicked, this, [this] { Btn_HideNodeClick(); });
    connect(Btn_ChangePageStatus, &QToolButton::clicked, this, [this] { Btn_ChangePageStatusClick(); });
    connect(Btn_PreviousPage, &QToolButton::clicked, this, [this] { PagePrevious(); });
    connect(Btn_NextPage, &QToolButton::clicked, this, [this] { PageNext(); });
    connect(Rect_Layout, &QToolButton::clicked, this, [this] {
        // Any state other than esMin goes to esMin, and esMin goes back to esNormal.
        SetLibsExpandState(FLibsExpandState == TLibsExpandState::esMin ? TLibsExpandState::esNormal : TLibsExpandState::esMin);
    });
    LoadLanguageTexts();
    FLanguageSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
            [this](const TLanguageChangedMessage&) { LoadLanguageTexts(); });
    // Passing the current value calls no callback; it only gives the button its first glyph and
    // tooltip.
    SetLibsExpandState(FLibsExpandState);
    // Forced, because the bar has not been laid out yet and an unchanged offer would otherwise
    // return early.
    OfferToolbarButtons(false, true);
    SetButtonEnabledState();
}

// The subscribed lambda captures this panel. Left registered, it would run on a destroyed object
// at the next language change.
TFrame_ProjectPanel::~TFrame_ProjectPanel()
{
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLanguageSubscription);
}

// Needs QxPanel1 to exist, since the bar is the button's parent and owns it. Each button starts at
// the same spot, x 0; its real place comes from the bar's layout.
QToolButton* TFrame_ProjectPanel::AddToolButton(const char* name, const QString& glyph, bool checkable)
{
    auto* button = new QToolButton(QxPanel1);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(glyph);
    button->setFixedSize(24, 20);
    button->move(0, 2);
    button->setAutoRaise(true);
    button->setCheckable(checkable);
    return button;
}

void TFrame_ProjectPanel::BuildStatusPopup()
{
    Popup_ChangePageStatus = new QFrame(this, Qt::Popup);
    Popup_ChangePageStatus->setObjectName(QStringLiteral("Popup_ChangePageStatus"));
    // Fits the six colours exactly: 6 rows of 20, 5 gaps of 4 and margins of 8 above and below
    // give 120 + 20 + 16 = 156; the width is 84 + 16 = 100.
    Popup_ChangePageStatus->setFixedSize(100, 156);
    Popup_ChangePageStatus->setStyleSheet(QStringLiteral("#Popup_ChangePageStatus { background: #F3F3F1; }"));
    auto* column = new QVBoxLayout(Popup_ChangePageStatus);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(4);
    for (const TStatusBar& bar : StatusBars) {
        auto* rect = new QToolButton(Popup_ChangePageStatus);
        rect->setObjectName(QString::fromLatin1(bar.Name));
        rect->setFixedSize(84, 20);
        // QColor drops the alpha byte here and name() gives the form a style sheet takes, so
        // 0xFF0E98D3 becomes #0e98d3.
        rect->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #CCCCCC;").arg(QColor(bar.Color).name()));
        const int status = int(bar.Status);
        connect(rect, &QToolButton::clicked, this, [this, status] { OnPageStatusChange(status); });
        column->addWidget(rect);
    }
    // Lets eventFilter see the pop-up close, including when a click elsewhere closes it and no
    // handler of the panel runs.
    Popup_ChangePageStatus->installEventFilter(this);
}

// Null without a manager, without a display, or when the display is of another kind than
// TVellProjectTree; callers have to test the result. It is looked up on each call and so follows
// the manager's current display.
TVellProjectTree* TFrame_ProjectPanel::Tree() const
{
    return FProjectManager ? dynamic_cast<TVellProjectTree*>(FProjectManager->Display()) : nullptr;
}

// Only the source that set the manager last can clear it. If A sets one, then B sets another, a
// late call from A finds B in FManagerSource and leaves B's project in place.
void TFrame_ProjectPanel::ForgetProjectManager(const QObject* source)
{
    if (source == FManagerSource)
        SetProjectManager(nullptr);
}

// Switches the panel and its command object to the manager together, so that both act on the same
// project; null disconnects them. Buttons are not refreshed here: that takes
// AfterCreateProjectAction or SetButtonEnabledState.
void TFrame_ProjectPanel::SetProjectManager(TProjectManager* manager, const QObject* source)
{
    FManagerSource = source;
    FProjectManager = manager;
    FCommands.ProjectManager = manager;
    if (FWatchedTree)
        FWatchedTree->removeEventFilter(this);
    // Read only after FProjectManager is replaced, since Tree() goes through it; the filter above
    // had to be removed while FWatchedTree still named the former tree.
    FWatchedTree = Tree();
    if (FWatchedTree) {
        FWatchedTree->installEventFilter(this);
        // In a scroll area mouse events arrive at the viewport, while keys go to the widget
        // itself. With a filter on the tree alone, clicks on pages would not refresh the toolbar.
        static_cast<QAbstractScrollArea*>(FWatchedTree.data())->viewport()->installEventFilter(this);
    }
}

// Runs from the constructor and again on each language change, so a text set anywhere else would
// keep the old language. Texts that depend on a state are left to UpdateCheckTexts at the end.
void TFrame_ProjectPanel::LoadLanguageTexts()
{
    Edt_Search->SetPromptText(MessageText(TVellMessageID::msgSearch));
    SetButtonText(Btn_NewPage, MessageText(TVellMessageID::msgProjectNewPage) + QStringLiteral("(Ctrl+Enter)"));
    SetButtonText(BtnNewFolder, MessageText(TVellMessageID::msgProjectNewModule) + QStringLiteral("(Shift+Ctrl+Enter)"));
    SetButtonText(Btn_ProjectMoveUp, MessageText(TVellMessageID::msgProjectMoveUp));
    SetButtonText(Btn_ProjectMoveDown, MessageText(TVellMessageID::msgProjectMoveDown));
    SetButtonText(Btn_ChangePageStatus, MessageText(TVellMessageID::msgProjectPageTag));
    SetButtonText(Btn_Search, MessageText(TVellMessageID::msgSearch));
    SetButtonText(Btn_Contributors, MessageText(TVellMessageID::msgProjectManageMembers));
    SetButtonText(Btn_PageTemplate, MessageText(TVellMessageID::msgProjectPageFromTemplates));
    SetButtonText(Btn_PreviousPage, MessageText(TVellMessageID::msgBack));
    SetButtonText(Btn_NextPage, MessageText(TVellMessageID::msgForward));
    Btn_MindMap->setProperty("TagString", MessageText(TVellMessageID::msgProjectMindMapDesignMode));
    UpdateCheckTexts();
}

// The words name what the next click will do, not the present state: with Btn_HideNode checked,
// meaning hidden, the text offers to show the page. It has to run after each change of these check
// marks or of the expand state.
void TFrame_ProjectPanel::UpdateCheckTexts()
{
    SetButtonText(Btn_HideNode, MessageText(Btn_HideNode->isChecked() ? TVellMessageID::msgProjectShowCurrentPage
                                                       : TVellMessageID::msgProjectHideCurrentPage));
    SetButtonText(Btn_ShowIndexTitle,
                  MessageText(Btn_ShowIndexTitle->isChecked() ? TVellMessageID::msgProjectHidePageNumbers
                                                            : TVellMessageID::msgProjectShowPageNumbers));
    SetButtonText(Btn_ShowPageTrash,
                  MessageText(Btn_ShowPageTrash->isChecked() ? TVellMessageID::msgProjectHidePageTrash
                                                           : TVellMessageID::msgProjectShowPageTrash));
    Rect_Layout->setToolTip(MessageText(FLibsExpandState == TLibsExpandState::esMin ? TVellMessageID::msgRestore
                                                                                : TVellMessageID::msgMaximize));
}

void TFrame_ProjectPanel::SetLibsExpandState(TLibsExpandState value)
{
    // The callback runs only on a real change and after the field is stored, so a handler that
    // reads the state back gets the new value. Glyph and texts below are refreshed either way.
    if (value != FLibsExpandState) {
        FLibsExpandState = value;
        if (FOnLibsExpandChange)
            FOnLibsExpandChange(value);
    }
    Rect_Layout->setText(value == TLibsExpandState::esMin ? QStringLiteral("\u25A1") : QStringLiteral("\u2013"));
    UpdateCheckTexts();
}

// ---- State from the project.

void TFrame_ProjectPanel::SetCheckedAndRun(QToolButton* button, bool checked)
{
    // setChecked emits toggled only when the state changes. For a state already in place the
    // signal is emitted by hand, so the handler runs once in both cases; otherwise a new project
    // whose flag equals the old one's would not be told.
    if (button->isChecked() == checked)
        Q_EMIT button->toggled(checked);
    else
        button->setChecked(checked);
}

// Takes the toolbar's state from the project just connected, so SetProjectManager must come first.
// Without a tree or document it falls back to unchecked marks for the page buttons.
void TFrame_ProjectPanel::AfterCreateProjectAction()
{
    TVellProjectTree* tree = Tree();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    SetCheckedAndRun(Btn_Search, AppOption()->Project()->IsShowPageQuickSearch);
    // Plain setChecked is enough, since this button's command hangs on clicked. The check mark is
    // set when the tree cannot show the node, and its text follows with UpdateCheckTexts below.
    Btn_HideNode->setChecked(tree && !tree->CanExecuteAction(TProjectAction::paShowNode));
    SetCheckedAndRun(Btn_ShowIndexTitle, document && document->IsShowIndexTitle());
    if (ITrashDisplay* trash = FProjectManager ? FProjectManager->TrashDisplay() : nullptr)
        trash->RegisterCloseCallback([this] { Btn_ShowPageTrash->setChecked(false); });
    // Also runs the handler if the button is already off, so a trash view left open by the display
    // is hidden to match it.
    SetCheckedAndRun(Btn_ShowPageTrash, false);
    UpdateCheckTexts();
    OfferToolbarButtons(document && document->IsTeamProject(), true);
    SetButtonEnabledState();
}

// The members button belongs to team projects, the mind map to the others
// (and only where a window answers it); the bar lays itself out again only
// when that changes, or when asked to.
void TFrame_ProjectPanel::OfferToolbarButtons(bool isTeam, bool force)
{
    // Packs both conditions into one number for comparison: a team project gives 1, a mind map
    // handler 2, both together 3. A handler set later is noticed the same way at the next call.
    const int offer = (isTeam ? 1 : 0) | (FOnMindMapClick ? 2 : 0);
    if (!force && offer == FToolbarOffer)
        return;
    FToolbarOffer = offer;
    const bool mindMap = !isTeam && FOnMindMapClick;
    // The filter is asked per button and answers whether it is offered. With both conditions true
    // (3), the members button is offered and the mind map is not, because a team project rules it
    // out.
    QxPanel1->RefreshControlList([this, isTeam, mindMap](QWidget* button) {
        if (button == Btn_Contributors)
            return isTeam;
        return button != Btn_MindMap || mindMap;
    });
}

// The one place that derives the enabled states from tree, document and manager; commands,
// navigation and tree events all end here. Without a tree each action counts as impossible, so the
// buttons that depend on it are disabled.
void TFrame_ProjectPanel::SetButtonEnabledState()
{
    // A project made a team project while open offers the team's button too.
    if (TVellAbstractDocument* project = FProjectManager ? FProjectManager->Document() : nullptr)
        OfferToolbarButtons(project->IsTeamProject(), false);
    TVellProjectTree* tree = Tree();
    const auto can = [tree](TProjectAction action) { return tree && tree->CanExecuteAction(action); };
    Btn_NewPage->setEnabled(can(TProjectAction::paNewPage));
    BtnNewFolder->setEnabled(can(TProjectAction::paNewModule));
    Btn_ProjectMoveUp->setEnabled(can(TProjectAction::paMovePrivious));
    Btn_ProjectMoveDown->setEnabled(can(TProjectAction::paMoveNext));
    Btn_ChangePageStatus->setEnabled(can(TProjectAction::paChangePageStatus));
    // Hiding has no query of its own here: it is available exactly when the page status may be
    // changed.
    Btn_HideNode->setEnabled(Btn_ChangePageStatus->isEnabled());
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    // Without a document the platform counts as web, which keeps the template button disabled: it
    // needs a mobile or pad project, a handler and a tree that accepts the import.
    const auto platform = document ? document->ProjectParam().Params.VellPlatform : TVellPlatform::MtWeb;
    Btn_PageTemplate->setEnabled(FOnPageTemplateClick && can(TProjectAction::paImportFragment) &&
                                 (platform == TVellPlatform::MtMobile || platform == TVellPlatform::MtPad));
    Btn_PreviousPage->setEnabled(tree && tree->PageNavigation().CanPrevious());
    Btn_NextPage->setEnabled(tree && tree->PageNavigation().CanNext());
    Btn_ShowIndexTitle->setEnabled(document != nullptr);
    Btn_ShowPageTrash->setEnabled(FProjectManager && FProjectManager->TrashDisplay());
    Btn_Search->setEnabled(document != nullptr);
}

// Shows the state of the page just opened without running a command. A null node leaves the button
// as it was.
void TFrame_ProjectPanel::OnPageChange(TVellAbstractNode* node)
{
    if (!node)
        return;
    // The main module's node cannot be hidden from here, so the button is switched off and its
    // check mark cleared, whatever the node reports.
    if (node->NodeDataType() == TNodeDataType::ndtMainModuleData) {
        Btn_HideNode->setEnabled(false);
        Btn_HideNode->setChecked(false);
    } else {
        Btn_HideNode->setChecked(!node->IsShowNode());
    }
    UpdateCheckTexts();
}

// The button is checked only when every selected node is hidden. With two hidden and one shown it
// stays off, so the next click checks it and asks to hide the whole selection. An empty selection
// keeps the last state.
void TFrame_ProjectPanel::OnPageSelectedChange(const QList<TVellAbstractNode*>& nodes)
{
    if (nodes.isEmpty())
        return;
    bool anyShown = false;
    for (TVellAbstractNode* node : nodes)
        anyShown = anyShown || node->IsShowNode();
    Btn_HideNode->setChecked(!anyShown);
    UpdateCheckTexts();
}

// ---- Commands.

void TFrame_ProjectPanel::PageNext()
{
    // Asks the tree again instead of relying on the button being enabled, as the history may have
    // changed since the last refresh.
    if (TVellProjectTree* tree = Tree(); tree && tree->PageNavigation().CanNext())
        tree->OpenNextPage();
    SetButtonEnabledState();
}

void TFrame_ProjectPanel::PagePrevious()
{
    if (TVellProjectTree* tree = Tree(); tree && tree->PageNavigation().CanPrevious())
        tree->OpenPreviousPage();
    SetButtonEnabledState();
}

void TFrame_ProjectPanel::OnPageStatusChange(int statusValue)
{
    // The statuses run from psWhite, the lowest, to psGray, the highest. A number outside that
    // range is reported as an error before it can reach the tree.
    if (statusValue < int(TVellPageStatus::psWhite) || statusValue > int(TVellPageStatus::psGray))
        RaiseUnknownError();
    if (TVellProjectTree* tree = Tree())
        tree->ExecuteAction(TProjectAction::paChangePageStatus, statusValue);
    Popup_ChangePageStatus->hide();
    Btn_ChangePageStatus->setChecked(false);
}

void TFrame_ProjectPanel::Btn_ChangePageStatusClick()
{
    // The click has already flipped the check mark when this runs, so unchecked means the user
    // pressed the button to put the colours away.
    if (!Btn_ChangePageStatus->isChecked()) {
        Popup_ChangePageStatus->hide();
        return;
    }
    // Chosen from the bar's drop-down, the colours open below the "more" button.
    QWidget* anchor = Btn_ChangePageStatus->isVisible() ? static_cast<QWidget*>(Btn_ChangePageStatus) : QxPanel1->MoreButton();
    PopupPlacement::PlaceBeside(*Popup_ChangePageStatus, *anchor, TPopupSide::Below);
    Popup_ChangePageStatus->show();
}

void TFrame_ProjectPanel::Btn_SearchCheckChanged(bool checked)
{
    Edt_Search->setVisible(checked);
    // Focus makes eventFilter refill the search data, so opening the box also brings the list up
    // to date.
    if (checked)
        Edt_Search->setFocus();
    // AfterCreateProjectAction reads this option, so the box opens or stays closed for the next
    // project as the user left it.
    AppOption()->Project()->IsShowPageQuickSearch = checked;
}

void TFrame_ProjectPanel::Btn_ShowIndexTitleCheckChanged(bool checked)
{
    // Before the check for a document, so the words match the check mark even when there is no
    // project to change.
    UpdateCheckTexts();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    // The document gets the flag before the display is told to redraw its page numbers.
    document->SetShowIndexTitle(checked);
    if (IProjectDisplay* display = FProjectManager->Display())
        display->UpdatePageIndexTile();
}

void TFrame_ProjectPanel::Btn_ShowPageTrashCheckChanged(bool checked)
{
    UpdateCheckTexts();
    ITrashDisplay* trash = FProjectManager ? FProjectManager->TrashDisplay() : nullptr;
    if (!trash)
        return;
    // Closing the trash from its own side unchecks the button through the callback registered in
    // AfterCreateProjectAction, and so arrives here as a hide.
    checked ? trash->DisplayTrash() : trash->HideTrash();
}

void TFrame_ProjectPanel::Btn_HideNodeClick()
{
    // Checked means "hidden": the page is shown when the button goes off.
    FCommands.ShowNode(!Btn_HideNode->isChecked());
    UpdateCheckTexts();
}

void TFrame_ProjectPanel::Btn_ContributorsClick()
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    // Members belong to the project the service knows: one never
    // synchronised has none yet.
    if (document->EnterpriseParams().SyncID().isEmpty()) {
        TToast::ShowToast(MessageText(TVellMessageID::msgEnterpriseProjectTreeCannotLockBySyncHint));
        return;
    }
    if (FOnContributorsClick)
        FOnContributorsClick();
}

void TFrame_ProjectPanel::Edt_SearchEnter()
{
    FAdapter->RefreshAdapter(FProjectManager);
}

void TFrame_ProjectPanel::Edt_SearchSearchResult(const ISearchDataPtr& data)
{
    // A search can end without a hit, or after the project was disconnected; then nothing is
    // opened. The key is the page's ID, as stored by RefreshAdapter.
    if (!data || !FProjectManager || !FProjectManager->Display())
        return;
    FProjectManager->Display()->OpenPage(data->GetKey());
    SetButtonEnabledState();
}

// The search data is made fresh whenever the box is entered; the toolbar
// follows the tree's selection after every click and key.
bool TFrame_ProjectPanel::eventFilter(QObject* watched, QEvent* event)
{
    // The Hide branch unchecks the status button however the pop-up was closed; if it stayed
    // checked, the next click would only uncheck it and show no colours. Events are merely
    // observed here and passed on, so the watched widgets still handle them.
    if (watched == Edt_Search && event->type() == QEvent::FocusIn)
        Edt_SearchEnter();
    else if (watched == Popup_ChangePageStatus && event->type() == QEvent::Hide)
        Btn_ChangePageStatus->setChecked(false);
    else if (FWatchedTree && (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::KeyRelease))
        SetButtonEnabledState();
    return QWidget::eventFilter(watched, event);
}
