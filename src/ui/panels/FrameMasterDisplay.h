#pragma once
// The side panel of the project's masters: thumbnails with titles, in the
// master module's sort order. A double click (or a search result) places a
// master on the open page; a master is renamed in place and deleted only
// while no page uses it. The manager refreshes it when masters change.
#include "ui/controls/QxTypes.h"
#include "ui/controls/TQXListBox.h"
#include "base/options/UPlotvaneOptionsTypes.h"
#include "model/document/UProjectDisplayIntf.h"
#include "ui/panels/UMasterZoomer.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QToolButton;
class TProjectManager;
class TQxSearchEdit;
class TVellMasterPage;

class TMasterSearchAdapter : public ISearchDataAdapter {
public:
    class TMasterSearchData : public ISearchData {
    public:
        TMasterSearchData(QString id, QString displayName, QString searchText)
            : FID(std::move(id)), FSearchText(std::move(searchText)), FDisplayName(std::move(displayName)) {}
        QString GetMatchContent() const override { return FSearchText; }
        QString GetDisplayName() const override { return FDisplayName; }
        QString GetKey() const override { return FID; }
        QImage GetBitmap() const override { return {}; }

    private:
        QString FID;
        QString FSearchText;
        QString FDisplayName;
    };

    int GetCount() const override { return int(FList.size()); }
    ISearchDataPtr GetItem(int index) const override;
    // Every master of the project, deleted ones included.
    void RefreshAdapters(TProjectManager* manager);
    void CleanAdapter() { FList.clear(); }

private:
    std::vector<ISearchDataPtr> FList;
};

class TFrame_MasterDisplay : public QWidget, public IMasterDisplay {
public:
    static constexpr int ItemSize = 120;

    TFrame_MasterDisplay(QWidget* owner, TProjectManager* manager);
    ~TFrame_MasterDisplay() override;

    void RefreshMasters() override;
    void SetSearchFocus() override;
    QWidget* GetParent() override { return parentWidget(); }

    TVellMasterPage* MasterOf(const QListWidgetItem* row) const;
    TVellMasterPage* SelectedMaster() const;
    // The item rules: a valid new name is written, anything else dropped.
    void RenameMaster(TVellMasterPage* master, const QString& name);
    // Removes the master unless a page places it; then says which pages do.
    void DeleteMaster(TVellMasterPage* master);
    void PlaceMaster(TVellMasterPage* master);
    void SetSortType(UPlotvaneOptionsTypes::TAssetSortType type);
    // Starts renaming the selected master in place.
    void StartRename();
    void SearchResult(const ISearchDataPtr& data);
    // The larger picture beside the list, made when the pointer first
    // enters the list; null before.
    TMasterZoomer* Zoomer() const { return FMasterZoomer; }

    TQXListBox* Lst_Master = nullptr;
    QLabel* Lab_MasterTitle = nullptr;
    QToolButton* BtnMasterSort = nullptr;
    TQxSearchEdit* Edt_Search = nullptr;
    QMenu* Popup_Items = nullptr;
    QMenu* Popup_Options = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Popup_OptionsPopup();
    void Popup_ItemsPopup(const QPoint& position);
    void Lst_MasterMouseEnter();
    void Lst_MasterMouseMove(const QPoint& position);
    void Lst_MasterMouseLeave();

    TProjectManager* FProjectManager;
    std::shared_ptr<TMasterSearchAdapter> FAdapter;
    // On the main window, which may free it first.
    QPointer<TMasterZoomer> FMasterZoomer;
    bool FIsRefreshing = false;
};
