#include "app/UMainPageMaps.h"

#include "model/document/UProjectDisplayIntf.h"
#include "model/document/UProjectEvents.h"
#include "model/document/UVellPage.h"
#include "model/document/UProjectManager.h"
#include "ui/editor/UAutoFitManager.h"
#include "ui/mindmap/FormExportTree.h"
#include "ui/mindmap/UMindMapPresenter.h"

#include <QAction>
#include <QTimer>
#include <QWidget>

TMainPageMaps::TMainPageMaps(QWidget& window, TServices services)
    : FWindow(window), FServices(std::move(services)), FLayer(window)
{
}

// A map still open when the window goes gives the status back (the layer).
TMainPageMaps::~TMainPageMaps() = default;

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
    if (!manager || !manager->Document() || FMindMap) {
        return;
    }
    // The panel would stand over the map and edit the page behind it.
    TAutoFitManager::I().Hide();
    FMindMap = std::make_unique<TMindMapPresenter>();
    FMindMap->CreateView(&FWindow);
    FLayer.Cover(FMindMap->ViewControl());
    FMindMap->LoadProject(*manager);
    FMindMap->OnCloseProc = [this](bool changed) { MindMapClosed(changed, {}); };
    FMindMap->OnDbClickProc = [this](bool changed, const QString& pageID) { MindMapClosed(changed, pageID); };
}

bool TMainPageMaps::CloseMindMap()
{
    if (FMindMap && !FMindMap->DoCloseEvent())
        return false;
    // Released now: what follows (the window closing) may take the project.
    FMindMap.reset();
    return true;
}

void TMainPageMaps::MindMapClosed(bool changed, const QString& pageID)
{
    TProjectManager* manager = FServices.Manager();
    if (changed && manager) {
        if (IProjectDisplay* display = manager->Display()) {
            display->LoadProject(false);
            // The map wrote its titles back with the document's notices held,
            // so the status line and the panel still name the open page by
            // its old path: they hear of it now, as after a rename.
            TProjectEventAdapter* events = manager->Events();
            if (TVellPage* open = display->GetCurrentOpenPage(); open && events)
                events->DoProjectPageChangeEvent(open, TPageChangeMode::PmRename);
        }
        if (ITrashDisplay* trash = manager->TrashDisplay()) {
            trash->RefreshTrash();
        }
    }
    if (!pageID.isEmpty() && manager && manager->Display()) {
        manager->Display()->OpenPage(pageID);
    }
    // The window's commands and the project panel's buttons are worked out
    // again when the status comes back: by then the tree holds what the map
    // wrote and the page it left open.
    FLayer.Uncover();
    // Released after the call that reported the close has returned.
    if (FMindMap) {
        QTimer::singleShot(0, this, [this] { FMindMap.reset(); });
    }
}

TVellAbstractNode* TMainPageMaps::Selection() const
{
    TProjectManager* manager = FServices.Manager();
    IProjectDisplay* display = manager ? manager->Display() : nullptr;
    if (!display) {
        return nullptr;
    }
    display->RefreshSelectedPages();
    return display->GetSelectedPages().value(0);
}

void TMainPageMaps::ExportTree()
{
    TProjectManager* manager = FServices.Manager();
    if (!manager || !manager->Document()) {
        return;
    }
    TFrm_ExportTree dialog(&FWindow);
    dialog.SetProject(*manager->Document(), manager->Name(), [this] { return Selection(); });
    FServices.RunDialog(dialog);
}
