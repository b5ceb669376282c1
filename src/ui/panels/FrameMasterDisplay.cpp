/*
 * Shows the project's masters as a grid of thumbnails and lets the user search, place, rename,
 * sort and delete them. Rows and search entries hold only a master's ID, and each action looks the
 * master up in the document again, so a stale row leads to a failed lookup and not to a dangling
 * pointer. Changes are made in the document first, after which RefreshMasters rebuilds the list
 * from it. Mouse and key events reach the panel through eventFilter, which also drives the
 * floating larger picture.
 */
#include "ui/panels/FrameMasterDisplay.h"

#include "ui/controls/QxSearchEdit.h"
#include "base/utils/USysUtils.h"
#include "base/texts/UAlert.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/document/UProjectManager.h"
#include "model/document/UVellDocument.h"
#include "model/document/UVellMasterPage.h"
#include "model/document/UVellModules.h"
#include "model/document/UVellPage.h"
#include "ui/panels/UMasterZoomer.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QVBoxLayout>

// ---- Search data.

ISearchDataPtr TMasterSearchAdapter::GetItem(int index) const
{
    // The negative case is excluded before the cast to size_t, which would turn it into a huge
    // index. With three entries, 0 to 2 are served, and -1 and 3 give null.
    return index >= 0 && index < int(FList.size()) ? FList[size_t(index)] : nullptr;
}

void TMasterSearchAdapter::RefreshAdapters(TProjectManager* manager)
{
    // Emptied before the tests, so without a document or a master module the search has nothing
    // left from an earlier project.
    CleanAdapter();
    TVellAbstractDocument* document = manager ? manager->Document() : nullptr;
    if (!document || !document->MasterModule())
        return;
    const bool isChinese = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese;
    for (TVellAbstractNode* node : document->MasterModule()->GetAllNodes(false, {TNodeDataType::ndtMasterPageData})) {
        // Under the Chinese locale the search text is the title, a comma and the pinyin initials
        // of the title; otherwise it is the title alone. The node's ID goes in first, and
        // SearchResult counts on getting it back from GetKey().
        QString text = node->Title();
        if (isChinese)
            text += QStringLiteral(",") + TextToPinyinInitials(node->Title());
        FList.push_back(std::make_shared<TMasterSearchData>(node->ID(), node->GetTreePath(QStringLiteral("/")), text));
    }
}

// ---- The panel.

TFrame_MasterDisplay::TFrame_MasterDisplay(QWidget* owner, TProjectManager* manager)
    : QWidget(owner), FProjectManager(manager), FAdapter(std::make_shared<TMasterSearchAdapter>())
{
    setObjectName(QStringLiteral("Frame_MasterDisplay"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#Frame_MasterDisplay { background: #FAFAFA; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(8, 2, 2, 2);
    Lab_MasterTitle = new QLabel(MessageText(TVellMessageID::msgMaster), this);
    Lab_MasterTitle->setObjectName(QStringLiteral("Lab_MasterTitle"));
    Lab_MasterTitle->setStyleSheet(QStringLiteral("color: #707070;"));
    titleRow->addWidget(Lab_MasterTitle, 1);
    BtnMasterSort = new QToolButton(this);
    BtnMasterSort->setObjectName(QStringLiteral("BtnMasterSort"));
    BtnMasterSort->setFixedSize(36, 24);
    BtnMasterSort->setAutoRaise(true);
    BtnMasterSort->setArrowType(Qt::DownArrow);
    titleRow->addWidget(BtnMasterSort);
    column->addLayout(titleRow);

    Edt_Search = new TQxSearchEdit(this);
    Edt_Search->setObjectName(QStringLiteral("Edt_Search"));
    Edt_Search->setFixedHeight(22);
    Edt_Search->SetAdapter(FAdapter);
    Edt_Search->SetPromptText(MessageText(TVellMessageID::msgSearch));
    Edt_Search->SetDropItemHeight(30);
    Edt_Search->SetDropDownCount(10);
    Edt_Search->SetDropBackgoundColor(0xFFF0F0F0);
    Edt_Search->SetDropNavigationBarHeight(50);
    Edt_Search->SetOnSearchResult([this](const ISearchDataPtr& data) { SearchResult(data); });
    // Lets eventFilter see the box gain focus, the moment at which the search data is rebuilt.
    Edt_Search->installEventFilter(this);
    auto* searchRow = new QHBoxLayout;
    searchRow->setContentsMargins(6, 4, 6, 6);
    searchRow->addWidget(Edt_Search);
    column->addLayout(searchRow);

    Lst_Master = new TQXListBox(this);
    Lst_Master->setObjectName(QStringLiteral("Lst_Master"));
    // The main window takes rows of lists with this tag dropped on the canvas:
    // a master dragged onto the page places an instance there.
    Lst_Master->setProperty("TagString", QStringLiteral("AutoDrag"));
    Lst_Master->SetDragThumbType(TDragThumbType::TbCenter);
    Lst_Master->setFrameShape(QFrame::NoFrame);
    Lst_Master->setStyleSheet(QStringLiteral("QListWidget { background: #FAFAFA; }"));
    Lst_Master->setViewMode(QListView::IconMode);
    Lst_Master->setGridSize(QSize(ItemSize, ItemSize));
    // Grid and icon both follow ItemSize: the icon is 12 narrower and 34 lower than its cell,
    // which leaves room for the title beneath it.
    Lst_Master->setIconSize(QSize(ItemSize - 12, ItemSize - 34));
    Lst_Master->setResizeMode(QListView::Adjust);
    Lst_Master->setMovement(QListView::Static);
    Lst_Master->setWordWrap(false);
    Lst_Master->setTextElideMode(Qt::ElideRight);
    // No click or key of the list's own opens the editor, since a double-click places the master.
    // editItem() in StartRename works regardless of this setting.
    Lst_Master->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Lst_Master->setContextMenuPolicy(Qt::CustomContextMenu);
    // Two filters are needed, as key events go to the list but pointer events to its viewport.
    Lst_Master->installEventFilter(this);
    // The pointer resting on a master shows its larger picture.
    Lst_Master->setMouseTracking(true);
    // Without tracking, the viewport gets mouse moves only while a button is held down.
    Lst_Master->viewport()->setMouseTracking(true);
    Lst_Master->viewport()->installEventFilter(this);
    column->addWidget(Lst_Master, 1);
    connect(Lst_Master, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* row) { PlaceMaster(MasterOf(row)); });
    // itemChanged comes not only from the user's editing but also from every setData or setFlags
    // during a rebuild. Without the flag, filling the list would run RenameMaster for each row.
    connect(Lst_Master, &QListWidget::itemChanged, this, [this](QListWidgetItem* row) {
        if (!FIsRefreshing)
            RenameMaster(MasterOf(row), row->text());
    });
    connect(Lst_Master, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { Popup_ItemsPopup(at); });

    Popup_Items = new QMenu(this);
    Popup_Items->addAction(MessageText(TVellMessageID::msgRename), this, [this] { StartRename(); })->setObjectName(QStringLiteral("Mem_Rename"));
    Popup_Items->addAction(MessageText(TVellMessageID::msgDelete), this, [this] { DeleteMaster(SelectedMaster()); })
        ->setObjectName(QStringLiteral("Mem_Delete"));
    Popup_Options = new QMenu(this);
    Popup_Options->addAction(MessageText(TVellMessageID::msgSortByName), this, [this] { SetSortType(TAssetSortType::stSortByName); })
        ->setObjectName(QStringLiteral("Mem_SortByName"));
    Popup_Options->addAction(MessageText(TVellMessageID::msgSortByTime), this, [this] { SetSortType(TAssetSortType::stSortByDate); })
        ->setObjectName(QStringLiteral("Mem_SortByDate"));
    // The check marks are brought up to date first, then the menu opens at the button's lower left
    // corner.
    connect(BtnMasterSort, &QToolButton::clicked, this, [this] {
        Popup_OptionsPopup();
        Popup_Options->popup(BtnMasterSort->mapToGlobal(QPoint(0, BtnMasterSort->height())));
    });
}

TFrame_MasterDisplay::~TFrame_MasterDisplay()
{
    // The zoomer is a child of the window, not of this panel, so Qt would not delete it along with
    // the panel.
    delete FMasterZoomer;
}

// The list is rebuilt whole: masters come and go in bursts.
void TFrame_MasterDisplay::RefreshMasters()
{
    // The row under the pointer may be gone.
    if (FMasterZoomer)
        FMasterZoomer->hide();
    // Held up for the whole rebuild, including the property changes on rows already in the list,
    // to keep itemChanged from being taken for a rename.
    FIsRefreshing = true;
    Lst_Master->clear();
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (document && document->MasterModule()) {
        for (TVellMasterPage* master : document->MasterModule()->ToArray()) {
            if (master->IsDeleted())
                continue;
            const QImage thumb = master->Thumb();
            auto* row = new QListWidgetItem(QIcon(QPixmap::fromImage(thumb)), master->Title(), Lst_Master);
            // The key by which MasterOf finds the master again; titles would not do, as they can
            // change.
            row->setData(Qt::UserRole, master->ID());
            // List items are not editable by default, and editItem() needs this flag to open the
            // editor.
            row->setFlags(row->flags() | Qt::ItemIsEditable);
            row->setToolTip(master->Title());
        }
    }
    FIsRefreshing = false;
}

void TFrame_MasterDisplay::SetSearchFocus()
{
    Edt_Search->setFocus();
}

// Gives null for a missing row or document, and the callers accept that, so they can pass the
// result of itemAt() straight in.
TVellMasterPage* TFrame_MasterDisplay::MasterOf(const QListWidgetItem* row) const
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    return row && document ? document->FindMasterByID(row->data(Qt::UserRole).toString()) : nullptr;
}

TVellMasterPage* TFrame_MasterDisplay::SelectedMaster() const
{
    QListWidgetItem* row = Lst_Master->currentItem();
    // A list can have a current item that is not selected, so both are required before an action
    // may touch the master.
    return row && row->isSelected() ? MasterOf(row) : nullptr;
}

// Only announces the wish; whoever handles the project's events makes the instance. Double-clicks
// and search results both come through here, and a null master is ignored.
void TFrame_MasterDisplay::PlaceMaster(TVellMasterPage* master)
{
    if (master && FProjectManager && FProjectManager->Events())
        FProjectManager->Events()->DoProjectCreateMasterEvent(master);
}

void TFrame_MasterDisplay::SearchResult(const ISearchDataPtr& data)
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (data && document)
        PlaceMaster(document->FindMasterByID(data->GetKey()));
}

void TFrame_MasterDisplay::StartRename()
{
    // Opens the editor in the row; the new text comes back through itemChanged to RenameMaster.
    if (QListWidgetItem* row = Lst_Master->currentItem())
        Lst_Master->editItem(row);
}

void TFrame_MasterDisplay::RenameMaster(TVellMasterPage* master, const QString& name)
{
    const QString trimmed = name.trimmed();
    // An empty, unchanged or invalid name is dropped silently. If " Header " is typed for the
    // master "Header", the trimmed text equals the title and nothing is set, yet the refresh below
    // still removes the blanks from the row. That refresh is queued because this runs inside the
    // row's own itemChanged signal, and clearing the list at once would delete the item still in
    // use.
    if (master && !trimmed.isEmpty() && trimmed != master->Title() && IsValidFileName(trimmed, false))
        master->SetTitle(trimmed);
    // The row shows the title the master kept.
    QMetaObject::invokeMethod(this, [this] { RefreshMasters(); }, Qt::QueuedConnection);
}

// Removes a master only when no page refers to it; otherwise it names the pages and deletes
// nothing. The open page is saved first, so that an instance just placed there is counted in
// PageReferences.
void TFrame_MasterDisplay::DeleteMaster(TVellMasterPage* master)
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!master || !document)
        return;
    // The open page's placements count only once they are in the document.
    if (FProjectManager->Display() && FProjectManager->Events())
        FProjectManager->Events()->DoProjectPageChangeEvent(FProjectManager->Display()->GetCurrentOpenPage(),
                                                            TPageChangeMode::PmOnlySave);
    if (master->PageReferences().isEmpty()) {
        document->MasterModule()->RemoveNode(master, true);
        RefreshMasters();
        return;
    }
    QString text = MessageText(TVellMessageID::msgMasterUsedByPages) + QStringLiteral(" \r\n");
    // The keys are page IDs. A page in the trash still holds on to its master, so the trash is
    // searched when the main tree does not have the page. An ID found in neither adds no line to
    // the message, but it still prevents the deletion.
    for (const QString& id : master->PageReferences().keys()) {
        TVellAbstractNode* page = document->MainModule()->FindNodeByID(id);
        if (!page && document->TrashModule())
            page = document->TrashModule()->FindNodeByID(id);
        if (page)
            text += QStringLiteral("\r\n") + page->GetTreePath(QStringLiteral("/"));
    }
    TAlert::Ok(text, MessageText(TVellMessageID::msgMasterCannotRemove));
}

void TFrame_MasterDisplay::SetSortType(TAssetSortType type)
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    if (!document)
        return;
    // The order belongs to the module, not to this list; the rebuild takes it over through
    // ToArray(). FProjectManager needs no test below, since a document was obtained from it.
    document->MasterModule()->SetSortType(type);
    if (IMasterDisplay* masters = FProjectManager->Masters())
        masters->RefreshMasters();
}

void TFrame_MasterDisplay::Popup_OptionsPopup()
{
    TVellAbstractDocument* document = FProjectManager ? FProjectManager->Document() : nullptr;
    // Without a document, sorting by name is shown as the current choice.
    const TAssetSortType current = document ? document->MasterModule()->SortType() : TAssetSortType::stSortByName;
    for (QAction* action : Popup_Options->actions()) {
        // Done at each opening, because a click on a checkable action toggles its mark, and
        // choosing the current order again would otherwise leave it unmarked.
        action->setCheckable(true);
        const bool isName = action->objectName() == QStringLiteral("Mem_SortByName");
        // One comparison serves both entries. When sorting by date, the name entry gives true ==
        // false and is unchecked, while the date entry gives false == false and is checked.
        action->setChecked(isName == (current == TAssetSortType::stSortByName));
    }
}

void TFrame_MasterDisplay::Popup_ItemsPopup(const QPoint& position)
{
    // On empty ground with nothing selected the menu still opens, but with its entries disabled.
    const bool hasSelection = SelectedMaster() != nullptr;
    for (QAction* action : Popup_Items->actions())
        action->setEnabled(hasSelection);
    // For a scroll area the requested position is in viewport coordinates, so it is mapped from
    // the viewport and not from the list.
    Popup_Items->popup(Lst_Master->viewport()->mapToGlobal(position));
}

// ---- The larger picture.

void TFrame_MasterDisplay::Lst_MasterMouseEnter()
{
    // Made at the first hover only. Its parent is the top-level window, which lets it extend
    // beyond the panel; if the panel has since moved to another window, the zoomer follows it
    // there.
    if (!FMasterZoomer)
        FMasterZoomer = new TMasterZoomer(window());
    else if (FMasterZoomer->parentWidget() != window())
        FMasterZoomer->setParent(window());
    FMasterZoomer->PlaceBeside(*Lst_Master);
}

void TFrame_MasterDisplay::Lst_MasterMouseMove(const QPoint& position)
{
    // A move can arrive with no zoomer made yet, and the code below uses it unchecked.
    if (!FMasterZoomer)
        Lst_MasterMouseEnter();
    TVellMasterPage* master = MasterOf(Lst_Master->itemAt(position));
    // Between the rows, or on a row whose master has gone, the picture is hidden and not left
    // showing the previous master.
    if (!master) {
        FMasterZoomer->hide();
        return;
    }
    FMasterZoomer->SetSource(master);
    FMasterZoomer->ShowInFront();
}

void TFrame_MasterDisplay::Lst_MasterMouseLeave()
{
    if (FMasterZoomer)
        FMasterZoomer->hide();
}

// Entering the search box makes its data fresh; Delete and F2 on the list
// act on the selected master; the pointer over the list shows the master
// under it.
bool TFrame_MasterDisplay::eventFilter(QObject* watched, QEvent* event)
{
    // The position of a viewport event is already in the coordinates that itemAt() expects in
    // Lst_MasterMouseMove.
    if (watched == Lst_Master->viewport()) {
        if (event->type() == QEvent::Enter)
            Lst_MasterMouseEnter();
        else if (event->type() == QEvent::MouseMove)
            Lst_MasterMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
        else if (event->type() == QEvent::Leave)
            Lst_MasterMouseLeave();
    } else if (watched == Edt_Search && event->type() == QEvent::FocusIn) {
        // Rebuilt on focus and not at each change of the document, so the search sees the masters
        // as they were when the box was entered.
        FAdapter->RefreshAdapters(FProjectManager);
    } else if (watched == Lst_Master && event->type() == QEvent::KeyRelease) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Delete && SelectedMaster())
            DeleteMaster(SelectedMaster());
        else if (key == Qt::Key_F2 && SelectedMaster())
            StartRename();
    }
    // The events are only watched: the base class returns false, so the list and the search box
    // still handle them as usual.
    return QWidget::eventFilter(watched, event);
}
