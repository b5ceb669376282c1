#pragma once
// The "My libraries" side panel: one section per shown library, the open
// one showing its components as cells (thumbnail above, name below), a
// search over every shown library, and the library commands. It keeps no
// data of its own: it reads the manager's group, changes components only
// through their library, and reports what the user does with a component
// as the manager's events.
#include "model/userlibs/IUserLibDisplay.h"
#include "platform/rtl/TMessageManager.h"

#include <QRect>
#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QMouseEvent;
class QListWidgetItem;
class QMenu;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class TQXListBox;
class TVellUserLib;
class TVellUserLibComAsset;
class TVellUserLibManager;

class TFrame_UserLibs : public QWidget, public IUserLibDisplay {
public:
    // The tag of the lists whose cells may be dropped on the page.
    static constexpr const char* DragTag = "UserLibDrag";

    explicit TFrame_UserLibs(TVellUserLibManager& manager, QWidget* parent = nullptr);
    ~TFrame_UserLibs() override;

    void BuildLibrary(bool isRefreshDrawerInfo, const QString& showLibGuid) override;
    void SetSearchFocus() override;

    // The component a cell of one of these lists shows; null otherwise.
    static TVellUserLibComAsset* ItemAsset(TVellUserLibManager& manager, const QListWidgetItem* item);
    // The section lists in the order of the shown libraries, the open one,
    // and the search results.
    const std::vector<TQXListBox*>& Lists() const { return FLists; }
    const std::vector<QToolButton*>& Titles() const { return FTitles; }
    TQXListBox* CurrentListBox() const { return FCurrentListBox; }
    TQXListBox* SearchResults() const { return FSearchResults; }
    void OpenLibrary(int index);
    // Starts renaming the cell in place (F2), for libraries the user owns.
    void StartRename(QListWidgetItem* item);
    void DeleteSelected();
    // Asks the main window to import pictures into the open library.
    void ImportPictures();

    QLabel* Lab_LibsTitle = nullptr;
    QToolButton* Btn_Menu = nullptr;
    QToolButton* Btn_Manager = nullptr;
    QToolButton* Btn_Sync = nullptr;
    QToolButton* Btn_Subscribe = nullptr;
    QLineEdit* Edt_SearchComs = nullptr;
    QMenu* Pop_MyLib = nullptr;
    // The library menu, under Btn_Menu and on a right click on a library's
    // title; it acts on the open library.
    QMenu* Pop_UserLib = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateHeader(QVBoxLayout& column);
    void CreateMenus();
    void CreateLibraryMenu();
    void Pop_UserLibPopup();
    void EditOpenLibrary();
    void ToggleOpenLibraryShown();
    void SetTexts();
    TQXListBox* NewList(QWidget* parent, bool owned);
    void FillList(TQXListBox& list, TVellUserLib& lib);
    void AddCell(TQXListBox& list, TVellUserLibComAsset& asset, bool owned);
    void Search(const QString& text);
    void RenameCell(QListWidgetItem* item);
    void ShowManager();
    void ShowPublicLibs();
    TVellUserLib* OpenLib() const;
    void PressOrRelease(TQXListBox& list, const QMouseEvent& mouse);

    TVellUserLibManager& FManager;
    // The last build showed no library.
    bool FShowedNone = false;
    QScrollArea* ScrollBox_Coms = nullptr;
    QWidget* FDrawer = nullptr;
    TQXListBox* FSearchResults = nullptr;
    std::vector<TQXListBox*> FLists;
    std::vector<QToolButton*> FTitles;
    TQXListBox* FCurrentListBox = nullptr;
    bool FIsBuilding = false;
    bool FIsShowPublicDlg = false;
    QRect FPressRange;
    Rtl::TMessageManager::TSubscriptionId FLanguageSubscription = 0;
};
