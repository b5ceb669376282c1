#pragma once
// Puts the tree's status back to psNormal however an operation ends.
#include "ui/panels/UVellSimpleProjectTree.h"

class TStatusScope {
public:
    TStatusScope(TVellSimpleProjectTree& tree, TProjectStatus status) : FTree(tree)
    {
        FTree.SetProjectStatus(status);
    }
    ~TStatusScope() { FTree.SetProjectStatus(TProjectStatus::psNormal); }
    TStatusScope(const TStatusScope&) = delete;
    TStatusScope& operator=(const TStatusScope&) = delete;

private:
    TVellSimpleProjectTree& FTree;
};
