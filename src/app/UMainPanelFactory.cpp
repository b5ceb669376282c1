#include "app/UMainPanelFactory.h"

#include "ui/panels/FrameMasterDisplay.h"
#include "ui/panels/FrameProjectPanel.h"
#include "ui/panels/FrameTrashDisplay.h"
#include "ui/panels/UVellProjectTree.h"

#include <QVBoxLayout>

namespace {

// The areas of the main window have no layout of their own until a panel
// arrives; panels stack in the order they are made.
void PlaceInto(QWidget* parent, QWidget* panel, int stretch)
{
    if (!parent)
        return;
    auto* column = qobject_cast<QVBoxLayout*>(parent->layout());
    if (!column) {
        column = new QVBoxLayout(parent);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    column->addWidget(panel, stretch);
}

// Where the main window keeps a project panel, the tree and the trash strip
// go into its tree area.
// The panel class has no meta-object of its own, so it is found by name.
// The project panel in the area, or around it: a reload builds the new
// panels in the old tree's own area, inside the project panel.
TFrame_ProjectPanel* ProjectPanelIn(QWidget* parent)
{
    if (!parent)
        return nullptr;
    if (auto* direct = dynamic_cast<TFrame_ProjectPanel*>(
            parent->findChild<QWidget*>(QStringLiteral("Frame_ProjectPanel"), Qt::FindDirectChildrenOnly)))
        return direct;
    for (QWidget* up = parent; up; up = up->parentWidget())
        if (auto* panel = dynamic_cast<TFrame_ProjectPanel*>(up))
            return panel;
    return nullptr;
}

QWidget* TreeArea(QWidget* parent)
{
    TFrame_ProjectPanel* panel = ProjectPanelIn(parent);
    return panel ? panel->Lay_Tree : parent;
}

} // namespace

TProjectPanel<IProjectDisplay> TMainPanelFactory::CreateProjectDisplay(TProjectManager& manager, QObject* parentObject)
{
    auto* parent = TreeArea(qobject_cast<QWidget*>(parentObject));
    auto* tree = new TVellProjectTree(parent, &manager);
    PlaceInto(parent, tree, 3);
    return {tree, tree};
}

TProjectPanel<IMasterDisplay> TMainPanelFactory::CreateMasterDisplay(TProjectManager& manager, QObject* parentObject)
{
    auto* parent = qobject_cast<QWidget*>(parentObject);
    auto* masters = new TFrame_MasterDisplay(parent, &manager);
    PlaceInto(parent, masters, 1);
    return {masters, masters};
}

TProjectPanel<ITrashDisplay> TMainPanelFactory::CreateTrashDisplay(TProjectManager& manager, QObject* parentObject)
{
    auto* outer = qobject_cast<QWidget*>(parentObject);
    auto* parent = TreeArea(outer);
    auto* trash = new TFrame_TrashDisplay(parent, &manager);
    PlaceInto(parent, trash, 1);
    // The panel takes up the new project once the manager holds its panels.
    if (TFrame_ProjectPanel* panel = ProjectPanelIn(outer)) {
        panel->SetProjectManager(&manager, trash);
        // The manager drops its panels before it goes: the panel forgets it
        // then, unless a reload's new panels (the old ones may go after
        // them) have handed it over again.
        const QObject* source = trash;
        QObject::connect(trash, &QObject::destroyed, panel, [panel, source] { panel->ForgetProjectManager(source); });
        QMetaObject::invokeMethod(panel, [panel] { panel->AfterCreateProjectAction(); }, Qt::QueuedConnection);
    }
    return {trash, trash};
}
