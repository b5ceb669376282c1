#pragma once
// The images of the page trees, by their resource names. The program's
// artwork has no pictures for them, so they are drawn here once and put
// into the resource manager under those names; artwork added later under the
// same names takes their place.
#include "ui/panels/UVellTreeViewTypes.h"

#include <QImage>
#include <QString>

class TVellTreeView;

QString TreeIconResourceName(TTreeIconType type);
QString TreeLockResourceName(TItemLockType type);
// The image of that resource name: the artwork's, else the drawn one.
QImage TreeResourceImage(const QString& name);
// Registers the 25 icons with the tree.
void RegisterTreeIcons(TVellTreeView& tree);
// Registers the three lock marks with the tree.
void RegisterTreeLockIcons(TVellTreeView& tree);
