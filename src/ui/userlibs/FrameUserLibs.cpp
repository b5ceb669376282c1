/*
 * Turns the manager's group into titles and lists, and turns clicks, keys and menu choices into
 * manager events or library changes. The constructor makes the header, the search list and the
 * menus; BuildLibrary then makes the sections, and renaming or deleting components ends in another
 * build. Titles, lists and the group's shown libraries share one order, so the index kept in
 * AppOption()->UserLibOpenedIndex names the same section in all three. A cell holds two IDs, which
 * ItemAsset resolves when the cell is used. A search text hides the sections and shows the results
 * list in their place.
 */
#include "ui/userlibs/FrameUserLibs.h"

#include "base/core/TextCoding.h"
#include "base/options/UPlotvaneOptions.h"
#include "base/texts/UMessageID.h"
#include "base/texts/UVellLanguage.h"
#include "model/userlibs/UVellUserLibManager.h"
#include "ui/controls/TQXListBox.h"
#include "ui/userlibs/FormPublicLibManagerDlg.h"
#include "ui/userlibs/FormUserLibManagerDlg.h"
#include "ui/userlibs/UUserLibCommands.h"
#include "ui/userlibs/UUserLibDialogRunner.h"
#include "ui/userlibs/UUserLibSyncCommand.h"
#include "ui/userlibs/UUserLibThumbIcon.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QMouseEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Cells carry the IDs of their library and component rather than pointers, so a cell that outlives
// its component resolves to null instead of pointing at freed memory.
constexpr int LibGuidRole = Qt::UserRole + 1;
constexpr int ComIDRole = Qt::UserRole + 2;
// One cell of the grid. NewList leaves 70 by 66 of it for the thumbnail and the rest for the name;
// FillList works out a section's height from the same two numbers, so they must change together.
constexpr int CellHeight = 100;
constexpr int CellWidth = 80;
constexpr int MaxSearchResults = 200;

} // namespace

// The order matters: CreateHeader makes the Btn_Menu that CreateMenus attaches the library menu
// to, and SetTexts walks both menus, so they must exist by then. No section is made here; FDrawer
// stays null until BuildLibrary runs, and the menu keeps its commands disabled while it is null.
TFrame_UserLibs::TFrame_UserLibs(TVellUserLibManager& manager, QWidget* parent) : QWidget(parent), FManager(manager)
{
    setObjectName(QStringLiteral("Frame_UserLibs"));
    // A QWidget subclass does not paint a style sheet background by itself without this attribute.
    // The name in the selector keeps the colour from spreading to the child widgets.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#Frame_UserLibs { background: #FAFAFA; }"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    CreateHeader(*column);
    // With owned false NewList does not touch Pop_MyLib, which CreateMenus makes only further
    // down.
    FSearchResults = NewList(this, false);
    FSearchResults->setObjectName(QStringLiteral("List_SearchResults"));
    FSearchResults->hide();
    column->addWidget(FSearchResults, 1);
    ScrollBox_Coms = new QScrollArea(this);
    ScrollBox_Coms->setObjectName(QStringLiteral("ScrollBox_Coms"));
    ScrollBox_Coms->setWidgetResizable(true);
    ScrollBox_Coms->setFrameShape(QFrame::NoFrame);
    column->addWidget(ScrollBox_Coms, 1);
    CreateMenus();
    SetTexts();
    FLanguageSubscription = Rtl::TMessageManager::DefaultManager().SubscribeToMessage<TLanguageChangedMessage>(
        [this](const TLanguageChangedMessage&) { SetTexts(); });
    FManager.SetDisplay(this);
}

TFrame_UserLibs::~TFrame_UserLibs()
{
    // The subscribed callback holds this panel's pointer, so it must be gone before the panel is.
    Rtl::TMessageManager::DefaultManager().Unsubscribe(FLanguageSubscription);
    // Only this panel's own registration is taken back; a display set after it stays in place.
    if (FManager.Display() == this)
        FManager.SetDisplay(nullptr);
}

void TFrame_UserLibs::CreateHeader(QVBoxLayout& column)
{
    Lab_LibsTitle = new QLabel(MessageText(TVellMessageID::msgUserLibPanelTitle), this);
    Lab_LibsTitle->setObjectName(QStringLiteral("Lab_LibsTitle"));
    Lab_LibsTitle->setStyleSheet(QStringLiteral("color: #707070;"));
    auto* row = new QHBoxLayout;
    Btn_Menu = new QToolButton(this);
    Btn_Menu->setObjectName(QStringLiteral("Btn_Menu"));
    Btn_Menu->setText(QStringLiteral("+"));
    Btn_Menu->setPopupMode(QToolButton::InstantPopup);
    Btn_Manager = new QToolButton(this);
    Btn_Manager->setObjectName(QStringLiteral("Btn_Manager"));
    Btn_Manager->setText(MessageText(TVellMessageID::msgUserLibManage));
    Btn_Manager->setToolTip(Btn_Manager->text());
    Btn_Sync = new QToolButton(this);
    Btn_Sync->setObjectName(QStringLiteral("Btn_Sync"));
    Btn_Sync->setText(MessageText(TVellMessageID::msgCloudProjectSync));
    Btn_Sync->setToolTip(Btn_Sync->text());
    Btn_Subscribe = new QToolButton(this);
    Btn_Subscribe->setObjectName(QStringLiteral("Btn_Subscribe"));
    Btn_Subscribe->setText(MessageText(TVellMessageID::msgUserLibSubscribe));
    Btn_Subscribe->setToolTip(Btn_Subscribe->text());
    Edt_SearchComs = new QLineEdit(this);
    Edt_SearchComs->setObjectName(QStringLiteral("Edt_SearchComs"));
    Edt_SearchComs->setPlaceholderText(MessageText(TVellMessageID::msgUserLibSearchPrompt));
    Edt_SearchComs->setClearButtonEnabled(true);
    row->addWidget(Btn_Menu);
    row->addWidget(Btn_Manager);
    row->addWidget(Btn_Sync);
    row->addWidget(Btn_Subscribe);
    row->addStretch(1);
    column.addWidget(Lab_LibsTitle);
    column.addLayout(row);
    // A row of its own: beside four buttons in a narrow panel the box
    // showed no more than the first letters of its prompt.
    column.addWidget(Edt_SearchComs);
    connect(Btn_Manager, &QToolButton::clicked, this, [this] { ShowManager(); });
    connect(Btn_Subscribe, &QToolButton::clicked, this, [this] { ShowPublicLibs(); });
    connect(Btn_Sync, &QToolButton::clicked, this, [this] { TUserLibSyncCommand::SyncAll(FManager, Btn_Sync); });
    connect(Edt_SearchComs, &QLineEdit::textChanged, this, [this](const QString& text) { Search(text); });
}

void TFrame_UserLibs::CreateLibraryMenu()
{
    Pop_UserLib = new QMenu(this);
    Pop_UserLib->setObjectName(QStringLiteral("Pop_UserLib"));
    // The actions start without text, which SetTexts fills in. Their object names are the keys by
    // which SetTexts and Pop_UserLibPopup find them, so a name changed here must change there too.
    const auto add = [this](const char* name) {
        QAction* action = Pop_UserLib->addAction(QString());
        action->setObjectName(QLatin1String(name));
        return action;
    };
    QAction* create = add("MenuItem_Create");
    QAction* import = add("MenuItem_Import");
    Pop_UserLib->addSeparator()->setObjectName(QStringLiteral("MenuItem_Sp_ImportImages"));
    QAction* importImages = add("MenuItem_ImportImages");
    QAction* edit = add("MenuItem_Edit");
    QAction* display = add("MenuItem_DisplayLib");
    display->setCheckable(true);
    // The new library's ID goes along with the build, so that its section is the one to open.
    connect(create, &QAction::triggered, this, [this] {
        if (TVellUserLib* lib = TUserLibCommands::CreateLibrary(FManager, window()))
            FManager.BuildLibrary(true, lib->Info.ID);
    });
    connect(import, &QAction::triggered, this, [this] {
        if (TVellUserLib* lib = TUserLibCommands::ImportLibrary(FManager))
            FManager.BuildLibrary(true, lib->Info.ID);
    });
    connect(importImages, &QAction::triggered, this, [this] { ImportPictures(); });
    connect(edit, &QAction::triggered, this, [this] { EditOpenLibrary(); });
    connect(display, &QAction::triggered, this, [this] { ToggleOpenLibraryShown(); });
    connect(Pop_UserLib, &QMenu::aboutToShow, this, [this] { Pop_UserLibPopup(); });
    Btn_Menu->setMenu(Pop_UserLib);
}

// What the menu offers follows the open library: only its owner edits it
// or adds pictures to it; anybody may take it out of the panel.
void TFrame_UserLibs::Pop_UserLibPopup()
{
    const auto action = [this](const char* name) { return Pop_UserLib->findChild<QAction*>(QLatin1String(name)); };
    QAction* importImages = action("MenuItem_ImportImages");
    QAction* edit = action("MenuItem_Edit");
    QAction* display = action("MenuItem_DisplayLib");
    // Libraries belong to an account: none is made while nobody is signed in.
    const bool built = FDrawer != nullptr && !FManager.CurrentEmail().isEmpty();
    action("MenuItem_Create")->setEnabled(built);
    action("MenuItem_Import")->setEnabled(built);
    // Stays null while commands are off, which disables the three actions below in one go.
    const TVellUserLib* lib = built ? OpenLib() : nullptr;
    const bool owned = lib && FManager.CheckPermission(*lib);
    importImages->setEnabled(owned);
    edit->setEnabled(owned);
    display->setEnabled(lib != nullptr);
    // A click on a checkable action flips its mark by itself, so the mark is set from the library
    // again each time the menu opens.
    display->setChecked(lib && lib->Info.IsShow);
}

void TFrame_UserLibs::EditOpenLibrary()
{
    TVellUserLib* lib = OpenLib();
    if (!lib || !FManager.CheckPermission(*lib) || !TUserLibCommands::EditLibrary(FManager, *lib, window()))
        return;
    // A library that the edit took out of the panel has no section to open, so no ID is passed and
    // the build goes by the stored index.
    FManager.BuildLibrary(true, lib->Info.IsShow ? lib->Info.ID : QString());
}

// The menu acts on a shown library, so this takes it out of the panel; the
// manager's rows show it again.
void TFrame_UserLibs::ToggleOpenLibraryShown()
{
    if (TVellUserLib* lib = OpenLib()) {
        // The stored index is not changed here. With three libraries shown and the one at 1
        // hidden, index 1 then names the former third; with the one at 2 hidden, index 2 is past
        // the end and all sections close.
        FManager.Group().ShowLib(lib->Info.ID, !lib->Info.IsShow);
        FManager.BuildLibrary(true, QString());
    }
}

// Every text of the panel, again after a switch of the language.
void TFrame_UserLibs::SetTexts()
{
    Lab_LibsTitle->setText(MessageText(TVellMessageID::msgUserLibPanelTitle));
    const auto withHint = [](QToolButton* button, const QString& text) {
        button->setText(text);
        button->setToolTip(text);
    };
    withHint(Btn_Manager, MessageText(TVellMessageID::msgUserLibManage));
    withHint(Btn_Sync, MessageText(TVellMessageID::msgCloudProjectSync));
    withHint(Btn_Subscribe, MessageText(TVellMessageID::msgUserLibSubscribe));
    Edt_SearchComs->setPlaceholderText(MessageText(TVellMessageID::msgUserLibSearchPrompt));
    // Looks the name up in both menus and skips the one that lacks it, so one call serves either
    // menu. A name found in neither is passed over silently.
    const auto text = [this](const char* name, const QString& value) {
        for (QMenu* menu : {Pop_UserLib, Pop_MyLib})
            if (QAction* action = menu->findChild<QAction*>(QLatin1String(name)))
                action->setText(value);
    };
    const QString more = QStringLiteral("...");
    text("MenuItem_Create", MessageText(TVellMessageID::msgUserLibNewLibrary) + more);
    text("MenuItem_Import", MessageText(TVellMessageID::msgUserLibImport) + more);
    text("MenuItem_ImportImages", MessageText(TVellMessageID::msgImportImage) + more);
    text("MenuItem_Edit", MessageText(TVellMessageID::msgEdit) + more);
    text("MenuItem_DisplayLib", MessageText(TVellMessageID::msgUserLibDisplayInMyLibraries));
    text("MenuItem_Rename", MessageText(TVellMessageID::msgRename));
    text("MenuItem_Delete", MessageText(TVellMessageID::msgDelete));
    text("MenuItem_ImportPictures", MessageText(TVellMessageID::msgImportImage) + more);
}

void TFrame_UserLibs::CreateMenus()
{
    CreateLibraryMenu();
    Pop_MyLib = new QMenu(this);
    Pop_MyLib->setObjectName(QStringLiteral("Pop_MyLib"));
    QAction* rename = Pop_MyLib->addAction(MessageText(TVellMessageID::msgRename));
    QAction* remove = Pop_MyLib->addAction(MessageText(TVellMessageID::msgDelete));
    QAction* pictures = Pop_MyLib->addAction(MessageText(TVellMessageID::msgImportImage) + QStringLiteral("..."));
    rename->setObjectName(QStringLiteral("MenuItem_Rename"));
    remove->setObjectName(QStringLiteral("MenuItem_Delete"));
    pictures->setObjectName(QStringLiteral("MenuItem_ImportPictures"));
    // The actions are judged anew at each opening, since the selection and the open library change
    // in between. Renaming needs exactly one selected cell, deleting at least one, and importing
    // pictures none; all three need an owned library.
    connect(Pop_MyLib, &QMenu::aboutToShow, this, [this, rename, remove, pictures] {
        const TVellUserLib* lib = OpenLib();
        const int selected = FCurrentListBox ? int(FCurrentListBox->selectedItems().size()) : 0;
        const bool owned = lib && FManager.CheckPermission(*lib);
        rename->setEnabled(owned && selected == 1);
        remove->setEnabled(owned && selected >= 1);
        pictures->setEnabled(owned);
    });
    connect(pictures, &QAction::triggered, this, [this] { ImportPictures(); });
    connect(rename, &QAction::triggered, this, [this] {
        if (FCurrentListBox && FCurrentListBox->selectedItems().size() == 1)
            StartRename(FCurrentListBox->selectedItems().first());
    });
    connect(remove, &QAction::triggered, this, [this] { DeleteSelected(); });
}

// Makes a list for a section or for the search results. The parameter owned only decides whether
// it gets the component menu; whether a cell can be edited is set for each cell in AddCell.
TQXListBox* TFrame_UserLibs::NewList(QWidget* parent, bool owned)
{
    auto* list = new TQXListBox(parent);
    list->setProperty("TagString", QString::fromLatin1(DragTag));
    list->setViewMode(QListView::IconMode);
    list->setMovement(QListView::Static);
    list->setResizeMode(QListView::Adjust);
    list->setWrapping(true);
    list->setIconSize(QSize(CellWidth - 10, CellHeight - 34));
    list->setGridSize(QSize(CellWidth, CellHeight));
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A double click reports the component and must not open an editor. Editing starts only
    // through StartRename, whose editItem call works in spite of this setting.
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setTextElideMode(Qt::ElideRight);
    list->SetAllowDrag(true);
    list->SetDragThumbType(TDragThumbType::TbLeftTop);
    list->SetThumbSize(QSize(50, 50));
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    if (owned)
        list->SetPopupMenu(Pop_MyLib);
    // Both objects are watched because key presses reach the list itself, while mouse events reach
    // its viewport.
    list->installEventFilter(this);
    list->viewport()->installEventFilter(this);
    // A finished drag is reported with no component, just as PressOrRelease reports a release away
    // from the press, so it does not count as a click.
    list->SetOnDragFinished([this, list] { TVellUserLibEvent::Dispatch(FManager.Event().OnComEndDragEvent, list, nullptr); });
    connect(list, &QListWidget::itemDoubleClicked, this, [this, list](QListWidgetItem* item) {
        TVellUserLibComAsset* asset = ItemAsset(FManager, item);
        if (!asset)
            return;
        if (list == FSearchResults)
            TVellUserLibEvent::Dispatch(FManager.Event().OnComSearchEvent, asset);
        else
            TVellUserLibEvent::Dispatch(FManager.Event().OnComDbClickEvent, asset);
    });
    // Raised when an edit is committed, but also on other changes to a cell's data, so RenameCell
    // has to tell a real rename from the rest.
    connect(list, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { RenameCell(item); });
    return list;
}

// Looks both IDs up afresh on each call. A missing item, library or component gives null, and
// callers must test for it, because a cell may still be there after its component has gone.
TVellUserLibComAsset* TFrame_UserLibs::ItemAsset(TVellUserLibManager& manager, const QListWidgetItem* item)
{
    if (!item)
        return nullptr;
    TVellUserLib* lib = manager.Group().FindLib(item->data(LibGuidRole).toString());
    return lib ? lib->FindComAsset(item->data(ComIDRole).toString()) : nullptr;
}

void TFrame_UserLibs::AddCell(TQXListBox& list, TVellUserLibComAsset& asset, bool owned)
{
    // The QIcon takes ownership of the icon engine passed to it, so nothing here deletes it.
    auto* item = new QListWidgetItem(QIcon(new TUserLibThumbIcon(asset.ThumbFile())), asset.Info.Name);
    item->setData(LibGuidRole, asset.Lib().Info.ID);
    item->setData(ComIDRole, asset.Info.ID);
    item->setToolTip(asset.Info.Name);
    item->setSizeHint(QSize(CellWidth, CellHeight));
    // Without this flag editItem opens no editor. Search results are added with owned false and so
    // cannot be renamed in place, even those from the user's own libraries.
    if (owned)
        item->setFlags(item->flags() | Qt::ItemIsEditable);
    // Added last: an item that is in no list yet raises no itemChanged, so the setup above does
    // not reach RenameCell.
    list.addItem(item);
}

void TFrame_UserLibs::FillList(TQXListBox& list, TVellUserLib& lib)
{
    const bool owned = FManager.CheckPermission(lib);
    for (const auto& asset : lib.AssetList())
        AddCell(list, *asset, owned);
    // A section gets its full height so that the outer area scrolls rather than the list. A
    // viewport 250 wide gives (250 - 4) / 80 = 3 columns; 7 cells then take (7 + 2) / 3 = 3 rows,
    // 306 high. The lower bound of 1 keeps a very narrow panel from a division by zero. An empty
    // list keeps a strip of 20.
    const int columns = qMax(1, (ScrollBox_Coms->viewport()->width() - 4) / CellWidth);
    const int rows = (list.count() + columns - 1) / columns;
    list.setFixedHeight(list.count() ? rows * CellHeight + 6 : 20);
}

// The sections are made again as a whole: a rebuild follows a change the
// user made, and the lists are small.
void TFrame_UserLibs::BuildLibrary(bool, const QString& showLibGuid)
{
    // While this is set, RenameCell ignores changes to cells.
    FIsBuilding = true;
    // The vectors and FCurrentListBox point into the drawer that is about to go, so they are
    // emptied first; OpenLib returns null until OpenLibrary picks a section again.
    FLists.clear();
    FTitles.clear();
    FCurrentListBox = nullptr;
    // A rebuild may run from an event of one of the old lists: they go
    // once that event is over.
    if (QWidget* old = ScrollBox_Coms->takeWidget()) {
        old->hide();
        old->deleteLater();
    }
    // Has no parent until setWidget below hands it to the scroll area, which owns it from then on.
    FDrawer = new QWidget;
    auto* column = new QVBoxLayout(FDrawer);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const std::vector<TVellUserLib*> shown = FManager.Group().ShowUserLibList();
    int open = AppOption()->UserLibOpenedIndex;
    // The first libraries that a sync or a subscription brings into an
    // empty panel open at once: a bare title would look like an empty
    // library, since none was open when there was nothing to show.
    if (FShowedNone && (open < 0 || open >= int(shown.size())))
        open = 0;
    FShowedNone = shown.empty();
    for (size_t i = 0; i < shown.size(); ++i) {
        TVellUserLib& lib = *shown[i];
        // Components are loaded the first time a library is shown; later builds find it loaded and
        // skip this.
        if (!lib.IsLoad())
            lib.Load();
        // A matching ID overrides the stored index. An ID that fits no shown library leaves the
        // index as it was.
        if (lib.Info.ID == showLibGuid)
            open = int(i);
        auto* title = new QToolButton(FDrawer);
        title->setObjectName(QStringLiteral("Title_%1").arg(i));
        title->setText(lib.Info.Name);
        title->setCheckable(true);
        title->setToolButtonStyle(Qt::ToolButtonTextOnly);
        title->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        title->setFixedHeight(25);
        title->setStyleSheet(QStringLiteral("QToolButton { border: none; border-top: 1px solid #B9B9B9; text-align: left; }"));
        TQXListBox* list = NewList(FDrawer, FManager.CheckPermission(lib));
        list->setObjectName(QStringLiteral("List_%1").arg(i));
        column->addWidget(title);
        column->addWidget(list);
        FTitles.push_back(title);
        FLists.push_back(list);
        // The lambda keeps the section's index, which stays right because titles and lists are
        // always remade together. A click on the open title arrives unchecked and passes -1, which
        // closes it.
        connect(title, &QToolButton::clicked, this, [this, i](bool checked) { OpenLibrary(checked ? int(i) : -1); });
        title->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(title, &QToolButton::customContextMenuRequested, this,
                [this, title](const QPoint& at) { Pop_UserLib->popup(title->mapToGlobal(at)); });
    }
    column->addStretch(1);
    ScrollBox_Coms->setWidget(FDrawer);
    for (size_t i = 0; i < shown.size(); ++i)
        FillList(*FLists[i], *shown[i]);
    FIsBuilding = false;
    // The stored index may come from a time with more libraries: 4 with three shown turns into -1,
    // and every section stays closed.
    OpenLibrary(open < int(shown.size()) ? open : -1);
    // The panel is now up to date; ShowManager and ShowPublicLibs read this flag to decide whether
    // another build is due.
    FManager.IsNeedBuildLibrary = false;
    // The results list is not part of the drawer, so its cells survive the build with old names or
    // removed components. Searching again renews them.
    if (!Edt_SearchComs->text().isEmpty())
        Search(Edt_SearchComs->text());
}

// Shows one section and hides the others; an index out of range, such as -1, closes them all.
// Selections are dropped everywhere, so a hidden list holds no selected cells.
void TFrame_UserLibs::OpenLibrary(int index)
{
    if (index < 0 || index >= int(FLists.size()))
        index = -1;
    for (size_t i = 0; i < FLists.size(); ++i) {
        FLists[i]->clearSelection();
        FLists[i]->setVisible(int(i) == index);
        const QSignalBlocker quiet(FTitles[i]);
        FTitles[i]->setChecked(int(i) == index);
    }
    // The list and the stored index are set together because OpenLib relies on both.
    FCurrentListBox = index >= 0 ? FLists[size_t(index)] : nullptr;
    AppOption()->UserLibOpenedIndex = index;
    // Only an owned library is remembered as the one to add to. Closing a section or opening
    // somebody else's library leaves the previous choice standing.
    if (const TVellUserLib* lib = OpenLib(); lib && FManager.CheckPermission(*lib))
        AppOption()->UserLibAddComLibGuid = lib->Info.ID;
}

// Applies the stored index to the group's current list of shown libraries, not to the one the
// sections were built from. The panel must therefore be rebuilt whenever that list changes, or the
// index would name a different library than the visible section.
TVellUserLib* TFrame_UserLibs::OpenLib() const
{
    const int index = AppOption()->UserLibOpenedIndex;
    const std::vector<TVellUserLib*> shown = FManager.Group().ShowUserLibList();
    return FCurrentListBox && index >= 0 && index < int(shown.size()) ? shown[size_t(index)] : nullptr;
}

void TFrame_UserLibs::SetSearchFocus()
{
    Edt_SearchComs->setFocus();
}

// Runs on each change of the text. Text made only of spaces counts as empty and brings the
// sections back.
void TFrame_UserLibs::Search(const QString& text)
{
    const QString wanted = text.trimmed();
    FSearchResults->clear();
    FSearchResults->setVisible(!wanted.isEmpty());
    ScrollBox_Coms->setVisible(wanted.isEmpty());
    if (wanted.isEmpty())
        return;
    int found = 0;
    // Matching by spelling is asked for only while the language is Chinese.
    const bool withSpelling = LanguageManager().CurrentLocale() == TVellLanguageLocale::mslChinese;
    for (TVellUserLib* lib : FManager.Group().ShowUserLibList())
        for (TVellUserLibComAsset* asset : lib->Search(wanted, withSpelling)) {
            // The count is compared before it is raised, so hits 0 to 199 become cells and the
            // next one ends the whole search, not just this library's part.
            if (found++ >= MaxSearchResults)
                return;
            AddCell(*FSearchResults, *asset, false);
        }
}

void TFrame_UserLibs::StartRename(QListWidgetItem* item)
{
    TVellUserLibComAsset* asset = ItemAsset(FManager, item);
    if (!asset || !FManager.CheckPermission(asset->Lib()))
        return;
    // Committing the editor raises itemChanged, and RenameCell carries on from there.
    item->listWidget()->editItem(item);
}

// Runs after the edit closed: the rebuild frees the cell that raised it.
void TFrame_UserLibs::RenameCell(QListWidgetItem* item)
{
    TVellUserLibComAsset* asset = FIsBuilding ? nullptr : ItemAsset(FManager, item);
    if (!asset)
        return;
    // Control characters are dropped and the name is cut to 50 characters before the comparison,
    // so an edit that comes to the same name changes nothing.
    const QString name = TrimControls(item->text()).left(50);
    if (name == asset->Info.Name || !FManager.CheckPermission(asset->Lib()))
        return;
    TVellUserLib* lib = &asset->Lib();
    // The component is found again by its ID, as it may have gone before the timer fires. With the
    // panel as context, the call is dropped if the panel is destroyed first.
    QTimer::singleShot(0, this, [this, lib, id = asset->Info.ID, name] {
        if (TVellUserLibComAsset* still = lib->FindComAsset(id))
            lib->Rename(still, name);
        // Runs even when nothing was renamed, so the cell shows the name the library really holds.
        BuildLibrary(false, QString());
    });
}

void TFrame_UserLibs::DeleteSelected()
{
    if (!FCurrentListBox)
        return;
    // The components are gathered before the first one is removed, so that no lookup runs in a
    // library already being changed. Cells whose component is gone or not the user's are left out,
    // and one build at the end serves all removals.
    std::vector<TVellUserLibComAsset*> doomed;
    for (QListWidgetItem* item : FCurrentListBox->selectedItems())
        if (TVellUserLibComAsset* asset = ItemAsset(FManager, item); asset && FManager.CheckPermission(asset->Lib()))
            doomed.push_back(asset);
    for (TVellUserLibComAsset* asset : doomed)
        asset->Lib().Remove(asset);
    if (!doomed.empty())
        BuildLibrary(false, QString());
}

void TFrame_UserLibs::ImportPictures()
{
    if (TVellUserLib* lib = OpenLib(); lib && FManager.CheckPermission(*lib))
        TVellUserLibEvent::Dispatch(FManager.Event().OnImportImageToLibEvent, lib);
}

// A press in a list may start a drag: the main window gets ready for a drop.
// A release close to the press is a click on that component; any other
// release ends the drag without one.
void TFrame_UserLibs::PressOrRelease(TQXListBox& list, const QMouseEvent& mouse)
{
    // The event comes from the viewport, so its position is already in the coordinates that itemAt
    // expects.
    const QPoint at = mouse.position().toPoint();
    TVellUserLibComAsset* asset = ItemAsset(FManager, list.itemAt(at));
    if (mouse.type() == QEvent::MouseButtonPress) {
        // Keeps the selection to one section at a time.
        for (TQXListBox* other : FLists)
            if (other != &list)
                other->clearSelection();
        // A press at (50, 30) gives a square from (46, 26) to (53, 33). A release inside it is a
        // click; one at (54, 30) is not.
        FPressRange = QRect(at - QPoint(4, 4), QSize(8, 8));
        TVellUserLibEvent::Dispatch(FManager.Event().OnComStartDragEvent, &list, asset);
        return;
    }
    TVellUserLibEvent::Dispatch(FManager.Event().OnComEndDragEvent, &list, FPressRange.contains(at) ? asset : nullptr);
}

// Mouse events are only reported here and then passed on, since the list still needs them for
// selecting and dragging. Keys that are handled return true and go no further.
bool TFrame_UserLibs::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease)
        if (auto* owner = watched->parent() ? dynamic_cast<TQXListBox*>(watched->parent()) : nullptr;
            owner && owner->viewport() == watched && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            PressOrRelease(*owner, *static_cast<QMouseEvent*>(event));
    auto* list = dynamic_cast<TQXListBox*>(watched);
    // Renaming and deleting by key work in the sections only; the search results have Return
    // instead.
    if (list && event->type() == QEvent::KeyPress && list != FSearchResults) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (key == Qt::Key_F2 && selected.size() == 1) {
            StartRename(selected.first());
            return true;
        }
        if (key == Qt::Key_Delete && !selected.isEmpty()) {
            DeleteSelected();
            return true;
        }
    }
    // Return on a result raises the same event as a double click on it. The key is used up even if
    // the component has gone meanwhile.
    if (list == FSearchResults && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return && list->currentItem()) {
        if (TVellUserLibComAsset* asset = ItemAsset(FManager, list->currentItem()))
            TVellUserLibEvent::Dispatch(FManager.Event().OnComSearchEvent, asset);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void TFrame_UserLibs::ShowManager()
{
    TFrm_UserLibManagerDlg dialog(FManager, window());
    TUserLibDialogRunner::Run(dialog);
    // The sections are remade after the dialog closes, and only if the flag was left set.
    if (FManager.IsNeedBuildLibrary)
        FManager.BuildLibrary(true, QString());
}

void TFrame_UserLibs::ShowPublicLibs()
{
    // A second call while the dialog is running returns at once, so two of them cannot stand open.
    if (FIsShowPublicDlg)
        return;
    FIsShowPublicDlg = true;
    // Cleared beforehand, so that the test after the dialog answers only for what was flagged
    // while it ran.
    FManager.IsNeedBuildLibrary = false;
    TFrm_PublicLibManagerDlg dialog(FManager, window());
    TUserLibDialogRunner::Run(dialog);
    FIsShowPublicDlg = false;
    if (FManager.IsNeedBuildLibrary)
        FManager.BuildLibrary(true, QString());
}
