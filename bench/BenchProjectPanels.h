/*
 * Supplies a project manager with a factory whose project display is a stub: page, zoomer and save
 * calls do nothing, and queries return zero, null or empty values. The one piece of state is the
 * project status, which reads back as last set. CanExecuteAction says yes to every action, yet
 * ExecuteAction does no work and returns an invalid QVariant. Master and trash panels come back
 * default-constructed, so only the project display has an object behind it.
 */
#pragma once
// The project manager's panels for benchmarks that drive the manager as the
// program does, without widgets: a tree that answers every question and
// shows nothing.
#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectManager.h"

#include <QObject>

class TBenchTree : public QObject, public IProjectDisplay {
public:
    bool CanExecuteAction(TProjectAction) override { return true; }
    QVariant ExecuteAction(TProjectAction, const QVariant&) override { return {}; }
    void DisplayThumbInZoomer(TVellAbstractNode*, const QRectF&) override {}
    void CloseZoomer() override {}
    void OpenPage(TVellPage*) override {}
    void OpenPage(const QString&) override {}
    void EnsurePageVisualArea(TVellPage*) override {}
    int GetSelectedPageCount() override { return 0; }
    int GetSelectedModuleWithoutChildCount() override { return 0; }
    void UpdatePageModified(TVellAbstractNode*) override {}
    void LoadProject(bool) override {}
    TVellPage* GetCurrentOpenPage() override { return nullptr; }
    void UpdatePageItemIndex() override {}
    void UpdatePageIndexTile() override {}
    QWidget* GetParent() override { return nullptr; }
    QWidget* GetControl() override { return nullptr; }
    TProjectStatus GetProjectStatus() override { return Status; }
    void SetProjectStatus(TProjectStatus status) override { Status = status; }
    void BeforeSave() override {}
    void AfterSave() override {}
    void BeforeImportFragment() override {}
    void AfterImportFragment(TVellAbstractNode*, const TVellNodeList&) override {}
    void RefreshSelectedPages() override {}
    TVellNodeList GetSelectedPages() override { return {}; }
    void UpdatePageItemTitle(TVellAbstractNode*) override {}
    void UpdateItemLockInfo(TVellAbstractNode*) override {}
    void UpdateLastOpenPage() override {}
    void UpdatePageItem(TVellAbstractNode*, bool) override {}
    // Starts as psNormal, so a manager that asks before setting any status sees a normal project.
    TProjectStatus Status = TProjectStatus::psNormal;
};

class TBenchPanels : public IProjectPanelFactory {
public:
    TProjectPanel<IProjectDisplay> CreateProjectDisplay(TProjectManager&, QObject* parent) override
    {
        // The tree takes no parent in its constructor, so setParent hands it over afterwards; a
        // non-null parent then deletes it through Qt's object tree. The same object fills both
        // parts of the returned panel.
        auto* tree = new TBenchTree;
        tree->setParent(parent);
        return {tree, tree};
    }
    TProjectPanel<IMasterDisplay> CreateMasterDisplay(TProjectManager&, QObject*) override { return {}; }
    TProjectPanel<ITrashDisplay> CreateTrashDisplay(TProjectManager&, QObject*) override { return {}; }
};

