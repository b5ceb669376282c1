/*
 * Shows the mind map over the main window and runs the tree export dialog, both on the project
 * held by the manager that the services return. Bind connects the two actions. OpenMindMap creates
 * the presenter, covers the window with its view and suspends the application status; CloseMindMap
 * ends the suspension, refreshes the project displays if the map changed something and may open a
 * page. FMindMap doubles as the mark that a map is open.
 */
#include "shell/UMainPageMaps.h"

#include "PCommon/Consts/UAppStatus.h"
#include "PCommon/Pages/UProjectDisplayIntf.h"
#include "PCommon/Pages/UProjectManager.h"
#include "maps/mindmapview/FormExportTree.h"
#include "maps/mindmapview/UMindMapPresenter.h"
#include "panels/UVellTreeView.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

TMainPageMaps::TMainPageMaps(QWidget& window, TServices services) : FWindow(window), FServices(std::move(services)) {}

TMainPageMaps::~TMainPageMaps()
{
    // A map still open when the window goes gives the status back.
    if (FMindMap) {
        AppStatusManager()->RestoreAppStatus(TVellAppStatus::asSuspend);
    }
}

void TMainPageMaps::Bind(QAction* mindMap, QAction* exportTree)
{
    if (mindMap) {
        connect(mindMap, &QAction::triggered, this, [this] { OpenMindMap(); });
    }
    if (exportTree) {
        connect(exportTree, &QAction::triggered, this, [this] { ExportTree(); });
    }
}

void TMainPageMaps::OpenMindMap()
{
    TProjectManager* manager = FServices.Manager();
    // A map that is open, or closed but not yet released by the timer in CloseMindMap, blocks a
    // second one.
    if (!manager || !manager->Document() || FMindMap) {
        return;
    }
    FMindMap = std::make_unique<TMindMapPresenter>();
    FMindMap->CreateView(&FWindow);
    QWidget* view = FMindMap->ViewControl();
    view->setGeometry(FWindow.rect());
    view->show();
    view->raise();
    // The window's own commands and shortcuts rest while the map is open.
    AppStatusManager()->SetAppStatus(TVellAppStatus::asSuspend);
    FMindMap->LoadProject(*manager);
    FMindMap->OnCloseProc = [this](bool changed) { CloseMindMap(changed, {}); };
    FMindMap->OnDbClickProc = [this](bool changed, const QString& pageID) { CloseMindMap(changed, pageID); };
}

void TMainPageMaps::CloseMindMap(bool changed, const QString& pageID)
{
    AppStatusManager()->RestoreAppStatus(TVellAppStatus::asSuspend);
    TProjectManager* manager = FServices.Manager();
    if (changed && manager) {
        if (IProjectDisplay* display = manager->Display()) {
            display->LoadProject(false);
        }
        if (ITrashDisplay* trash = manager->TrashDisplay()) {
            trash->RefreshTrash();
        }
    }
    // Comes after the reload, so the page opens in the refreshed display. A plain close passes an
    // empty pageID and opens nothing.
    if (!pageID.isEmpty() && manager && manager->Display()) {
        manager->Display()->OpenPage(pageID);
    }
    // Released after the call that reported the close has returned.
    if (FMindMap) {
        FMindMap->ViewControl()->hide();
        QTimer::singleShot(0, this, [this] { FMindMap.reset(); });
    }
}

TVellAbstractNode* TMainPageMaps::Selection() const
{
    TProjectManager* manager = FServices.Manager();
    // A missing display or one of another class makes the cast null, and an empty selection makes
    // value(0) null.
    auto* tree = manager ? dynamic_cast<TVellTreeView*>(manager->Display()) : nullptr;
    return tree ? tree->MultiSelectedDataSource().value(0) : nullptr;
}

void TMainPageMaps::ExportTree()
{
    TProjectManager* manager = FServices.Manager();
    if (!manager || !manager->Document()) {
        return;
    }
    TFrm_ExportTree dialog(&FWindow);
    // The selection goes in as a callback and is read when the dialog asks for it. The dialog is a
    // local object, so RunDialog has to be finished with it on return.
    dialog.SetProject(*manager->Document(), manager->Name(), [this] { return Selection(); });
    FServices.RunDialog(dialog);
}
