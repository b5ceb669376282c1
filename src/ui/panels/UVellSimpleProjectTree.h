#pragma once
// The page tree of the open project, read-only: the main module with its
// modules and pages, one item per document node (hidden ones included).
// A click opens a page. It is the project manager's IProjectDisplay; every
// change operation answers "no" here and the editing tree overrides them.
#include "base/core/Types.h"
#include "model/document/UProjectDisplayIntf.h"
#include "ui/panels/UVellTreeView.h"

#include <functional>

class TProjectManager;
class TVellAbstractDocument;
struct TProjectLastOpenPageBean;

enum class TTreeClickType { tctClick, tctDoubleClick };
using TTreeClickTypes = TEnumSet<TTreeClickType>;

class TVellSimpleProjectTree : public TVellTreeView, public IProjectDisplay {
public:
    using TItemProc = std::function<void(TVellTreeViewItem*)>;
    using TItemClickEvent = std::function<void(TVellTreeViewItem* sender)>;
    static constexpr int MaxLastOpenPages = 20;
    // Pages of more components tell the user to wait while they open.
    static constexpr int SlowPageComponentCount = 200;

    // manager must not be null.
    TVellSimpleProjectTree(QWidget* owner, TProjectManager* manager);
    ~TVellSimpleProjectTree() override;

    TProjectManager* ProjectManager() const { return FProjectManager; }
    TVellAbstractDocument* Document() const;
    bool IsUserControlClick() const { return FIsUserControlClick; }
    void SetIsUserControlClick(bool value) { FIsUserControlClick = value; }
    TItemClickEvent OnItemClick() const { return FOnItemClick; }
    void SetOnItemClick(TItemClickEvent value) { FOnItemClick = std::move(value); }
    TTreeClickTypes ClickTypes() const { return FClickTypes; }
    void SetClickTypes(TTreeClickTypes value) { FClickTypes = value; }
    bool IsAssociationManagerStatus() const { return FIsAssociationManagerStatus; }
    void SetIsAssociationManagerStatus(bool value) { FIsAssociationManagerStatus = value; }

    // One item, without children; parent null makes a root item.
    virtual TVellTreeViewItem* CreatePageItem(TVellAbstractNode* node, TVellTreeViewItem* parent, bool isLockNew,
                                              bool isDeferCaption);
    // The item with its whole subtree, at index among its siblings (-1 appends).
    virtual TVellTreeViewItem* CreatePageItem(TVellAbstractNode* node, TVellTreeViewItem* parent, int index,
                                              const TItemProc& proc, bool isLockNew, bool isDeferCaption);
    virtual void DoLockImageClick(TVellTreeViewItem* item) {}

    // The entry of the project in the options' last open pages, or null.
    static TProjectLastOpenPageBean* FindLastOpenPageEntry(const QString& projectID);
    TVellTreeViewItem* MainModuleItem() const { return RootItem(0); }

    // ---- IProjectDisplay.
    bool CanExecuteAction(TProjectAction action) override { return false; }
    QVariant ExecuteAction(TProjectAction action, const QVariant& data = {}) override { return {}; }
    void DisplayThumbInZoomer(TVellAbstractNode* page, const QRectF& denyRect) override {}
    void CloseZoomer() override {}
    void OpenPage(TVellPage* page) override;
    void OpenPage(const QString& pageID) override;
    void EnsurePageVisualArea(TVellPage* page) override;
    int GetSelectedPageCount() override;
    int GetSelectedModuleWithoutChildCount() override;
    void UpdatePageModified(TVellAbstractNode* pageItem) override {}
    void LoadProject(bool isShowAllNode) override;
    TVellPage* GetCurrentOpenPage() override;
    void UpdatePageItemIndex() override;
    void UpdatePageIndexTile() override;
    QWidget* GetParent() override { return parentWidget(); }
    QWidget* GetControl() override { return this; }
    TProjectStatus GetProjectStatus() override { return FProjectStatus; }
    void SetProjectStatus(TProjectStatus projectStatus) override;
    void BeforeSave() override {}
    void AfterSave() override {}
    void BeforeImportFragment() override {}
    void AfterImportFragment(TVellAbstractNode* parentItem, const TVellNodeList& sourceList) override {}
    void RefreshSelectedPages() override;
    TVellNodeList GetSelectedPages() override { return FSelectedPageItems; }
    void UpdatePageItemTitle(TVellAbstractNode* pageItem) override {}
    void UpdateItemLockInfo(TVellAbstractNode* item) override {}
    void UpdateLastOpenPage() override;
    void UpdatePageItem(TVellAbstractNode* pageItem, bool forceUpdate) override {}

    void DoOpenPage() override;

protected:
    void ItemClick(TVellTreeViewItem* item) override;
    void ItemDoubleClick(TVellTreeViewItem* item) override;
    // The click handler of items (both click kinds that ClickTypes names).
    void DoItemClick(TVellTreeViewItem* item);
    bool IsTeamProject() const;

private:
    void RestoreLastOpenPage(bool isShowAllNode);
    void InitTreeView(bool isShowAllNode);
    void AddChildItems(TVellAbstractNode* node, TVellTreeViewItem* item, bool isShowAllNode);
    void SetSelectedAndOpenStatus();
    void WriteItemOrder(TVellTreeViewItem* item);
    void RecordLastOpenPage();

    TProjectManager* FProjectManager;
    TVellNodeList FSelectedPageItems;
    TProjectStatus FProjectStatus = TProjectStatus::psNormal;
    TItemClickEvent FOnItemClick;
    bool FIsUserControlClick = false;
    TTreeClickTypes FClickTypes{TTreeClickType::tctClick, TTreeClickType::tctDoubleClick};
    bool FIsAssociationManagerStatus = true;
};
