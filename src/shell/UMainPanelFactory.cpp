/*
 * Builds the project tree, master and trash panels and stacks them in the area passed as parent.
 * Each method creates its panel with the manager, lets PlaceInto add it to the area's column, and
 * returns the same object for both parts of the result.
 */
#include "shell/UMainPanelFactory.h"

#include "panels/FrameMasterDisplay.h"
#include "panels/FrameTrashDisplay.h"
#include "panels/UVellProjectTree.h"

#include <QVBoxLayout>

namespace {

// The areas of the main window have no layout of their own until a panel
// arrives; panels stack in the order they are made.
void PlaceInto(QWidget* parent, QWidget* panel, int stretch)
{
    if (!parent)
        return;
    auto* column = qobject_cast<QVBoxLayout*>(parent->layout());
    // The first panel creates the column and later ones reuse it. With all three in one area the
    // stretches 3, 1 and 1 share out the spare height as 3/5, 1/5 and 1/5.
    if (!column) {
        column = new QVBoxLayout(parent);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
    }
    column->addWidget(panel, stretch);
}

} // namespace

TProjectPanel<IProjectDisplay> TMainPanelFactory::CreateProjectDisplay(TProjectManager& manager, QObject* parentObject)
{
    // A parent that is no widget gives null here; the panel is then made without a parent and
    // PlaceInto leaves it out of any layout.
    auto* parent = qobject_cast<QWidget*>(parentObject);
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
    auto* parent = qobject_cast<QWidget*>(parentObject);
    auto* trash = new TFrame_TrashDisplay(parent, &manager);
    PlaceInto(parent, trash, 1);
    return {trash, trash};
}
